/*
 * Holds posted messages in order and hands them out through WinGetMsg and WinPeekMsg, which share
 * one loop: take in host events, look for a match, then wait if allowed. Only posted messages are
 * stored; timer and paint messages are made at the moment they are asked for. WinDispatchMsg
 * passes a message on to its window's procedure, while WinSendMsg calls the procedure directly and
 * bypasses the queue.
 */
#include "platform/win/queue.h"

#include <deque>

#include "platform/host/clock.h"
#include "platform/trace.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/timer.h"
#include "platform/win/win_state.h"
#include "platform/win/window_info.h"

namespace lx::win {
namespace {

std::deque<QMSG>& posted()
{
    return state().posted;
}

ULONG message_time()
{
    return static_cast<ULONG>(host::ticks());
}

bool window_matches(HWND hwnd, HWND filter)
{
    if (filter == 0) return true;
    // A filter window also admits its descendants. A message for a window that no longer exists
    // matches only when there is no filter.
    for (Window* w = find_window(hwnd); w; w = find_window(w->parent)) {
        if (w->handle == filter) return true;
    }
    return false;
}

bool message_matches(const QMSG& m, HWND filter, USHORT first, USHORT last)
{
    // A range of 0 to 0 means no range. WM_QUIT passes both the range and the window filter, so a
    // filtered loop can still end.
    if (first != 0 || last != 0) {
        if (m.msg != WM_QUIT && (m.msg < first || m.msg > last)) return false;
    }
    return m.msg == WM_QUIT || window_matches(m.hwnd, filter);
}

bool paint_in_range(USHORT first, USHORT last)
{
    return (first == 0 && last == 0) || (first <= WM_PAINT && WM_PAINT <= last);
}
bool timer_in_range(USHORT first, USHORT last)
{
    return (first == 0 && last == 0) || (first <= WM_TIMER && WM_TIMER <= last);
}

// Posted messages first, then timers, then paints, as PM orders them.
bool take_message(QMSG* out, HWND filter, USHORT first, USHORT last, bool remove)
{
    auto& q = posted();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!message_matches(*it, filter, first, last)) continue;
        *out = *it;
        // Without `remove` the message stays in its place and the next call finds it again.
        if (remove) q.erase(it);
        return true;
    }
    if (timer_in_range(first, last) && take_due_timer(filter, out)) return true;
    if (paint_in_range(first, last)) {
        // The message is built from the window's invalid region, not taken from the queue, so it
        // comes back on every call until that region is cleared by painting or validating.
        if (HWND h = next_window_to_paint(filter)) {
            *out = QMSG{h, WM_PAINT, nullptr, nullptr, message_time(), {0, 0}};
            return true;
        }
    }
    return false;
}

bool get_message(QMSG* out, HWND filter, USHORT first, USHORT last, bool remove, bool wait)
{
    for (;;) {
        // Drains all waiting host events without blocking, so that input already there is queued
        // before timers and paints are considered.
        while (pump_host_events(0)) {
        }
        if (take_message(out, filter, first, last, remove)) return true;
        if (!wait) return false;
        // Sleeps until a host event arrives or the next timer is due, then the loop looks again.
        pump_host_events(ms_until_next_timer());
    }
}

}  // namespace

void post_message(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    posted().push_back(QMSG{hwnd, msg, mp1, mp2, message_time(), {0, 0}});
    if (trace_enabled()) trace_message(TraceDelivery::posted, hwnd, msg, mp1, mp2, nullptr);
}

void post_mouse_move(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    auto& q = posted();
    // Only the newest entry may be replaced. A move behind a button message is queued separately,
    // which keeps the order of moves and clicks.
    if (!q.empty() && q.back().msg == WM_MOUSEMOVE && q.back().hwnd == hwnd) {
        q.back().mp1 = mp1;
        q.back().mp2 = mp2;
        q.back().time = message_time();
        if (trace_enabled()) trace_message(TraceDelivery::posted, hwnd, WM_MOUSEMOVE, mp1, mp2, nullptr);
        return;
    }
    post_message(hwnd, WM_MOUSEMOVE, mp1, mp2);
}

}  // namespace lx::win

using namespace lx::win;

BOOL WinPostMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    BOOL ok = FALSE;
    // Window 0 is allowed: such a message belongs to no window and WinDispatchMsg does not deliver
    // it.
    if (hwnd == 0 || find_window(hwnd)) {
        post_message(hwnd, msg, mp1, mp2);
        ok = TRUE;
    }
    LX_TRACE("WinPostMsg", ok, hwnd, msg, mp1, mp2);
    return ok;
}

MRESULT WinSendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    MRESULT mr = find_window(hwnd) ? call_window_proc(hwnd, msg, mp1, mp2) : nullptr;
    LX_TRACE("WinSendMsg", mr, hwnd, msg, mp1, mp2);
    return mr;
}

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, USHORT msgFilterFirst, USHORT msgFilterLast)
{
    QMSG m{};
    // With waiting on, this returns only once a message was found, so `m` is filled in.
    get_message(&m, hwndFilter, msgFilterFirst, msgFilterLast, true, true);
    if (pqmsg) *pqmsg = m;
    BOOL fMore = m.msg == WM_QUIT ? FALSE : TRUE;
    LX_TRACE("WinGetMsg", fMore, hab, pqmsg, hwndFilter, msgFilterFirst, msgFilterLast);
    return fMore;
}

BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, USHORT msgFilterFirst, USHORT msgFilterLast, USHORT fs)
{
    QMSG m{};
    BOOL fGot = get_message(&m, hwndFilter, msgFilterFirst, msgFilterLast, (fs & PM_REMOVE) != 0, false)
                    ? TRUE
                    : FALSE;
    if (fGot && pqmsg) *pqmsg = m;
    LX_TRACE("WinPeekMsg", fGot, hab, pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, fs);
    return fGot;
}

MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg)
{
    MRESULT mr = nullptr;
    // The window may have been destroyed between taking the message and dispatching it; the result
    // is then null.
    if (pqmsg && find_window(pqmsg->hwnd)) {
        HWND h = pqmsg->hwnd;
        if (is_input_message(pqmsg->msg) && !accepts_input(h)) {
            // the target was disabled after the input was queued (a modal dialog began)
        } else if (pqmsg->msg == WM_PAINT) {
            // Taken before the call, so that a WinBeginPaint inside the procedure counts as newer.
            // The window is looked up again afterwards because the procedure may destroy it.
            unsigned mark = paint_mark();
            mr = call_window_proc(h, WM_PAINT, pqmsg->mp1, pqmsg->mp2, Delivery::dispatched);
            // A procedure that does not paint must not be asked again and again.
            if (find_window(h) && !painted_since(h, mark)) validate(h);
        } else {
            mr = call_window_proc(h, pqmsg->msg, pqmsg->mp1, pqmsg->mp2, Delivery::dispatched);
        }
    }
    LX_TRACE("WinDispatchMsg", mr, hab, pqmsg);
    return mr;
}
