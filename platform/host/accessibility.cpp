// The accessibility bridge: started only when the desktop has an accessibility bus, it loads
// Debian's ATK bridge (libatk-bridge-2.0), which puts our ATK objects on that bus. Objects are
// made when first asked for and dropped when their node goes. The bridge's GLib sources are
// served from the wait for input (serve_glib, from events.cpp), on the program's one thread, so an
// idle program sleeps in one poll of the X connection and the bridge's descriptors together.
#include "platform/host/accessibility_bridge.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <atk/atk.h>
#include <dbus/dbus.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/host/accessibility_state.h"
#include "platform/host/atk_bridge.h"
#include "platform/host/program_name.h"
#include "platform/host/x11_display.h"

namespace lx::host::a11y {

// Gives up one reference only; a client that holds its own keeps the object alive, which is why
// dropped objects are marked defunct.
void ObjectUnref::operator()(_AtkObject* o) const
{
    g_object_unref(o);
}

namespace {

// A missing or empty session bus address counts as disabled too, as does one that begins with
// "disabled:". NO_AT_BRIDGE counts only when it is exactly "1".
bool disabled_by_environment()
{
    const char* no = std::getenv("NO_AT_BRIDGE");
    if (no && std::strcmp(no, "1") == 0) return true;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return !bus || !*bus || std::strncmp(bus, "disabled:", 9) == 0;
}

// The accessibility bus's launcher puts its address on the root window of the display it serves.
bool bus_on_root_window(Display* d)
{
    // True looks the atom up without creating it; if no client ever made it, the property cannot
    // exist either.
    Atom atom = XInternAtom(d, "AT_SPI_BUS", True);
    if (atom == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int r = XGetWindowProperty(d, DefaultRootWindow(d), atom, 0, 1024, False, AnyPropertyType, &type, &format,
                               &count, &after, &data);
    // Only the property's presence matters, not its type or text. The data is freed on its own
    // test because Xlib can return a buffer for an empty property.
    bool found = r == Success && data && count > 0;
    if (data) XFree(data);
    return found;
}

// Elsewhere (Wayland's X server) the session bus knows it; its launcher is not started for us.
bool bus_name_owned()
{
    DBusError error;
    dbus_error_init(&error);
    // A private connection can be closed here without cutting off other users of a shared one.
    // libdbus wants it closed before the last reference goes.
    DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    bool owned = false;
    if (c) {
        // Bus connections by default end the process when they are lost; a mere probe must not do
        // that.
        dbus_connection_set_exit_on_disconnect(c, FALSE);
        owned = dbus_bus_name_has_owner(c, "org.a11y.Bus", &error);
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
    dbus_error_free(&error);
    return owned;
}

// The root is held apart from the object map, so drop_objects never reaches it and only
// end_objects lets it go.
void begin_objects()
{
    BridgeState& s = bridge_state();
    bridge::install_util();
    Description app;
    app.role = Role::application;
    s.root.reset(bridge::make_object(kApplication, app));
    s.active = true;
}

// Works in two passes: matching objects move from the map into a local list, then each is marked
// and its clients told. The list holds the references until the function returns, so every object
// outlives its own notice. `which` must not change the map, which is being walked while it runs.
void drop_objects(const std::function<bool(const Node&)>& which)
{
    BridgeState& s = bridge_state();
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
        bridge::mark_defunct(o.get());
        atk_object_notify_state_change(o.get(), ATK_STATE_DEFUNCT, TRUE);
    }
}

// Also run when the bridge fails to start. The focus goes back to kApplication, which stands for
// no focused node.
void end_objects()
{
    BridgeState& s = bridge_state();
    drop_objects([](const Node&) { return true; });
    s.root.reset();
    s.active = false;
    s.focused = kApplication;
    s.refilled.clear();
}

// Looks up without ever creating, and the pointer is borrowed from the state. Reports that use it
// do nothing for a node whose object nobody has asked for; object_for is the one that creates.
AtkObject* cached(const Node& node)
{
    BridgeState& s = bridge_state();
    if (!s.active) return nullptr;
    if (node == kApplication) return s.root.get();
    auto it = s.objects.find(node);
    return it == s.objects.end() ? nullptr : it->second.get();
}

// The create, destroy, activate and deactivate signals belong to AtkWindow; GLib would complain if
// they were emitted on an object without it.
bool has_window_interface(AtkObject* o)
{
    return G_TYPE_CHECK_INSTANCE_TYPE(o, ATK_TYPE_WINDOW);
}

}  // namespace

// The objects of a node's old children go; its clients hear of the new ones once.
void report_pending()
{
    BridgeState& s = bridge_state();
    while (!s.refilled.empty()) {
        // Copied and taken out of the set before any signal goes out, and begin() is read afresh
        // each round, so a node added meanwhile is handled too.
        Node node = *s.refilled.begin();
        s.refilled.erase(s.refilled.begin());
        // For a window, every object inside it goes but the window's own stays. For an item, only
        // its rows go (row 0 and up), not the item itself.
        drop_objects([&](const Node& n) {
            return n.window == node.window &&
                   (node.is_window() ? !n.is_window() : n.item == node.item && n.row >= 0);
        });
        AtkObject* o = cached(node);
        if (!o || !s.provider) continue;
        // One signal stands for the whole refill: an add at index 0 with the first child, or a
        // remove with a null child when none are left. The child comes with a reference of its
        // own, released after the signal.
        bool any = s.provider->child_count(node) > 0;
        AtkObject* first = any ? atk_object_ref_accessible_child(o, 0) : nullptr;
        g_signal_emit_by_name(o, any ? "children-changed::add" : "children-changed::remove", 0u, first);
        if (first) g_object_unref(first);
        g_signal_emit_by_name(o, "visible-data-changed");
    }
}

namespace {

// A negative timeout means no limit, as in poll: (-1, 50) gives 50, (20, -1) gives 20, and (-1,
// -1) stays without limit.
int combined_timeout(int ours, int glib)
{
    if (ours < 0) return glib;
    if (glib < 0) return ours;
    return std::min(ours, glib);
}

}  // namespace

// Runs one round of the GLib main loop by hand, in the order GLib demands: acquire, prepare,
// query, poll, check, dispatch, release. The result says only whether GLib sources were
// dispatched. Input on the descriptors in `also` just ends the wait, and the caller has to look
// for it itself.
bool serve_glib(int timeout_ms, std::span<const int> also)
{
    GMainContext* ctx = g_main_context_default();
    std::vector<GPollFD> fds;
    for (int fd : also) fds.push_back(GPollFD{fd, G_IO_IN, 0});
    if (!g_main_context_acquire(ctx)) {  // not ours to serve: wait for input alone, in short steps
        g_poll(fds.data(), static_cast<guint>(fds.size()),
               timeout_ms < 0 || timeout_ms > 10 ? 10 : timeout_ms);
        return false;
    }
    gint priority = 0;
    bool ready = g_main_context_prepare(ctx, &priority);
    gint glib_timeout = -1;
    // The bridge has a few descriptors (its D-Bus connections), after the wait's own.
    size_t own = fds.size();
    gint room = 8;
    gint n = 0;
    // The query returns how many descriptors it needs, even beyond the room given. If it needs 11,
    // the first round with room for 8 returns 11 and the second fetches them all. Resizing may
    // move the array, so its address is taken anew each time.
    for (;;) {
        fds.resize(own + static_cast<size_t>(room));
        n = g_main_context_query(ctx, priority, &glib_timeout, fds.data() + own, room);
        if (n <= room) break;
        room = n;
    }
    fds.resize(own + static_cast<size_t>(n));
    // A source that is already ready must not wait for input, so the poll then only collects what
    // is there.
    int wait = ready ? 0 : combined_timeout(timeout_ms, glib_timeout);
    g_poll(fds.data(), static_cast<guint>(fds.size()), wait);
    // GLib is shown only its own part of the array; the caller's descriptors come before it.
    bool dispatch = g_main_context_check(ctx, priority, fds.data() + own, n);
    if (dispatch) g_main_context_dispatch(ctx);
    g_main_context_release(ctx);
    return dispatch;
}

// ---------------------------------------------------------------------------------------------
// Life

void start_bridge(SDL_Window* window)
{
    // One attempt until stop_bridge: `tried` is set before the checks, so a failure is not
    // repeated on later calls.
    BridgeState& s = bridge_state();
    if (s.tried) return;
    s.tried = true;
    if (disabled_by_environment()) return;
    Display* d = x11_display(window);
    if (!((d && bus_on_root_window(d)) || bus_name_owned())) return;
    // Loaded only now: without a bus neither it nor its D-Bus library costs anything.
    void* library = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    using Init = int (*)(int*, char***);
    using Cleanup = void (*)();
    auto init = reinterpret_cast<Init>(dlsym(library, "atk_bridge_adaptor_init"));
    auto cleanup = reinterpret_cast<Cleanup>(dlsym(library, "atk_bridge_adaptor_cleanup"));
    if (!init || !cleanup) {
        dlclose(library);
        return;
    }
    g_set_prgname(kProgramName);
    // The root has to exist before init runs, since the bridge can ask ATK for it while it
    // registers the program. A non-zero result takes the objects down again.
    begin_objects();
    if (init(nullptr, nullptr) != 0) {
        end_objects();
        return;
    }
    s.cleanup = cleanup;  // the library stays: what it registered with GLib lives on
}

void stop_bridge()
{
    // The bridge is shut down while the objects still exist, and only then are they dropped.
    // Clearing `tried` lets start_bridge run again.
    BridgeState& s = bridge_state();
    if (s.cleanup) s.cleanup();
    s.cleanup = nullptr;
    end_objects();
    s.tried = false;
}

// Makes the objects available with no bridge loaded. Setting `tried` turns a later start_bridge
// into a no-op until stop_bridge.
void start_without_bus()
{
    BridgeState& s = bridge_state();
    if (s.active) return;
    s.tried = true;
    begin_objects();
}

// Existing objects stand for the old provider's nodes, so they go before the new one is set; the
// root stays. A null provider leaves only the root to be had.
void set_provider(Provider* provider)
{
    BridgeState& s = bridge_state();
    if (s.provider == provider) return;
    drop_objects([](const Node&) { return true; });
    s.focused = kApplication;
    s.refilled.clear();
    s.provider = provider;
}

size_t object_count()
{
    return bridge_state().objects.size();
}

bool active()
{
    return bridge_state().active;
}

// ---------------------------------------------------------------------------------------------
// Objects

namespace bridge {

Provider* provider()
{
    return bridge_state().provider;
}

AtkObject* root()
{
    return bridge_state().root.get();
}

// The map keeps the reference and the caller gets a borrowed pointer, valid until the node is
// dropped. Null when the bridge is inactive or the provider cannot describe the node.
AtkObject* object_for(const Node& node)
{
    BridgeState& s = bridge_state();
    if (AtkObject* o = cached(node)) return o;
    Description d;
    if (!s.active || !s.provider || !s.provider->describe(node, &d)) return nullptr;
    AtkObject* o = make_object(node, d);
    s.objects.emplace(node, ObjectRef(o));
    return o;
}

}  // namespace bridge

// ---------------------------------------------------------------------------------------------
// Reports

void shown(const Node& top, bool on)
{
    BridgeState& s = bridge_state();
    if (!s.active || !s.provider) return;
    AtkObject* o = bridge::object_for(top);
    if (!o) return;
    // A hidden window has no place to report, so -1 is sent, which becomes the largest guint.
    auto index = static_cast<guint>(on ? s.provider->index_in_parent(top) : -1);
    g_signal_emit_by_name(s.root.get(), on ? "children-changed::add" : "children-changed::remove", index, o);
    if (has_window_interface(o)) g_signal_emit_by_name(o, on ? "create" : "destroy");
    atk_object_notify_state_change(o, ATK_STATE_VISIBLE, on);
    atk_object_notify_state_change(o, ATK_STATE_SHOWING, on);
}

// The notices come before drop_objects, while the object is not yet defunct, and only if the
// provider still lists the window under the application. Pending refills of the window are
// forgotten, so report_pending will not ask about it later.
void gone(const Node& window)
{
    BridgeState& s = bridge_state();
    if (!s.active) return;
    if (AtkObject* o = cached(window); o && s.provider && s.provider->parent(window) == kApplication &&
                                       s.provider->index_in_parent(window) >= 0) {
        g_signal_emit_by_name(s.root.get(), "children-changed::remove", static_cast<guint>(-1), o);
        if (has_window_interface(o)) g_signal_emit_by_name(o, "destroy");
    }
    if (s.focused.window == window.window) s.focused = kApplication;
    std::erase_if(s.refilled, [&](const Node& n) { return n.window == window.window; });
    drop_objects([&](const Node& n) { return n.window == window.window; });
}

void focus_moved(const Node& node)
{
    BridgeState& s = bridge_state();
    if (!s.active || node == s.focused) return;
    Node old = s.focused;
    // Stored before any notice, so a repeated report of the same node from a handler returns at
    // once. The old node is only looked up, while the new one gets an object if it had none.
    s.focused = node;
    if (AtkObject* o = cached(old); o && old != kApplication)
        atk_object_notify_state_change(o, ATK_STATE_FOCUSED, FALSE);
    if (node == kApplication) return;
    if (AtkObject* o = bridge::object_for(node)) {
        atk_object_notify_state_change(o, ATK_STATE_FOCUSED, TRUE);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        atk_focus_tracker_notify(o);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
}

void activated(const Node& top, bool on)
{
    BridgeState& s = bridge_state();
    if (!s.active) return;
    AtkObject* o = bridge::object_for(top);
    if (!o) return;
    if (has_window_interface(o)) g_signal_emit_by_name(o, on ? "activate" : "deactivate");
    atk_object_notify_state_change(o, ATK_STATE_ACTIVE, on);
}

void name_changed(const Node& node)
{
    if (AtkObject* o = cached(node)) g_object_notify(G_OBJECT(o), "accessible-name");
}

void state_changed(const Node& node, State state, bool on)
{
    AtkObject* o = cached(node);
    if (!o) return;
    atk_object_notify_state_change(o, bridge::atk_state(state), on);
    // ATK splits this into two states, enabled and sensitive, so both are reported.
    if (state == State::enabled) atk_object_notify_state_change(o, ATK_STATE_SENSITIVE, on);
}

// Only records the node; report_pending sends the signals. As the set holds a node once, ten
// insertions into a list before that make one report.
void children_changed(const Node& node)
{
    BridgeState& s = bridge_state();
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
    if (AtkObject* d = bridge::object_for(descendant))
        g_signal_emit_by_name(o, "active-descendant-changed", d);
}

// A replacement is reported as a removal, then an insertion at the same position: "abc" replaced
// by "xy" at 4 gives remove (4, 3), then insert (4, 2). Lengths count characters, not UTF-8 bytes,
// so "é" has length 1.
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

// ATK counts text offsets in characters, and `offset` is passed on unchanged, so it must already
// be one.
void caret_moved(const Node& node, int offset)
{
    if (AtkObject* o = cached(node)) g_signal_emit_by_name(o, "text-caret-moved", offset);
}

void text_selection_changed(const Node& node)
{
    if (AtkObject* o = cached(node)) g_signal_emit_by_name(o, "text-selection-changed");
}

}  // namespace lx::host::a11y
