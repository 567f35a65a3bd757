// What assistive technology (screen readers, magnifiers, UI automation) is told about the
// program's windows, and what it may do with them. The window services describe their windows
// through a Provider and report changes through the functions below; they know nothing of the
// desktop's accessibility bus, which the bridge (bridge.cpp and the ATK module, atk/) alone talks to.
// Without an accessibility bus the bridge never starts, and every report returns at once.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lx::host::a11y {

// One accessible object: the application, a window, or an item of a window (a list's item, a
// menu's item) and a row of what that item opens (the rows of a pulled-down menu).
struct Node {
    uint32_t window = 0;  // 0 with item -1: the application
    int32_t item = -1;    // -1: the window itself
    int32_t row = -1;     // -1: the item itself
    auto operator<=>(const Node&) const = default;
    bool is_window() const { return item < 0; }
};
inline constexpr Node kApplication{};

enum class Role : uint8_t {
    application,
    frame,
    dialog,
    alert,  // a message box: a dialog of lines of text and push buttons
    menu_bar,
    menu,
    menu_item,
    separator,
    label,
    icon,
    entry,
    // Rows of selectable cells in columns (Interface::table): a list of selectable rows is one of
    // one column, as GTK's lists (its tree views) are.
    table,
    table_cell,
    push_button,
    image,
    drawing_area,  // a window that paints itself, showing nothing that another role tells
    panel,
};

// States, as bits (State::focused).
namespace states {
enum State : uint32_t {
    enabled = 1u << 0,  // and sensitive
    focusable = 1u << 1,
    focused = 1u << 2,
    visible = 1u << 3,
    showing = 1u << 4,
    active = 1u << 5,
    modal = 1u << 6,
    is_default = 1u << 7,
    selectable = 1u << 8,
    selected = 1u << 9,
    editable = 1u << 10,
    single_line = 1u << 11,
    resizable = 1u << 12,
    // The children are made when asked for, never all of them up front (a list's items).
    manages_descendants = 1u << 13,
    expandable = 1u << 14,
    expanded = 1u << 15,
    has_popup = 1u << 16,
};
}  // namespace states
using states::State;

// What an object supports beyond its place in the tree and its extents.
enum Interface : uint32_t {
    actions = 1u << 0,
    text = 1u << 1,  // read only unless editable_text too
    editable_text = 1u << 2,
    selection = 1u << 3,  // of its children
    image = 1u << 4,
    window = 1u << 5,  // a top-level window: created, activated, destroyed
    // Its children are the cells of a table, row by row, Description::columns to a row; a row is
    // selected when one of its cells is.
    table = 1u << 6,
    table_cell = 1u << 7,  // a child of a table: its row and column follow from its index there
};

// Screen pels, counted as host/'s interface counts (video.h): (x, y) is the lower-left pel. The
// ATK module sees them from the top-left corner, as the bus counts (bus_provider.h).
struct Rect {
    int x = 0, y = 0, cx = 0, cy = 0;
    bool contains(int px, int py) const { return px >= x && px < x + cx && py >= y && py < y + cy; }
};

struct Action {
    std::string name;         // "click", "activate", "press"
    std::string description;  // for people
    std::string key_binding;  // "<mnemonic>;<full path>;<accelerator>", as "o;<Alt>f:o;"
};

struct Description {
    Role role = Role::panel;
    uint32_t interfaces = 0;  // Interface bits; fixed for the life of the object
    std::string name;         // UTF-8, as all text here
    std::string description;
    uint32_t states = 0;  // State bits
    Rect extents;
    std::optional<Node> labelled_by;
    std::optional<Node> label_for;
    std::vector<Node> described_by;  // whose text the description is
    std::vector<Node> description_for;
    std::vector<Action> actions;
    Rect image;       // Interface::image: where the picture is drawn
    int columns = 0;  // Interface::table: cells to a row
};

// An object's text: characters (not bytes) count positions.
struct TextState {
    std::string text;
    int caret = 0;
    int selection_start = 0;  // == selection_end: no selection
    int selection_end = 0;
};

// Implemented by the window services. Every call may name an object that has just gone: it then
// fails (false, nullopt, 0).
class Provider {
public:
    virtual ~Provider() = default;

    virtual size_t child_count(const Node& node) = 0;
    virtual std::optional<Node> child(const Node& node, size_t index) = 0;
    virtual std::optional<Node> parent(const Node& node) = 0;  // nullopt for the application
    virtual int index_in_parent(const Node& node) = 0;
    virtual bool describe(const Node& node, Description* out) = 0;
    // The child of `node` under a screen point.
    virtual std::optional<Node> child_at_point(const Node& node, int x, int y) = 0;

    virtual bool act(const Node& node, int action) = 0;
    virtual bool grab_focus(const Node& node) = 0;

    virtual bool text(const Node& node, TextState* out) = 0;
    virtual std::optional<Rect> character_extents(const Node& node, int offset) = 0;
    virtual int offset_at_point(const Node& node, int x, int y) = 0;            // -1: none
    virtual bool set_text_selection(const Node& node, int start, int end) = 0;  // start == end: caret
    // Replaces characters start .. end with `utf8` the way typed text goes in.
    virtual bool replace_text(const Node& node, int start, int end, const std::string& utf8) = 0;
    // Whether the program's texts can hold every character of `utf8` (their code page may not):
    // text that they cannot is refused whole.
    virtual bool can_hold(const std::string& utf8) = 0;

    virtual std::vector<int> selected_children(const Node& node) = 0;
    virtual bool select_child(const Node& node, int index, bool select) = 0;
    // The child that has the keyboard while `node` (which manages its descendants) has the focus:
    // a list's current item; nullopt when it has none (an empty list).
    virtual std::optional<Node> active_descendant(const Node& node) = 0;
};

// The provider the bridge asks; none (nullptr) until the window services start.
void set_provider(Provider* provider);

// The bridge is on the bus: changes are worth describing.
bool active();

// Reports. Each costs nothing while the bridge is not active.
void shown(const Node& top, bool shown);  // a top-level window came on or went off the screen
void gone(const Node& window);            // destroyed, with its items and children
// Node has the keyboard now (kApplication: nothing has). A node that manages its descendants (a
// list) is followed by its active descendant; reported again after the node's children changed.
void focus_moved(const Node& node);
void activated(const Node& top, bool active);
void role_changed(const Node& node);
void name_changed(const Node& node);
void description_changed(const Node& node);
void state_changed(const Node& node, State state, bool on);
// The children of `node` changed (a list refilled): reported once, when the program next waits,
// however many changes came before; the objects of the old items are gone.
void children_changed(const Node& node);
void selection_changed(const Node& node);
void active_descendant_changed(const Node& node, const Node& descendant);
// Text: `removed` characters at `position` gave way to `inserted` ones (UTF-8 both).
void text_changed(const Node& node, int position, const std::string& removed, const std::string& inserted);
void caret_moved(const Node& node, int offset);
void text_selection_changed(const Node& node);

}  // namespace lx::host::a11y
