// Painting: invalid regions, the presentation spaces lent by WinBeginPaint, and putting what was
// drawn on the screen.
#pragma once

#include <functional>

#include "platform/os2.h"
#include "platform/surface.h"
#include "platform/win/style.h"

namespace lx::win {

struct Window;

// A window's WM_PAINT: draw(canvas, the whole window at (0, 0)) between WinBeginPaint and
// WinEndPaint; nothing is drawn when the window has nothing to show.
void paint_window(HWND hwnd, const std::function<void(const style::Canvas&, const RECTL&)>& draw);

void invalidate(HWND hwnd, const RECTL& r, bool include_children);
void invalidate_all(HWND hwnd);
HWND next_window_to_paint(HWND filter);
void validate(HWND hwnd);
void present_pending();        // puts what was drawn on the screen
void release_paints();         // presentation spaces a procedure never gave back
void present_whole(HWND top);  // the host lost the pels: show them again
Surface top_level_surface(Window& top);
// Whether the window began a paint since paint_mark() gave `mark`.
bool painted_since(HWND hwnd, unsigned mark);
unsigned paint_mark();

}  // namespace lx::win
