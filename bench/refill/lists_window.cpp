/*
 * Sets up two list boxes and a text line for a benchmark to fill, and reads the lists back through
 * messages. The constructor starts the file-system services before the window services, and the
 * process exits if a window cannot be made.
 */
#include "bench/refill/lists_window.h"

#include <cstdio>
#include <cstdlib>

#include "common/lantorix.h"
#include "platform/dos/testing.h"

namespace lx::bench {

namespace {

MRESULT ClientProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

ListsWindow::ListsWindow(const std::string& drive_root, const std::string& cwd)
{
    // Hidden windows only: no display needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The final 1 overwrites any value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    lx::dos::reset_for_tests("C=" + drive_root, cwd);
    HAB h = WinInitialize(0);
    WinCreateMsgQueue(h, 0);
    WinRegisterClass(h, "RefillBench", ClientProc, 0, 0);
    ULONG flags = FCF_TITLEBAR;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "RefillBench", "", 0, 0, 0, &client_);
    // The controls are children of the client, so messages sent to client_ reach them by id; a
    // failed frame stops the chain before any child is tried.
    if (!frame_ ||
        !WinCreateWindow(client_, WC_STATIC, "", WS_VISIBLE | SS_TEXT, 0, 200, 300, 16, client_, HWND_TOP,
                         IDC_CURDIR, nullptr, nullptr) ||
        !WinCreateWindow(client_, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 150, 190, client_, HWND_TOP, IDC_DIRLIST,
                         nullptr, nullptr) ||
        !WinCreateWindow(client_, WC_LISTBOX, "", WS_VISIBLE, 150, 0, 150, 190, client_, HWND_TOP,
                         IDC_FILELIST, nullptr, nullptr)) {
        std::fprintf(stderr, "refill: the window services refused the lists window\n");
        std::exit(1);
    }
}

ListsWindow::~ListsWindow()
{
    // Destroying the frame also destroys its client and the three controls.
    WinDestroyWindow(frame_);
}

long ListsWindow::item_count(USHORT id) const
{
    return static_cast<LONG>(LONGFROMMR(WinSendDlgItemMsg(client_, id, LM_QUERYITEMCOUNT, MPVOID, MPVOID)));
}

std::string ListsWindow::item_text(USHORT id, SHORT index) const
{
    // Starts empty, so an item that yields no text gives an empty string.
    CHAR text[80] = "";
    WinSendDlgItemMsg(client_, id, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof text), MPFROMP(text));
    return text;
}

}  // namespace lx::bench
