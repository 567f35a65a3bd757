// System pointers: the shapes the host pointer takes.
#pragma once

#include "platform/os2.h"

namespace lx::win {

// The shape of the host pointer now (SPTR_ARROW, SPTR_WAIT, ...), for tests.
SHORT current_pointer_shape();

}  // namespace lx::win
