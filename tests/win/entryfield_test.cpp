// The entry field in the test dialog: editing keys, the text limit, WinQueryDlgItemText's length,
// the clipboard keys, the selection on Tab and by mouse.
#include <gtest/gtest.h>

#include "platform/win/desktop.h"
#include "tests/support/dialog_driver.h"

namespace lx::test {
namespace {

using EntryField = DialogTest;

// Unpacks the reply to EM_QUERYSEL, whose two 16-bit halves are the ends of the selection. The
// lower position comes first whichever way it was made: Shift+Left twice from position 4 gives {2,
// 4}. Equal halves mean a caret with nothing selected.
std::pair<USHORT, USHORT> selection(HWND dlg)
{
    MRESULT r = WinSendDlgItemMsg(dlg, kFileName, EM_QUERYSEL, MPVOID, MPVOID);
    return {SHORT1FROMMR(r), SHORT2FROMMR(r)};
}

TEST_F(EntryField, DefaultLimitThenEightyAndTheQueryLength)
{
    // Longer than both limits used here, so the first typing has to be cut at the default 32.
    std::string text(85, 'N');
    // Text typed in one step is checked in the next, so a new check of typed text needs a step of
    // its own.
    run({[&](HWND) { type_text(text); },
         [&](HWND dlg) {
             EXPECT_EQ(item_text(dlg, kFileName), std::string(32, 'N'));
             // The 32 characters must go first, since the new limit of 80 counts whatever the
             // field already holds.
             WinSetDlgItemText(dlg, kFileName, "");
             WinSendDlgItemMsg(dlg, kFileName, EM_SETTEXTLIMIT, MPFROMSHORT(80), MPVOID);
             type_text(text.substr(0, 40));
             // These are 43 characters on top of 40, three too many. The first 40 fit, up to the
             // "d", so positions 70 to 79 hold "UVWXYZabcd" and "efg" is dropped.
             type_text("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg");
         },
         [](HWND dlg) {
             std::string all = item_text(dlg, kFileName);
             EXPECT_EQ(all.size(), 80u);
             EXPECT_EQ(all.substr(70), "UVWXYZabcd");
             EXPECT_EQ(item_text(dlg, kFileName, 80), all.substr(0, 79));  // 79 characters and a zero
             EXPECT_EQ(item_text(dlg, kFileName, 81), all);
             // A buffer of one has room for the zero alone.
             EXPECT_EQ(item_text(dlg, kFileName, 1), "");
             WinDismissDlg(dlg, 0);
         }});
}

// One editing case. The keys run after "PICS" has been typed, so text and selection are what that
// start leads to. The string in what also becomes the test's name, so it may hold only letters,
// digits and underscores.
struct Edit {
    const char* what;
    std::vector<Step> keys;
    const char* text;
    std::pair<USHORT, USHORT> selection;
};

// Makes a step that presses the listed keys in order. The list is captured by value because the
// step runs after this function has returned.
Step keys(std::vector<std::pair<USHORT, USHORT>> vks)
{
    return [=](HWND) {
        for (auto [vk, flags] : vks) press(vk, flags);
    };
}

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const Edit& c, std::ostream* os)
{
    *os << c.what;
}

// DialogTest already is a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class EntryFieldEditing : public DialogTest, public testing::WithParamInterface<Edit> {};

TEST_P(EntryFieldEditing, GivesTextAndSelection)
{
    // Typing leaves the caret at 4, behind the "S", which is where the keys of each case begin.
    std::vector<Step> steps = {TypeText("PICS")};
    for (const Step& s : GetParam().keys) steps.push_back(s);
    std::string text;
    std::pair<USHORT, USHORT> sel;
    // The field can be read only while the dialog exists, so the last step copies its state into
    // locals before dismissing it. They are compared once run() has returned.
    steps.push_back([&](HWND dlg) {
        text = item_text(dlg, kFileName);
        sel = selection(dlg);
        WinDismissDlg(dlg, 0);
    });
    run(steps);
    EXPECT_EQ(text, GetParam().text);
    EXPECT_EQ(sel, GetParam().selection);
}

// In "LeftAndDelete" the caret goes from 4 to 2 and Delete takes the "C", leaving "PIS". The field
// starts in insert mode, so one Insert makes "TA" replace "PI", and a second Insert restores
// insertion. In the word case two jumps cross the dot and reach 0, selecting all 8 characters.
INSTANTIATE_TEST_SUITE_P(
    Keys, EntryFieldEditing,
    testing::Values(
        Edit{"HomeThenType", {keys({{VK_HOME, 0}}), TypeText("C:\\")}, "C:\\PICS", {3, 3}},
        Edit{"Backspace", {keys({{VK_BACKSPACE, 0}})}, "PIC", {3, 3}},
        Edit{"LeftAndDelete", {keys({{VK_LEFT, 0}, {VK_LEFT, 0}, {VK_DELETE, 0}})}, "PIS", {2, 2}},
        Edit{"ShiftLeftSelects", {keys({{VK_LEFT, KC_SHIFT}, {VK_LEFT, KC_SHIFT}})}, "PICS", {2, 4}},
        Edit{"ShiftHomeThenTypeReplaces", {keys({{VK_HOME, KC_SHIFT}}), TypeText("X")}, "X", {1, 1}},
        Edit{"EndAfterHome", {keys({{VK_HOME, 0}, {VK_END, 0}})}, "PICS", {4, 4}},
        Edit{
            "InsertTogglesOverwrite", {keys({{VK_HOME, 0}, {VK_INSERT, 0}}), TypeText("TA")}, "TACS", {2, 2}},
        Edit{"InsertTwiceInsertsAgain",
             {keys({{VK_HOME, 0}, {VK_INSERT, 0}, {VK_INSERT, 0}}), TypeText("TA")},
             "TAPICS",
             {2, 2}},
        Edit{"CtrlShiftLeftSelectsAWord",
             {TypeText(".BMP"), keys({{VK_LEFT, KC_CTRL | KC_SHIFT}, {VK_LEFT, KC_CTRL | KC_SHIFT}})},
             "PICS.BMP",
             {0, 8}},
        Edit{"AltGrSymbolsAreTyped",
             {[](HWND) {
                 // Symbols must get through both with Ctrl+Alt and with Alt alone. The two add to
                 // the four letters, hence the caret at 6.
                 type('\\', KC_ALT | KC_CTRL);
                 type('@', KC_ALT);
                 type('f', KC_ALT);  // a mnemonic: not typed
             }},
             "PICS\\@",
             {6, 6}},
        Edit{"KeyUpIsIgnored", {[](HWND) { type('Z', KC_KEYUP); }}, "PICS", {4, 4}},
        Edit{"ControlCharacterRefused", {[](HWND) { type(0x07); }}, "PICS", {4, 4}}),
    [](const testing::TestParamInfo<Edit>& info) { return info.param.what; });

TEST_F(EntryField, ClipboardKeys)
{
    // The text and clipboard expected after act. All cases share one dialog, so each starts from
    // the text, selection and clipboard its predecessor left, and their order matters.
    struct Case {
        const char* what;
        Step act;
        const char* text;
        const char* clipboard;
    };
    // The copy leaves "HELLO" selected, which is why Shift+Del can then cut it without selecting
    // again. Two pastes into the emptied field give "HELLOHELLO".
    const Case cases[] = {
        {"Ctrl+Ins copies the selection", keys({{VK_HOME, KC_SHIFT}, {VK_INSERT, KC_CTRL}}), "HELLO",
         "HELLO"},
        {"Shift+Del cuts it", keys({{VK_DELETE, KC_SHIFT}}), "", "HELLO"},
        {"Shift+Ins pastes", keys({{VK_INSERT, KC_SHIFT}, {VK_INSERT, KC_SHIFT}}), "HELLOHELLO", "HELLO"},
        {"Ctrl+X cuts",
         [](HWND) {
             // Moves from 10 to 8, selecting the final "LO".
             press(VK_LEFT, KC_SHIFT);
             press(VK_LEFT, KC_SHIFT);
             type('x', KC_CTRL);
         },
         "HELLOHEL", "LO"},
        {"Ctrl+C copies",
         [](HWND) {
             // The cut left the caret at 8, so this selects the whole text. It stays selected
             // after the copy, for the next case to replace.
             press(VK_HOME, KC_SHIFT);
             type('c', KC_CTRL);
         },
         "HELLOHEL", "HELLOHEL"},
        {"Ctrl+V pastes over the selection",
         [](HWND) {
             // The field takes the text up to the line break only, while the clipboard keeps both
             // lines.
             lx::win::set_clipboard_text("C:\\A.BMP\r\nsecond line");
             type('v', KC_CTRL);
         },
         "C:\\A.BMP", "C:\\A.BMP\r\nsecond line"},
    };
    std::vector<Step> steps = {TypeText("HELLO")};
    for (const Case& c : cases) {
        steps.push_back(c.act);
        // The reference is to an element of the cases array, which outlives run(). The check is a
        // separate step so that the keys of act have been handled first.
        steps.push_back([&c](HWND dlg) {
            EXPECT_EQ(item_text(dlg, kFileName), c.text) << c.what;
            EXPECT_EQ(lx::win::clipboard_text(), c.clipboard) << c.what;
        });
    }
    steps.push_back(Dismiss(0));
    run(steps);
}

TEST_F(EntryField, TabSelectsTheTextAndAClickPlacesTheCaret)
{
    // Tab leaves the field and Backtab returns to it; entering by keyboard selects all 15
    // characters.
    run({[](HWND dlg) { WinSetDlgItemText(dlg, kFileName, "C:\\PICS\\CAT.BMP"); }, Press(VK_TAB),
         Press(VK_BACKTAB),
         [](HWND dlg) {
             EXPECT_EQ(focus_id(), kFileName);
             EXPECT_EQ(selection(dlg), (std::pair<USHORT, USHORT>{0, 15}));
             RECTL r;
             WinQueryWindowRect(item(dlg, kFileName), &r);
             // Just inside the right edge, beyond the end of the text: the caret goes to the last
             // position, 15, and the selection is dropped.
             click(item(dlg, kFileName), static_cast<SHORT>(r.xRight - 2), 8);
         },
         [](HWND dlg) {
             EXPECT_EQ(selection(dlg), (std::pair<USHORT, USHORT>{15, 15}));
             click(item(dlg, kFileName), 1, 8);
         },
         [](HWND dlg) {
             EXPECT_EQ(selection(dlg), (std::pair<USHORT, USHORT>{0, 0}));
             WinDismissDlg(dlg, 0);
         }});
}

TEST_F(EntryField, WindowTextSetDirectlyIsTheFieldsText)
{
    run({[](HWND dlg) {
        WinSetWindowText(item(dlg, kFileName), std::string(40, 'W').c_str());
        EXPECT_EQ(item_text(dlg, kFileName), std::string(32, 'W'));  // cut to the limit
        WinSetDlgItemText(dlg, kFileName, "A.BMP");
        char buffer[16];
        // The returned length leaves out the closing zero, although the buffer receives it.
        EXPECT_EQ(WinQueryWindowText(item(dlg, kFileName), sizeof buffer, buffer), 5);
        EXPECT_STREQ(buffer, "A.BMP");
        WinDismissDlg(dlg, 0);
    }});
}

TEST_F(EntryField, MouseDragSelects)
{
    run({[](HWND dlg) { WinSetDlgItemText(dlg, kFileName, "ABCDEFGH"); },
         [](HWND dlg) {
             HWND entry = item(dlg, kFileName);
             RECTL r;
             WinQueryWindowRect(entry, &r);
             // Posted messages wait in the queue, so the selection can be checked only in the next
             // step. The press at the left edge fixes one end at 0, and the move with the button
             // held takes the other past the "H", to 8.
             WinPostMsg(entry, WM_BUTTON1DOWN, MPFROM2SHORT(1, 8), MPVOID);
             WinPostMsg(entry, WM_MOUSEMOVE, MPFROM2SHORT(r.xRight - 2, 8), MPVOID);
             WinPostMsg(entry, WM_BUTTON1UP, MPFROM2SHORT(r.xRight - 2, 8), MPVOID);
         },
         [](HWND dlg) {
             EXPECT_EQ(selection(dlg), (std::pair<USHORT, USHORT>{0, 8}));
             WinDismissDlg(dlg, 0);
         }});
}

}  // namespace
}  // namespace lx::test
