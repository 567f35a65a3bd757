// The ATK bridge's connection to the accessibility bus, as the module watches it. The bus can die
// at any moment (its launcher killed, the session ending): from then on nothing goes to the ATK
// bridge, whose calls on a dead bus end the process. Keys are told to the bus's listeners from
// here rather than by the bridge's own listener, which reconnects around its question and aborts
// when that fails. Edits that the program's code page cannot hold are refused on the connection
// itself, where the answer can say so: the bridge answers every edit with TRUE.
#include <dbus/dbus.h>
#include <dlfcn.h>
#include <poll.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/host/accessibility/atk/parts.h"

namespace lx::host::a11y::bridge {
namespace {

constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kKeysPath = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr const char* kKeysInterface = "org.a11y.atspi.DeviceEventController";
constexpr const char* kEditableText = "org.a11y.atspi.EditableText";
constexpr const char* kApplication = "org.a11y.atspi.Application";
// As long as the ATK bridge waits for the listeners' answer to a key.
constexpr int kKeyAnswerMs = 500;

struct MessageUnref {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;
struct PendingUnref {
    void operator()(DBusPendingCall* p) const
    {
        dbus_pending_call_cancel(p);
        dbus_pending_call_unref(p);
    }
};
using Pending = std::unique_ptr<DBusPendingCall, PendingUnref>;

// Whether a call is an edit with text that the program's texts cannot hold.
bool refused_edit(DBusMessage* m)
{
    if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL ||
        !dbus_message_has_interface(m, kEditableText) || !provider())
        return false;
    const char* text = nullptr;
    dbus_int32_t position = 0, length = -1;
    if (dbus_message_has_member(m, "SetTextContents")) {
        if (!dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)) return false;
    } else if (dbus_message_has_member(m, "InsertText")) {
        if (!dbus_message_get_args(m, nullptr, DBUS_TYPE_INT32, &position, DBUS_TYPE_STRING, &text,
                                   DBUS_TYPE_INT32, &length, DBUS_TYPE_INVALID))
            return false;
    } else {
        return false;
    }
    // The part that would go in: `length` bytes, as ATK takes it; a cut character refuses it.
    std::string part =
        length < 0 ? std::string(text) : std::string(text, strnlen(text, static_cast<size_t>(length)));
    return !g_utf8_validate(part.c_str(), -1, nullptr) || !provider()->can_hold(part);
}

// A client asks for a connection of its own to the program (its "application bus").
bool asks_for_own_connection(DBusMessage* m)
{
    return dbus_message_is_method_call(m, kApplication, "GetApplicationBusAddress");
}

// Calls that are answered here, before the bridge sees them: an edit that must be refused, and
// the question for a connection of a client's own, answered with none. Clients then stay on the
// bus, and every call comes over the connection watched here: an edit can be refused with FALSE,
// and once the bus has died no client is left waiting on a connection that nobody serves.
DBusHandlerResult filter(DBusConnection* c, DBusMessage* m, void*)
{
    if (dbus_message_is_signal(m, DBUS_INTERFACE_LOCAL, "Disconnected")) {
        module_state().bus_lost = true;
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;  // the bridge's own filters hear of it too
    }
    bool own = asks_for_own_connection(m);
    if (!own && !refused_edit(m)) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    if (Message reply{dbus_message_new_method_return(m)}) {
        const char* none = "";
        dbus_bool_t done = FALSE;
        if (own)
            dbus_message_append_args(reply.get(), DBUS_TYPE_STRING, &none, DBUS_TYPE_INVALID);
        else
            dbus_message_append_args(reply.get(), DBUS_TYPE_BOOLEAN, &done, DBUS_TYPE_INVALID);
        dbus_connection_send(c, reply.get(), nullptr);
    }
    return DBUS_HANDLER_RESULT_HANDLED;
}

// Whether the connection still reaches the bus. Its end shows on the socket (the peer gone)
// before the connection reads it and says so.
bool alive()
{
    ModuleState& s = module_state();
    if (!s.bus || s.bus_lost) return false;
    int fd = -1;
    if (!dbus_connection_get_is_connected(s.bus.get()) || !dbus_connection_get_socket(s.bus.get(), &fd)) {
        s.bus_lost = true;
        return false;
    }
    // GLib's poll, which takes the system's bits as they are (POLLRDHUP has no GIOCondition).
    GPollFD p{fd, POLLRDHUP, 0};
    if (g_poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL))) s.bus_lost = true;
    return !s.bus_lost;
}

