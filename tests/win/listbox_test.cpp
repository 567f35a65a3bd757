// The list box in the test dialog: LM_* results, sorted insertion, and the notifications of clicks,
// double clicks, keys, the wheel, the scroll bar and focus changes on both lists.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "platform/win/controls.h"
#include "tests/support/dialog_driver.h"

namespace lx::test {
namespace {

using ListBox = DialogTest;

// LONGFROMMR gives an unsigned value. The cast makes refused insertions come out negative, so that
// they can be compared with 0.
LONG send(HWND dlg, USHORT id, USHORT msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID)
{
    return static_cast<LONG>(LONGFROMMR(WinSendDlgItemMsg(dlg, id, msg, mp1, mp2)));
}

// Gives the index the item got, or a negative value if the list refused it. `where` is an index,
// LIT_END or LIT_SORTASCENDING.
LONG insert(HWND dlg, USHORT id, SHORT where, const char* text)
{
    return send(dlg, id, LM_INSERTITEM, MPFROMSHORT(where), MPFROMP(text));
}

// `length` counts the closing zero and must not exceed the buffer's 256 bytes. The count the list
// returns is checked here against the text itself, so each caller tests both.
std::string text_of(HWND dlg, USHORT id, SHORT index, USHORT length = 80)
{
    char buffer[256];
    // With the buffer filled, a zero found after the text was written by the list and is not a
    // leftover of the stack.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    LONG n = send(dlg, id, LM_QUERYITEMTEXT, MPFROM2SHORT(index, length), MPFROMP(buffer));
    std::string text(buffer);
    EXPECT_EQ(static_cast<size_t>(n), text.size());
    return text;
}

std::vector<std::string> contents(HWND dlg, USHORT id)
{
    std::vector<std::string> out;
    for (LONG i = 0, n = send(dlg, id, LM_QUERYITEMCOUNT); i < n; ++i)
        out.push_back(text_of(dlg, id, static_cast<SHORT>(i)));
    return out;
}

// Narrowed to SHORT so that the result compares equal to LIT_NONE when nothing is selected.
SHORT selection(HWND dlg, USHORT id)
{
    return static_cast<SHORT>(send(dlg, id, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)));
}
// The index of the first row showing, which moves independently of the selection.
SHORT top(HWND dlg, USHORT id)
{
    return static_cast<SHORT>(send(dlg, id, LM_QUERYTOPINDEX));
}

// Everything is sent, not posted, so each result and its effect can be checked at once within a
// single step.
TEST_F(ListBox, MessageResults)
{
    run({[&](HWND dlg) {
        EXPECT_EQ(selection(dlg, kFileList), LIT_NONE);
        EXPECT_EQ(send(dlg, kFileList, LM_QUERYITEMCOUNT), 0);
        EXPECT_EQ(insert(dlg, kFileList, LIT_END, "B.BMP"), 0);
        EXPECT_EQ(insert(dlg, kFileList, LIT_END, "A.BMP"), 1);
        // Inserting at 1 pushes "A.BMP" from 1 to 2.
        EXPECT_EQ(insert(dlg, kFileList, 1, "X.BMP"), 1);
        // Index 9 is past the end of a list of three, and the next call has no text. Both are
        // refused and the count stays 3.
        EXPECT_LT(insert(dlg, kFileList, 9, "FAR.BMP"), 0);
        EXPECT_LT(insert(dlg, kFileList, LIT_END, nullptr), 0);
        EXPECT_EQ(send(dlg, kFileList, LM_QUERYITEMCOUNT), 3);
        EXPECT_EQ(contents(dlg, kFileList), (std::vector<std::string>{"B.BMP", "X.BMP", "A.BMP"}));

        // Item text: the buffer length counts the zero; an index outside the list gives "" and 0.
        EXPECT_EQ(text_of(dlg, kFileList, 0, 80), "B.BMP");
        // Three bytes hold two characters and the zero; one byte holds just the zero.
        EXPECT_EQ(text_of(dlg, kFileList, 0, 3), "B.");
        EXPECT_EQ(text_of(dlg, kFileList, 0, 1), "");
        // Index 3 is one past the last item.
        EXPECT_EQ(text_of(dlg, kFileList, 3), "");
        EXPECT_EQ(text_of(dlg, kFileList, LIT_NONE), "");
        EXPECT_EQ(send(dlg, kFileList, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(1)), 5);

        // This selection and the deselection further down are the two LN_SELECT expected at the
        // end. The refused index 7 and the shift caused by an insertion add none.
        EXPECT_EQ(send(dlg, kFileList, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE)), TRUE);
        EXPECT_EQ(selection(dlg, kFileList), 2);
        EXPECT_EQ(send(dlg, kFileList, LM_SELECTITEM, MPFROMSHORT(7), MPFROMSHORT(TRUE)), FALSE);
        EXPECT_EQ(selection(dlg, kFileList), 2);
        EXPECT_EQ(insert(dlg, kFileList, 0, "FIRST.BMP"), 0);  // the selection moves with its item
        EXPECT_EQ(selection(dlg, kFileList), 3);
        EXPECT_EQ(send(dlg, kFileList, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE)), TRUE);
        EXPECT_EQ(selection(dlg, kFileList), LIT_NONE);

        // Four items and twenty more make 24. A top index of 1000 is pulled back to 17, the
        // highest that still fills the seven rows.
        for (int i = 0; i < 20; ++i) insert(dlg, kFileList, LIT_END, "MORE.BMP");
        send(dlg, kFileList, LM_SETTOPINDEX, MPFROMSHORT(10));
        EXPECT_EQ(top(dlg, kFileList), 10);
        send(dlg, kFileList, LM_SETTOPINDEX, MPFROMSHORT(1000));
        EXPECT_EQ(top(dlg, kFileList), 24 - 7);  // seven whole rows show
        // Deletion returns the number of items left.
        EXPECT_EQ(send(dlg, kFileList, LM_DELETEITEM, MPFROMSHORT(0)), 23);

        EXPECT_TRUE(send(dlg, kFileList, LM_DELETEALL));
        EXPECT_EQ(send(dlg, kFileList, LM_QUERYITEMCOUNT), 0);
        EXPECT_EQ(selection(dlg, kFileList), LIT_NONE);
        EXPECT_EQ(text_of(dlg, kFileList, 0), "");
        WinDismissDlg(dlg, 0);
    }});
    // Selecting by message notifies like a click does; deselecting too.
    EXPECT_EQ(codes(WM_CONTROL, kFileList), (std::vector<USHORT>{LN_SELECT, LN_SELECT}));
}

