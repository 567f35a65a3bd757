// The toolkit side of ATK that the ATK bridge asks for: the application's root object, the
// toolkit's name, and the listeners it puts on our objects' signals ("Gtk:AtkObject:state-change",
// "Atk:AtkWindow:activate": the type and the signal after the toolkit's name), which become
// emission hooks on those signals. The listeners are kept in the module's state.
#include <atk/atk.h>

#include <map>
#include <string>
#include <utility>

#include "platform/host/accessibility/atk/parts.h"
#include "platform/host/program_name.h"

namespace lx::host::a11y::bridge {
namespace {

AtkObject* get_root()
{
    return root();
}

const gchar* toolkit_name()
{
    return kProgramClass;
}

const gchar* toolkit_version()
{
    return "1.0";
}

guint add_global_event_listener(GSignalEmissionHook listener, const gchar* event_type)
{
    gchar** parts = g_strsplit(event_type ? event_type : "", ":", 3);
    guint id = 0;
    if (g_strv_length(parts) == 3) {
        GType type = g_type_from_name(parts[1]);
        guint signal = 0;
        if (type) {
            // An interface's signals exist once its default vtable does.
            gpointer iface = G_TYPE_IS_INTERFACE(type) ? g_type_default_interface_ref(type) : nullptr;
            signal = g_signal_lookup(parts[2], type);
            if (iface) g_type_default_interface_unref(iface);
        }
        if (signal) {
            gulong hook = g_signal_add_emission_hook(signal, 0, listener, g_strdup(event_type), g_free);
            id = module_state().next_listener++;
            module_state().signal_listeners[id] = SignalListener{signal, hook};
        }
    }
    g_strfreev(parts);
    return id;
}

void remove_global_event_listener(guint id)
{
    auto& hooks = module_state().signal_listeners;
    auto it = hooks.find(id);
    if (it == hooks.end()) return;
    g_signal_remove_emission_hook(it->second.signal, it->second.hook);
    hooks.erase(it);
}

guint add_key_event_listener(AtkKeySnoopFunc func, gpointer data)
{
    guint id = module_state().next_listener++;
    module_state().key_listeners[id] = KeyListener{func, data};
    return id;
}

void remove_key_event_listener(guint id)
{
    module_state().key_listeners.erase(id);
}

}  // namespace

bool notify_key_listeners(AtkKeyEventStruct* event)
{
    ModuleState& s = module_state();
    // On the bus, over the ATK bridge's connection from here: not by the bridge's own listener.
    if (s.bus) return !s.key_listeners.empty() && bus_key_kept(*event);
    bool consumed = false;
    // A copy: a listener may remove itself.
    std::map<guint, KeyListener> listeners = s.key_listeners;
    for (const auto& [id, l] : listeners) consumed = l.func(event, l.data) || consumed;
    return consumed;
}

void install_util()
{
    // Make the types the bridge names in its listeners known by name.
    g_type_ensure(ATK_TYPE_OBJECT);
    g_type_ensure(ATK_TYPE_WINDOW);
    g_type_ensure(ATK_TYPE_TEXT);
    g_type_ensure(ATK_TYPE_SELECTION);
    g_type_ensure(ATK_TYPE_COMPONENT);
    auto* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = get_root;
    util->get_toolkit_name = toolkit_name;
    util->get_toolkit_version = toolkit_version;
    util->add_global_event_listener = add_global_event_listener;
    util->remove_global_event_listener = remove_global_event_listener;
    util->add_key_event_listener = add_key_event_listener;
    util->remove_key_event_listener = remove_key_event_listener;
}

}  // namespace lx::host::a11y::bridge
