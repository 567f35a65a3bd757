// The accessibility bridge's ATK objects, asked directly (no bus): what a provider describes
// becomes roles, names, states, relations, text and selection; a list, a table of one column,
// tells its size and its cells' places without making them, and its cells are made only when
// asked for; a refill is told once and leaves the old items defunct, and a list with the keyboard
// tells its current item when it gets it and again after a refill.
#include <atk/atk.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/accessibility/bridge.h"
#include "platform/host/accessibility/contract.h"
#include "platform/host/events.h"
#include "platform/host/host_state.h"
#include "platform/host/video.h"

namespace {

using namespace lx::host::a11y;

// A place given as the bus counts it, from the top-left corner of the screen, in the contract's
// coordinates, from the lower-left corner.
Rect on_screen(Rect top_left)
{
    // The contract names a rectangle by its lower edge, so the height comes off as well as the
    // top. On a screen 1080 pels high, the frame's {100, 50, 400, 300} becomes y = 1080 - 50 - 300
    // = 730; x and the size stay as they are.
    top_left.y = static_cast<int>(lx::host::screen_height()) - top_left.y - top_left.cy;
    return top_left;
}

// The frame's three children have consecutive numbers in child order: child() adds the index to
// kLabel and index_in_parent() takes it off again. A new child must go in this sequence, and
// child_count() must count it.
constexpr uint32_t kFrame = 1, kLabel = 2, kEntry = 3, kList = 4;
constexpr int kItems = 32767;

// A frame holding "Name:" (labelling the entry), an entry with text, and a list of 32,767 items.
class FakeProvider : public Provider {
public:
    std::string entry_text = "hello world, again";
    int caret = 5;  // after an edit, behind what it put in
    // The index of the one selected item, or -1 for none.
    int selected = -1;
    int describe_calls = 0;
    // Counts the questions about single characters, so that a test can see whether the bridge
    // walks over a long range. The limits test sets it to 0 before each range.
    int extents_calls = 0;
    std::vector<std::string> replaced;  // "start end text"

