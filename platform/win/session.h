// The anchor block and the message queue of the one thread, and the system classes.
#pragma once

#include "platform/os2.h"

namespace lx::win {

// Registers the system classes on first use, so that windows can be made before WinInitialize.
void ensure_session();
void drop_registered_classes();

}  // namespace lx::win