// Letters compare without regard to case, and an equal name goes after those already there:
// "alpha" lands at 4, right behind "ALPHA" at 3. "_X" goes behind "zeta", as it does when letters
// are compared in upper case, where Z is 0x5A and the underscore 0x5F.
TEST_F(ListBox, SortedInsertionKeepsBlanksFirstAndMixedCaseTogether)
{
    std::vector<LONG> indexes;
    std::vector<std::string> order;
    run({[&](HWND dlg) {
        // Appended first, in the order they must keep. A blank sorts before the other names' first
        // characters, so the first sorted name, "zeta", gets index 2.
        insert(dlg, kDirList, LIT_END, " A:");
        insert(dlg, kDirList, LIT_END, " C:");
        for (const char* name : {"zeta", "ALPHA", "Beta", "..", "alpha", "123", "_X", "OLD", "NEW"})
            indexes.push_back(insert(dlg, kDirList, LIT_SORTASCENDING, name));
        order = contents(dlg, kDirList);
        WinDismissDlg(dlg, 0);
    }});
    // Each index is the place at the moment of insertion, not the final one: "OLD" goes in at 7
    // before "zeta", then "NEW" takes 7 and moves it to 8.
    EXPECT_EQ(indexes, (std::vector<LONG>{2, 2, 3, 2, 4, 3, 8, 7, 7}));
    EXPECT_EQ(order, (std::vector<std::string>{" A:", " C:", "..", "123", "ALPHA", "alpha", "Beta", "NEW",
                                               "OLD", "zeta", "_X"}));
}

// Thirty directory entries (seven rows show) and three files.
void fill_lists(HWND dlg)
{
    // D100 to D124 take indexes 0 to 24, and MAPS, MUSIC, X1, Y1 and ZOO take 25 to 29. The letter
    // searches rely on this, and so does the highest top index, 30 - 7 = 23.
    for (int i = 0; i < 25; ++i) insert(dlg, kDirList, LIT_END, ("D" + std::to_string(100 + i)).c_str());
    for (const char* name : {"MAPS", "MUSIC", "X1", "Y1", "ZOO"}) insert(dlg, kDirList, LIT_END, name);
    for (const char* name : {"A.BMP", "B.BMP", "C.BMP"}) insert(dlg, kFileList, LIT_END, name);
}

