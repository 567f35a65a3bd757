// Timers on the one thread: WM_TIMER (mp1 SHORT1 the id) to a window every so many milliseconds,
// made, like WM_PAINT, when nothing is queued before it.
#pragma once

#include "platform/os2.h"

namespace lx::win {

bool start_timer(HWND hwnd, USHORT id, ULONG ms);
bool stop_timer(HWND hwnd, USHORT id);

// The queue's side: a WM_TIMER due now, the wait until the next one (negative: none), and the
// timers of a window that goes away.
bool take_due_timer(HWND filter, QMSG* out);
int ms_until_next_timer();
void forget_timers(HWND hwnd);

}  // namespace lx::win
