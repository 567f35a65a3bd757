// The accessibility bridge's module: the ATK objects of the provider's nodes, made when first
// asked for and dropped when their node goes, the reports that tell their clients of changes, and
// Debian's ATK bridge (libatk-bridge-2.0), loaded when the objects go on the bus. host/ loads this
// module when the bridge starts and calls it through lx_accessibility_module's table.
#include <dlfcn.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/host/accessibility/atk/parts.h"
#include "platform/host/accessibility/module.h"
#include "platform/host/program_name.h"

namespace lx::host::a11y::bridge {

ModuleState& module_state()
{
    static ModuleState s;
    return s;
}

namespace {

// The registry answers the ATK bridge's first question within milliseconds.
constexpr guint kAnnounceMs = 250;

void begin_objects()
{
    ModuleState& s = module_state();
    install_util();
    Description app;
    app.role = Role::application;
    s.root.reset(make_object(kApplication, app));
    s.active = true;
}

void drop_objects(const std::function<bool(const Node&)>& which)
{
    ModuleState& s = module_state();
    std::vector<ObjectRef> dropped;  // out of the map first: a client told may ask again
    for (auto it = s.objects.begin(); it != s.objects.end();) {
        if (which(it->first)) {
            dropped.push_back(std::move(it->second));
            it = s.objects.erase(it);
        } else {
            ++it;
        }
    }
    for (const ObjectRef& o : dropped) {
        mark_defunct(o.get());
        atk_object_notify_state_change(o.get(), ATK_STATE_DEFUNCT, TRUE);
    }
}

void end_objects()
{
    ModuleState& s = module_state();
    if (s.announce) g_source_remove(s.announce);
    s.announce = 0;
    drop_objects([](const Node&) { return true; });
    s.root.reset();
    s.active = false;
    s.focused = s.active_window = kApplication;
    s.refilled.clear();
}

AtkObject* cached(const Node& node)
{
    ModuleState& s = module_state();
    if (!s.active) return nullptr;
    if (node == kApplication) return s.root.get();
    auto it = s.objects.find(node);
    return it == s.objects.end() ? nullptr : it->second.get();
}

bool has_window_interface(AtkObject* o)
{
    return G_TYPE_CHECK_INSTANCE_TYPE(o, ATK_TYPE_WINDOW);
}

// ---------------------------------------------------------------------------------------------
// Life

gboolean announce(gpointer);

// Debian's ATK bridge, which puts the objects on the bus.
bool start_bus_bridge()
{
    ModuleState& s = module_state();
    void* library = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    using Init = int (*)(int*, char***);
    using Cleanup = void (*)();
    auto init = reinterpret_cast<Init>(dlsym(library, "atk_bridge_adaptor_init"));
    auto cleanup = reinterpret_cast<Cleanup>(dlsym(library, "atk_bridge_adaptor_cleanup"));
    if (!init || !cleanup) {
        dlclose(library);
        return false;
    }
    g_set_prgname(kProgramName);
    begin_objects();
    if (init(nullptr, nullptr) != 0) {
        end_objects();
        return false;
    }
    s.cleanup = cleanup;  // the library stays: what it registered with GLib lives on
    watch_bus();
    s.announce = g_timeout_add(kAnnounceMs, announce, nullptr);
    return true;
}

bool start(Provider* provider, bool on_bus, bool (*wait)(int timeout_ms))
{
    ModuleState& s = module_state();
    if (s.active) return true;
    s.provider = provider;
    s.wait = wait;
    if (on_bus) return start_bus_bridge();
    begin_objects();
    return true;
}

void stop()
{
    ModuleState& s = module_state();
    if (s.cleanup) s.cleanup();
    s.cleanup = nullptr;
    s.bus.reset();
    s.bus_lost = false;
    end_objects();
}

bool lost()
{
    return bus_lost();
}

void set_provider(Provider* provider)
{
    ModuleState& s = module_state();
    if (s.provider == provider) return;
    drop_objects([](const Node&) { return true; });
    s.focused = s.active_window = kApplication;
    s.refilled.clear();
    s.provider = provider;
}

size_t object_count()
{
    return module_state().objects.size();
}

// ---------------------------------------------------------------------------------------------
// Reports

// The node has the keyboard: its focused state, and for a list its current item.
void tell_focus(const Node& node)
{
    ModuleState& s = module_state();
    AtkObject* o = object_for(node);
    if (!o) return;
    atk_object_notify_state_change(o, ATK_STATE_FOCUSED, TRUE);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(o);
    G_GNUC_END_IGNORE_DEPRECATIONS
    std::optional<Node> current = s.provider ? s.provider->active_descendant(node) : std::nullopt;
    if (AtkObject* d = current ? object_for(*current) : nullptr)
        g_signal_emit_by_name(o, "active-descendant-changed", d);
}

// The objects of a node's old children go; its clients hear of the new ones once. A node that had
// the keyboard (a list refilled under it) tells it again, of its new current item.
void report_pending()
{
    ModuleState& s = module_state();
    while (!s.refilled.empty()) {
        Node node = *s.refilled.begin();
        s.refilled.erase(s.refilled.begin());
        drop_objects([&](const Node& n) {
            return n.window == node.window &&
                   (node.is_window() ? !n.is_window() : n.item == node.item && n.row >= 0);
        });
        AtkObject* o = cached(node);
        if (!o || !s.provider) continue;
        bool any = s.provider->child_count(node) > 0;
        AtkObject* first = any ? atk_object_ref_accessible_child(o, 0) : nullptr;
        g_signal_emit_by_name(o, any ? "children-changed::add" : "children-changed::remove", 0u, first);
        if (first) g_object_unref(first);
        if (ATK_IS_TABLE(o)) g_signal_emit_by_name(o, "model-changed");
        g_signal_emit_by_name(o, "visible-data-changed");
        if (s.focused.window == node.window && s.focused != kApplication) tell_focus(s.focused);
    }
}

// What is active and focused, told again once the ATK bridge has learnt from the registry which
// events its clients want: reports made before then (the frame coming up with the bridge) are
// dropped by it.
gboolean announce(gpointer)
{
    ModuleState& s = module_state();
    s.announce = 0;
    if (AtkObject* o = s.active_window != kApplication ? object_for(s.active_window) : nullptr) {
        if (has_window_interface(o)) g_signal_emit_by_name(o, "activate");
        atk_object_notify_state_change(o, ATK_STATE_ACTIVE, TRUE);
    }
    if (s.focused != kApplication) tell_focus(s.focused);
    return G_SOURCE_REMOVE;
}

void shown(const Node& top, bool on)
{
    ModuleState& s = module_state();
    if (!s.active || !s.provider) return;
    AtkObject* o = object_for(top);
    if (!o) return;
    auto index = static_cast<guint>(on ? s.provider->index_in_parent(top) : -1);
    g_signal_emit_by_name(s.root.get(), on ? "children-changed::add" : "children-changed::remove", index, o);
    if (has_window_interface(o)) g_signal_emit_by_name(o, on ? "create" : "destroy");
    atk_object_notify_state_change(o, ATK_STATE_VISIBLE, on);
    atk_object_notify_state_change(o, ATK_STATE_SHOWING, on);
}

void gone(const Node& window)
{
    ModuleState& s = module_state();
    if (!s.active) return;
    if (AtkObject* o = cached(window); o && s.provider && s.provider->parent(window) == kApplication &&
                                       s.provider->index_in_parent(window) >= 0) {
        g_signal_emit_by_name(s.root.get(), "children-changed::remove", static_cast<guint>(-1), o);
        if (has_window_interface(o)) g_signal_emit_by_name(o, "destroy");
    }
    if (s.focused.window == window.window) s.focused = kApplication;
    if (s.active_window.window == window.window) s.active_window = kApplication;
    std::erase_if(s.refilled, [&](const Node& n) { return n.window == window.window; });
    drop_objects([&](const Node& n) { return n.window == window.window; });
}

void focus_moved(const Node& node)
{
    ModuleState& s = module_state();
    if (!s.active || node == s.focused) return;
    Node old = s.focused;
    s.focused = kApplication;  // what the keyboard leaves is not told focused again
    report_pending();          // a list's current item is one of its new children
    s.focused = node;
    if (AtkObject* o = cached(old); o && old != kApplication)
        atk_object_notify_state_change(o, ATK_STATE_FOCUSED, FALSE);
    if (node != kApplication) tell_focus(node);
}

void activated(const Node& top, bool on)
{
    ModuleState& s = module_state();
    if (!s.active) return;
    if (on)
        s.active_window = top;
    else if (s.active_window == top)
        s.active_window = kApplication;
    AtkObject* o = object_for(top);
    if (!o) return;
    if (has_window_interface(o)) g_signal_emit_by_name(o, on ? "activate" : "deactivate");
    atk_object_notify_state_change(o, ATK_STATE_ACTIVE, on);
}

// An object's role is kept in it from its making: set anew, it is told when it differs.
void role_changed(const Node& node)
{
    AtkObject* o = cached(node);
    Description d;
    if (o && describe(o, &d)) atk_object_set_role(o, atk_role(d.role));
}

void name_changed(const Node& node)
{
    if (AtkObject* o = cached(node)) g_object_notify(G_OBJECT(o), "accessible-name");
}

void description_changed(const Node& node)
{
    if (AtkObject* o = cached(node)) g_object_notify(G_OBJECT(o), "accessible-description");
}

void state_changed(const Node& node, State state, bool on)
{
    AtkObject* o = cached(node);
    if (!o) return;
    atk_object_notify_state_change(o, atk_state(state), on);
    if (state == State::enabled) atk_object_notify_state_change(o, ATK_STATE_SENSITIVE, on);
}

void children_changed(const Node& node)
{
    ModuleState& s = module_state();
    if (s.active) s.refilled.insert(node);
}

void selection_changed(const Node& node)
{
    if (AtkObject* o = cached(node)) g_signal_emit_by_name(o, "selection-changed");
}

void active_descendant_changed(const Node& node, const Node& descendant)
{
    AtkObject* o = cached(node);
    if (!o) return;
    report_pending();  // the descendant is one of the new children
    if (AtkObject* d = object_for(descendant)) g_signal_emit_by_name(o, "active-descendant-changed", d);
}

void text_changed(const Node& node, int position, const std::string& removed, const std::string& inserted)
{
    AtkObject* o = cached(node);
    if (!o) return;
    if (!removed.empty())
        g_signal_emit_by_name(o, "text-remove::system", position,
                              static_cast<gint>(g_utf8_strlen(removed.c_str(), -1)), removed.c_str());
    if (!inserted.empty())
        g_signal_emit_by_name(o, "text-insert::system", position,
                              static_cast<gint>(g_utf8_strlen(inserted.c_str(), -1)), inserted.c_str());
}

void caret_moved(const Node& node, int offset)
{
    if (AtkObject* o = cached(node)) g_signal_emit_by_name(o, "text-caret-moved", offset);
}

void text_selection_changed(const Node& node)
{
    if (AtkObject* o = cached(node)) g_signal_emit_by_name(o, "text-selection-changed");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Objects

Provider* provider()
{
    return module_state().provider;
}

AtkObject* root()
{
    return module_state().root.get();
}

AtkObject* object_for(const Node& node)
{
    ModuleState& s = module_state();
    if (AtkObject* o = cached(node)) return o;
    Description d;
    if (!s.active || !s.provider || !s.provider->describe(node, &d)) return nullptr;
    AtkObject* o = make_object(node, d);
    s.objects.emplace(node, ObjectRef(o));
    return o;
}

}  // namespace lx::host::a11y::bridge

extern "C" __attribute__((visibility("default"))) const lx::host::a11y::ModuleCalls* lx_accessibility_module()
{
    namespace b = lx::host::a11y::bridge;
    static const lx::host::a11y::ModuleCalls calls{
        sizeof(lx::host::a11y::ModuleCalls),
        b::start,
        b::stop,
        b::lost,
        b::set_provider,
        b::object_count,
        b::report_pending,
        b::key_kept,
        b::shown,
        b::gone,
        b::focus_moved,
        b::activated,
        b::role_changed,
        b::name_changed,
        b::description_changed,
        b::state_changed,
        b::children_changed,
        b::selection_changed,
        b::active_descendant_changed,
        b::text_changed,
        b::caret_moved,
        b::text_selection_changed,
    };
    return &calls;
}