// One row of the notification table: an input, and what it must change. An empty `notes` means
// that the dialog must hear nothing.
struct Action {
    const char* what;
    Step act;
    std::vector<Note> notes;  // what the dialog gets, in order
    USHORT list;              // whose selection and top are checked
    SHORT selection;
    SHORT top;
};

// The point is worked out when the step runs, since the list's window does not exist while the
// table is built.
Step click_row(USHORT id, LONG row)
{
    return [=](HWND dlg) {
        POINTL p = list_row_centre(item(dlg, id), row);
        click(item(dlg, id), static_cast<SHORT>(p.x), static_cast<SHORT>(p.y));
    };
}

Step double_click_row(USHORT id, LONG row)
{
    return [=](HWND dlg) {
        POINTL p = list_row_centre(item(dlg, id), row);
        double_click(item(dlg, id), static_cast<SHORT>(p.x), static_cast<SHORT>(p.y));
    };
}

// A click on the scroll bar: `from_top` pels below its top edge (negative: above its bottom edge).
Step click_bar(USHORT id, LONG from_top)
{
    return [=](HWND dlg) {
        RECTL r;
        WinQueryWindowRect(item(dlg, id), &r);
        // Window coordinates grow upwards and yTop is just outside, so the topmost row of pels is
        // yTop - 1. For -5 the result is yBottom + 5, inside the down arrow.
        LONG y = from_top >= 0 ? r.yTop - 1 - from_top : r.yBottom - from_top;
        click(item(dlg, id), static_cast<SHORT>(r.xRight - 6), static_cast<SHORT>(y));
    };
}

// Button 1 down at one point of a list, moves through the others, up at the last.
Step drag(USHORT id, std::vector<POINTL> path)
{
    return [=](HWND dlg) {
        HWND list = item(dlg, id);
        // Points may lie outside the list: a negative coordinate passes through the 16-bit half of
        // the parameter and is read back as signed.
        auto at = [](POINTL p) { return MPFROM2SHORT(p.x, p.y); };
        WinPostMsg(list, WM_BUTTON1DOWN, at(path.front()), MPVOID);
        for (size_t i = 1; i < path.size(); ++i) WinPostMsg(list, WM_MOUSEMOVE, at(path[i]), MPVOID);
        WinPostMsg(list, WM_BUTTON1UP, at(path.back()), MPVOID);
    };
}

// Uses the list's fixed size, as no window is at hand: x is 6 pels in from the right edge at 184,
// and 127 is the topmost row of pels. A `from_top` of 200 gives y = -73, below the list, and -50
// gives 177, above it.
POINTL bar_point(LONG from_top)
{
    return POINTL{184 - 6, 127 - from_top};
}
// The middle of a row 18 pels high: row 1 is at 127 - 18 - 9 = 100. Seven such rows take 126 pels.
POINTL row_point(LONG row)
{
    return POINTL{40, 127 - row * 18 - 9};
}

Step wheel_on(USHORT id, bool down)
{
    return [=](HWND dlg) { wheel(item(dlg, id), down); };
}

// However a list was filled, its focus mark is on the top item: the first Down selects that one.
TEST_F(ListBox, FilledListHasTheFocusMarkOnTheTopItem)
{
    // No name is in its sorted place at the top, so each way of filling ends with a telling first
    // item: APPLE when sorted, KITE when appended, MOON, the last to arrive, when each goes in at
    // 0.
    const std::vector<std::string> shuffled = {"KITE.BMP", "BARN.BMP", "ZOO.BMP", "APPLE.BMP", "MOON.BMP"};
    struct Fill {
        const char* what;
        SHORT where;
        bool refill;   // after a selection, emptied and filled again
        bool focused;  // filled while the list has the focus
        std::string top;
    };
    const Fill fills[] = {
        {"sorted, arriving in the search's order", LIT_SORTASCENDING, false, false, "APPLE.BMP"},
        {"each inserted at the top", 0, false, false, "MOON.BMP"},
        {"appended", LIT_END, false, false, "KITE.BMP"},
        {"sorted, refilled after a selection", LIT_SORTASCENDING, true, false, "APPLE.BMP"},
        {"sorted, while the list has the focus", LIT_SORTASCENDING, true, true, "APPLE.BMP"},
    };
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.what);
        // Captures by reference, which is sound because run() finishes within the same pass of the
        // loop.
        auto fill = [&](HWND dlg) {
            for (const std::string& name : shuffled) insert(dlg, kFileList, f.where, name.c_str());
        };
        SHORT selected = LIT_NONE;
        std::string text;
        std::vector<Step> steps;
        if (f.focused) steps.push_back(Focus(kFileList));
        if (f.refill) {
            steps.push_back([&](HWND dlg) {
                fill(dlg);
                // Moves the mark away from the top before the list is emptied. If it stayed at 3,
                // the Down after the refill would not select item 0.
                send(dlg, kFileList, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE));
                send(dlg, kFileList, LM_DELETEALL);
            });
        }
        steps.push_back(fill);
        steps.push_back(Focus(kFileList));
        // With nothing selected, Down selects the marked item itself and does not step to the one
        // after it.
        steps.push_back(Press(VK_DOWN));
        steps.push_back([&](HWND dlg) {
            selected = selection(dlg, kFileList);
            text = text_of(dlg, kFileList, selected);
            WinDismissDlg(dlg, 0);
        });
        run(steps);
        EXPECT_EQ(selected, 0);
        EXPECT_EQ(text, f.top);
    }
}

