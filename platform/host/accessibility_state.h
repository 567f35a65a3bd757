// The accessibility bridge's state between calls, a part of HostState: the provider it asks, the
// ATK objects it made, what it owes its clients, the listeners the ATK bridge registered. Forward
// declarations only, as host_state.h wants; the ATK types behind them are those of atk/atk.h.
#pragma once

#include <map>
#include <memory>
#include <set>

#include "platform/host/accessible.h"

struct _AtkObject;          // ATK's AtkObject
struct _AtkKeyEventStruct;  // ATK's AtkKeyEventStruct

namespace lx::host::a11y {

// The one reference the bridge holds on an object of its own.
struct ObjectUnref {
    void operator()(_AtkObject* o) const;
};
using ObjectRef = std::unique_ptr<_AtkObject, ObjectUnref>;

// What the ATK bridge listens to: an emission hook on a signal of ours, a snooper of keys.
struct SignalListener {
    unsigned signal = 0;     // GLib's signal id
    unsigned long hook = 0;  // and the hook's
};
struct KeyListener {
    int (*func)(_AtkKeyEventStruct*, void*) = nullptr;  // AtkKeySnoopFunc
    void* data = nullptr;
};

struct BridgeState {
    Provider* provider = nullptr;  // the window services', named by WinInitialize
    bool tried = false;            // start_bridge has looked for a bus
    bool active = false;           // objects are made and reports go out
    void (*cleanup)() = nullptr;   // the ATK bridge's, while it runs
    ObjectRef root;                // the application
    std::map<Node, ObjectRef> objects;
    Node focused = kApplication;
    std::set<Node> refilled;  // children_changed, reported when the program next waits
    std::map<unsigned, SignalListener> signal_listeners;  // by the id the ATK bridge was given
    std::map<unsigned, KeyListener> key_listeners;
    unsigned next_listener = 1;
};

// HostState's, for the bridge's own files: they cannot include host_state.h, whose platform
// header's TRUE and FALSE would meet GLib's.
BridgeState& bridge_state();

}  // namespace lx::host::a11y