    // The label, the entry and the list's items are not named here and so have no children.
    size_t child_count(const Node& n) override
    {
        if (n == kApplication) return 1;
        if (n == Node{kFrame}) return 3;
        if (n == Node{kList}) return kItems;
        return 0;
    }
    std::optional<Node> child(const Node& n, size_t i) override
    {
        // This check comes first, so the lines below need no range checks of their own. A node
        // without children stops here at any index, which leaves only the list for the last
        // return.
        if (i >= child_count(n)) return std::nullopt;
        if (n == kApplication) return Node{kFrame};
        // Index 1, for example, gives 2 + 1 = 3, the entry.
        if (n == Node{kFrame}) return Node{kLabel + static_cast<uint32_t>(i)};
        return Node{kList, static_cast<int32_t>(i)};
    }
    std::optional<Node> parent(const Node& n) override
    {
        if (n == kApplication) return std::nullopt;
        if (n == Node{kFrame}) return kApplication;
        // An item belongs to the window whose number it carries, so dropping the item part gives
        // the list.
        if (!n.is_window()) return Node{n.window};
        return Node{kFrame};
    }
    // The inverse of child(): an item's number is its index, and a window's is its distance from
    // kLabel, so the list gives 4 - 2 = 2.
    int index_in_parent(const Node& n) override
    {
        if (!n.is_window()) return n.item;
        return n.window == kFrame ? 0 : static_cast<int>(n.window - kLabel);
    }
    // Works out the answer anew at each call, from the node and from what the test has put in the
    // members. A node that is none of the known ones gives false, and the caller then has no
    // description to use.
    bool describe(const Node& n, Description* d) override
    {
        ++describe_calls;
        *d = Description{};
        // These hold for every node described; the branches below only add to them with |=, so
        // this assignment must stay ahead of them.
        d->states = State::enabled | State::visible | State::showing;
        if (n == kApplication) {
            d->role = Role::application;
            d->name = "Lantorix";
        } else if (n == Node{kFrame}) {
            d->role = Role::frame;
            d->name = "Lantorix";
            d->interfaces = Interface::window;
            d->states |= State::active;
            // The frame's top-left corner, (100, 50) on the screen, is the origin for the window
            // coordinates that the tests expect of the entry.
            d->extents = on_screen({100, 50, 400, 300});
        } else if (n == Node{kLabel}) {
            d->role = Role::label;
            d->name = "Name:";
            // The relation is told from both ends: the label names the entry here, and the entry
            // names the label in labelled_by.
            d->label_for = Node{kEntry};
            d->extents = on_screen({110, 60, 40, 16});
        } else if (n == Node{kEntry}) {
            d->role = Role::entry;
            d->name = "Name:";
            d->interfaces = Interface::text | Interface::editable_text;
            d->states |= State::focusable | State::focused | State::editable;
            d->labelled_by = Node{kLabel};
            d->extents = on_screen({150, 60, 200, 16});
        } else if (n == Node{kList}) {
            d->role = Role::table;
            d->interfaces = Interface::selection | Interface::table;
            // With one column, a cell's row is the same number as its child index, which the table
            // tests count on.
            d->columns = 1;
            d->states |= State::manages_descendants;
        } else if (n.window == kList && n.item >= 0 && n.item < kItems) {
            d->role = Role::table_cell;
            d->name = "ITEM" + std::to_string(n.item);
            d->interfaces = Interface::actions | Interface::table_cell;
            d->actions.push_back(Action{"activate", "", ""});
            // Read from the member at each call, so an item whose object was made before the
            // selection changed still gets the right state.
            if (n.item == selected) d->states |= State::selected;
        } else {
            return false;
        }
        return true;
    }
    std::optional<Node> child_at_point(const Node&, int, int) override { return std::nullopt; }
    bool act(const Node&, int) override { return true; }
    bool grab_focus(const Node&) override { return false; }
    // Hands out the whole text, the caret, and a selection from 0 to 5, which covers "hello". The
    // selection stays the same whatever the tests do.
    bool text(const Node& n, TextState* out) override
    {
        if (n != Node{kEntry}) return false;
        *out = TextState{entry_text, caret, 0, 5};
        return true;
    }
    // The entry's characters, 8 pels wide from its left.
    std::optional<Rect> character_extents(const Node& n, int offset) override
    {
        // Counted before the offset is checked, so questions outside the text count too.
        ++extents_calls;
        if (n != Node{kEntry} || offset < 0 || offset >= static_cast<int>(entry_text.size()))
            return std::nullopt;
        // Offset 5 is at x = 150 + 8 * 5 = 190. The row is the entry's own, 60 from the top and 16
        // high.
        return on_screen({150 + 8 * offset, 60, 8, 16});
    }
    int offset_at_point(const Node&, int, int) override { return -1; }
    bool set_text_selection(const Node&, int, int) override { return true; }
    // Records the call and moves the caret but leaves entry_text alone, so the text keeps its 18
    // characters through a run of edits, and the offsets in later records are still counted
    // against that length.
    bool replace_text(const Node&, int start, int end, const std::string& utf8) override
    {
        replaced.push_back(std::to_string(start) + " " + std::to_string(end) + " " + utf8);
        // Offsets count characters, not bytes. "ab\xc3\xa9" is 4 bytes but 3 characters, so put in
        // at 3 it leaves the caret at 6.
        caret = start + static_cast<int>(g_utf8_strlen(utf8.c_str(), -1));
        return true;
    }
    bool can_hold(const std::string&) override { return true; }
    std::vector<int> selected_children(const Node&) override
    {
        return selected < 0 ? std::vector<int>{} : std::vector<int>{selected};
    }
    // One item at most is selected: selecting replaces the earlier choice, and deselecting clears
    // it whatever index is given.
    bool select_child(const Node&, int index, bool select) override
    {
        selected = select ? index : -1;
        return true;
    }
    // Only the list has a current item; a test picks it by setting the member below.
    std::optional<Node> active_descendant(const Node& n) override
    {
        if (n != Node{kList}) return std::nullopt;
        return Node{kList, current};
    }
    int current = 0;
};

class AccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The provider is in place before the bridge starts, so the first question for the root
        // has someone to answer it.
        set_provider(&provider);
        start_without_bus();
    }
    // GoogleTest calls this before it destroys the fixture, so the provider is still alive while
    // the host's state is reset.
    void TearDown() override { lx::host::reset_state(); }
    AtkObject* root() { return atk_get_root(); }
    // A child, with the reference the test gives back at once: the bridge keeps its own.
    static AtkObject* child(AtkObject* o, int i)
    {
        AtkObject* c = atk_object_ref_accessible_child(o, i);
        // There is no object for an index out of range, and g_object_unref must not be given null.
        // The pointer returned is a borrowed one: a test that needs it past the bridge's own hold
        // must take a reference.
        if (c) g_object_unref(c);
        return c;
    }
    // Asks for a fresh state set each time, so two calls on one object can differ if the
    // provider's answers changed in between.
    static bool has_state(AtkObject* o, AtkStateType s)
    {
        AtkStateSet* set = atk_object_ref_state_set(o);
        bool has = atk_state_set_contains_state(set, s);
        g_object_unref(set);
        return has;
    }
    // Takes over a string that ATK allocated for the caller and frees it. A null becomes "<null>",
    // since std::string cannot be made from one, and then shows up as a plain mismatch.
    static std::string take(gchar* s)
    {
        std::string out = s ? s : "<null>";
        g_free(s);
        return out;
    }
    FakeProvider provider;
};