// A list holds 32,767 items, so that every index fits 16 bits: one more is refused, whichever way
// it is inserted, and the last item can be selected, fetched and entered.
TEST_F(ListBox, HoldsAtMost32767Items)
{
    // The last index is 32766, which a SHORT holds.
    SHORT last = 0;
    std::string last_text;
    run({[&](HWND dlg) {
             for (int i = 0; i < 32767; ++i) {
                 char name[16];
                 snprintf(name, sizeof name, "N%05d", i);
                 // A failure leaves this lambda at once, so a broken list gives one message and
                 // not thousands.
                 ASSERT_EQ(insert(dlg, kFileList, LIT_END, name), i);
             }
             // The full list is tried at its end, by sorted search and at a plain index, since
             // each could reach the limit by its own route.
             for (SHORT where : {SHORT(LIT_END), SHORT(LIT_SORTASCENDING), SHORT(0)})
                 EXPECT_EQ(insert(dlg, kFileList, where, "A"), lx::win::kListInsertError) << where;
             EXPECT_EQ(send(dlg, kFileList, LM_QUERYITEMCOUNT), 32767);
             EXPECT_EQ(text_of(dlg, kFileList, 0), "N00000");
             // The End and Enter of the next steps go to the window with the focus.
             WinSetFocus(HWND_DESKTOP, item(dlg, kFileList));
         },
         Press(VK_END), Press(VK_NEWLINE),
         [&](HWND dlg) {
             last = selection(dlg, kFileList);
             last_text = text_of(dlg, kFileList, last);
             // Room again after a deletion.
             EXPECT_EQ(send(dlg, kFileList, LM_DELETEITEM, MPFROMSHORT(0)), 32766);
             // The deletion left 32766 items, so "A" fits and sorts to the front. That fills the
             // list again, and "B" is refused.
             EXPECT_EQ(insert(dlg, kFileList, LIT_SORTASCENDING, "A"), 0);
             EXPECT_EQ(insert(dlg, kFileList, LIT_END, "B"), lx::win::kListInsertError);
             WinDismissDlg(dlg, 0);
         }});
    EXPECT_EQ(last, 32766);
    EXPECT_EQ(last_text, "N32766");
    // The deletion and insertion after Enter add no notification of their own.
    EXPECT_EQ(codes(WM_CONTROL, kFileList).back(), LN_ENTER);
}

