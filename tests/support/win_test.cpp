#include "tests/support/win_test.h"

#include "platform/gpi/surface.h"

namespace lx::win::test {

std::vector<Received>& received()
{
    static std::vector<Received> r;
    return r;
}

std::vector<USHORT> messages_of(HWND hwnd)
{
    std::vector<USHORT> out;
    for (const Received& r : received()) {
        if (r.hwnd == hwnd) out.push_back(r.msg);
    }
    return out;
}

std::vector<Received> only(USHORT msg)
{
    std::vector<Received> out;
    for (const Received& r : received()) {
        if (r.msg == msg) out.push_back(r);
    }
    return out;
}

MRESULT recording_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    received().push_back({hwnd, msg, reinterpret_cast<uintptr_t>(mp1), reinterpret_cast<uintptr_t>(mp2)});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT erasing_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_PAINT) {
        received().push_back({hwnd, msg, 0, 0});
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        GpiErase(hps);
        WinEndPaint(hps);
        return nullptr;
    }
    return recording_proc(hwnd, msg, mp1, mp2);
}

namespace {
void put16(std::vector<uint8_t>& b, size_t at, USHORT v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void add16(std::vector<uint8_t>& b, USHORT v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void add32(std::vector<uint8_t>& b, ULONG v)
{
    add16(b, static_cast<USHORT>(v));
    add16(b, static_cast<USHORT>(v >> 16));
}
}  // namespace

std::vector<uint8_t> menu_template(const std::vector<MenuSpec>& items)
{
    std::vector<uint8_t> b;
    add16(b, 0);
    add16(b, 0);
    add16(b, 850);
    add16(b, 10);
    add16(b, static_cast<USHORT>(items.size()));
    for (const MenuSpec& item : items) {
        add16(b, item.style);
        add16(b, item.attribute);
        add16(b, item.id);
        if (item.style & MIS_TEXT) {
            b.insert(b.end(), item.text.begin(), item.text.end());
            b.push_back(0);
        }
        if (item.style & MIS_SUBMENU) {
            std::vector<uint8_t> sub = menu_template(item.submenu);
            b.insert(b.end(), sub.begin(), sub.end());
        }
    }
    put16(b, 0, static_cast<USHORT>(b.size()));
    return b;
}

std::vector<uint8_t> file_menu_template()
{
    return menu_template({{MIS_TEXT | MIS_SUBMENU,
                           0,
                           1,
                           "~File",
                           {{MIS_TEXT, 0, 10, "~Open...", {}},
                            {MIS_SEPARATOR, MIA_DISABLED, 0, "", {}},
                            {MIS_TEXT, 0, 11, "A~bout Lantorix...", {}}}}});
}

std::vector<uint8_t> pointer_file()
{
    std::vector<uint8_t> b;
    b.push_back('I');
    b.push_back('C');
    add32(b, 288);
    add16(b, 16);
    add16(b, 16);
    add32(b, 32);
    add32(b, 12);
    add16(b, 32);
    add16(b, 64);
    add16(b, 1);
    add16(b, 1);
    for (int i = 0; i < 3; ++i) b.push_back(0);
    for (int i = 0; i < 3; ++i) b.push_back(255);
    // XOR mask (rows 0-31, bottom first): white square rows 8-23, columns 8-23.
    for (int row = 0; row < 32; ++row) {
        uint32_t bits = row >= 8 && row < 24 ? 0x00ffff00u : 0;
        for (int k = 3; k >= 0; --k) b.push_back(static_cast<uint8_t>(bits >> (8 * k)));
    }
    // AND mask: opaque except the left half of the top row.
    for (int row = 0; row < 32; ++row) {
        uint32_t bits = row == 31 ? 0xffff0000u : 0;
        for (int k = 3; k >= 0; --k) b.push_back(static_cast<uint8_t>(bits >> (8 * k)));
    }
    return b;
}

void WinTest::SetUp()
{
    received().clear();
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    menu_bytes = file_menu_template();
    icon_bytes = pointer_file();
    ResourceEntry entries[] = {{RT_MENU, 1, menu_bytes.data(), menu_bytes.size()},
                               {RT_POINTER, 1, icon_bytes.data(), icon_bytes.size()}};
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
    ULONG flags = 0x4C3F;
    return WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Rec", nullptr, 0, 0, 1, client);
}

void WinTest::key(SDL_Keycode k, Uint16 mod, const char* text)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    if (text) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        SDL_strlcpy(t.text.text, text, sizeof t.text.text);
        SDL_PushEvent(&t);
    }
    idle();
}

void WinTest::key_up(SDL_Keycode k, Uint16 mod)
{
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    SDL_PushEvent(&e);
    idle();
}

void WinTest::button(HWND top, int x, int y, bool down, int clicks)
{
    gpi::Surface fb = lx::win::testing::framebuffer(top);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = lx::win::testing::host_window_id(top);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = static_cast<Uint8>(clicks);
    e.button.x = x;
    e.button.y = fb.cy - 1 - y;
    SDL_PushEvent(&e);
    idle();
}

void WinTest::click(HWND top, int x, int y, int clicks)
{
    button(top, x, y, true, clicks);
    button(top, x, y, false, clicks);
}

void WinTest::move(HWND top, int x, int y)
{
    gpi::Surface fb = lx::win::testing::framebuffer(top);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = lx::win::testing::host_window_id(top);
    e.motion.x = x;
    e.motion.y = fb.cy - 1 - y;
    SDL_PushEvent(&e);
    idle();
}

void WinTest::push_window_event(HWND top, Uint8 event, int data1, int data2)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = lx::win::testing::host_window_id(top);
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
    idle();
}

}  // namespace lx::win::test
