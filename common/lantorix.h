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

// The frame: title bar, system menu, menu, sizing border, minimise and maximise buttons, shell
// position, task-list entry and icon. No accelerator table: the menu mnemonics are the only keys.
#define FCF_LANTORIX                                                                          \
    (FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | \
     FCF_SHELLPOSITION | FCF_TASKLIST | FCF_ICON)
static_assert(FCF_LANTORIX == 0x00004C3F);

extern CHAR szFileName[80];  // the file to show, normally a full path
extern HAB hab;
extern HPS hpsMemory;       // the viewer's memory presentation space; the bitmap on display is in it
extern HBITMAP hbmCurrent;  // the bitmap on display, 0 for none
