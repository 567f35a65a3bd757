// The accessibility bridge's state in host/, a part of HostState: whether it was looked for and
// runs, the provider it asks, the calls of its module once loaded. The objects and what the
// ATK bridge registered are the module's own (atk/parts.h).
#pragma once

#include "platform/host/accessibility/bus_provider.h"

namespace lx::host::a11y {

struct ModuleCalls;

struct BridgeState {
    BusProvider provider;                 // over the window services', named by WinInitialize
    bool tried = false;                   // start_bridge has looked for a bus
    bool active = false;                  // the module runs: objects are made and reports go out
    const ModuleCalls* module = nullptr;  // once loaded (it stays loaded: GLib keeps its types)
};

}  // namespace lx::host::a11y
