// The accessibility bridge, host/'s half: it looks for the desktop's accessibility bus and only
// then loads the module that makes our ATK objects and Debian's ATK bridge (atk/module.cpp), so
// that without a bus neither ATK nor GObject is loaded. Reports go to the module while it runs.
// The bridge's GLib sources are served from the wait for input (serve_glib, from events.cpp), on
// the program's one thread, so an idle program sleeps in one poll of the X connection and the
// bridge's descriptors together.
#include "platform/host/accessibility/bridge.h"

#include <SDL2/SDL.h>
#include <dbus/dbus.h>
#include <dlfcn.h>
#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/accessibility/module.h"
#include "platform/host/host_state.h"
#include "platform/host/quit_signal.h"
#include "platform/host/x11.h"

namespace lx::host::a11y {

namespace {

bool disabled_by_environment()
{
    const char* no = std::getenv("NO_AT_BRIDGE");
    if (no && std::strcmp(no, "1") == 0) return true;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return !bus || !*bus || std::strncmp(bus, "disabled:", 9) == 0;
}

// Where the root window holds no address (Wayland's X server), the session bus knows the bus; its
// launcher is not started for us.
bool bus_name_owned()
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    bool owned = false;
    if (c) {
        dbus_connection_set_exit_on_disconnect(c, FALSE);
        owned = dbus_bus_name_has_owner(c, "org.a11y.Bus", &error);
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
    dbus_error_free(&error);
    return owned;
}

// The module, from the first directory of the program's library search (its run path among them)
// that holds it. The loader is asked for those directories rather than left to search them: a
// wrapper of dlopen (the sanitizers') would make it search its own library's path instead.
void* open_module()
{
    void* program = dlopen(nullptr, RTLD_LAZY);
    if (!program) return nullptr;
    void* library = nullptr;
    Dl_serinfo size{};
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0) {
        std::unique_ptr<Dl_serinfo, decltype(&std::free)> info(
            static_cast<Dl_serinfo*>(std::malloc(size.dls_size)), &std::free);
        if (info) {
            *info = size;
            if (dlinfo(program, RTLD_DI_SERINFO, info.get()) == 0) {
                for (unsigned i = 0; i < info->dls_cnt && !library; ++i) {
                    std::string path = std::string(info->dls_serpath[i].dls_name) + "/" + kModuleFile;
                    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
                }
            }
        }
    }
    dlclose(program);
    return library;
}

// The module, loaded on first use; nullptr when it cannot be (not installed, or of another build).
const ModuleCalls* load_module()
{
    BridgeState& s = state().accessibility;
    if (s.module) return s.module;
    void* library = open_module();
    if (!library) return nullptr;
    auto entry = reinterpret_cast<ModuleEntry>(dlsym(library, kModuleEntry));
    const ModuleCalls* calls = entry ? entry() : nullptr;
    if (!calls || calls->size != sizeof(ModuleCalls)) {
        dlclose(library);
        return nullptr;
    }
    s.module = calls;
    return calls;
}

// The module's calls while it runs on a live bus (or without one), else nullptr: reports cost
// one test while there is no bus, and nothing goes to a bus that has died.
const ModuleCalls* running()
{
    BridgeState& s = state().accessibility;
    return s.active && !s.module->lost() ? s.module : nullptr;
}

// While the module waits for an answer from the bus: one round of the bridge's sources, cut short
// by a termination signal (SDL's own too, which it queues as SDL_QUIT); once one has come, the
// program is ending and no answer is waited for.
bool serve_while_waiting(int timeout_ms)
{
    auto quit_came = [] { return quit_signal_came() || SDL_HasEvent(SDL_QUIT); };
    if (quit_came()) return false;
    int quit = quit_signal_fd();
    serve_glib(timeout_ms, quit >= 0 ? std::span<const int>(&quit, 1) : std::span<const int>());
    return !quit_came();
}

bool start_module(bool on_bus)
{
    BridgeState& s = state().accessibility;
    const ModuleCalls* m = load_module();
    s.active = m && m->start(s.provider.inner() ? &s.provider : nullptr, on_bus, serve_while_waiting);
    return s.active;
}

}  // namespace

