// The list box's item store and the entry field's text, without windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/win/entryfield_text.h"
#include "platform/win/listbox_items.h"

namespace lx::win {
namespace {

// Copies each item into a string of its own, so the result stays valid when the list is changed
// afterwards.
std::vector<std::string> contents(const ListItems& items)
{
    std::vector<std::string> out;
    items.for_each(0, items.size(), [&](size_t, std::string_view t) { out.emplace_back(t); });
    return out;
}

TEST(ListItems, SortedInsertionPutsBlanksFirstAndFoldsCase)
{
    ListItems items;
    // Drive entries appended first, as the directory list does, then names sorted in.
    for (const char* drive : {" A:", " C:", " D:"}) items.insert_at(items.size(), drive);
    for (const char* name : {"PICS", "..", "old", "NEW", "_TMP", "1990", "a b", "Old"})
        items.insert_sorted(name);
    // Names are compared in upper case: '_' (0x5f) follows "PICS" (0x50), while it would precede a
    // lower case 'p' (0x70). "Old" went in after "old" yet stands before it, so names that differ
    // only in case are still ordered, capitals first.
    EXPECT_EQ(contents(items), (std::vector<std::string>{" A:", " C:", " D:", "..", "1990", "a b", "NEW",
                                                         "Old", "old", "PICS", "_TMP"}));
}

TEST(ListItems, InsertionResultIsTheItemsIndex)
{
    ListItems items;
    // `index` is used only when `sorted` is false. The sorted steps build C, M, M, X, the second M
    // landing after its equal at 2. Then 99 is cut to the end, 4, and the last two push the others
    // along. The positional steps come last because they break the order that sorted insertion
    // relies on.
    struct Step {
        bool sorted;
        size_t index;
        const char* text;
        size_t expected;
    } steps[] = {
        {true, 0, "M", 0},     {true, 0, "C", 0},  {true, 0, "X", 2},  {true, 0, "M", 2},
        {false, 99, "end", 4}, {false, 1, "b", 1}, {false, 0, "A", 0},
    };
    for (const auto& s : steps) {
        size_t got = s.sorted ? items.insert_sorted(s.text) : items.insert_at(s.index, s.text);
        EXPECT_EQ(got, s.expected) << s.text;
        EXPECT_EQ(items.at(got), s.text);
    }
    EXPECT_EQ(items.size(), 7u);
}

TEST(ListItems, EraseClearAndOutOfRange)
{
    ListItems items;
    for (const char* t : {"a", "b", "c", "d"}) items.insert_at(items.size(), t);
    EXPECT_TRUE(items.erase(1));
    // Three items are left after the first erase, so index 3 is now one past the end and must be
    // refused without a change.
    EXPECT_FALSE(items.erase(3));
    EXPECT_EQ(contents(items), (std::vector<std::string>{"a", "c", "d"}));
    // Reading past the end gives an empty text, not an error, so a caller can't tell it from an
    // empty item by the text alone.
    EXPECT_EQ(items.at(3), "");
    items.insert_sorted("b");  // reuses the erased node
    EXPECT_EQ(contents(items), (std::vector<std::string>{"a", "b", "c", "d"}));
    items.clear();
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(items.at(0), "");
    EXPECT_FALSE(items.find_first_letter('a', 0));
}

TEST(ListItems, ManySortedInsertionsMatchAStableSort)
{
    // The fixed seed gives the same names in every run, so a failure can be repeated.
    std::mt19937 random(7);
    ListItems items;
    std::vector<std::string> expected;
    for (int i = 0; i < 5000; ++i) {
        // One to four characters out of six allow only 1554 different names, so 5000 draws must
        // bring many duplicates, along with names that differ only in case or begin with a blank.
        std::string name(1 + random() % 4, 'A');
        for (auto& ch : name) ch = "AbC d."[random() % 6];
        items.insert_sorted(name);
        expected.push_back(name);
    }
    // The reference uses the list's own compare(), so this checks where items are placed, not the
    // ordering rule itself.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string& a, const std::string& b) { return ListItems::compare(a, b) < 0; });
    EXPECT_EQ(contents(items), expected);
    std::vector<std::string> window;
    // Only ten items remain from 4990 on, so the walk must stop at the end although 50 were asked
    // for.
    items.for_each(4990, 50, [&](size_t, std::string_view t) { window.emplace_back(t); });
    EXPECT_EQ(window, std::vector<std::string>(expected.begin() + 4990, expected.end()));
}

TEST(ListItems, InsertionsAndErasuresAtRandomPlacesMatchAVector)
{
    std::mt19937 random(11);
    ListItems items;
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        std::string text = std::to_string(i);
        // The range reaches one beyond the append position: with 5 items `at` runs from 0 to 6,
        // and 6 is cut to 5.
        size_t at = random() % (expected.size() + 2);  // now and then past the end: appended
        EXPECT_EQ(items.insert_at(at, text), std::min(at, expected.size()));
        expected.insert(expected.begin() + static_cast<ptrdiff_t>(std::min(at, expected.size())), text);
        if (i % 3 == 0) {
            // An item has just been inserted, so the vector is never empty here and the remainder
            // is defined.
            size_t gone = random() % expected.size();
            EXPECT_TRUE(items.erase(gone));
            expected.erase(expected.begin() + static_cast<ptrdiff_t>(gone));
        }
    }
    EXPECT_EQ(contents(items), expected);
    // Lookup by index is checked apart from the walk that contents() makes, at every 97th item.
    for (size_t i = 0; i < expected.size(); i += 97) EXPECT_EQ(items.at(i), expected[i]);
}

TEST(ListItems, FirstLetterSearchWrapsAfterTheSelection)
{
    ListItems items;
    for (const char* t : {"apple", "Banana", "blue", "cherry", "bone"}) items.insert_at(items.size(), t);
    // The search starts behind `after`, wraps at the end and comes to `after` itself last. From
    // blue (2) 'b' finds bone (4), from bone it wraps to Banana (1), and 'a' from apple finds
    // apple again. SIZE_MAX stands for no selection and starts at the first item.
    struct {
        unsigned char letter;
        size_t after;
        std::optional<size_t> expected;
    } cases[] = {
        {'b', SIZE_MAX, 1}, {'B', 1, 2}, {'b', 2, 4}, {'b', 4, 1}, {'a', 0, 0}, {'z', 0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(items.find_first_letter(c.letter, c.after), c.expected) << c.letter;
}

TEST(EntryText, DefaultLimitIs32AndSetTextCuts)
{
    EntryText e;
    EXPECT_EQ(e.limit(), 32u);
    e.set_text(std::string(40, 'x'));
    EXPECT_EQ(e.text().size(), 32u);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(e.type('y'));
    e.set_limit(80);
    // The caret must stand behind the last x so that the 48 letters, which fill 32 up to 80, are
    // appended. The cut to 10 then leaves nothing but x.
    e.end(false);
    for (int i = 0; i < 48; ++i) EXPECT_TRUE(e.type('y'));
    EXPECT_FALSE(e.type('y'));
    EXPECT_EQ(e.text().size(), 80u);
    e.set_limit(10);
    EXPECT_EQ(e.text(), std::string(10, 'x'));
    // Lowering the limit also pulls the caret back from 80, or it would point beyond the text.
    EXPECT_EQ(e.caret(), 10u);
}

// One edit applied to the common start "HELLO" with the caret at 2. An expected anchor equal to
// the caret means that nothing is selected afterwards.
struct EditCase {
    const char* name;
    std::function<void(EntryText&)> act;
    const char* text;
    size_t anchor, caret;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntryTextEditing : public testing::TestWithParam<EditCase> {};

TEST_P(EntryTextEditing, GivesTextAndSelection)
{
    EntryText e;
    e.set_text("HELLO");
    // Passing false moves the anchor along with the caret; true would leave it behind and select
    // the text between.
    e.move_to(2, false);  // HE|LLO
    GetParam().act(e);
    EXPECT_EQ(e.text(), GetParam().text);
    EXPECT_EQ(e.anchor(), GetParam().anchor);
    EXPECT_EQ(e.caret(), GetParam().caret);
}

// A paste drops control characters and ends at the first line break: "ab\tc\r\nnext" puts in "abc"
// and moves the caret from 2 to 5. Moves beyond the text stop at its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryTextEditing,
    testing::Values(
        EditCase{"TypeInserts", [](EntryText& e) { e.type('x'); }, "HExLLO", 3, 3},
        EditCase{"TypeOverwrites",
                 [](EntryText& e) {
                     // In overwrite mode each letter replaces the one at the caret: x and y take
                     // the places of the two Ls, and the length stays 5.
                     e.toggle_insert_mode();
                     e.type('x');
                     e.type('y');
                 },
                 "HExyO", 4, 4},
        EditCase{"OverwriteAtEndAppends",
                 [](EntryText& e) {
                     // There is nothing to replace behind the last letter, so overwrite mode
                     // appends there.
                     e.toggle_insert_mode();
                     e.end(false);
                     e.type('!');
                 },
                 "HELLO!", 6, 6},
        EditCase{"ControlCharacterRefused", [](EntryText& e) { EXPECT_FALSE(e.type('\t')); }, "HELLO", 2, 2},
        EditCase{"Backspace", [](EntryText& e) { e.backspace(); }, "HLLO", 1, 1},
        EditCase{"BackspaceAtStart",
                 [](EntryText& e) {
                     e.home(false);
                     EXPECT_FALSE(e.backspace());
                 },
                 "HELLO", 0, 0},
        EditCase{"Delete", [](EntryText& e) { e.delete_forward(); }, "HELO", 2, 2},
        EditCase{"DeleteAtEnd",
                 [](EntryText& e) {
                     e.end(false);
                     EXPECT_FALSE(e.delete_forward());
                 },
                 "HELLO", 5, 5},
        EditCase{"ShiftRightSelects",
                 [](EntryText& e) {
                     e.move_right(true);
                     e.move_right(true);
                 },
                 "HELLO", 2, 4},
        EditCase{"ShiftHomeSelectsBack", [](EntryText& e) { e.home(true); }, "HELLO", 2, 0},
        EditCase{"LeftCollapsesToStart",
                 [](EntryText& e) {
                     // The selection runs from 2 to 5. A plain Left drops it and goes to its
                     // start, 2, instead of one step back from the caret to 4.
                     e.end(true);
                     e.move_left(false);
                 },
                 "HELLO", 2, 2},
        EditCase{"RightCollapsesToEnd",
                 [](EntryText& e) {
                     // The caret is at 0 with the anchor at 2. A plain Right goes to the
                     // selection's end, 2, not one step on to 1.
                     e.home(true);
                     e.move_right(false);
                 },
                 "HELLO", 2, 2},
        EditCase{"TypeReplacesSelection",
                 [](EntryText& e) {
                     e.end(true);
                     e.type('p');
                 },
                 "HEp", 3, 3},
        EditCase{"BackspaceDeletesSelection",
                 [](EntryText& e) {
                     // With a selection, Backspace removes just the selected "ELL"; the H before
                     // it stays.
                     e.select(1, 4);
                     e.backspace();
                 },
                 "HO", 1, 1},
        EditCase{"PasteFirstLineOnly", [](EntryText& e) { e.paste("ab\tc\r\nnext"); }, "HEabcLLO", 5, 5},
        EditCase{"PasteCutToLimit",
                 [](EntryText& e) {
                     // Five of the eight places are taken, so "123" goes in and the rest is
                     // dropped; the paste is not refused as a whole.
                     e.set_limit(8);
                     e.paste("123456");
                 },
                 "HE123LLO", 5, 5},
        EditCase{"PasteOverSelection",
                 [](EntryText& e) {
                     e.select_all();
                     e.paste("X.BMP");
                 },
                 "X.BMP", 5, 5},
        EditCase{"MoveBeyondEndClamps", [](EntryText& e) { e.move_to(99, false); }, "HELLO", 5, 5}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(EntryText, WordMovesStopAtTheMarksOfAPath)
{
    EntryText e;
    e.set_limit(80);
    e.set_text("C:\\PICS\\OLD CAT.BMP");
    e.end(false);
    std::vector<size_t> left, right;
    for (int i = 0; i < 6; ++i) {
        e.word_left(false);
        left.push_back(e.caret());
    }
    for (int i = 0; i < 6; ++i) {
        e.word_right(false);
        right.push_back(e.caret());
    }
    // The stops are the starts of PICS (3), OLD (8), CAT (12) and BMP (16), with ":\\" passed in
    // one move. The sixth move each way stays at the edge, 0 or 19.
    EXPECT_EQ(left, (std::vector<size_t>{16, 12, 8, 3, 0, 0}));
    EXPECT_EQ(right, (std::vector<size_t>{3, 8, 12, 16, 19, 19}));
    // The caret is at 19 after the moves to the right, so extending one word to the left selects
    // from 16 to the end.
    e.word_left(true);
    EXPECT_EQ(e.selected_text(), "BMP");
}

TEST(EntryText, SelectionText)
{
    EntryText e;
    e.set_text("C:\\PICS");
    // The anchor lies behind the caret here; the selection's start and end must come out in order
    // whichever way it was made.
    e.select(7, 3);
    EXPECT_EQ(e.selected_text(), "PICS");
    EXPECT_EQ(e.selection_start(), 3u);
    EXPECT_EQ(e.selection_end(), 7u);
}

}  // namespace
}  // namespace lx::win