TEST_F(AccessibleTest, TreeRolesNamesStatesAndRelations)
{
    AtkObject* app = root();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(atk_object_get_role(app), ATK_ROLE_APPLICATION);
    EXPECT_STREQ(atk_object_get_name(app), "Lantorix");
    ASSERT_EQ(atk_object_get_n_accessible_children(app), 1);
    AtkObject* frame = child(app, 0);
    EXPECT_EQ(atk_object_get_role(frame), ATK_ROLE_FRAME);
    EXPECT_TRUE(ATK_IS_WINDOW(frame));
    EXPECT_EQ(atk_object_get_parent(frame), app);
    EXPECT_TRUE(has_state(frame, ATK_STATE_ACTIVE));

    AtkObject* label = child(frame, 0);
    AtkObject* entry = child(frame, 1);
    EXPECT_EQ(atk_object_get_role(entry), ATK_ROLE_ENTRY);
    EXPECT_EQ(atk_object_get_index_in_parent(entry), 1);
    // SENSITIVE is expected although describe() sets no state of that name, so it has to come from
    // the bridge.
    for (AtkStateType s : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_FOCUSED, ATK_STATE_EDITABLE})
        EXPECT_TRUE(has_state(entry, s)) << atk_state_type_get_name(s);
    EXPECT_FALSE(has_state(entry, ATK_STATE_MODAL));
    AtkRelationSet* relations = atk_object_ref_relation_set(entry);
    AtkRelation* by = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
    ASSERT_NE(by, nullptr);
    // Compares pointers: the relation must lead to the very object that the frame gives as its
    // first child, not to another one for the same node. The target array belongs to the relation
    // and is not freed here.
    EXPECT_EQ(g_ptr_array_index(atk_relation_get_target(by), 0), label);
    g_object_unref(relations);

    // Extents in the three kinds of coordinates.
    gint x, y, w, h;
    atk_component_get_extents(ATK_COMPONENT(entry), &x, &y, &w, &h, ATK_XY_SCREEN);
    // The provider gave the place from the lower-left corner, so getting 60 back means that the
    // bridge turned it round again for ATK.
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{150, 60, 200, 16}));
    atk_component_get_extents(ATK_COMPONENT(entry), &x, &y, nullptr, nullptr, ATK_XY_WINDOW);
    // Counted from the frame's corner: 150 - 100 = 50 and 60 - 50 = 10.
    EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{50, 10}));
}

