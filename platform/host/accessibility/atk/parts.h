// The pieces of the accessibility bridge's module (this folder: module.cpp, object.cpp, text.cpp,
// table.cpp, util.cpp, bus.cpp, x11_keys.cpp), shared by its files and by nothing else: ATK
// objects for the provider's nodes, and the module's state.
#pragma once

#include <atk/atk.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/host/accessibility/contract.h"

struct SDL_KeyboardEvent;
struct _XDisplay;  // Xlib's Display
struct DBusConnection;

namespace lx::host::a11y::bridge {

// The one reference the module holds on an object of its own.
struct ObjectUnref {
    void operator()(AtkObject* o) const { g_object_unref(o); }
};
using ObjectRef = std::unique_ptr<AtkObject, ObjectUnref>;

// What the ATK bridge listens to: an emission hook on a signal of ours, a snooper of keys.
struct SignalListener {
    guint signal = 0;
    gulong hook = 0;
};
struct KeyListener {
    AtkKeySnoopFunc func = nullptr;
    gpointer data = nullptr;
};

// A reference of ours to the ATK bridge's connection, with our filter on it.
struct BusRelease {
    void operator()(DBusConnection* c) const;
};
using BusRef = std::unique_ptr<DBusConnection, BusRelease>;

// The module's state between calls, from start to stop.
struct ModuleState {
    Provider* provider = nullptr;
    bool active = false;          // objects are made and reports go out
    void (*cleanup)() = nullptr;  // the ATK bridge's, while it runs
    ObjectRef root;               // the application
    std::map<Node, ObjectRef> objects;
    Node focused = kApplication;
    Node active_window = kApplication;
    guint announce = 0;       // the source that tells the bus what is active and focused once it listens
    std::set<Node> refilled;  // children_changed, reported when the program next waits
    std::map<guint, SignalListener> signal_listeners;  // by the id the ATK bridge was given
    std::map<guint, KeyListener> key_listeners;
    guint next_listener = 1;

    // The ATK bridge's connection to the bus while it runs, and whether it has ended (nothing more
    // goes to the bridge then); the host's wait while an answer from the bus is due.
    BusRef bus;
    bool bus_lost = false;
    bool (*wait)(int timeout_ms) = nullptr;
};
ModuleState& module_state();

Provider* provider();
// The object of a node, made on first use and kept until the node goes; borrowed. nullptr when
// the provider does not know the node.
AtkObject* object_for(const Node& node);
AtkObject* root();

// object.cpp: a new object (one reference, the caller's) for a node that `d` describes.
AtkObject* make_object(const Node& node, const Description& d);
Node node_of(AtkObject* object);
// Gone with its window: every question about it fails from now on.
void mark_defunct(AtkObject* object);
bool is_defunct(AtkObject* object);
AtkStateType atk_state(State state);
AtkRole atk_role(Role role);
// The description of a live object.
bool describe(AtkObject* object, Description* d);
// Its extents in the given coordinates (ATK_XY_SCREEN, _WINDOW or _PARENT).
Rect extents_in(AtkObject* object, const Rect& screen, AtkCoordType coords);
// A point given in `coords` relative to `object`, in screen pels; false when screen pels cannot
// hold it (nothing lies there).
bool to_screen(AtkObject* object, int* x, int* y, AtkCoordType coords);

// text.cpp
void init_text(AtkTextIface* iface);
void init_editable_text(AtkEditableTextIface* iface);

// table.cpp
void init_table(AtkTableIface* iface);
void init_table_cell(AtkTableCellIface* iface);

// util.cpp: the application's root and the event listeners the ATK bridge registers.
void install_util();
// A key pressed or released, to the listeners (a screen reader's echo and its own keys); true
// when one of them keeps the key to itself.
bool notify_key_listeners(AtkKeyEventStruct* event);

// bus.cpp: the ATK bridge's connection, watched from its start (false when it cannot be
// found) for its end; whether it ended; a key told to the bus's listeners over it, true when one
// keeps it.
bool watch_bus();
bool bus_lost();
bool bus_key_kept(const AtkKeyEventStruct& event);

// x11_keys.cpp: a key, told to the listeners before the program sees it; true when one keeps it.
bool key_kept(const SDL_KeyboardEvent& key, const std::string& typed, _XDisplay* display);

}  // namespace lx::host::a11y::bridge
