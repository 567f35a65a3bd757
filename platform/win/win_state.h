// The window services' state between calls, all of it in one place with one reset: the classes,
// the window table, the queue and its timers, focus, capture and activation, the menu in menu mode,
// paints in progress, the pointer's shape, running dialogs. The host side keeps its own
// (host/host_state.h), which WinTerminate resets too.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/surface.h"
#include "platform/win/window.h"

namespace lx::win {

// The windows by handle. A handle is (generation << 16) | (slot + kFirstSlot): never 0 nor one of
// the HWND_ constants, and a slot that is reused gets a new generation, so a stale handle names
// nothing.
struct WindowTable {
    static constexpr uint32_t kFirstSlot = 16;
    static constexpr uint32_t kSlots = 0x10000 - kFirstSlot;

    std::vector<std::unique_ptr<Window>> slots;
    std::vector<uint16_t> generations;
    std::vector<uint32_t> free_slots;
    std::vector<HWND> top_levels;                    // creation order
    std::vector<std::unique_ptr<Window>> graveyard;  // destroyed while a procedure ran
    int proc_depth = 0;                              // window procedures running
};

// WM_TIMER to hwnd every `interval` ms.
struct Timer {
    HWND hwnd;
    USHORT id;
    ULONG interval;
    uint64_t due;  // host::ticks()
};

// A presentation space lent by WinBeginPaint until WinEndPaint.
struct LentPaint {
    HWND hwnd = 0;
    HWND top = 0;
    RECTL drawn{0, 0, 0, 0};  // top-level coordinates
    // A window whose origin lies outside its top-level window's pels paints into a copy of its
    // visible part, which goes back at the end; `origin` is where the window starts.
    std::vector<uint32_t> scratch;
    Surface scratch_surface{};
    POINTL origin{0, 0};
};

// A dialog that a WinDlgBox call runs; nested dialogs each have their own.
struct RunningDialog {
    bool dismissed = false;
    USHORT result = 0;
    HWND last_focus = 0;  // the control to give the focus back to when the dialog regains it
};

struct WinState {
    WinState();  // with the system classes registered

    bool initialized = false;         // WinInitialize without WinTerminate yet
    bool queue = false;               // the thread's message queue exists
    std::deque<WindowClass> classes;  // a deque: windows keep pointers to their class
    WindowTable windows;
    std::deque<QMSG> posted;
    std::vector<Timer> timers;
    HWND focus = 0;
    HWND capture = 0;
    HWND active = 0;    // the active top-level window
    HWND menu_bar = 0;  // the action bar in menu mode
    std::map<HPS, LentPaint> paints;
    unsigned paint_mark = 0;  // WinBeginPaint calls so far
    SHORT pointer_shape = SPTR_ARROW;
    unsigned alarms = 0;
    std::map<HWND, RunningDialog> dialogs;
};

WinState& state();
// Everything back to its beginning; for WinTerminate, once every window is gone and no window
// procedure runs.
void reset_state();

}  // namespace lx::win