TEST_F(AccessibleTest, ListItemsAreMadeOnlyWhenAskedFor)
{
    AtkObject* list = child(child(root(), 0), 2);
    EXPECT_EQ(atk_object_get_role(list), ATK_ROLE_TABLE);
    EXPECT_TRUE(has_state(list, ATK_STATE_MANAGES_DESCENDANTS));
    EXPECT_EQ(atk_object_get_n_accessible_children(list), kItems);
    // Taken once the list has its object, so from here on a difference can only come from cells.
    size_t before = object_count();
    // Its size, in one answer each: no cell is made for it.
    AtkTable* table = ATK_TABLE(list);
    EXPECT_EQ(atk_table_get_n_rows(table), kItems);
    EXPECT_EQ(atk_table_get_n_columns(table), 1);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS  // for clients, who still call them
        EXPECT_EQ(atk_table_get_index_at(table, 30000, 0), 30000);
    EXPECT_EQ(atk_table_get_row_at_index(table, 30000), 30000);
    EXPECT_EQ(atk_table_get_column_at_index(table, 30000), 0);
    G_GNUC_END_IGNORE_DEPRECATIONS
    EXPECT_EQ(atk_table_get_row_extent_at(table, 30000, 0), 1);
    EXPECT_EQ(object_count(), before);
    AtkObject* item = child(list, 30000);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(object_count(), before + 1);
    EXPECT_EQ(child(list, 30000), item);  // the same object again
    AtkObject* at = atk_table_ref_at(table, 30000, 0);
    EXPECT_EQ(at, item);
    g_object_unref(at);
    EXPECT_EQ(atk_object_get_role(item), ATK_ROLE_TABLE_CELL);
    EXPECT_STREQ(atk_object_get_name(item), "ITEM30000");
    EXPECT_EQ(atk_object_get_index_in_parent(item), 30000);
    EXPECT_EQ(atk_object_get_parent(item), list);
    // The last item is 32766; an index equal to the count is already outside.
    EXPECT_EQ(child(list, kItems), nullptr);
    // The starting values differ from all four expected ones, except by being overwritten they
    // could not match.
    gint row = -1, column = -1, rows = 0, columns = 0;
    EXPECT_TRUE(atk_table_cell_get_row_column_span(ATK_TABLE_CELL(item), &row, &column, &rows, &columns));
    EXPECT_EQ((std::vector<int>{row, column, rows, columns}), (std::vector<int>{30000, 0, 1, 1}));
    AtkObject* its_table = atk_table_cell_get_table(ATK_TABLE_CELL(item));
    EXPECT_EQ(its_table, list);
    g_object_unref(its_table);
    GPtrArray* headers = atk_table_cell_get_column_header_cells(ATK_TABLE_CELL(item));
    ASSERT_NE(headers, nullptr);
    // A table without headers gives an empty array, not a null one, and the caller still has to
    // release it.
    EXPECT_EQ(headers->len, 0u);
    g_ptr_array_unref(headers);

    AtkSelection* selection = ATK_SELECTION(list);
    // The index is the child's place in the list; it reaches select_child(), which stores 30000 in
    // provider.selected.
    EXPECT_TRUE(atk_selection_add_selection(selection, 30000));
    EXPECT_TRUE(atk_selection_is_child_selected(selection, 30000));
    EXPECT_EQ(atk_selection_get_selection_count(selection), 1);
    // This 0 counts among the selected children, not among the list's items.
    AtkObject* chosen = atk_selection_ref_selection(selection, 0);
    EXPECT_EQ(chosen, item);
    g_object_unref(chosen);
    // The item's object is older than the selection, so its states must be asked of the provider
    // again, not kept from when it was made.
    EXPECT_TRUE(has_state(item, ATK_STATE_SELECTED));
    // The table's rows are selected with their cells.
    EXPECT_TRUE(atk_table_is_row_selected(table, 30000));
    EXPECT_TRUE(atk_table_is_selected(table, 30000, 0));
    EXPECT_FALSE(atk_table_is_row_selected(table, 29999));
    gint* selected_rows = nullptr;
    ASSERT_EQ(atk_table_get_selected_rows(table, &selected_rows), 1);
    EXPECT_EQ(selected_rows[0], 30000);
    // The array of rows is allocated for the caller.
    g_free(selected_rows);
    EXPECT_TRUE(atk_selection_clear_selection(selection));
    EXPECT_EQ(provider.selected, -1);
    EXPECT_EQ(atk_table_get_selected_rows(table, &selected_rows), 0);
    // A row goes to the provider as the child in its single cell, so row 12 arrives as index 12.
    EXPECT_TRUE(atk_table_add_row_selection(table, 12));
    EXPECT_EQ(provider.selected, 12);
    EXPECT_TRUE(atk_table_remove_row_selection(table, 12));
    EXPECT_EQ(provider.selected, -1);
}

