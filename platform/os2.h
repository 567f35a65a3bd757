// The program's view of the window (Win*), graphics (Gpi*, Dev*) and file-system (Dos*) services.
// Values and argument orders are those of the OS/2 1.x interfaces the program is written against;
// the implementation behind them is ours (platform/dos, gpi, win, host).
#pragma once

#include "platform/os2_input.h"
#include "platform/os2_types.h"

#define FALSE 0
#define TRUE 1

// Message parameters and results
#define MPVOID ((MPARAM)0)
// Keeps the whole pointer. The integer macros below go through ULONG or USHORT, so a pointer
// passed through MPFROMLONG would lose its upper half on a 64-bit host.
#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(h) ((MPARAM)(uintptr_t)(ULONG)(h))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
// The USHORT casts stop a negative first value from spilling into the second: MPFROM2SHORT(-1, 2)
// is 0x0002ffff, not 0xffffffff.
#define MPFROM2SHORT(s1, s2) ((MPARAM)(uintptr_t)((ULONG)(USHORT)(s1) | ((ULONG)(USHORT)(s2) << 16)))
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))
// The result is unsigned: a coordinate of -1 comes back as 65535 until it is cast to SHORT.
#define SHORT1FROMMP(mp) ((USHORT)(uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)((ULONG)(uintptr_t)(mp) >> 16))
#define LONGFROMMP(mp) ((ULONG)(uintptr_t)(mp))
#define HWNDFROMMP(mp) ((HWND)(uintptr_t)(mp))
#define PVOIDFROMMP(mp) ((PVOID)(mp))
#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) ((MRESULT)(uintptr_t)((ULONG)(USHORT)(s1) | ((ULONG)(USHORT)(s2) << 16)))
#define MRFROMLONG(l) ((MRESULT)(uintptr_t)(ULONG)(l))
#define SHORT1FROMMR(mr) ((USHORT)(uintptr_t)(mr))
#define SHORT2FROMMR(mr) ((USHORT)((ULONG)(uintptr_t)(mr) >> 16))
#define LONGFROMMR(mr) ((ULONG)(uintptr_t)(mr))

