// Runs a dialog modally over an owner window, or takes over one that the program runs, and drives
// it step by step, as a person would. Each
// step runs from a message posted to the dialog once what the step before posted (keys, clicks,
// and what they post in turn, such as a button's WM_COMMAND) has been dispatched and the windows
// have painted, so that a step sees what a person would see then. The driver's procedure records
// every message the dialog receives (support/recorder.h), then gives it to the dialog's own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os2.h"
#include "platform/trace.h"
#include "tests/support/recorder.h"
#include "tests/support/templates.h"

namespace lx::test {

using Step = std::function<void(HWND dlg)>;

// Which dialog runs: its template, its procedure (none: the dialog manager's default) and parent.
struct Dialog {
    USHORT id = kOpenLikeDialog;
    PFNWP proc = nullptr;
    HWND parent = HWND_DESKTOP;
};

class DialogTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the dialog; `init` runs at WM_INITDLG after the dialog's procedure, then the steps in turn.
    // The dialog is dismissed with kUnfinished when the steps end without dismissing it, and with
    // kTimedOut after 10 seconds; a dialog that ends before every step has run fails the test. The
    // recorder starts empty.
    USHORT run(std::vector<Step> steps, std::function<void(HWND)> init = {}, Dialog dialog = {});
    static constexpr USHORT kUnfinished = 0x7777;
    static constexpr USHORT kTimedOut = 0x6666;
    // A dialog that the program runs itself: `start` makes it run (a command sent to a window of the
    // program's, say), and the steps drive it as run() drives a dialog of its own, in front of the
    // program's dialog procedure. The dialog is taken over when the dialog manager gives it that
    // procedure, before its WM_INITDLG, as `trace` sees among the calls it records. Returns the
    // dialog's result; DID_ERROR when no dialog ran, which only an empty list of steps expects.
    USHORT drive(std::function<void()> start, std::vector<Step> steps, lx::TraceRecorder& trace);

    // What the dialog of the last run was told, in order; the codes of one item's notes.
    std::vector<Note> notes() const { return notes_of(dialog_); }
    std::vector<USHORT> codes(USHORT msg, USHORT id) const;
    // When set, WM_COMMAND comes here instead of to the dialog's procedure (whose default dismisses).
    std::function<void(HWND, USHORT)> on_command;

    HWND owner_frame = 0;
    HWND owner_client = 0;  // recorded, as every dialog is

private:
    static MRESULT driver_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
    static DialogTest* current_;
    std::vector<Step> steps_;
    size_t next_step_ = 0;
    std::function<void(HWND)> init_;
    PFNWP proc_ = nullptr;
    HWND dialog_ = 0;
};

// Verbs: input as the window core delivers it, posted now, for use inside a step. Keys go to the
// focus window; positions are in the window's own coordinates.
void press(USHORT vk, USHORT flags = 0);
void type(unsigned char c, USHORT flags = 0);
void type_text(std::string_view cp850);
void set_focus(HWND dlg, USHORT id);
void click(HWND hwnd, SHORT x, SHORT y);
void double_click(HWND hwnd, SHORT x, SHORT y);
void wheel(HWND hwnd, bool down);
// On the row of a list item with that text, scrolled into view first.
void click_item(HWND dlg, USHORT list, std::string_view text);
void double_click_item(HWND dlg, USHORT list, std::string_view text);
// On the middle of a button.
void click_button(HWND dlg, USHORT id);

// Steps of one verb, for tables of steps.
Step Press(USHORT vk, USHORT flags = 0);
Step TypeText(std::string_view cp850);
Step Focus(USHORT id);
Step ClickItem(USHORT list, std::string_view text);
Step DoubleClickItem(USHORT list, std::string_view text);
Step ClickButton(USHORT id);
Step Dismiss(USHORT result);
Step Check(std::function<void(HWND dlg)> check);

// What a person sees.
HWND focus();
USHORT focus_id();
HWND item(HWND dlg, USHORT id);
// WinQueryDlgItemText with a buffer of `length`; WinQueryWindowText.
std::string item_text(HWND dlg, USHORT id, SHORT length = 256);
std::string window_text(HWND hwnd);
// The texts of a list, top to bottom; the centre of row `row` (0: the top one) in its coordinates.
std::vector<std::string> list_items(HWND parent, USHORT list);
POINTL list_row_centre(HWND list, LONG row);

}  // namespace lx::test