TEST_F(ListBox, MouseKeysWheelAndFocusGiveTheirNotifications)
{
    // The rows run in one dialog, each from the state left by the one above, so moving one changes
    // what later ones expect. End selects 29 with top 23. A page is six rows, one less than show:
    // PgUp goes to 23, PgDn from 0 to 6. "m" finds MAPS at 25 and scrolls just enough to make it
    // the last row, 25 - 6 = 19; "d" finds nothing after 26 and starts over at 0. The wheel moves
    // three rows. Wheel and scroll bar change the top and leave the selection alone.
    const Action actions[] = {
        {"click row 1",
         click_row(kDirList, 1),
         {Control(kFileName, EN_KILLFOCUS), Control(kDirList, LN_SETFOCUS), Control(kDirList, LN_SELECT)},
         kDirList,
         1,
         0},
        {"click it again", click_row(kDirList, 1), {}, kDirList, 1, 0},
        {"double click row 2",
         double_click_row(kDirList, 2),
         {Control(kDirList, LN_SELECT), Control(kDirList, LN_ENTER)},
         kDirList,
         2,
         0},
        {"Down", Press(VK_DOWN), {Control(kDirList, LN_SELECT)}, kDirList, 3, 0},
        {"Up", Press(VK_UP), {Control(kDirList, LN_SELECT)}, kDirList, 2, 0},
        {"End",
         Press(VK_END),
         {Control(kDirList, LN_SELECT), Control(kDirList, LN_SCROLL)},
         kDirList,
         29,
         23},
        {"Down at the end", Press(VK_DOWN), {}, kDirList, 29, 23},
        {"PgUp", Press(VK_PAGEUP), {Control(kDirList, LN_SELECT)}, kDirList, 23, 23},
        {"Home",
         Press(VK_HOME),
         {Control(kDirList, LN_SELECT), Control(kDirList, LN_SCROLL)},
         kDirList,
         0,
         0},
        {"PgDn", Press(VK_PAGEDOWN), {Control(kDirList, LN_SELECT)}, kDirList, 6, 0},
        {"Enter", Press(VK_NEWLINE), {Control(kDirList, LN_ENTER)}, kDirList, 6, 0},
        {"keypad Enter", Press(VK_ENTER), {Control(kDirList, LN_ENTER)}, kDirList, 6, 0},
        {"m", TypeText("m"), {Control(kDirList, LN_SELECT), Control(kDirList, LN_SCROLL)}, kDirList, 25, 19},
        {"M again",
         TypeText("M"),
         {Control(kDirList, LN_SELECT), Control(kDirList, LN_SCROLL)},
         kDirList,
         26,
         20},
        {"d wraps round",
         TypeText("d"),
         {Control(kDirList, LN_SELECT), Control(kDirList, LN_SCROLL)},
         kDirList,
         0,
         0},
        {"q matches nothing", TypeText("q"), {}, kDirList, 0, 0},
        {"wheel down", wheel_on(kDirList, true), {Control(kDirList, LN_SCROLL)}, kDirList, 0, 3},
        {"wheel up", wheel_on(kDirList, false), {Control(kDirList, LN_SCROLL)}, kDirList, 0, 0},
        {"wheel up at the top", wheel_on(kDirList, false), {}, kDirList, 0, 0},
        {"click the other list",
         click_row(kFileList, 0),
         {Control(kDirList, LN_KILLFOCUS), Control(kFileList, LN_SETFOCUS), Control(kFileList, LN_SELECT)},
         kFileList,
         0,
         0},
        {"double click below the items", double_click_row(kFileList, 5), {}, kFileList, 0, 0},
        {"Down with few items", Press(VK_DOWN), {Control(kFileList, LN_SELECT)}, kFileList, 1, 0},
        {"scroll bar down arrow",
         click_bar(kDirList, -5),
         {Control(kFileList, LN_KILLFOCUS), Control(kDirList, LN_SETFOCUS), Control(kDirList, LN_SCROLL)},
         kDirList,
         0,
         1},
        {"scroll bar up arrow", click_bar(kDirList, 5), {Control(kDirList, LN_SCROLL)}, kDirList, 0, 0},
        {"page area below the thumb",
         click_bar(kDirList, -40),
         {Control(kDirList, LN_SCROLL)},
         kDirList,
         0,
         6},
        {"drag the thumb to the bottom",
         drag(kDirList, {bar_point(45), bar_point(200)}),
         {Control(kDirList, LN_SCROLL)},
         kDirList,
         0,
         23},
        {"drag it to the top",
         drag(kDirList, {bar_point(97), bar_point(-50)}),
         {Control(kDirList, LN_SCROLL)},
         kDirList,
         0,
         0},
        {"drag over the rows selects",
         drag(kDirList, {row_point(1), row_point(2), row_point(3)}),
         {Control(kDirList, LN_SELECT), Control(kDirList, LN_SELECT), Control(kDirList, LN_SELECT)},
         kDirList,
         3,
         0},
        {"Esc goes to the dialog", Press(VK_ESC), {{WM_COMMAND, DID_CANCEL, CMDSRC_OTHER}}, kDirList, 3, 0},
    };
    // The number of notes already checked. It is first set inside the dialog, so notes from
    // opening and filling it are not charged to the first row.
    size_t seen = 0;
    std::vector<Step> steps = {[&](HWND) { seen = notes().size(); }};
    for (const Action& a : actions) {
        steps.push_back(a.act);
        // The check is a step of its own, run after the input of the row has been handled. `a` is
        // bound to the array element, which outlives the loop.
        steps.push_back([&, &a = a](HWND dlg) {
            std::vector<Note> all = notes();
            // Just the notes added since the last check, so an unexpected extra one fails in the
            // row that caused it.
            std::vector<Note> got(all.begin() + static_cast<ptrdiff_t>(seen), all.end());
            seen = all.size();
            EXPECT_EQ(got, a.notes) << a.what;
            EXPECT_EQ(selection(dlg, a.list), a.selection) << a.what;
            EXPECT_EQ(top(dlg, a.list), a.top) << a.what;
        });
    }
    on_command = [](HWND, USHORT) {};  // the dialog stays for the Esc row
    steps.push_back(Dismiss(0));
    EXPECT_EQ(run(steps, fill_lists), 0);
}

