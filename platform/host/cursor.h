// The host pointer in the system shapes (SPTR_ARROW, SPTR_TEXT, SPTR_WAIT).
#pragma once

#include "platform/os2.h"

namespace lx::host {

// Shows the shape at once, flushed to the display so that it holds while the thread is busy.
// 0 hides the pointer. Shapes the host cannot make leave the previous one.
void set_cursor(SHORT shape);

}  // namespace lx::host
