/*
 * Builds the single state object on first use, with the system classes already registered, and
 * puts it back to that condition on reset.
 */
#include "platform/win/win_state.h"

#include "platform/win/a11y_provider.h"
#include "platform/win/controls.h"
#include "platform/win/frame.h"
#include "platform/win/menu.h"

namespace lx::win {
namespace {

WindowClass system_class(PCSZ wc, PFNWP proc, ULONG style, const Accessible* accessible)
{
    // The name stays empty: these classes are found by the number in the pointer, which is not an
    // address to read.
    return WindowClass{{}, reinterpret_cast<uintptr_t>(wc), proc, style, accessible};
}

}  // namespace

WinState::WinState()
    : classes{system_class(WC_FRAME, frame_window_proc, CS_FRAME, &frame_accessible()),
              system_class(WC_MENU, menu_window_proc, 0, &menu_accessible()),
              system_class(kPopupMenuClass, popup_menu_window_proc, CS_SAVEBITS, nullptr),
              system_class(WC_STATIC, static_window_proc, 0, &static_accessible()),
              system_class(WC_BUTTON, button_window_proc, 0, &button_accessible()),
              system_class(WC_ENTRYFIELD, entryfield_window_proc, 0, &entryfield_accessible()),
              system_class(WC_LISTBOX, listbox_window_proc, 0, &listbox_accessible())}
{
}

WinState& state()
{
    static WinState s;
    return s;
}

void reset_state()
{
    // Assigns into the same object, so references from state() stay good but pointers to its
    // classes do not.
    state() = WinState{};
}

}  // namespace lx::win
