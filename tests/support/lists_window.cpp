/*
 * Makes a frame that is never shown, with a text line and two list boxes in its client area, and
 * reads the lists back through list box messages. The controls are ordinary children, so code that
 * fills them by id works as in a dialog. Check made() before use.
 */
#include "tests/support/lists_window.h"

#include "common/lantorix.h"

namespace lx::test {

namespace {

MRESULT ListsClientProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

ListsWindow::ListsWindow()
{
    // Initialised once, on the first window, and shared by later ones.
    static HAB hab = [] {
        HAB h = WinInitialize(0);
        WinCreateMsgQueue(h, 0);
        WinRegisterClass(h, "ListsWindow", ListsClientProc, 0, 0);
        return h;
    }();
    ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
    frame_ = hab ? WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "ListsWindow", "Lists", 0, 0, 0, &client_) : 0;
    // The chain stops at the first failure, so made_ is true only when the frame and all three
    // controls exist.
    made_ = frame_ &&
            WinCreateWindow(client_, WC_STATIC, "", WS_VISIBLE | SS_TEXT, 0, 200, 300, 16, client_, HWND_TOP,
                            IDC_CURDIR, nullptr, nullptr) &&
            WinCreateWindow(client_, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 150, 190, client_, HWND_TOP,
                            IDC_DIRLIST, nullptr, nullptr) &&
            WinCreateWindow(client_, WC_LISTBOX, "", WS_VISIBLE, 150, 0, 150, 190, client_, HWND_TOP,
                            IDC_FILELIST, nullptr, nullptr);
}

ListsWindow::~ListsWindow()
{
    // Destroying the frame takes the client and its controls along.
    if (frame_) WinDestroyWindow(frame_);
}

long ListsWindow::item_count(USHORT id) const
{
    // Passing through LONG keeps a negative answer negative when long is wider.
    return static_cast<LONG>(LONGFROMMR(WinSendDlgItemMsg(client_, id, LM_QUERYITEMCOUNT, MPVOID, MPVOID)));
}

std::string ListsWindow::item_text(USHORT id, SHORT index) const
{
    CHAR text[80] = "";
    WinSendDlgItemMsg(client_, id, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof text), MPFROMP(text));
    return text;
}

}  // namespace lx::test