// WinDefWindowProc and WinDefDlgProc have this same signature, so a procedure can hand them its
// four arguments unchanged.
typedef MRESULT (*PFNWP)(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// WM_CREATE: mp1 the control data, mp2 a pointer to this record.
typedef struct _CREATESTRUCT {
    // The fields run in exactly the reverse order of WinCreateWindow's arguments, so cy stands
    // before cx and y before x; an initializer by position must follow that.
    PVOID pPresParams;
    PVOID pCtlData;
    USHORT id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    SHORT cy;
    SHORT cx;
    SHORT y;
    SHORT x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
} CREATESTRUCT;
typedef CREATESTRUCT* PCREATESTRUCT;

// WM_SETWINDOWPARAMS and WM_QUERYWINDOWPARAMS (mp1 a pointer to this record): a window's text, asked
// of the window itself, so that a control keeps its own. The reply is TRUE when the window answered.
// Set, WPM_TEXT: the text is the first cchText characters of pszText, up to a zero if one comes first.
// Query, WPM_TEXT: pszText is a buffer of cchText characters; at most cchText - 1 of the text and a
// zero are copied and cchText becomes the number copied. Query, WPM_CCHTEXT alone: cchText becomes
// the text's length.
typedef struct _WNDPARAMS {
    ULONG fsStatus;  // WPM_ parts meant
    // A query reads the buffer's size here and overwrites it with its answer, so set it again
    // before the record is reused.
    ULONG cchText;
    PSZ pszText;
} WNDPARAMS;
typedef WNDPARAMS* PWNDPARAMS;
#define WPM_TEXT 0x0001
#define WPM_CCHTEXT 0x0002

#pragma pack(push, 1)

// Packed, so on a 64-bit host mp1 lies at offset 6 and mp2 at 14, neither aligned for a pointer.
// Read them through the record rather than through an MPARAM* to the field.
typedef struct _QMSG {
    HWND hwnd;
    USHORT msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
} QMSG;
typedef QMSG* PQMSG;

// Blue comes first, and there is no fourth byte: entry i of a colour table lies 3 * i bytes into
// it.
typedef struct _RGB {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
} RGB;

typedef struct _BITMAPINFOHEADER {
    ULONG cbFix;  // 12
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount;
} BITMAPINFOHEADER;
typedef BITMAPINFOHEADER* PBITMAPINFOHEADER;

typedef struct _BITMAPINFO {
    ULONG cbFix;
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount;
    // Declared with one entry, but the table runs on past the record. Sixteen colours need 12 + 16
    // * 3 = 60 bytes, while sizeof(BITMAPINFO) is 15, so allocate by the number of colours.
    RGB argbColor[1];
} BITMAPINFO;
typedef BITMAPINFO* PBITMAPINFO;

typedef struct _FDATE {
    // Wrapped in a record of its own, so that a date cannot be assigned to a time although both
    // are 16 bits.
    USHORT value;
} FDATE;
typedef struct _FTIME {
    USHORT value;
} FTIME;

typedef struct _FILEFINDBUF {
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
    ULONG cbFile;
    ULONG cbFileAlloc;
    USHORT attrFile;   // offset 20
    UCHAR cchName;     // offset 22
    // Room for a name of eight characters, a dot, an extension of three and the closing zero: 8 +
    // 1 + 3 + 1 = 13.
    CHAR achName[13];  // offset 23
} FILEFINDBUF;
typedef FILEFINDBUF* PFILEFINDBUF;

// Packing matters here: 12 + 8 + 2 gives 22 bytes, where natural alignment would round up to 24.
typedef struct _FILESTATUS {
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
    ULONG cbFile;  // offset 12
    ULONG cbFileAlloc;
    USHORT attrFile;
} FILESTATUS;
typedef FILESTATUS* PFILESTATUS;
#pragma pack(pop)

static_assert(sizeof(BITMAPINFOHEADER) == 12);
static_assert(sizeof(RGB) == 3);
static_assert(sizeof(FILEFINDBUF) == 36);
static_assert(offsetof(FILEFINDBUF, attrFile) == 20);
static_assert(offsetof(FILEFINDBUF, cchName) == 22);
static_assert(offsetof(FILEFINDBUF, achName) == 23);
static_assert(sizeof(FILESTATUS) == 22);
static_assert(offsetof(FILESTATUS, cbFile) == 12);

// ---------------------------------------------------------------------------------------------
// Window services
// ---------------------------------------------------------------------------------------------
#define HWND_DESKTOP ((HWND)1)
// These share the HWND type with real windows, so a real handle with a value from 1 to 4 could not
// be told apart from them.
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

// Messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_SETWINDOWPARAMS 0x0008
#define WM_QUERYWINDOWPARAMS 0x0009
#define WM_ACTIVATE 0x000d
#define WM_SETFOCUS 0x000f
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002a
#define WM_CONTROL 0x0030
#define WM_VSCROLL 0x0031
#define WM_HSCROLL 0x0032
#define WM_QUERYDLGCODE 0x003a
#define WM_INITDLG 0x003b
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
// Button 2's messages are button 1's plus 3, in the same order of down, up and double click.
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_CHAR 0x007a

// WM_COMMAND sources (SHORT1 of mp2)
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
// Also what a receiver reads when mp2 is MPVOID, since SHORT1 of a null parameter is 0.
#define CMDSRC_OTHER 0

// WM_VSCROLL: mp2 SHORT1 position, SHORT2 command
#define SB_LINEUP 1
#define SB_LINEDOWN 2
#define SB_PAGEUP 3
#define SB_PAGEDOWN 4
// The command is in the upper half: a thumb dragged to 40 gives MPFROM2SHORT(40, SB_SLIDERTRACK),
// 0x00050028.
#define SB_SLIDERTRACK 5
#define SB_SLIDERPOSITION 6
#define SB_ENDSCROLL 7

// Window styles
#define WS_VISIBLE 0x80000000u
// The WS_ bits all lie in the upper 16 bits. The SS_, DT_, BS_, ES_ and LS_ values stay in the
// lower 16, so that both kinds can be combined in one flStyle.
#define WS_DISABLED 0x40000000u
#define WS_CLIPCHILDREN 0x20000000u
#define WS_CLIPSIBLINGS 0x10000000u
#define WS_PARENTCLIP 0x08000000u
#define WS_SAVEBITS 0x04000000u
#define WS_SYNCPAINT 0x02000000u
#define WS_MINIMIZED 0x01000000u
#define WS_MAXIMIZED 0x00800000u
#define WS_GROUP 0x00010000u
#define WS_TABSTOP 0x00020000u
#define WS_MULTISELECT 0x00040000u

// Class styles
#define CS_MOVENOTIFY 0x00000001u
#define CS_SIZEREDRAW 0x00000004u
#define CS_HITTEST 0x00000008u
#define CS_PUBLIC 0x00000010u
#define CS_FRAME 0x00000020u
// From here on the bits equal those of the WS_ styles of the same names, so the mask 0x3e000000
// carries them from a class to a window without translation. The lower CS_ bits have no such
// match.
#define CS_CLIPCHILDREN 0x20000000u
#define CS_CLIPSIBLINGS 0x10000000u
#define CS_PARENTCLIP 0x08000000u
#define CS_SAVEBITS 0x04000000u
#define CS_SYNCPAINT 0x02000000u

// Frame creation flags and frame styles
#define FCF_TITLEBAR 0x00000001u
#define FCF_SYSMENU 0x00000002u
#define FCF_MENU 0x00000004u
#define FCF_SIZEBORDER 0x00000008u
#define FCF_MINBUTTON 0x00000010u
#define FCF_MAXBUTTON 0x00000020u
#define FCF_MINMAX 0x00000030u
#define FCF_VERTSCROLL 0x00000040u
#define FCF_HORZSCROLL 0x00000080u
#define FCF_DLGBORDER 0x00000100u
#define FCF_BORDER 0x00000200u
#define FCF_SHELLPOSITION 0x00000400u
#define FCF_TASKLIST 0x00000800u
#define FCF_NOBYTEALIGN 0x00001000u
#define FCF_NOMOVEWITHOWNER 0x00002000u
#define FCF_ICON 0x00004000u
#define FCF_ACCELTABLE 0x00008000u
#define FCF_SYSMODAL 0x00010000u
// Title bar, system menu, menu, size border, both buttons, shell position, task list, icon and
// accelerator table. A window without the last two and a menu in its resources must clear their
// bits, which leaves 0x0c3b.
#define FCF_STANDARD 0x0000cc3fu

// The FS_ bits differ from the FCF_ bits of like names and must not be mixed with them: FS_ICON is
// 1, which as a creation flag is FCF_TITLEBAR.
#define FS_ICON 0x00000001u
#define FS_ACCELTABLE 0x00000002u
#define FS_SHELLPOSITION 0x00000004u
#define FS_TASKLIST 0x00000008u
#define FS_NOBYTEALIGN 0x00000010u
#define FS_NOMOVEWITHOWNER 0x00000020u
#define FS_SYSMODAL 0x00000040u
#define FS_DLGBORDER 0x00000080u
#define FS_BORDER 0x00000100u
#define FS_SCREENALIGN 0x00000200u
#define FS_MOUSEALIGN 0x00000400u

// Frame control ids
#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
// With the top bit set, this id is negative in a SHORT and then no longer compares equal to the
// constant; keep ids in USHORT.
#define FID_CLIENT 0x8008

// WinQueryWindow
#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5

// Predefined window classes
#define WC_FRAME ((PCSZ)(uintptr_t)0xffff0001u)
// The classes are numbers dressed as string pointers. Compare the pointer's value with them before
// reading a class name as text, because there are no characters at these addresses.
#define WC_BUTTON ((PCSZ)(uintptr_t)0xffff0003u)
#define WC_MENU ((PCSZ)(uintptr_t)0xffff0004u)
#define WC_STATIC ((PCSZ)(uintptr_t)0xffff0005u)
#define WC_ENTRYFIELD ((PCSZ)(uintptr_t)0xffff0006u)
#define WC_LISTBOX ((PCSZ)(uintptr_t)0xffff0007u)
#define WC_SCROLLBAR ((PCSZ)(uintptr_t)0xffff0008u)
#define WC_TITLEBAR ((PCSZ)(uintptr_t)0xffff0009u)

// Static control styles
#define SS_TEXT 0x0001
// The SS_ kinds are numbers, not bits: SS_ICON, 3, equals SS_TEXT | SS_GROUPBOX. Mask the kind out
// and compare it for equality.
#define SS_GROUPBOX 0x0002
#define SS_ICON 0x0003
#define SS_BITMAP 0x0004
#define SS_FGNDRECT 0x0005
#define DT_LEFT 0x0000
// Alignment starts above the kinds, so SS_TEXT | DT_CENTER | DT_VCENTER is 0x0501. DT_LEFT and
// DT_TOP are 0 and show only as the absence of the other bits.
#define DT_CENTER 0x0100
#define DT_RIGHT 0x0200
#define DT_TOP 0x0000
#define DT_VCENTER 0x0400
#define DT_BOTTOM 0x0800

// Button styles and messages
#define BS_PUSHBUTTON 0x0000
#define BS_DEFAULT 0x0400
#define BM_CLICK 0x0120
// Notification codes overlap between control classes: 1 is also EN_SETFOCUS and LN_SELECT. A
// WM_CONTROL handler has to know which control sent the code before it reads it.
#define BN_CLICKED 1

// Entry field styles, messages and notifications
#define ES_LEFT 0x0000
#define ES_CENTER 0x0001
#define ES_RIGHT 0x0002
#define ES_AUTOSCROLL 0x0004
#define ES_MARGIN 0x0008
#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142
#define EM_SETTEXTLIMIT 0x0143
#define EM_CUT 0x0144
#define EM_COPY 0x0145
#define EM_CLEAR 0x0146
#define EM_PASTE 0x0147
#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
#define EN_SCROLL 0x0008

// List box styles, messages and notifications
#define LS_MULTIPLESEL 0x0001
#define LM_QUERYITEMCOUNT 0x0160
#define LM_INSERTITEM 0x0161
#define LM_SETTOPINDEX 0x0162
#define LM_DELETEITEM 0x0163
#define LM_SELECTITEM 0x0164
#define LM_QUERYSELECTION 0x0165
#define LM_SETITEMTEXT 0x0166
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT 0x0168
#define LM_QUERYTOPINDEX 0x016d
#define LM_DELETEALL 0x016e
#define LIT_END (-1)
#define LIT_SORTASCENDING (-2)
// SHORT1FROMMR gives 65535 for this, which is not equal to -1; cast the result to SHORT before
// comparing.
#define LIT_NONE (-1)
#define LIT_FIRST (-1)
#define LN_SELECT 1
#define LN_SETFOCUS 2
#define LN_KILLFOCUS 3
#define LN_SCROLL 4
#define LN_ENTER 5

// Menu item styles and attributes
#define MIS_TEXT 0x0001
#define MIS_BITMAP 0x0002
#define MIS_SEPARATOR 0x0004
#define MIS_SUBMENU 0x0010
#define MIA_DISABLED 0x4000

// Dialog results
#define DID_OK 1
#define DID_CANCEL 2
// Written as 0xffff because WinDlgBox returns a USHORT, which would not compare equal to -1. A
// dialog that dismisses itself with this value looks like one that failed.
#define DID_ERROR 0xffff

// Alarms
#define WA_WARNING 0
#define WA_NOTE 1
#define WA_ERROR 2

// Resource types
#define RT_POINTER 1
#define RT_MENU 4
#define RT_DIALOG 5

// Comes first: the HAB it returns is needed to create the message queue, and the queue must exist
// before windows do. Take them down in reverse, windows, queue, then WinTerminate.
HAB WinInitialize(USHORT fsOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, SHORT cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);

BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, USHORT cbWindowData);
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, SHORT x, SHORT y, SHORT cx,
                     SHORT cy, HWND hwndOwner, HWND hwndInsertBehind, USHORT id, PVOID pCtlData,
                     PVOID pPresParams);
