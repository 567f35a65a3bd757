/*
 * Gives each test its own anchor block and message queue, and turns host events into messages that
 * are handled before the call returns. The input methods pass the event to a host_ function and
 * then run idle(), which uses hab and so belongs between SetUp() and TearDown().
 */
#include "tests/support/win_test.h"

#include "common/lantorix.h"
#include "platform/resources.h"

namespace lx::test {

void WinTest::SetUp()
{
    // The log is static and would still hold the previous test's messages.
    received().clear();
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    menu_bytes = file_menu_template();
    icon_bytes = pointer_file();
    ResourceEntry entries[] = {{RT_MENU, ID_RESOURCES, menu_bytes.data(), menu_bytes.size()},
                               {RT_POINTER, ID_RESOURCES, icon_bytes.data(), icon_bytes.size()}};
    add_resources(entries);
    WinRegisterClass(hab, "Rec", erasing_proc, CS_SIZEREDRAW, 0);
}

void WinTest::TearDown()
{
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

HWND WinTest::make_std_window(HWND* client)
{
    ULONG flags = FCF_LANTORIX;
    return WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Rec", nullptr, 0, 0, ID_RESOURCES, client);
}

void WinTest::key(SDL_Keycode k, Uint16 mod, const char* text)
{
    host_key_down(k, mod, text);
    idle();
}

void WinTest::key_up(SDL_Keycode k, Uint16 mod)
{
    host_key_up(k, mod);
    idle();
}

void WinTest::button(HWND top, int x, int y, bool down, int clicks)
{
    host_button(top, x, y, down, clicks);
    idle();
}

void WinTest::click(HWND top, int x, int y, int clicks)
{
    // Each call runs idle(), so the press is handled before the release arrives.
    button(top, x, y, true, clicks);
    button(top, x, y, false, clicks);
}

void WinTest::move(HWND top, int x, int y)
{
    host_motion(top, x, y);
    idle();
}

void WinTest::window_event(HWND top, Uint8 event, int data1, int data2)
{
    host_window_event(top, event, data1, data2);
    idle();
}

}  // namespace lx::test