// The key as the ATK bridge tells it to the bus's DeviceEventController: (type, keysym, keycode,
// modifiers, time, text, whether that text is printable), with the keycode and the modifiers in
// 16 bits (the bridge sends "(uinnisb)", whatever the interface's description says).
bool append_key(DBusMessage* m, const AtkKeyEventStruct& e)
{
    dbus_uint32_t type = e.type == ATK_KEY_EVENT_PRESS ? 0 : 1;  // pressed, released
    auto id = static_cast<dbus_int32_t>(e.keyval);
    auto code = static_cast<dbus_int16_t>(e.keycode);
    auto modifiers = static_cast<dbus_int16_t>(e.state & 0xFFFF);
    auto time = static_cast<dbus_int32_t>(e.timestamp);
    const char* text = e.string && g_utf8_validate(e.string, -1, nullptr) ? e.string : "";
    gunichar first = g_utf8_get_char_validated(text, -1);
    dbus_bool_t is_text = first > 0 && g_unichar_isprint(first);
    DBusMessageIter args, event;
    dbus_message_iter_init_append(m, &args);
    return dbus_message_iter_open_container(&args, DBUS_TYPE_STRUCT, nullptr, &event) &&
           dbus_message_iter_append_basic(&event, DBUS_TYPE_UINT32, &type) &&
           dbus_message_iter_append_basic(&event, DBUS_TYPE_INT32, &id) &&
           dbus_message_iter_append_basic(&event, DBUS_TYPE_INT16, &code) &&
           dbus_message_iter_append_basic(&event, DBUS_TYPE_INT16, &modifiers) &&
           dbus_message_iter_append_basic(&event, DBUS_TYPE_INT32, &time) &&
           dbus_message_iter_append_basic(&event, DBUS_TYPE_STRING, &text) &&
           dbus_message_iter_append_basic(&event, DBUS_TYPE_BOOLEAN, &is_text) &&
           dbus_message_iter_close_container(&args, &event);
}

// The answer to a question sent, while the program's requests are served; none when it did not
// come in time, the bus ended or a termination signal came.
Message answer(DBusPendingCall* pending)
{
    ModuleState& s = module_state();
    gint64 end = g_get_monotonic_time() + gint64{kKeyAnswerMs} * 1000;
    while (!dbus_pending_call_get_completed(pending) && alive() && s.wait) {
        gint64 left_ms = (end - g_get_monotonic_time()) / 1000;
        if (left_ms <= 0 || !s.wait(static_cast<int>(left_ms))) break;
    }
    return Message{dbus_pending_call_get_completed(pending) ? dbus_pending_call_steal_reply(pending)
                                                            : nullptr};
}

}  // namespace

void BusRelease::operator()(DBusConnection* c) const
{
    dbus_connection_remove_filter(c, filter, nullptr);
    dbus_connection_unref(c);
}

bool watch_bus()
{
    ModuleState& s = module_state();
    s.bus_lost = false;
    // libatspi keeps the connection that the bridge took from it, and gives it again while it is up.
    void* atspi = dlopen("libatspi.so.0", RTLD_NOW | RTLD_NOLOAD);
    auto get = atspi ? reinterpret_cast<DBusConnection* (*)()>(dlsym(atspi, "atspi_get_a11y_bus")) : nullptr;
    DBusConnection* c = get ? get() : nullptr;
    if (atspi) dlclose(atspi);
    if (!c || !dbus_connection_add_filter(c, filter, nullptr, nullptr)) return false;
    s.bus.reset(dbus_connection_ref(c));
    return true;
}

bool bus_lost()
{
    ModuleState& s = module_state();
    if (s.bus && !s.bus_lost && !dbus_connection_get_is_connected(s.bus.get())) s.bus_lost = true;
    return s.bus_lost;
}

bool bus_key_kept(const AtkKeyEventStruct& event)
{
    ModuleState& s = module_state();
    if (!alive()) return false;
    Message m{dbus_message_new_method_call(kRegistry, kKeysPath, kKeysInterface, "NotifyListenersSync")};
    DBusPendingCall* sent = nullptr;
    if (!m || !append_key(m.get(), event) ||
        !dbus_connection_send_with_reply(s.bus.get(), m.get(), &sent, kKeyAnswerMs) || !sent)
        return false;
    Pending pending{sent};
    Message reply = answer(pending.get());
    dbus_bool_t kept = FALSE;
    if (!reply || dbus_message_get_type(reply.get()) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
        !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_BOOLEAN, &kept, DBUS_TYPE_INVALID))
        return false;
    return kept;
}

}  // namespace lx::host::a11y::bridge
