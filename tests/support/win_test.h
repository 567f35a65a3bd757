// What the window tests share: a fixture with the anchor block and queue, a recorder of the
// messages window procedures receive, resource builders, and host events to feed in.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os2.h"
#include "platform/resources.h"
#include "platform/win/testing.h"

namespace lx::win::test {

struct Received {
    HWND hwnd;
    USHORT msg;
    uintptr_t mp1;
    uintptr_t mp2;
};

// Every message that a recording procedure gets, in order.
std::vector<Received>& received();
std::vector<USHORT> messages_of(HWND hwnd);
std::vector<Received> only(USHORT msg);
// Records, then gives the message to WinDefWindowProc.
MRESULT recording_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// Records, then paints the window white (the viewer's way: GpiErase).
MRESULT erasing_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// Menu template bytes (version 0, code page 850).
struct MenuSpec {
    USHORT style;
    USHORT attribute;
    USHORT id;
    std::string text;
    std::vector<MenuSpec> submenu;
};
std::vector<uint8_t> menu_template(const std::vector<MenuSpec>& items);
// The frame's menu: File with Open..., a separator, About.
std::vector<uint8_t> file_menu_template();
// A 288-byte pointer file whose picture is a white square (rows 8-23, columns 8-23) on black,
// with a transparent left half of the top row.
std::vector<uint8_t> pointer_file();

class WinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The standard frame of the program (flags 0x4C3F) with a recording client of class "Rec".
    HWND make_std_window(HWND* client);
    void idle() { lx::win::testing::run_until_idle(hab); }
    // Host input, as SDL would deliver it.
    void key(SDL_Keycode k, Uint16 mod = 0, const char* text = nullptr);
    void key_up(SDL_Keycode k, Uint16 mod = 0);
    void click(HWND top, int x, int y, int clicks = 1);  // PM coordinates of the top-level window
    void button(HWND top, int x, int y, bool down, int clicks = 1);
    void move(HWND top, int x, int y);
    void push_window_event(HWND top, Uint8 event, int data1 = 0, int data2 = 0);

    HAB hab = 0;
    HMQ hmq = 0;
    std::vector<uint8_t> menu_bytes;
    std::vector<uint8_t> icon_bytes;
};

}  // namespace lx::win::test
