// The accessibility bridge's ATK half, a module of its own (liblantorix-atk.so, atk/) that
// host/ loads only when the bridge starts: a program without an accessibility bus never loads
// ATK or GObject. Its one entry point gives its calls; their types are those of contract.h.
#pragma once

#include <cstddef>
#include <string>

#include "platform/host/accessibility/contract.h"

struct SDL_KeyboardEvent;
struct _XDisplay;  // Xlib's Display

namespace lx::host::a11y {

struct ModuleCalls {
    size_t size;  // sizeof(ModuleCalls) where the module was built
    // Makes the application's object over `provider` (a BusProvider: its places count from the
    // screen's top-left corner, as the bus does), and with `on_bus` loads the ATK bridge,
    // which puts it on the accessibility bus. False, and nothing made, when the bridge fails.
    // `wait` serves the program's requests while an answer from the bus is due: one round, for at
    // most timeout_ms; false once a termination signal came.
    bool (*start)(Provider* provider, bool on_bus, bool (*wait)(int timeout_ms));
    // The ATK bridge stopped; the objects go, their clients told.
    void (*stop)();
    // The connection to the bus has ended (the bus died): nothing more goes to the ATK bridge,
    // whose sources are not to be served, until stop.
    bool (*lost)();
    void (*set_provider)(Provider* provider);
    size_t (*object_count)();
    void (*report_pending)();
    // `display`: the X connection the key came through, nullptr without one.
    bool (*key_kept)(const SDL_KeyboardEvent& key, const std::string& typed, _XDisplay* display);
    // The reports of contract.h, while started.
    void (*shown)(const Node& top, bool on);
    void (*gone)(const Node& window);
    void (*focus_moved)(const Node& node);
    void (*activated)(const Node& top, bool on);
    void (*role_changed)(const Node& node);
    void (*name_changed)(const Node& node);
    void (*description_changed)(const Node& node);
    void (*state_changed)(const Node& node, State state, bool on);
    void (*children_changed)(const Node& node);
    void (*selection_changed)(const Node& node);
    void (*active_descendant_changed)(const Node& node, const Node& descendant);
    void (*text_changed)(const Node& node, int position, const std::string& removed,
                         const std::string& inserted);
    void (*caret_moved)(const Node& node, int offset);
    void (*text_selection_changed)(const Node& node);
};

// Found through the program's run path: beside the build's programs, or the installed
// lib/lantorix/modules.
inline constexpr const char* kModuleFile = "liblantorix-atk.so";
inline constexpr const char* kModuleEntry = "lx_accessibility_module";
using ModuleEntry = const ModuleCalls* (*)();

}  // namespace lx::host::a11y