// What a signal of an object brought: how often, and the last object it carried.
struct Heard {
    int count = 0;
    AtkObject* last = nullptr;
};

// Handler for a signal with one object argument. The test's Heard comes in as the user data, so it
// must outlive the emissions it counts.
void heard_object(AtkObject*, gpointer object, gpointer heard)
{
    auto* h = static_cast<Heard*>(heard);
    ++h->count;
    h->last = ATK_IS_OBJECT(object) ? ATK_OBJECT(object) : nullptr;
}

void heard_state(AtkObject*, gchar* name, gboolean on, gpointer heard)
{
    // Only a state being switched on counts; switching it off goes by unseen. Since no object is
    // passed on, last stays null for these signals.
    if (on) heard_object(nullptr, nullptr, heard);
    (void)name;
}

TEST_F(AccessibleTest, RefilledListIsToldOnceAndItsOldItemsAreDefunct)
{
    AtkObject* list = child(child(root(), 0), 2);
    // Set before the focus moves, because the bridge asks for the active descendant as part of
    // telling the focus.
    provider.current = 7;
    Heard current, focused;
    g_signal_connect(list, "active-descendant-changed", G_CALLBACK(heard_object), &current);
    g_signal_connect(list, "state-change::focused", G_CALLBACK(heard_state), &focused);
    // The list gets the keyboard: it is told focused, and its current item with it.
    focus_moved(Node{kList});
    EXPECT_EQ(focused.count, 1);
    EXPECT_EQ(current.count, 1);
    AtkObject* old_item = child(list, 7);
    EXPECT_EQ(current.last, old_item);
    // Keeps the old object alive after the bridge has let it go, so its states and signals can
    // still be looked at.
    g_object_ref(old_item);
    Heard defunct;
    g_signal_connect(old_item, "state-change::defunct", G_CALLBACK(heard_state), &defunct);
    int told = 0, models = 0;
    g_signal_connect(
        list, "children-changed",
        G_CALLBACK(+[](AtkObject*, guint, gpointer, gpointer count) { ++*static_cast<int*>(count); }), &told);
    g_signal_connect(list, "model-changed",
                     G_CALLBACK(+[](AtkObject*, gpointer count) { ++*static_cast<int*>(count); }), &models);
    // A thousand changes are only noted; they are to come out as one signal.
    for (int i = 0; i < 1000; ++i) children_changed(Node{kList});
    EXPECT_EQ(told, 0);  // not before the program waits
    lx::host::Event e;
    // This call is what lets the pending refill out. The checks below it depend on it.
    lx::host::next_event(&e, 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(models, 1);  // a table's rows all new
    EXPECT_TRUE(has_state(old_item, ATK_STATE_DEFUNCT));
    EXPECT_EQ(defunct.count, 1);
    // The reference held on old_item keeps its address from being used again, so a different
    // pointer really means a new object.
    EXPECT_NE(child(list, 7), old_item);
    // The list, which has the keyboard, is told so again, with its new current item: a live object.
    EXPECT_EQ(focused.count, 2);
    EXPECT_EQ(current.count, 2);
    // The current item is still number 7, but the signal must carry the object made after the
    // refill, not the defunct one.
    EXPECT_EQ(current.last, child(list, 7));
    g_object_unref(old_item);

    AtkObject* entry = child(child(root(), 0), 1);
    gone(Node{kEntry});
    // Once its window is reported gone the entry answers with no name, although the provider would
    // still describe that node.
    EXPECT_EQ(atk_object_get_name(entry), nullptr);
}

// One boundary question and the three texts expected for it: the piece holding the offset, the one
// before it and the one after.
struct Boundary {
    int offset;
    AtkTextBoundary boundary;
    const char* at;
    const char* before;
    const char* after;
};

TEST_F(AccessibleTest, TextByCharactersWordsAndTheLine)
{
    AtkText* text = ATK_TEXT(child(child(root(), 0), 1));
    EXPECT_EQ(atk_text_get_character_count(text), 18);
    // An end of -1 stands for the end of the text, here 18.
    EXPECT_EQ(take(atk_text_get_text(text, 6, -1)), "world, again");
    EXPECT_EQ(atk_text_get_caret_offset(text), 5);
    gint s, e;
    EXPECT_EQ(take(atk_text_get_selection(text, 0, &s, &e)), "hello");
    // "hello world, again"
    const Boundary cases[] = {
        {7, ATK_TEXT_BOUNDARY_CHAR, "o", "w", "r"},
        {7, ATK_TEXT_BOUNDARY_WORD_START, "world, ", "hello ", "again"},
        {0, ATK_TEXT_BOUNDARY_WORD_START, "hello ", "", "world, "},
        {7, ATK_TEXT_BOUNDARY_WORD_END, " world", "hello", ", again"},
        {7, ATK_TEXT_BOUNDARY_LINE_START, "hello world, again", "", ""},
    };
    // The boundary calls are deprecated for clients, but screen readers still make them.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    for (const Boundary& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + std::to_string(c.boundary));
        // Offset 7 is the "o" of "world". Words start at 0, 6 and 13, so by starts the piece is 6
        // to 13, "world, ". They end at 5, 11 and 18, so by ends it is 5 to 11, " world", followed
        // by ", again". At either end of the text the missing neighbour is an empty string.
        EXPECT_EQ(take(atk_text_get_text_at_offset(text, c.offset, c.boundary, &s, &e)), c.at);
        EXPECT_EQ(take(atk_text_get_text_before_offset(text, c.offset, c.boundary, &s, &e)), c.before);
        EXPECT_EQ(take(atk_text_get_text_after_offset(text, c.offset, c.boundary, &s, &e)), c.after);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    EXPECT_EQ(take(atk_text_get_string_at_offset(text, 8, ATK_TEXT_GRANULARITY_WORD, &s, &e)), "world, ");
    // The same piece as by word starts: the comma and the space after the word belong to it.
    EXPECT_EQ((std::vector<int>{s, e}), (std::vector<int>{6, 13}));
}

TEST_F(AccessibleTest, EditsGoToTheProviderAsReplacements)
{
    AtkEditableText* edit = ATK_EDITABLE_TEXT(child(child(root(), 0), 1));
    // Setting the contents is a replacement of the whole text, from 0 to 18.
    atk_editable_text_set_text_contents(edit, "new");
    gint at = 3;
    // The length counts bytes while the position counts characters, so "z" stays out and the
    // position moves on by 3.
    atk_editable_text_insert_text(edit, "ab\xc3\xa9z", 4, &at);  // 4 bytes: "ab" and "é"
    atk_editable_text_delete_text(edit, 2, -1);
    // The deletion's -1 arrives as 18, because the fake's text never changes length.
    EXPECT_EQ(provider.replaced, (std::vector<std::string>{"0 18 new", "3 3 ab\xc3\xa9", "2 18 "}));
    EXPECT_EQ(at, 6);
}

// Arguments at the limits of 32 bits get answers at once, from what the text and the screen hold:
// no loop over the range asked for, no point or offset that overflows.
TEST_F(AccessibleTest, CallsAtTheLimitsGetBoundedAnswers)
{
    constexpr int kMax = INT32_MAX, kMin = INT32_MIN;
    AtkObject* frame = child(root(), 0);
    AtkObject* entry = child(frame, 1);
    AtkText* text = ATK_TEXT(entry);
    struct Range {
        int start, end;
        AtkCoordType coords;
        std::vector<int> extents;
    };
    // An end past the text is cut to 18. From 0 that gives 18 * 8 = 144 pels; from 17 it leaves
    // one character, at 50 + 136 = 186 in the window. The entry's parent is the frame, so parent
    // and window coordinates agree. A start past the text gives -1 throughout.
    const Range ranges[] = {
        {0, kMax, ATK_XY_SCREEN, {150, 60, 18 * 8, 16}},  // "hello world, again"
        {17, kMax, ATK_XY_WINDOW, {50 + 17 * 8, 10, 8, 16}},
        {5, 6, ATK_XY_PARENT, {50 + 5 * 8, 10, 8, 16}},
        {kMax - 1, kMax, ATK_XY_SCREEN, {-1, -1, -1, -1}},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(std::to_string(r.start) + " " + std::to_string(r.end));
        provider.extents_calls = 0;
        AtkTextRectangle box{};
        atk_text_get_range_extents(text, r.start, r.end, r.coords, &box);
        EXPECT_EQ((std::vector<int>{box.x, box.y, box.width, box.height}), r.extents);
        // However long the range, the bridge may ask for two characters at most, such as the first
        // and the last.
        EXPECT_LE(provider.extents_calls, 2);
    }

    // Turning a window point into a screen point adds the frame's corner, and INT32_MAX + 100 does
    // not fit an int. Each mix of extremes goes through all three kinds of coordinates.
    for (auto [x, y] : {std::pair{kMax, kMax}, {kMin, kMin}, {kMax, kMin}, {kMin, 0}, {0, kMax}}) {
        for (AtkCoordType coords : {ATK_XY_SCREEN, ATK_XY_WINDOW, ATK_XY_PARENT}) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y) + " in " + std::to_string(coords));
            EXPECT_EQ(atk_component_ref_accessible_at_point(ATK_COMPONENT(frame), x, y, coords), nullptr);
            EXPECT_FALSE(atk_component_contains(ATK_COMPONENT(entry), x, y, coords));
            EXPECT_EQ(atk_text_get_offset_at_point(text, x, y, coords), -1);
        }
    }

    // A table's rows and columns: nothing outside it, and no index that overflows.
    // (The index calls are deprecated for clients, but screen readers still make them.)
    AtkTable* table = ATK_TABLE(child(frame, 2));
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    for (auto [row, column] : {std::pair{kMax, 0}, {kMax, kMax}, {kItems, 0}, {0, 1}, {kMax / 2, 2}}) {
        SCOPED_TRACE(std::to_string(row) + ", " + std::to_string(column));
        EXPECT_EQ(atk_table_get_index_at(table, row, column), -1);
        EXPECT_EQ(atk_table_ref_at(table, row, column), nullptr);
        EXPECT_FALSE(atk_table_is_selected(table, row, column));
    }
    // The largest int, and the first index past the last row.
    for (int index : {kMax, kItems}) {
        EXPECT_FALSE(atk_table_add_row_selection(table, index));
        EXPECT_EQ(atk_table_get_row_at_index(table, index), -1);
        EXPECT_EQ(atk_table_get_column_at_index(table, index), -1);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS

    // Offsets: ATK itself refuses the negative ones of some calls.
    for (int offset : {kMin, kMax}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(atk_text_get_character_at_offset(text, offset), 0u);
        gint x = 0;
        atk_text_get_character_extents(text, offset, &x, nullptr, nullptr, nullptr, ATK_XY_WINDOW);
        // x starts at 0, so -1 shows that the call filled it in even though there is no such
        // character.
        EXPECT_EQ(x, -1);
    }
    gint s, e;
    // An offset past the end is taken as the end, which gives the last word.
    EXPECT_EQ(take(atk_text_get_string_at_offset(text, kMax, ATK_TEXT_GRANULARITY_WORD, &s, &e)), "again");
    EXPECT_EQ(take(atk_text_get_text(text, 0, kMax)), provider.entry_text);

    // 1 MB at 2^31-1 goes in at the end; the position then tells where the caret went.
    std::string big(1 << 20, 'x');
    gint at = kMax;
    // A length of -1 means the string up to its closing zero.
    atk_editable_text_insert_text(ATK_EDITABLE_TEXT(entry), big.c_str(), -1, &at);
    ASSERT_EQ(provider.replaced.size(), 1u);
    EXPECT_EQ(provider.replaced[0].substr(0, 8), "18 18 xx");
    // The record is "18 18 ", 6 characters, followed by the text.
    EXPECT_EQ(provider.replaced[0].size(), 6 + big.size());
    // The caret the provider reports after the edit: 18 + 1048576 = 1048594.
    EXPECT_EQ(at, 18 + (1 << 20));
}

}  // namespace