// Makes two windows: the frame is the result and the client comes back through phwndClient. The
// FCF_ flags are passed by pointer, and idResources is the one id under which the menu, icon and
// accelerator table are looked up.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, USHORT idResources,
                        HWND* phwndClient);
BOOL WinDestroyWindow(HWND hwnd);
// Returns the procedure it replaces. The new one passes on to it what it does not handle, so the
// caller must keep the result.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);

// The result is FALSE for WM_QUIT, which is what ends the usual loop of WinGetMsg and
// WinDispatchMsg.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, USHORT msgFilterFirst, USHORT msgFilterLast);
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, USHORT msgFilterFirst, USHORT msgFilterLast,
                USHORT fs);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
// Queues the message and returns before it is handled, so a pointer in mp1 or mp2 must outlive the
// caller. WinSendMsg returns after the handling and may point at locals.
BOOL WinPostMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT WinDefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
#define PM_REMOVE 0x0001
#define PM_NOREMOVE 0x0000

HWND WinQueryWindow(HWND hwnd, SHORT cmd, BOOL fLock);
HWND WinWindowFromID(HWND hwndParent, USHORT id);
USHORT WinQueryWindowUShort(HWND hwnd, SHORT index);  // QWS_ID
#define QWS_ID (-1)
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
// The buffer's size counts the closing zero, so a whole text needs WinQueryWindowTextLength plus
// 1.
SHORT WinQueryWindowText(HWND hwnd, SHORT cchBufferMax, PCH pchBuffer);
SHORT WinQueryWindowTextLength(HWND hwnd);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl);
// The SWP_ bits select which arguments count: without SWP_SIZE cx and cy are ignored, without
// SWP_MOVE x and y, and without SWP_ZORDER hwndInsertBehind.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs);
#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_ACTIVATE 0x0080
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinIsWindow(HAB hab, HWND hwnd);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
HWND WinQueryFocus(HWND hwndDesktop, BOOL fLock);
BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND WinQueryCapture(HWND hwndDesktop, BOOL fLock);

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
// The presentation space returned here is the one to give to WinEndPaint, once for each
// WinBeginPaint.
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);

