#include "platform/win/internal.h"

namespace lx::win {

// Placeholder until the controls land: no control classes yet.
void register_controls() {}

}  // namespace lx::win
