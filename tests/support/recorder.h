// What window procedures received, as Wine's tests keep it: a recording procedure appends every
// message it gets to one log, and a test compares what a window got with a table of what it must
// get. Dialogs are told of their items' doings by WM_CONTROL and WM_COMMAND; those read as notes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "platform/os2.h"

namespace lx::test {

struct Received {
    HWND hwnd;
    USHORT msg;
    uintptr_t mp1;
    uintptr_t mp2;
};

// The log, in the order the messages came; a test clears it before what it looks at.
std::vector<Received>& received();
void record(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// What one window received, of the messages named; the messages of one kind, whichever window
// received them. support/sequence.h compares them with tables.
std::vector<Received> received_by(HWND hwnd, std::initializer_list<USHORT> msgs);
std::vector<Received> only(USHORT msg);
// How many of a kind one window received.
size_t count_of(HWND hwnd, USHORT msg);

// Records, then gives the message to WinDefWindowProc.
MRESULT recording_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// Records, then paints the window white (the viewer's way: GpiErase).
MRESULT erasing_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// WM_CONTROL: an item's id and its notification code; WM_COMMAND: the id and its source (CMDSRC_*).
struct Note {
    USHORT msg;
    USHORT id;
    USHORT code;
    bool operator==(const Note&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Note& n);
inline Note Control(USHORT id, USHORT code)
{
    return {WM_CONTROL, id, code};
}
inline Note Command(USHORT id, USHORT source)
{
    return {WM_COMMAND, id, source};
}
// The notes among what the dialog `dlg` received, in order.
std::vector<Note> notes_of(HWND dlg);

}  // namespace lx::test
