#include "platform/win/win_state.h"

#include "platform/win/controls.h"

namespace lx::win {
namespace {

WindowClass system_class(PCSZ wc, PFNWP proc, ULONG style)
{
    return WindowClass{{}, reinterpret_cast<uintptr_t>(wc), proc, style};
}

}  // namespace

WinState::WinState()
    : classes{system_class(WC_FRAME, frame_window_proc, CS_FRAME),
              system_class(WC_MENU, menu_window_proc, 0),
              system_class(kPopupMenuClass, popup_menu_window_proc, CS_SAVEBITS),
              system_class(WC_STATIC, static_window_proc, 0),
              system_class(WC_BUTTON, button_window_proc, 0),
              system_class(WC_ENTRYFIELD, entryfield_window_proc, 0),
              system_class(WC_LISTBOX, listbox_window_proc, 0)}
{
}

WinState& state()
{
    static WinState s;
    return s;
}

void reset_state()
{
    state() = WinState{};
}

}  // namespace lx::win
