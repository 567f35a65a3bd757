#include "tests/support/lists_window.h"

#include "shell/lantorix.h"

namespace lx::test {

namespace {

MRESULT ListsClientProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void ListsWindowTest::SetUp()
{
    static HAB hab = [] {
        HAB h = WinInitialize(0);
        WinCreateMsgQueue(h, 0);
        WinRegisterClass(h, "ListsTestClient", ListsClientProc, 0, 0);
        return h;
    }();
    ASSERT_NE(hab, 0u);
    ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "ListsTestClient", "Lists", 0, 0, 0, &client);
    ASSERT_NE(frame, 0u);
    ASSERT_NE(WinCreateWindow(client, WC_STATIC, "", WS_VISIBLE | SS_TEXT, 0, 200, 300, 16, client, HWND_TOP,
                              IDC_CURDIR, nullptr, nullptr),
              0u);
    ASSERT_NE(WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 150, 190, client, HWND_TOP,
                              IDC_DIRLIST, nullptr, nullptr),
              0u);
    ASSERT_NE(WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE, 150, 0, 150, 190, client, HWND_TOP,
                              IDC_FILELIST, nullptr, nullptr),
              0u);
}

void ListsWindowTest::TearDown()
{
    if (frame) WinDestroyWindow(frame);
}

std::vector<std::string> ListsWindowTest::items(USHORT id) const
{
    std::vector<std::string> out;
    LONG count = LONGFROMMR(WinSendDlgItemMsg(client, id, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG i = 0; i < count; i++) {
        CHAR buffer[80] = {};
        WinSendDlgItemMsg(client, id, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buffer), MPFROMP(buffer));
        out.emplace_back(buffer);
    }
    return out;
}

std::string ListsWindowTest::text(USHORT id) const
{
    CHAR buffer[256] = {};
    WinQueryWindowText(WinWindowFromID(client, id), sizeof buffer, buffer);
    return buffer;
}

}  // namespace lx::test
