// The window tests' fixture: the anchor block and queue of each test, the frame's menu and icon as
// resources, a recording client class "Rec", and host input that is dispatched before it returns.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/os2.h"
#include "platform/win/testing.h"
#include "tests/support/host_input.h"
#include "tests/support/recorder.h"
#include "tests/support/templates.h"

namespace lx::test {

class WinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The standard frame of the program (FCF_LANTORIX, the test resources as ID_RESOURCES) with a
    // recording client of class "Rec".
    HWND make_std_window(HWND* client);
    void idle() { lx::win::testing::run_until_idle(hab); }
    // Host input (support/host_input.h), then idle().
    void key(SDL_Keycode k, Uint16 mod = 0, const char* text = nullptr);
    void key_up(SDL_Keycode k, Uint16 mod = 0);
    void click(HWND top, int x, int y, int clicks = 1);  // PM coordinates of the top-level window
    void button(HWND top, int x, int y, bool down, int clicks = 1);
    void move(HWND top, int x, int y);
    void window_event(HWND top, Uint8 event, int data1 = 0, int data2 = 0);

    HAB hab = 0;
    HMQ hmq = 0;
    std::vector<uint8_t> menu_bytes;
    std::vector<uint8_t> icon_bytes;
};

}  // namespace lx::test
