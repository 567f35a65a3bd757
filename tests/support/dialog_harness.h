// Runs a test dialog modally over an owner window and drives it step by step: each step runs from a
// message posted to the dialog, so that what the previous step posted (input, commands) has been
// dispatched before it. The dialog procedure records the WM_CONTROL and WM_COMMAND it receives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/os2.h"

namespace lx::test {

inline constexpr USHORT kOpenLikeDialog = 100;
inline constexpr USHORT kStepMessage = 0x1000;

// Ids of the open-like test dialog (tests/support/template_builder.h).
inline constexpr USHORT kCurDir = 10, kFileName = 11, kDirList = 12, kFileList = 13;

struct Note {
    USHORT msg;   // WM_CONTROL or WM_COMMAND
    USHORT id;    // SHORT1 of mp1
    USHORT code;  // WM_CONTROL: the notification; WM_COMMAND: the source (SHORT1 of mp2)
    bool operator==(const Note&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Note& n);

using Step = std::function<void(HWND dlg)>;

class DialogHarness : public testing::Test {
public:
    static int owner_inputs;  // mouse presses and keys the owner's client received
    static int owner_paints;  // and its WM_PAINTs

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the dialog; `init` runs in WM_INITDLG, then the steps in turn. The dialog is dismissed with
    // kUnfinished when the steps end without dismissing it, and with kTimedOut after 10 seconds.
    USHORT run(std::vector<Step> steps, std::function<void(HWND)> init = {}, USHORT dialog = kOpenLikeDialog,
               HWND parent = HWND_DESKTOP);
    static constexpr USHORT kUnfinished = 0x7777;
    static constexpr USHORT kTimedOut = 0x6666;

    // The notes whose message and id match, in order.
    std::vector<USHORT> codes(USHORT msg, USHORT id) const;
    std::vector<Note> notes;
    // When set, WM_COMMAND goes here instead of WinDefDlgProc (which dismisses the dialog).
    std::function<void(HWND, USHORT)> on_command;

    HWND owner_frame = 0;
    HWND owner_client = 0;

    static DialogHarness* current;
    static MRESULT dialog_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

private:
    std::vector<Step> steps_;
    size_t next_step_ = 0;
    std::function<void(HWND)> init_;
};

// Input as the core delivers it, posted to the focus window (keys) or to a window (mouse).
HWND focus();
void press(USHORT vk, USHORT flags = 0);
void type(unsigned char c, USHORT flags = 0);
void type_text(std::string_view cp850);
void click(HWND hwnd, SHORT x, SHORT y);
void double_click(HWND hwnd, SHORT x, SHORT y);
void wheel(HWND hwnd, bool down);

HWND item(HWND dlg, USHORT id);
USHORT focus_id();
std::string item_text(HWND dlg, USHORT id, SHORT length = 256);
// The centre of row `row` (0: the top one) of a list box, in its coordinates.
POINTL list_row_centre(HWND list, LONG row);

}  // namespace lx::test
