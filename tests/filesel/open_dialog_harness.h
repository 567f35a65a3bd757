// Runs the Open-file dialog from its template over an owner window, on a temporary tree seen as
// drives, and drives it step by step as a person would. Each step runs from a message posted to the
// dialog, so what the previous step posted (keys, clicks) has been dispatched before it runs. The
// dialog procedure is OPENDLGPROC behind a recorder of its WM_CONTROL and WM_COMMAND.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os2.h"
#include "tests/support/host_tree.h"

namespace lx::test {

struct Note {
    USHORT msg;   // WM_CONTROL or WM_COMMAND
    USHORT id;    // SHORT1 of mp1
    USHORT code;  // WM_CONTROL: the notification; WM_COMMAND: 0
    bool operator==(const Note&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Note& n);
inline Note Control(USHORT id, USHORT code)
{
    return {WM_CONTROL, id, code};
}
inline Note Command(USHORT id)
{
    return {WM_COMMAND, id, 0};
}

using Step = std::function<void(HWND dlg)>;

class OpenDialogTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Maps drives below the tree ("A=a;C=c") and starts in the host directory cwd below it.
    void start_in(std::string_view drives, std::string_view cwd);
    // Runs the dialog through the steps; kUnfinished when they end without dismissing it.
    USHORT run(std::vector<Step> steps);
    static constexpr USHORT kUnfinished = 0x7777;
    static constexpr USHORT kTimedOut = 0x6666;

    // WM_CONTROL from the two lists with LN_SELECT or LN_ENTER, and every WM_COMMAND.
    std::vector<Note> notes;
    HostTree tree;
    HWND owner_frame = 0;
    HWND owner_client = 0;

private:
    static MRESULT RecordingProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
    static OpenDialogTest* current_;
    std::vector<Step> steps_;
    size_t next_step_ = 0;
    int deferrals_ = 0;
};

// Steps.
Step TypeText(std::string_view text);  // into the focus window
Step Press(USHORT vk);
Step Focus(USHORT id);
Step ClickItem(USHORT list, std::string_view text);
Step DoubleClickItem(USHORT list, std::string_view text);
Step ClickButton(USHORT id);
// What the dialog shows: the current-directory text, both lists, the entry field.
struct View {
    std::string curdir;
    std::vector<std::string> dirs;
    std::vector<std::string> files;
    std::string field;
};
Step ExpectView(View view);
Step Check(std::function<void(HWND dlg)> check);

std::vector<std::string> ListItems(HWND dlg, USHORT list);
std::string ItemText(HWND dlg, USHORT id);

}  // namespace lx::test