// Runs the queue for a while, timers included, inside a step.
void pump_for(int ms)
{
    Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms);
    QMSG qmsg;
    while (SDL_GetTicks() < end) {
        // Peeking returns at once on an empty queue, so the deadline is noticed even if no message
        // arrives.
        if (WinPeekMsg(0, &qmsg, 0, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(0, &qmsg);
        } else {
            // Gives the processor up for a moment while waiting for the next timer.
            SDL_Delay(5);
        }
    }
}

// Buttons and moves are sent, so the press is in force before the queue is run, and the repeats
// come from timers while it is held. How many arrive depends on the machine, hence the loose
// bounds.
TEST_F(ListBox, HeldArrowAndDragBelowTheRowsKeepScrolling)
{
    LONG after_arrow = 0, after_drag = 0;
    SHORT selected = 0;
    run({[&](HWND dlg) {
            HWND list = item(dlg, kDirList);
            WinSendMsg(list, WM_BUTTON1DOWN, MPFROM2SHORT(184 - 6, 5), MPVOID);  // the down arrow, held
            pump_for(1000);
            WinSendMsg(list, WM_BUTTON1UP, MPFROM2SHORT(184 - 6, 5), MPVOID);
            after_arrow = top(dlg, kDirList);
            // Back to the top, so that the second count starts from 0 as well.
            send(dlg, kDirList, LM_SETTOPINDEX, MPFROMSHORT(0));
            // y = 120 is 7 pels below the topmost row of pels, within the first row, so the drag
            // starts on item 0.
            WinSendMsg(list, WM_BUTTON1DOWN, MPFROM2SHORT(40, 120), MPVOID);  // a row, then below the list
            // -30 is carried as the 16-bit value 65506 and taken as signed again, a point 30 pels
            // below the list.
            WinSendMsg(list, WM_MOUSEMOVE, MPFROM2SHORT(40, static_cast<USHORT>(-30)), MPVOID);
            pump_for(600);
            WinSendMsg(list, WM_BUTTON1UP, MPFROM2SHORT(40, static_cast<USHORT>(-30)), MPVOID);
            after_drag = top(dlg, kDirList);
            // Seven whole rows show, so the last of them is the top index plus 6. This holds at
            // the end of the list too, where 23 + 6 = 29.
            selected = selection(dlg, kDirList);
            WinDismissDlg(dlg, 0);
        }},
        fill_lists);
    EXPECT_GE(after_arrow, 2) << "a first step, then repeats after the delay";
    EXPECT_LE(after_arrow, 23);
    EXPECT_GE(after_drag, 1) << "dragging below the rows scrolls them";
    EXPECT_EQ(selected, after_drag + 6) << "the selection follows to the last visible row";
}

TEST_F(ListBox, EmptyListStillReportsEnter)
{
    // Enter is reported although there is no item to enter, and the list keeps it: the dialog gets
    // no DID_OK. Down finds nothing to select and adds no LN_SELECT.
    run({Focus(kFileList), Press(VK_NEWLINE), Press(VK_DOWN), Dismiss(0)});
    EXPECT_EQ(codes(WM_CONTROL, kFileList), (std::vector<USHORT>{LN_SETFOCUS, LN_ENTER}));
    EXPECT_TRUE(codes(WM_COMMAND, DID_OK).empty());
}

}  // namespace
}  // namespace lx::test