HPOINTER WinQuerySysPointer(HWND hwndDesktop, SHORT iptr, BOOL fLoad);
BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptr);
HPOINTER WinQueryPointer(HWND hwndDesktop);
BOOL WinAlarm(HWND hwndDesktop, USHORT rgfType);

// Runs the dialog until WinDismissDlg is called and returns the usResult given there.
// pCreateParams reaches the dialog procedure as mp2 of WM_INITDLG.
USHORT WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                 PVOID pCreateParams);
BOOL WinDismissDlg(HWND hwndDlg, USHORT usResult);
MRESULT WinDefDlgProc(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2);
BOOL WinSetDlgItemText(HWND hwndDlg, USHORT idItem, PCSZ pszText);
USHORT WinQueryDlgItemText(HWND hwndDlg, USHORT idItem, SHORT cchBufferMax, PSZ pchBuffer);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, USHORT idItem, USHORT msg, MPARAM mp1, MPARAM mp2);

// ---------------------------------------------------------------------------------------------
// Graphics services
// ---------------------------------------------------------------------------------------------
#define OD_MEMORY 8L
#define PU_PELS 0x00000008u
// Combined with a unit and a type for GpiCreatePS: PU_PELS | GPIA_ASSOC | GPIT_MICRO is 0x5008.
#define GPIA_ASSOC 0x00004000u
#define GPIT_NORMAL 0x00000000u
#define GPIT_MICRO 0x00001000u
#define ROP_SRCCOPY 0x000000ccL
#define BBO_OR 0
#define BBO_AND 1
#define BBO_IGNORE 2
#define GPI_ERROR 0L
#define GPI_OK 1L
// Nonzero like success, so a LONG result needs comparing with GPI_OK or with both errors, not a
// plain truth test.
#define GPI_ALTERROR (-1L)
#define HBM_ERROR ((HBITMAP)-1)  // GpiSetBitmap on a bad presentation space or bitmap

