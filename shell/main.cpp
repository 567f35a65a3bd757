// Lantorix, a viewer for OS/2 1.x bitmaps: start-up, the frame, the message loop and the teardown.
#include "common/lantorix.h"
#include "filesel/resolve.h"
#include "shell/client.h"

int main(int argc, char* argv[])
{
    HMQ hmq;
    HWND hwndFrame, hwndClient;
    QMSG qmsg;
    ULONG flFrameFlags = FCF_LANTORIX;

    // The argument only chooses the drive and directory where the first Open-file dialog starts.
    if (argc > 1) ResolveFileName(szFileName, argv[1]);

    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, szClientClass, CLIENTWNDPROC, CS_SIZEREDRAW, 0);
    hwndFrame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flFrameFlags, szClientClass, NULL, 0L, 0,
                                   ID_RESOURCES, &hwndClient);

    if (hwndFrame != 0) {
        // WM_QUIT, posted by the default processing of WM_CLOSE, ends the loop.
        while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
        WinDestroyWindow(hwndFrame);
    }

    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
