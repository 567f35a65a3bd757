// What the parts of the program share: the resource, command and control ids, and the globals.
#pragma once

#include "platform/os2.h"

#define ID_RESOURCES 1
#define IDM_FILE 1
#define IDM_OPEN 10
#define IDM_ABOUT 11
#define IDD_OPEN 1
#define IDD_ABOUT 2
#define IDC_CURDIR 10
#define IDC_FILENAME 11
#define IDC_DIRLIST 12
#define IDC_FILELIST 13

extern CHAR szFileName[80];  // the file to show, normally a full path
extern HAB hab;
extern HPS hpsMemory;       // the viewer's memory presentation space; the bitmap on display is in it
extern HBITMAP hbmCurrent;  // the bitmap on display, 0 for none
