// The drive and directory list and the file list of the Open-file dialog.
#pragma once

#include "platform/os2.h"

// Writes the current drive and directory into pszPath (80 bytes) and IDC_CURDIR, and fills
// IDC_DIRLIST with the present drives, then the subdirectories of the current directory, sorted.
VOID FillDirectoryList(HWND hwnd, PSZ pszPath);

// Fills IDC_FILELIST with the *.BMP files of the current directory, sorted.
VOID FillFileList(HWND hwnd);
