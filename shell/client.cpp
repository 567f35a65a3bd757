// The viewer window. It owns a memory device context and presentation space for its whole life;
// the bitmap on display is selected there, and every paint stretches it over the whole window.
#include "shell/client.h"

#include "common/lantorix.h"
#include "shell/about.h"
#include "shell/open.h"

CHAR szClientClass[] = "Lantorix";

static HDC hdcMemory;              // memory device context, opened at WM_CREATE
static SHORT cxClient, cyClient;   // client size from the last WM_SIZE
static BITMAPINFOHEADER bmpQuery;  // size of the bitmap on display, asked at every paint

static VOID ShowPointer(SHORT sptr)
{
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, sptr, FALSE));
}

// Neither result is tested: without them every load fails and the window only ever erases.
static VOID OpenMemoryPS(VOID)
{
    SIZEL sizlPage = {0, 0};

    hdcMemory = DevOpenDC(hab, OD_MEMORY, "*", 0L, NULL, 0);
    hpsMemory = GpiCreatePS(hab, hdcMemory, &sizlPage, PU_PELS | GPIA_ASSOC | GPIT_NORMAL);
}

// The whole bitmap onto the whole client area, each axis scaled on its own; eliminated rows and
// columns are dropped, not combined.
static VOID BlitBitmap(HPS hps)
{
    POINTL aptl[4];

    aptl[0].x = 0;  // target lower-left
    aptl[0].y = 0;
    aptl[1].x = (LONG)cxClient;  // target upper-right
    aptl[1].y = (LONG)cyClient;
    aptl[2].x = 0;  // source lower-left
    aptl[2].y = 0;
    aptl[3].x = (LONG)(ULONG)bmpQuery.cx;  // source upper-right
    aptl[3].y = (LONG)(ULONG)bmpQuery.cy;
    GpiBitBlt(hps, hpsMemory, 4L, aptl, ROP_SRCCOPY, BBO_IGNORE);
}

// A bitmap whose size cannot be asked is not drawn: the window is erased as if there were none.
static VOID PaintClient(HWND hwnd)
{
    HPS hps;

    ShowPointer(SPTR_WAIT);
    hps = WinBeginPaint(hwnd, 0, NULL);
    if (hbmCurrent == 0 || !GpiQueryBitmapParameters(hbmCurrent, &bmpQuery))
        GpiErase(hps);
    else
        BlitBitmap(hps);
    WinEndPaint(hps);
    ShowPointer(SPTR_ARROW);
}

// The presentation space goes first: the bitmap is deleted only once nothing holds it.
static VOID ReleaseMemoryPS(VOID)
{
    GpiDestroyPS(hpsMemory);
    DevCloseDC(hdcMemory);
    if (hbmCurrent != 0) GpiDeleteBitmap(hbmCurrent);
    hpsMemory = 0;
    hdcMemory = 0;
    hbmCurrent = 0;
}

MRESULT CLIENTWNDPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_CREATE:
            OpenMemoryPS();
            return 0;

        case WM_SIZE:
            cxClient = (SHORT)SHORT1FROMMP(mp2);
            cyClient = (SHORT)SHORT2FROMMP(mp2);
            return 0;

        case WM_PAINT:
            PaintClient(hwnd);
            return 0;

        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case IDM_OPEN:
                    return OpenCommand(hwnd);
                case IDM_ABOUT:
                    return AboutCommand(hwnd);
            }
            break;

        case WM_DESTROY:
            ReleaseMemoryPS();
            return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
