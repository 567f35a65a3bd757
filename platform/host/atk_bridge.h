// The accessibility bridge's pieces, shared by its files (accessibility.cpp, atk_object.cpp,
// atk_text.cpp, atk_util.cpp) and by nothing else: ATK objects for the provider's nodes.
#pragma once

#include <atk/atk.h>

#include <optional>

#include "platform/host/accessible.h"

namespace lx::host::a11y::bridge {

Provider* provider();
// The object of a node, made on first use and kept until the node goes; borrowed. nullptr when
// the provider does not know the node.
AtkObject* object_for(const Node& node);
AtkObject* root();

// atk_object.cpp: a new object (one reference, the caller's) for a node that `d` describes.
AtkObject* make_object(const Node& node, const Description& d);
Node node_of(AtkObject* object);
// Gone with its window: every question about it fails from now on.
void mark_defunct(AtkObject* object);
bool is_defunct(AtkObject* object);
AtkStateType atk_state(State state);
// The description of a live object.
bool describe(AtkObject* object, Description* d);
// Its extents in the given coordinates (ATK_XY_SCREEN, _WINDOW or _PARENT).
Rect extents_in(AtkObject* object, const Rect& screen, AtkCoordType coords);
// A point given in `coords` relative to `object`, in screen pels.
void to_screen(AtkObject* object, int* x, int* y, AtkCoordType coords);

// atk_text.cpp
void init_text(AtkTextIface* iface);
void init_editable_text(AtkEditableTextIface* iface);

// atk_util.cpp: the application's root and the event listeners the ATK bridge registers.
void install_util();
// A key pressed or released, to the listeners (a screen reader's echo and its own keys); true
// when one of them keeps the key to itself.
bool notify_key_listeners(AtkKeyEventStruct* event);

}  // namespace lx::host::a11y::bridge