// Drawing off screen takes a chain: a memory device context, a presentation space associated with
// it, then a bitmap set into that. Release them in reverse order.
HDC DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PVOID pdopData, HDC hdcComp);
HDC DevCloseDC(HDC hdc);  // 0 on success
HPS GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlPage, ULONG flOptions);
BOOL GpiDestroyPS(HPS hps);
BOOL GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray);
HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER* pbmpNew, ULONG flOptions, const BYTE* pbInitData,
                        const BITMAPINFO* pbmiInfoTable);
// Returns the bitmap that was set before, 0 if there was none; that is why failure needs
// HBM_ERROR, a value apart from 0.
HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm);
BOOL GpiDeleteBitmap(HBITMAP hbm);
BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData);
// Scan lines start at the bottom of the picture, and each is padded to a multiple of 4 bytes: 10
// pels of 4 bits are 40 bits, so they take 8 bytes.
LONG GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, const BYTE* pbBuffer,
                      const BITMAPINFO* pbmiInfoTable);
BOOL GpiErase(HPS hps);
// The points are the target's lower left and upper right, then the source's lower left; a fourth,
// the source's upper right, lets the sizes differ, and flOptions says how lines are merged when
// shrinking.
LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, const POINTL* aptlPoints, LONG lRop,
               ULONG flOptions);

// ---------------------------------------------------------------------------------------------
// File-system services (results: 0 success, otherwise an error code)
// ---------------------------------------------------------------------------------------------
#define NO_ERROR 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_DRIVE 15
#define ERROR_NO_MORE_FILES 18
#define ERROR_INVALID_PARAMETER 87
#define ERROR_BUFFER_OVERFLOW 111
#define ERROR_FILENAME_EXCED_RANGE 206

