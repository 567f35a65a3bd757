// Timers of the one thread: WM_TIMER is made, like WM_PAINT, when nothing is queued before it.
#include "platform/win/timer.h"

#include <algorithm>
#include <vector>

#include "platform/host/clock.h"
#include "platform/win/win_state.h"
#include "platform/win/window_info.h"

namespace lx::win {
namespace {

std::vector<Timer>& timers()
{
    return state().timers;
}

}  // namespace

bool start_timer(HWND hwnd, USHORT id, ULONG ms)
{
    if (!find_window(hwnd)) return false;
    // An interval of 0 would leave the timer due again at the moment it fires.
    ms = std::max<ULONG>(ms, 1);
    uint64_t due = host::ticks() + ms;
    // A window and id name one timer: starting it again replaces the interval and counts afresh
    // from now, without a second entry.
    for (Timer& t : timers()) {
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = ms;
            t.due = due;
            return true;
        }
    }
    timers().push_back(Timer{hwnd, id, ms, due});
    return true;
}

bool stop_timer(HWND hwnd, USHORT id)
{
    auto& all = timers();
    auto it =
        std::find_if(all.begin(), all.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == all.end()) return false;
    all.erase(it);
    return true;
}

void forget_timers(HWND hwnd)
{
    auto& all = timers();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
              all.end());
}

bool take_due_timer(HWND filter, QMSG* out)
{
    uint64_t now = host::ticks();
    // The first due entry in the list is taken, which need not be the one overdue longest.
    for (Timer& t : timers()) {
        if (t.due > now || !find_window(t.hwnd)) continue;
        // A filter lets through its own timers and, when it is a top-level window, those of the
        // windows inside it; 0 lets all through.
        if (filter && t.hwnd != filter && top_level_of(t.hwnd) != filter) continue;
        // One WM_TIMER however late: a slow handler does not get a burst of them.
        t.due = now + t.interval;
        *out = QMSG{t.hwnd, WM_TIMER, MPFROMSHORT(t.id), nullptr, static_cast<ULONG>(now), {0, 0}};
        return true;
    }
    return false;
}

int ms_until_next_timer()
{
    if (timers().empty()) return -1;
    uint64_t now = host::ticks();
    uint64_t next = UINT64_MAX;
    for (const Timer& t : timers()) next = std::min(next, t.due);
    // Overdue gives 0, not a wrapped unsigned difference; the cap of 1 << 30 ms keeps a long wait
    // within int.
    return next <= now ? 0 : static_cast<int>(std::min<uint64_t>(next - now, 1 << 30));
}

}  // namespace lx::win
