// The host pointer in the system shapes (SPTR_ARROW, SPTR_TEXT, SPTR_WAIT).
#pragma once

#include "platform/os2_types.h"

namespace lx::host {

// Shows the shape at once, flushed to the display so that it holds while the thread is busy.
// 0 hides the pointer. Shapes the host cannot make leave the previous one. Before any window of
// ours has put pels on the screen the shape is only kept, for the next shape or the next wait for
// input: nothing of ours shows it yet, and the wait pointer that a first paint asks for would
// take longer to make (its theme's frames) than the paint itself.
void set_cursor(SHORT shape);
// The window's first pels are on the screen.
void note_presented();
// At a wait for input: the shape kept, if one is.
void show_kept_cursor();

}  // namespace lx::host
