// The ATK object of a node: AtkObject (name, role, states, relations, the tree) and Component for
// every node, and Action, Selection, Image, Window, Text, EditableText, Table and TableCell for the
// nodes that describe them. One GType for each set of interfaces, made on first use. Every answer
// is asked of the provider when the question comes, so nothing here goes stale.
#include <atk/atk.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/host/accessibility/atk/parts.h"

namespace lx::host::a11y::bridge {
namespace {

// Answers ATK's calls by turning an object back into its node's key and asking the provider. An
// object holds little of its own: the key, a defunct flag and the role it was made with. Most
// callbacks pass through is_defunct or describe first, so once module.cpp has marked an object, or
// while no provider is set, they fall back to null, zero, -1 or the defunct state. make_object
// picks a type by the interface bits in the description; the types derive from one base that
// carries the AtkObject and Component callbacks. Nodes handed back by the provider become objects
// through object_for, which keeps one per node.
struct LxAccessible {
    AtkObject parent;
    uint32_t window;
    int32_t item, row;
    // Set by mark_defunct and not cleared again: a client may still hold a reference after the
    // module has dropped its own.
    gboolean defunct;
};

struct LxAccessibleClass {
    AtkObjectClass parent_class;
};

// The cast is unchecked and relies on `parent` being the first member, so the object must be one
// that make_object made.
LxAccessible* lx(gpointer object)
{
    return reinterpret_cast<LxAccessible*>(object);
}

struct StateName {
    State state;
    AtkStateType atk;
};
// Order matters for State::enabled, which stands here twice: atk_state takes the first match
// (ENABLED), while ref_state_set walks the whole table and adds SENSITIVE too.
constexpr StateName kStates[] = {
    {State::enabled, ATK_STATE_ENABLED},
    {State::enabled, ATK_STATE_SENSITIVE},
    {State::focusable, ATK_STATE_FOCUSABLE},
    {State::focused, ATK_STATE_FOCUSED},
    {State::visible, ATK_STATE_VISIBLE},
    {State::showing, ATK_STATE_SHOWING},
    {State::active, ATK_STATE_ACTIVE},
    {State::modal, ATK_STATE_MODAL},
    {State::is_default, ATK_STATE_DEFAULT},
    {State::selectable, ATK_STATE_SELECTABLE},
    {State::selected, ATK_STATE_SELECTED},
    {State::editable, ATK_STATE_EDITABLE},
    {State::single_line, ATK_STATE_SINGLE_LINE},
    {State::resizable, ATK_STATE_RESIZABLE},
    {State::manages_descendants, ATK_STATE_MANAGES_DESCENDANTS},
    {State::expandable, ATK_STATE_EXPANDABLE},
    {State::expanded, ATK_STATE_EXPANDED},
    {State::has_popup, ATK_STATE_HAS_POPUP},
};

// ---------------------------------------------------------------------------------------------
// AtkObject

const gchar* get_name(AtkObject* o)
{
    Description d;
    if (!describe(o, &d)) return nullptr;
    // The caller does not free the answer and `d` ends with this call, so the text is kept in the
    // object's own field. The pointer holds until the name is next asked for, which frees it.
    g_free(o->name);
    o->name = g_strdup(d.name.c_str());
    return o->name;
}

const gchar* get_description(AtkObject* o)
{
    Description d;
    if (!describe(o, &d)) return nullptr;
    // The same ownership as in get_name: the text belongs to the object and is replaced at the
    // next question.
    g_free(o->description);
    o->description = g_strdup(d.description.c_str());
    return o->description;
}

AtkObject* get_parent(AtkObject* o)
{
    if (is_defunct(o) || !provider()) return nullptr;
    std::optional<Node> p = provider()->parent(node_of(o));
    // Returned without a new reference, as ATK expects of a parent; the module's map, or its root,
    // keeps the object alive. The parent is made here if nobody has asked for it yet.
    return p ? object_for(*p) : nullptr;
}

gint get_n_children(AtkObject* o)
{
    if (is_defunct(o) || !provider()) return 0;
    return static_cast<gint>(provider()->child_count(node_of(o)));
}

AtkObject* ref_child(AtkObject* o, gint i)
{
    // The sign is tested before the cast to size_t, where -1 would turn into a huge index.
    if (i < 0 || is_defunct(o) || !provider()) return nullptr;
    std::optional<Node> c = provider()->child(node_of(o), static_cast<size_t>(i));
    AtkObject* child = c ? object_for(*c) : nullptr;
    // The caller owns the reference it gets here, apart from the one the module's map holds.
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint get_index_in_parent(AtkObject* o)
{
    if (is_defunct(o) || !provider()) return -1;
    return provider()->index_in_parent(node_of(o));
}

AtkStateSet* ref_state_set(AtkObject* o)
{
    AtkStateSet* set = atk_state_set_new();
    Description d;
    // A failed description means a marked object, no provider, or a node the provider does not
    // describe. The set then holds DEFUNCT alone, and is never null.
    if (!describe(o, &d)) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    for (const StateName& s : kStates) {
        if (d.states & s.state) atk_state_set_add_state(set, s.atk);
    }
    return set;
}

AtkRelationSet* ref_relation_set(AtkObject* o)
{
    AtkRelationSet* set = atk_relation_set_new();
    Description d;
    if (!describe(o, &d)) return set;
    // A target that has no object is left out. ATK adds a target to a relation of the same type
    // already in the set, so several described_by nodes end up in one relation.
    auto add = [&](const std::optional<Node>& target, AtkRelationType type) {
        if (!target) return;
        if (AtkObject* t = object_for(*target)) atk_relation_set_add_relation_by_type(set, type, t);
    };
    add(d.labelled_by, ATK_RELATION_LABELLED_BY);
    add(d.label_for, ATK_RELATION_LABEL_FOR);
    for (const Node& n : d.described_by) add(n, ATK_RELATION_DESCRIBED_BY);
    for (const Node& n : d.description_for) add(n, ATK_RELATION_DESCRIPTION_FOR);
    return set;
}

// ---------------------------------------------------------------------------------------------
// Component

void get_extents(AtkComponent* c, gint* x, gint* y, gint* w, gint* h, AtkCoordType coords)
{
    Description d;
    // Position -1, -1 with an empty size is the answer when the node cannot be described. ATK
    // callers may pass null for a value they do not want, hence the tests below.
    Rect r = describe(ATK_OBJECT(c), &d) ? extents_in(ATK_OBJECT(c), d.extents, coords) : Rect{-1, -1, 0, 0};
    if (x) *x = r.x;
    if (y) *y = r.y;
    if (w) *w = r.cx;
    if (h) *h = r.cy;
}

gboolean contains(AtkComponent* c, gint x, gint y, AtkCoordType coords)
{
    Description d;
    // The description's extents are in screen coordinates, so the point is moved there first; x
    // and y are this function's own copies. A point that does not fit after the move counts as
    // outside.
    if (!describe(ATK_OBJECT(c), &d) || !to_screen(ATK_OBJECT(c), &x, &y, coords)) return FALSE;
    return d.extents.contains(x, y);
}

AtkObject* ref_accessible_at_point(AtkComponent* c, gint x, gint y, AtkCoordType coords)
{
    AtkObject* o = ATK_OBJECT(c);
    // child_at_point is asked in screen coordinates, so to_screen must come before it.
    if (is_defunct(o) || !provider() || !to_screen(o, &x, &y, coords)) return nullptr;
    std::optional<Node> hit = provider()->child_at_point(node_of(o), x, y);
    AtkObject* child = hit ? object_for(*hit) : nullptr;
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gboolean grab_focus(AtkComponent* c)
{
    AtkObject* o = ATK_OBJECT(c);
    return !is_defunct(o) && provider() && provider()->grab_focus(node_of(o));
}

AtkLayer get_layer(AtkComponent* c)
{
    Description d;
    if (!describe(ATK_OBJECT(c), &d)) return ATK_LAYER_INVALID;
    // The window test comes before the roles: a menu item that also has the window interface is in
    // the window layer.
    if (d.interfaces & Interface::window) return ATK_LAYER_WINDOW;
    if (d.role == Role::menu_item || d.role == Role::separator) return ATK_LAYER_POPUP;
    return ATK_LAYER_WIDGET;
}

void init_component(gpointer iface, gpointer)
{
    auto* c = static_cast<AtkComponentIface*>(iface);
    c->get_extents = get_extents;
    c->contains = contains;
    c->ref_accessible_at_point = ref_accessible_at_point;
    c->grab_focus = grab_focus;
    c->get_layer = get_layer;
}

// ---------------------------------------------------------------------------------------------
// Action: the names are few and fixed, so they are interned.

const Action* action_at(AtkAction* a, gint i, Description* d)
{
    // The action returned lies inside the caller's `d`, so it is valid only as long as that
    // Description lives unchanged. The index is compared with the size only after describe has
    // filled `d`.
    if (i < 0 || !describe(ATK_OBJECT(a), d) || static_cast<size_t>(i) >= d->actions.size()) return nullptr;
    return &d->actions[static_cast<size_t>(i)];
}

gboolean do_action(AtkAction* a, gint i)
{
    Description d;
    if (!action_at(a, i, &d)) return FALSE;
    // provider() is not null here, because action_at succeeds only through describe, which tests
    // it.
    return provider()->act(node_of(ATK_OBJECT(a)), i);
}

gint get_n_actions(AtkAction* a)
{
    Description d;
    return describe(ATK_OBJECT(a), &d) ? static_cast<gint>(d.actions.size()) : 0;
}

const gchar* action_name(AtkAction* a, gint i)
{
    Description d;
    const Action* action = action_at(a, i, &d);
    // `d` ends with this call and the caller does not free the answer; an interned string outlives
    // both.
    return action ? g_intern_string(action->name.c_str()) : nullptr;
}

const gchar* action_description(AtkAction* a, gint i)
{
    Description d;
    const Action* action = action_at(a, i, &d);
    return action ? g_intern_string(action->description.c_str()) : nullptr;
}

const gchar* action_key_binding(AtkAction* a, gint i)
{
    Description d;
    const Action* action = action_at(a, i, &d);
    return action ? g_intern_string(action->key_binding.c_str()) : nullptr;
}

void init_action(gpointer iface, gpointer)
{
    auto* a = static_cast<AtkActionIface*>(iface);
    a->do_action = do_action;
    a->get_n_actions = get_n_actions;
    a->get_name = action_name;
    a->get_localized_name = action_name;
    a->get_description = action_description;
    a->get_keybinding = action_key_binding;
}

// ---------------------------------------------------------------------------------------------
// Selection (of children)

std::vector<int> selected(AtkSelection* s)
{
    AtkObject* o = ATK_OBJECT(s);
    // An empty list stands for a dead object as well as for no selection. The callers below rely
    // on this: when there is an entry to work on, there is a provider to call.
    if (is_defunct(o) || !provider()) return {};
    return provider()->selected_children(node_of(o));
}

gboolean add_selection(AtkSelection* s, gint i)
{
    AtkObject* o = ATK_OBJECT(s);
    // Here `i` is a child's index, unlike in ref_selection and remove_selection, where it counts
    // among the selected children.
    return !is_defunct(o) && provider() && provider()->select_child(node_of(o), i, true);
}

gboolean clear_selection(AtkSelection* s)
{
    bool ok = true;
    // The list is a copy, so unselecting does not disturb the loop. `&& ok` stands last so that
    // the remaining children are still tried after one fails. With nothing selected the answer is
    // TRUE.
    for (int i : selected(s)) ok = provider()->select_child(node_of(ATK_OBJECT(s)), i, false) && ok;
    return ok;
}

AtkObject* ref_selection(AtkSelection* s, gint i)
{
    std::vector<int> all = selected(s);
    if (i < 0 || static_cast<size_t>(i) >= all.size()) return nullptr;
    // `i` is a place in the selection and is translated to a child index: with children 2 and 5
    // selected, 1 gives child 5. ref_child adds the reference that the caller owns.
    return ref_child(ATK_OBJECT(s), all[static_cast<size_t>(i)]);
}

gint get_selection_count(AtkSelection* s)
{
    return static_cast<gint>(selected(s).size());
}

gboolean is_child_selected(AtkSelection* s, gint i)
{
    for (int k : selected(s)) {
        if (k == i) return TRUE;
    }
    return FALSE;
}

gboolean remove_selection(AtkSelection* s, gint i)
{
    std::vector<int> all = selected(s);
    if (i < 0 || static_cast<size_t>(i) >= all.size()) return FALSE;
    // The same translation as in ref_selection: with children 2 and 5 selected, removing 1
    // unselects child 5, not child 1.
    return provider()->select_child(node_of(ATK_OBJECT(s)), all[static_cast<size_t>(i)], false);
}

void init_selection(gpointer iface, gpointer)
{
    auto* s = static_cast<AtkSelectionIface*>(iface);
    s->add_selection = add_selection;
    s->clear_selection = clear_selection;
    s->ref_selection = ref_selection;
    s->get_selection_count = get_selection_count;
    s->is_child_selected = is_child_selected;
    s->remove_selection = remove_selection;
}

// ---------------------------------------------------------------------------------------------
// Image

const gchar* image_description(AtkImage* i)
{
    return get_description(ATK_OBJECT(i));
}

void image_size(AtkImage* i, gint* w, gint* h)
{
    Description d;
    bool ok = describe(ATK_OBJECT(i), &d);
    if (w) *w = ok ? d.image.cx : -1;
    if (h) *h = ok ? d.image.cy : -1;
}

void image_position(AtkImage* i, gint* x, gint* y, AtkCoordType coords)
{
    Description d;
    // The image's rectangle is on the screen like the node's extents, and is converted in the same
    // way.
    Rect r = describe(ATK_OBJECT(i), &d) ? extents_in(ATK_OBJECT(i), d.image, coords) : Rect{-1, -1, 0, 0};
    if (x) *x = r.x;
    if (y) *y = r.y;
}

void init_image(gpointer iface, gpointer)
{
    auto* i = static_cast<AtkImageIface*>(iface);
    i->get_image_description = image_description;
    i->get_image_size = image_size;
    i->get_image_position = image_position;
}

// AtkWindow brings signals and no methods, so there is nothing to fill in; module.cpp emits those
// signals by name.
void init_nothing(gpointer, gpointer) {}
void init_text_iface(gpointer iface, gpointer)
{
    init_text(static_cast<AtkTextIface*>(iface));
}
void init_editable_text_iface(gpointer iface, gpointer)
{
    init_editable_text(static_cast<AtkEditableTextIface*>(iface));
}
void init_table_iface(gpointer iface, gpointer)
{
    init_table(static_cast<AtkTableIface*>(iface));
}
void init_table_cell_iface(gpointer iface, gpointer)
{
    init_table_cell(static_cast<AtkTableCellIface*>(iface));
}

// ---------------------------------------------------------------------------------------------
// The types

void class_init(gpointer klass, gpointer)
{
    // This runs for the base type; derived types start from a copy of its class, so type_for gives
    // no class_init. get_role is not set, since ATK's own returns the object's role field.
    auto* c = static_cast<AtkObjectClass*>(klass);
    c->get_name = get_name;
    c->get_description = get_description;
    c->get_parent = get_parent;
    c->get_n_children = get_n_children;
    c->ref_child = ref_child;
    c->get_index_in_parent = get_index_in_parent;
    c->ref_state_set = ref_state_set;
    c->ref_relation_set = ref_relation_set;
}

// Registered once for the process, outside HostState: GLib keeps a type for ever, and a reset
// could not register its name again.
GType base_type()
{
    static GType type = 0;
    if (!type) {
        GTypeInfo info{};
        info.class_size = sizeof(LxAccessibleClass);
        info.class_init = class_init;
        info.instance_size = sizeof(LxAccessible);
        type = g_type_register_static(ATK_TYPE_OBJECT, "LxAccessible", &info, GTypeFlags(0));
        GInterfaceInfo component{init_component, nullptr, nullptr};
        // Added to the base, Component is inherited by the types that type_for derives.
        g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
    }
    return type;
}

GType type_for(uint32_t interfaces)
{
    // Keyed by the whole set of bits. GLib will not register a name twice, so a set seen before
    // must be found here.
    static std::map<uint32_t, GType> types;
    if (interfaces == 0) return base_type();
    if (auto it = types.find(interfaces); it != types.end()) return it->second;
    GTypeInfo info{};
    info.class_size = sizeof(LxAccessibleClass);
    info.instance_size = sizeof(LxAccessible);
    // The bits in decimal make the name unique: a set of value 5 gives "LxAccessible5".
    std::string name = "LxAccessible" + std::to_string(interfaces);
    GType type = g_type_register_static(base_type(), name.c_str(), &info, GTypeFlags(0));
    struct Part {
        uint32_t bit;
        GType (*iface)();
        GInterfaceInitFunc init;
    };
    const Part parts[] = {
        {Interface::actions, atk_action_get_type, init_action},
        {Interface::text, atk_text_get_type, init_text_iface},
        {Interface::editable_text, atk_editable_text_get_type, init_editable_text_iface},
        {Interface::selection, atk_selection_get_type, init_selection},
        {Interface::image, atk_image_get_type, init_image},
        {Interface::window, atk_window_get_type, init_nothing},
        {Interface::table, atk_table_get_type, init_table_iface},
        {Interface::table_cell, atk_table_cell_get_type, init_table_cell_iface},
    };
    // Interfaces must be added before the type's first object is made, as GLib refuses them once
    // the class is initialised.
    for (const Part& p : parts) {
        if (!(interfaces & p.bit)) continue;
        GInterfaceInfo iface{p.init, nullptr, nullptr};
        g_type_add_interface_static(type, p.iface(), &iface);
    }
    types.emplace(interfaces, type);
    return type;
}

}  // namespace

// The caller owns the one reference returned, and entering the object in the map is left to
// object_for. The interfaces are fixed by the type from here on: a later description with other
// bits does not change this object.
AtkObject* make_object(const Node& node, const Description& d)
{
    auto* o = ATK_OBJECT(g_object_new(type_for(d.interfaces), nullptr));
    LxAccessible* a = lx(o);
    a->window = node.window;
    a->item = node.item;
    a->row = node.row;
    a->defunct = FALSE;
    // Written straight to the field, so nobody is notified of a new object's role. Later changes
    // go through role_changed in module.cpp.
    o->role = atk_role(d.role);
    return o;
}

AtkRole atk_role(Role role)
{
    switch (role) {
        case Role::application:
            return ATK_ROLE_APPLICATION;
        case Role::frame:
            return ATK_ROLE_FRAME;
        case Role::dialog:
            return ATK_ROLE_DIALOG;
        case Role::alert:
            return ATK_ROLE_ALERT;
        case Role::menu_bar:
            return ATK_ROLE_MENU_BAR;
        case Role::menu:
            return ATK_ROLE_MENU;
        case Role::menu_item:
            return ATK_ROLE_MENU_ITEM;
        case Role::separator:
            return ATK_ROLE_SEPARATOR;
        case Role::label:
            return ATK_ROLE_LABEL;
        case Role::icon:
            return ATK_ROLE_ICON;
        case Role::entry:
            return ATK_ROLE_ENTRY;
        case Role::table:
            return ATK_ROLE_TABLE;
        case Role::table_cell:
            return ATK_ROLE_TABLE_CELL;
        case Role::push_button:
            return ATK_ROLE_PUSH_BUTTON;
        case Role::image:
            return ATK_ROLE_IMAGE;
        case Role::drawing_area:
            return ATK_ROLE_DRAWING_AREA;
        case Role::panel:
            return ATK_ROLE_PANEL;
    }
    // Reached only by a value outside the cases above. Without a default there, a compiler that
    // warns of unhandled enumerators can point out a new role.
    return ATK_ROLE_UNKNOWN;
}

// Takes a single state, compared for equality; a combination of bits matches nothing and gives
// INVALID.
AtkStateType atk_state(State state)
{
    for (const StateName& s : kStates) {
        if (s.state == state) return s.atk;
    }
    return ATK_STATE_INVALID;
}

// Reads only the stored key, so it works on a defunct object too, but not on null: callers test
// is_defunct first.
Node node_of(AtkObject* object)
{
    LxAccessible* a = lx(object);
    return Node{a->window, a->item, a->row};
}

// drop_objects calls this once the object has left the map, so a later object_for on the same node
// makes a fresh object instead of reviving this one.
void mark_defunct(AtkObject* object)
{
    lx(object)->defunct = TRUE;
}

// Null counts as defunct, which spares callers a test of their own.
bool is_defunct(AtkObject* object)
{
    return !object || lx(object)->defunct;
}

// `d` is to be read only when this returns true.
bool describe(AtkObject* object, Description* d)
{
    return !is_defunct(object) && provider() && provider()->describe(node_of(object), d);
}

Rect extents_in(AtkObject* object, const Rect& screen, AtkCoordType coords)
{
    Rect r = screen;
    if (coords == ATK_XY_SCREEN) return r;
    // The window's or the parent's corner is the origin.
    AtkObject* base = atk_object_get_parent(object);
    if (coords == ATK_XY_WINDOW) {
        // The walk starts at the object itself, so a window is its own origin and its corner comes
        // out as 0, 0. If no window is found, the parent stays the base.
        for (AtkObject* o = object; o; o = atk_object_get_parent(o)) {
            Description d;
            if (describe(o, &d) && (d.interfaces & Interface::window)) {
                base = o;
                break;
            }
        }
    }
    Description b;
    // The application is no origin, so a top-level window's place in its parent stays in screen
    // coordinates. Otherwise a rectangle at 130, 250 with its base at 100, 200 becomes 30, 50; the
    // size is kept.
    if (base && describe(base, &b) && b.role != Role::application) {
        r.x -= b.extents.x;
        r.y -= b.extents.y;
    }
    return r;
}

bool to_screen(AtkObject* object, int* x, int* y, AtkCoordType coords)
{
    if (coords == ATK_XY_SCREEN) return true;
    Rect origin = extents_in(object, Rect{0, 0, 0, 0}, coords);  // minus the base's corner
    // Subtracting the negated corner adds it back: with the base at 100, 200 the origin is -100,
    // -200, and the point 30, 50 becomes 130, 250. The sum is made in 64 bits because a client's
    // coordinates near the limits of int would overflow.
    int64_t sx = int64_t{*x} - origin.x, sy = int64_t{*y} - origin.y;
    auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    // Both values are tested before either is written, so a refused point is left as it came.
    if (!fits(sx) || !fits(sy)) return false;
    *x = static_cast<int>(sx);
    *y = static_cast<int>(sy);
    return true;
}

}  // namespace lx::host::a11y::bridge
