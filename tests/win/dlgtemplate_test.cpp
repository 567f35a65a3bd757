/*
 * Checks how a binary dialog template is read into a list of items, and that damaged ones are
 * refused. The tests describe items in a table, let build_template turn them into bytes, often
 * change a 16-bit field with put_u16 at the place item_field gives, and pass the bytes to
 * read_dialog_template. Its result is empty when it refuses. The first tests compare what was read
 * with the table; the later ones damage a good template by hand, by cutting it, and by random
 * bytes.
 */
#include "platform/win/dlgtemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/little_endian.h"
#include "tests/support/little_endian.h"
#include "tests/support/templates.h"

namespace lx::win {
namespace {

using test::build_template;
using test::item_field;
using test::put_u16;

// A frame with three children; the last number of the first row is that count. The third row's
// text needs its explicit length, since it contains a zero byte. It reads back as text_resource 1
// with an empty text.
std::vector<test::TemplateItem> about_like_items()
{
    return {
        {1, "", 0, 32, 32, 200, 88, 0x14000080, 3},
        {5, "Lantorix", 0xffff, 10, 72, 180, 8, 0x80010101},
        {5, std::string("\xff\x01\x00", 3), 0xffff, 8, 64, 0, 0, 0x80000003},
        {3, "OK", 1, 80, 8, 40, 16, 0x80030400},
    };
}

TEST(DialogTemplate, ReadsHeaderItemsTextsAndFrameFlags)
{
    auto bytes = build_template(about_like_items(), FCF_DLGBORDER);
    auto t = read_dialog_template(bytes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->codepage, 850);
    EXPECT_FALSE(t->focus_item);
    ASSERT_EQ(t->items.size(), 4u);

    const DialogItem& frame = t->items[0];
    EXPECT_EQ(frame.predefined_class, WC_FRAME);
    EXPECT_EQ(frame.parent, -1);
    EXPECT_EQ(frame.children, 3);
    EXPECT_EQ(frame.style, 0x14000080u);
    EXPECT_EQ(frame.frame_flags, FCF_DLGBORDER);
    EXPECT_EQ((std::vector<SHORT>{frame.x, frame.y, frame.cx, frame.cy}),
              (std::vector<SHORT>{32, 32, 200, 88}));
    EXPECT_EQ(frame.text, "");

    EXPECT_EQ(t->items[1].predefined_class, WC_STATIC);
    EXPECT_EQ(t->items[1].text, "Lantorix");
    EXPECT_EQ(t->items[1].id, 0xffff);
    EXPECT_EQ(t->items[1].parent, 0);
    // Only the frame carries frame flags; for other items the value stays unset, which is
    // different from 0.
    EXPECT_FALSE(t->items[1].frame_flags);
    EXPECT_EQ(t->items[2].text_resource, 1);
    EXPECT_EQ(t->items[2].text, "");
    EXPECT_EQ(t->items[3].predefined_class, WC_BUTTON);
    EXPECT_EQ(t->items[3].style, 0x80030400u);
    EXPECT_EQ(t->items[3].id, DID_OK);
}

// The coordinates are signed 16-bit numbers: -5 is stored as 0xfffb and must not come back as
// 65531.
TEST(DialogTemplate, ReadsEveryPredefinedClassAndNegativeCoordinates)
{
    auto items = test::open_like_items();
    items[1].x = -5;
    items[1].y = -300;
    auto t = read_dialog_template(build_template(items, FCF_DLGBORDER));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->items.size(), 13u);
    EXPECT_EQ(t->items[1].x, -5);
    EXPECT_EQ(t->items[1].y, -300);
    EXPECT_EQ(t->items[6].predefined_class, WC_ENTRYFIELD);
    EXPECT_EQ(t->items[9].predefined_class, WC_LISTBOX);
    EXPECT_EQ(t->items[12].text, "Esc=Cancel");
}

// Items are stored parent first, each followed by its children. Item 0 claims three and item 2
// claims two, so items 3 and 4 go to item 2. That uses up its count, and item 5 is the third child
// of item 0 again.
TEST(DialogTemplate, NestedChildrenGetTheirParents)
{
    // frame { static, frame { button, button }, static }
    std::vector<test::TemplateItem> items = {
        {1, "", 0, 0, 0, 100, 100, 0, 3}, {5, "a", 1, 0, 0, 10, 10, 0}, {1, "", 2, 0, 0, 50, 50, 0, 2},
        {3, "b", 3, 0, 0, 10, 10, 0},     {3, "c", 4, 0, 0, 10, 10, 0}, {5, "d", 5, 0, 0, 10, 10, 0},
    };
    auto t = read_dialog_template(build_template(items, 0));
    ASSERT_TRUE(t);
    std::vector<int> parents;
    for (const auto& item : t->items) parents.push_back(item.parent);
    EXPECT_EQ(parents, (std::vector<int>{-1, 0, 0, 2, 2, 0}));
}

// The table has four items, so 3 is the last valid index. With 40 the template is still read, just
// without a focus item.
TEST(DialogTemplate, FocusItemInsideTheTableIsKept)
{
    auto t = read_dialog_template(build_template(about_like_items(), 0, 3));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->focus_item, 3u);
    t = read_dialog_template(build_template(about_like_items(), 0, 40));
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->focus_item);
}

TEST(DialogTemplate, NamedClass)
{
    auto bytes = build_template(about_like_items(), 0);
    // Turn item 1's text "Lantorix" into its class name.
    put_u16(bytes, item_field(1, 4), 8);
    // With a name length at offset 4, the field at offset 6 is the place of the name and no longer
    // a class index. It gets the text's own offset, and 8 is the length of "Lantorix".
    put_u16(bytes, item_field(1, 6), lx::le16(bytes, item_field(1, 10)));
    auto t = read_dialog_template(bytes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->items[1].predefined_class, nullptr);
    EXPECT_EQ(t->items[1].class_name, "Lantorix");
    EXPECT_STREQ(t->items[1].window_class(), "Lantorix");
}