void report_pending()
{
    if (const ModuleCalls* m = running()) m->report_pending();
}

bool key_kept(const SDL_KeyboardEvent& key, const std::string& typed)
{
    const ModuleCalls* m = running();
    return m && m->key_kept(key, typed, x11::display_of(SDL_GetWindowFromID(key.windowID)));
}

namespace {

int combined_timeout(int ours, int glib)
{
    if (ours < 0) return glib;
    if (glib < 0) return ours;
    return std::min(ours, glib);
}

}  // namespace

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
    for (;;) {
        fds.resize(own + static_cast<size_t>(room));
        n = g_main_context_query(ctx, priority, &glib_timeout, fds.data() + own, room);
        if (n <= room) break;
        room = n;
    }
    fds.resize(own + static_cast<size_t>(n));
    int wait = ready ? 0 : combined_timeout(timeout_ms, glib_timeout);
    g_poll(fds.data(), static_cast<guint>(fds.size()), wait);
    bool dispatch = g_main_context_check(ctx, priority, fds.data() + own, n);
    if (dispatch) g_main_context_dispatch(ctx);
    g_main_context_release(ctx);
    return dispatch;
}

// ---------------------------------------------------------------------------------------------
// Life

void start_bridge(SDL_Window* window)
{
    BridgeState& s = state().accessibility;
    if (s.tried) return;
    s.tried = true;
    if (disabled_by_environment()) return;
    // The accessibility bus's launcher puts its address on the root window of the display it serves.
    if (!(x11::root_has_property(window, "AT_SPI_BUS") || bus_name_owned())) return;
    start_module(true);
}

void stop_bridge()
{
    BridgeState& s = state().accessibility;
    if (s.active) s.module->stop();
    s.active = false;
    s.tried = false;
}

void start_without_bus()
{
    BridgeState& s = state().accessibility;
    if (s.active) return;
    s.tried = true;
    start_module(false);
}

void set_provider(Provider* provider)
{
    BridgeState& s = state().accessibility;
    if (provider == s.provider.inner()) return;
    // The module hears of the change, which drops its objects, before the old provider goes.
    if (s.module) s.module->set_provider(nullptr);
    s.provider.set_inner(provider);
    if (s.module && provider) s.module->set_provider(&s.provider);
}

size_t object_count()
{
    const ModuleCalls* m = running();
    return m ? m->object_count() : 0;
}

bool active()
{
    return running() != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Reports, to the module while it runs

void shown(const Node& top, bool on)
{
    if (const ModuleCalls* m = running()) m->shown(top, on);
}

void gone(const Node& window)
{
    if (const ModuleCalls* m = running()) m->gone(window);
}

void focus_moved(const Node& node)
{
    if (const ModuleCalls* m = running()) m->focus_moved(node);
}

void activated(const Node& top, bool on)
{
    if (const ModuleCalls* m = running()) m->activated(top, on);
}

void role_changed(const Node& node)
{
    if (const ModuleCalls* m = running()) m->role_changed(node);
}

void name_changed(const Node& node)
{
    if (const ModuleCalls* m = running()) m->name_changed(node);
}

void description_changed(const Node& node)
{
    if (const ModuleCalls* m = running()) m->description_changed(node);
}

void state_changed(const Node& node, State state, bool on)
{
    if (const ModuleCalls* m = running()) m->state_changed(node, state, on);
}

void children_changed(const Node& node)
{
    if (const ModuleCalls* m = running()) m->children_changed(node);
}

void selection_changed(const Node& node)
{
    if (const ModuleCalls* m = running()) m->selection_changed(node);
}

void active_descendant_changed(const Node& node, const Node& descendant)
{
    if (const ModuleCalls* m = running()) m->active_descendant_changed(node, descendant);
}

void text_changed(const Node& node, int position, const std::string& removed, const std::string& inserted)
{
    if (const ModuleCalls* m = running()) m->text_changed(node, position, removed, inserted);
}

void caret_moved(const Node& node, int offset)
{
    if (const ModuleCalls* m = running()) m->caret_moved(node, offset);
}

void text_selection_changed(const Node& node)
{
    if (const ModuleCalls* m = running()) m->text_selection_changed(node);
}

}  // namespace lx::host::a11y