#define FILE_NORMAL 0x0000
#define FILE_READONLY 0x0001
#define FILE_HIDDEN 0x0002
#define FILE_SYSTEM 0x0004
#define FILE_DIRECTORY 0x0010
#define FILE_ARCHIVED 0x0020

#define HDIR_SYSTEM ((HDIR)1)
// Put into *phdir before DosFindFirst to ask for a new handle, which replaces it there and is
// later given to DosFindClose.
#define HDIR_CREATE ((HDIR)0xffff)
#define FIL_STANDARD 1

#define OPEN_ACTION_FAIL_IF_EXISTS 0x0000
// The low four bits say what to do with an existing file, the next four with a missing one.
// FAIL_IF_EXISTS | CREATE_IF_NEW is 0x0010 and makes new files only.
#define OPEN_ACTION_OPEN_IF_EXISTS 0x0001
#define OPEN_ACTION_REPLACE_IF_EXISTS 0x0002
#define OPEN_ACTION_FAIL_IF_NEW 0x0000
#define OPEN_ACTION_CREATE_IF_NEW 0x0010
#define OPEN_ACCESS_READONLY 0x0000
#define OPEN_ACCESS_WRITEONLY 0x0001
#define OPEN_ACCESS_READWRITE 0x0002
// Sharing is a number in its own bits, not a set of flags: DENYREAD, 0x0030, is not DENYREADWRITE
// and DENYWRITE together. It is combined with one access value.
#define OPEN_SHARE_DENYREADWRITE 0x0010
#define OPEN_SHARE_DENYWRITE 0x0020
#define OPEN_SHARE_DENYREAD 0x0030
#define OPEN_SHARE_DENYNONE 0x0040

#define SEG_NONSHARED 0x0000

// The Dos calls return 0 for success, the opposite of the BOOL results above, so a true result
// means an error.
USHORT DosQCurDisk(PUSHORT pusDriveNumber, PULONG pulLogicalDrives);
USHORT DosSelectDisk(USHORT usDriveNumber);
USHORT DosQCurDir(USHORT usDriveNumber, PSZ pszPathBuf, PUSHORT pcbPathBuf);
USHORT DosChDir(PCSZ pszDirPath, ULONG ulReserved);
USHORT DosFindFirst(PCSZ pszFileSpec, HDIR* phdir, USHORT usAttribute, PFILEFINDBUF pfindbuf, USHORT cbBuf,
                    PUSHORT pcSearch, ULONG ulReserved);
// pcSearch holds the number of entries wanted on the way in and the number found on the way out,
// so set it again before each call.
USHORT DosFindNext(HDIR hdir, PFILEFINDBUF pfindbuf, USHORT cbBuf, PUSHORT pcSearch);
USHORT DosFindClose(HDIR hdir);
USHORT DosOpen(PCSZ pszFileName, HFILE* phf, PUSHORT pusAction, ULONG ulFileSize, USHORT usAttribute,
               USHORT fsOpenFlags, USHORT fsOpenMode, ULONG ulReserved);
USHORT DosQFileInfo(HFILE hf, USHORT usInfoLevel, PFILESTATUS pInfoBuf, USHORT cbInfoBuf);
// cbRead is 16 bits, so a longer file takes several calls: 100000 bytes are 65535 and then 34465.
// At the end of the file the call succeeds with 0 bytes read.
USHORT DosRead(HFILE hf, PVOID pBuffer, USHORT cbRead, PUSHORT pcbBytesRead);
USHORT DosClose(HFILE hf);
// The size is split into whole 64 KiB segments and a rest: 150000 bytes are 2 segments and 18928
// bytes. The selector of the first segment comes back in psel.
USHORT DosAllocHuge(USHORT cSegs, USHORT cbPartialSeg, SEL* psel, USHORT cMaxSegs, USHORT fsAlloc);
// Successive segments' selectors lie 1 << shift apart, so byte n of a huge block is MAKEP(sel +
// ((n >> 16) << shift), n & 0xffff).
USHORT DosGetHugeShift(PUSHORT pusShiftCount);
USHORT DosFreeSeg(SEL sel);
// The address of byte `off` of the segment that `sel` names; nullptr for a selector that names none.
PVOID MAKEP(SEL sel, USHORT off);
