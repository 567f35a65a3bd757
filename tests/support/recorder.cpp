/*
 * Keeps one log of window messages for the whole process: the window procedures append to it, and
 * the queries scan it from the start and return copies in arrival order. Nothing here trims it, so
 * messages stay until a caller clears it through received().
 */
#include "tests/support/recorder.h"

#include <algorithm>

namespace lx::test {

std::vector<Received>& received()
{
    static std::vector<Received> log;
    return log;
}

void record(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    received().push_back({hwnd, msg, reinterpret_cast<uintptr_t>(mp1), reinterpret_cast<uintptr_t>(mp2)});
}

std::vector<Received> received_by(HWND hwnd, std::initializer_list<USHORT> msgs)
{
    std::vector<Received> out;
    for (const Received& r : received()) {
        if (r.hwnd == hwnd && std::find(msgs.begin(), msgs.end(), r.msg) != msgs.end()) out.push_back(r);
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

size_t count_of(HWND hwnd, USHORT msg)
{
    size_t n = 0;
    for (const Received& r : received()) n += r.hwnd == hwnd && r.msg == msg;
    return n;
}

MRESULT recording_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    // Logged first, so messages that the default handling sends back to a recording window come
    // after the one that caused them.
    record(hwnd, msg, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT erasing_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    // WM_PAINT does not go through recording_proc, which would also hand it to WinDefWindowProc.
    if (msg != WM_PAINT) return recording_proc(hwnd, msg, mp1, mp2);
    record(hwnd, msg, mp1, mp2);
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    GpiErase(hps);
    WinEndPaint(hps);
    return nullptr;
}

std::ostream& operator<<(std::ostream& os, const Note& n)
{
    return os << (n.msg == WM_CONTROL   ? "WM_CONTROL("
                  : n.msg == WM_COMMAND ? "WM_COMMAND("
                                        : "msg(")
              << n.id << ", " << n.code << ")";
}

std::vector<Note> notes_of(HWND dlg)
{
    std::vector<Note> out;
    for (const Received& r : received()) {
        if (r.hwnd != dlg) continue;
        MPARAM mp1 = reinterpret_cast<MPARAM>(r.mp1), mp2 = reinterpret_cast<MPARAM>(r.mp2);
        // The id is the low half of mp1 in both; the code is mp1's high half for WM_CONTROL, the
        // source mp2's low half for WM_COMMAND.
        if (r.msg == WM_CONTROL) out.push_back(Control(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)));
        if (r.msg == WM_COMMAND) out.push_back(Command(SHORT1FROMMP(mp1), SHORT1FROMMP(mp2)));
    }
    return out;
}

}  // namespace lx::test