// One way to break a good template. The function changes the bytes in place and may also change
// their number.
struct Malformed {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
};

void PrintTo(const Malformed& c, std::ostream* os)
{
    *os << c.name;
}

class DialogTemplateMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(DialogTemplateMalformed, IsRefused)
{
    auto bytes = build_template(about_like_items(), FCF_DLGBORDER);
    // Shows that the template is good before the damage, so a refusal afterwards is due to the
    // damage alone.
    ASSERT_TRUE(read_dialog_template(bytes));
    GetParam().damage(bytes);
    EXPECT_FALSE(read_dialog_template(bytes));
}

// Byte offsets of 16-bit fields within one item, for use with item_field.
const size_t kTextOffset = 10, kClassIndex = 6, kChildren = 2, kTextLength = 8, kControlData = 28;

// Each case breaks one rule and leaves the rest intact. A text length of 7 for the eight letters
// of "Lantorix" puts an x where the terminating zero must be. Four children are one more than the
// items that follow the frame. Control data that starts two bytes before the end leaves no room
// for the 32-bit frame flags.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogTemplateMalformed,
    testing::Values(
        Malformed{"Empty", [](auto& b) { b.clear(); }},
        Malformed{"ShorterThanHeader", [](auto& b) { b.resize(13); }},
        Malformed{"SizeBeyondResource", [](auto& b) { put_u16(b, 0, static_cast<USHORT>(b.size() + 1)); }},
        Malformed{"SizeSmallerThanHeader", [](auto& b) { put_u16(b, 0, 10); }},
        Malformed{"TruncatedResource", [](auto& b) { b.resize(b.size() - 2); }},
        Malformed{"ItemsOffsetInsideHeader", [](auto& b) { put_u16(b, 6, 4); }},
        Malformed{"ItemsOffsetPastEnd", [](auto& b) { put_u16(b, 6, 0xfff0); }},
        Malformed{"TextOffsetPastEnd", [](auto& b) { put_u16(b, item_field(1, kTextOffset), 0x7000); }},
        Malformed{"TextOffsetInsideItems", [](auto& b) { put_u16(b, item_field(1, kTextOffset), 20); }},
        Malformed{"TextLengthPastEnd", [](auto& b) { put_u16(b, item_field(1, kTextLength), 0x400); }},
        Malformed{"TextWithoutTerminator", [](auto& b) { put_u16(b, item_field(1, kTextLength), 7); }},
        Malformed{"ChildrenOverrun", [](auto& b) { put_u16(b, item_field(0, kChildren), 4); }},
        Malformed{"NestedChildrenOverrun", [](auto& b) { put_u16(b, item_field(2, kChildren), 0xffff); }},
        Malformed{"ClassIndexUnknown", [](auto& b) { put_u16(b, item_field(1, kClassIndex), 2); }},
        Malformed{"ClassIndexOutOfRange", [](auto& b) { put_u16(b, item_field(3, kClassIndex), 0x99); }},
        Malformed{"ClassNamePastEnd",
                  [](auto& b) {
                      put_u16(b, item_field(1, 4), 5);
                      // The sum matters here: 0xfffe + 5 is 0x10003, which cut to 16 bits would be
                      // 3 and seem to lie inside the template.
                      put_u16(b, item_field(1, kClassIndex), 0xfffe);
                  }},
        Malformed{"ControlDataPastEnd", [](auto& b) { put_u16(b, item_field(0, kControlData), 0x7fff); }},
        Malformed{"FrameFlagsCut", [](auto& b) { put_u16(b, item_field(0, kControlData), b.size() - 2); }},
        Malformed{"PresParamsPastEnd", [](auto& b) { put_u16(b, item_field(1, 26), 0x7fff); }}),
    [](const testing::TestParamInfo<Malformed>& info) { return info.param.name; });

// The size in the header still gives the full length, so each shorter piece, from no bytes to all
// but one, has to be refused.
TEST(DialogTemplate, EveryTruncationIsRefusedOrReadWithinBounds)
{
    auto bytes = build_template(test::open_like_items(), FCF_DLGBORDER);
    for (size_t n = 0; n < bytes.size(); ++n) {
        // A fresh vector of exactly n bytes, so a read past the cut does not land in the rest of
        // the template.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
        EXPECT_FALSE(read_dialog_template(cut)) << n;
    }
}

TEST(DialogTemplate, DamagedBytesAreReadWithinBoundsOrRefused)
{
    auto good = build_template(test::open_like_items(), FCF_DLGBORDER);
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        auto bytes = good;
        // One to four bytes per round: round 0 changes one, round 3 four. A change may hit a text
        // or write the value already there, so a template that still reads is no failure.
        for (int k = 0; k < 1 + round % 4; ++k)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        auto t = read_dialog_template(bytes);
        if (!t) continue;
        // What is read names only items that exist.
        ASSERT_FALSE(t->items.empty());
        // A parent has to come before its child, which rules out loops. Item 0 is left out because
        // its parent is -1.
        for (size_t i = 1; i < t->items.size(); ++i) {
            ASSERT_GE(t->items[i].parent, 0);
            ASSERT_LT(static_cast<size_t>(t->items[i].parent), i);
        }
        // Without a focus item the 0 stands in, and it passes because the list was shown above not
        // to be empty.
        ASSERT_LT(t->focus_item.value_or(0), t->items.size());
    }
}

}  // namespace
}  // namespace lx::win
