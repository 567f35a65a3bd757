// Invalid regions, presentation spaces lent for painting, and putting the pels on the screen.
#include "platform/win/paint.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/gpi/window_ps.h"
#include "platform/trace.h"
#include "platform/win/a11y_provider.h"
#include "platform/win/win_state.h"
#include "platform/win/window_info.h"

namespace lx::win {
namespace {

// Bounds the scratch surface that WinBeginPaint allocates: at 4 bytes a pel, 1 << 24 pels come to
// 64 MiB.
constexpr int64_t kScratchLimit = int64_t{1} << 24;  // pels

// Copies the pels of `r` (window coordinates) between the framebuffer and a window-sized surface.
void copy_part(const Surface& fb, const Surface& window, POINTL origin, const RECTL& r, bool to_window)
{
    for (LONG y = r.yBottom; y < r.yTop; ++y) {
        // `r` has to lie inside both surfaces already, since nothing is clipped here. The origin
        // alone may be negative: with origin.x = -30 and r.xLeft = 30 the copy starts at
        // framebuffer column 0.
        uint32_t* a = fb.row(y + origin.y) + origin.x + r.xLeft;
        uint32_t* b = window.row(y) + r.xLeft;
        if (to_window)
            std::copy(a, a + (r.xRight - r.xLeft), b);
        else
            std::copy(b, b + (r.xRight - r.xLeft), a);
    }
}

std::map<HPS, LentPaint>& paints()
{
    return state().paints;
}

// The part of the window that its ancestors leave visible, in top-level coordinates.
RECTL visible_part(HWND hwnd)
{
    POINTL o = origin_in_top_level(hwnd);
    Window* w = find_window(hwnd);
    if (!w) return RECTL{0, 0, 0, 0};
    RECTL r{o.x, o.y, o.x + w->cx, o.y + w->cy};
    // Each ancestor can only cut the rectangle down further, so a child reaching past its parent's
    // edge loses that part. The walk ends after the top-level window, in whose coordinates all of
    // this is measured.
    for (Window* p = find_window(w->parent); p; p = find_window(p->parent)) {
        POINTL po = origin_in_top_level(p->handle);
        r = rect_intersect(r, RECTL{po.x, po.y, po.x + p->cx, po.y + p->cy});
        if (is_top_level(*p)) break;
    }
    return r;
}

// Decides whether drawn pels are held back from the screen. A hidden window answers for its whole
// subtree, so invalid children under it do not delay presenting.
bool tree_needs_paint(HWND h)
{
    Window* w = find_window(h);
    if (!w || !(w->style & WS_VISIBLE)) return false;
    if (w->invalid) return true;
    for (HWND c : w->children) {
        if (tree_needs_paint(c)) return true;
    }
    return false;
}

// Depth first with the parent before its children, because a parent's painting covers them.
HWND first_invalid(HWND h)
{
    Window* w = find_window(h);
    if (!w || !(w->style & WS_VISIBLE)) return 0;
    if (w->invalid) {
        if (w->cx > 0 && w->cy > 0) return h;
        // A window without area can show nothing. Its region is dropped, or tree_needs_paint would
        // stay true and keep holding back the whole top-level window.
        w->invalid.reset();
    }
    for (HWND c : w->children) {
        if (HWND found = first_invalid(c)) return found;
    }
    return 0;
}

void present(Window& top)
{
    if (!top.unpresented || !top.host) return;
    RECTL r = *top.unpresented;
    top.unpresented.reset();
    top.host->present(std::span<const RECTL>(&r, 1));
}

}  // namespace

Surface top_level_surface(Window& top)
{
    if (!top.host) return Surface{};
    return top.host->framebuffer(top.cx, top.cy);
}

void invalidate(HWND hwnd, const RECTL& r, bool include_children)
{
    Window* w = find_window(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) return;
    // The region is kept in window coordinates and within the window's present size; an empty
    // remainder ends the recursion below.
    RECTL part = rect_intersect(r, RECTL{0, 0, w->cx, w->cy});
    if (rect_empty(part)) return;
    // One bounding rectangle stands for the whole region: (0,0)-(10,10) joined with
    // (50,50)-(60,60) becomes (0,0)-(60,60), so pels between the two are painted as well.
    w->invalid = w->invalid ? rect_union(*w->invalid, part) : part;
    // A parent paints over its children, so they are painted again after it.
    (void)include_children;
    for (HWND c : w->children) {
        Window* k = find_window(c);
        // Moves the part into the child's coordinates, where the call clips it again. For a 50 x
        // 100 child at (80, 20), the part (0,0)-(100,100) becomes (-80,-20)-(20,80) and is cut to
        // (0,0)-(20,80).
        if (k) invalidate(c, rect_offset(part, -k->x, -k->y), true);
    }
}

void invalidate_all(HWND hwnd)
{
    if (Window* w = find_window(hwnd)) invalidate(hwnd, RECTL{0, 0, w->cx, w->cy}, true);
}

void validate(HWND hwnd)
{
    if (Window* w = find_window(hwnd)) w->invalid.reset();
}

unsigned paint_mark()
{
    return state().paint_mark;
}

bool painted_since(HWND hwnd, unsigned mark)
{
    Window* w = find_window(hwnd);
    // WinBeginPaint raises the counter before storing it in the window, so a paint begun after the
    // mark was taken is strictly greater than it.
    return w && w->painted > mark;
}

HWND next_window_to_paint(HWND filter)
{
    for (HWND top : top_level_windows()) {
        if (filter && top != filter && top_level_of(filter) != top) continue;
        HWND start = filter ? filter : top;
        if (HWND h = first_invalid(start)) return h;
    }
    // Nothing under the filter is left to paint. Pels that WinEndPaint held back for a window that
    // was then validated without painting reach the screen here.
    present_pending();
    return 0;
}

void release_paints()
{
    for (auto& [hps, paint] : paints()) lx::gpi::destroy_window_ps(hps);
    paints().clear();
}

void present_pending()
{
    for (HWND top : top_level_windows()) {
        if (Window* w = find_window(top)) present(*w);
    }
}

void present_whole(HWND top)
{
    Window* w = find_window(top);
    if (!w || !w->host) return;
    w->unpresented = RECTL{0, 0, w->cx, w->cy};
    // If some window in the tree is still invalid, the rectangle stays recorded and goes out with
    // the WinEndPaint that finishes the tree.
    if (!tree_needs_paint(top)) present(*w);
}

void paint_window(HWND hwnd, const std::function<void(const style::Canvas&, const RECTL&)>& draw)
{
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps) return;
    style::Canvas c;
    Window* w = find_window(hwnd);
    // `draw` is given the whole window's rectangle, whatever part is invalid; c.clip is what
    // confines the drawing. WinEndPaint runs even when `draw` was skipped, so the space is always
    // given back.
    if (w && gpi::ps_target(hps, &c.surface, &c.clip)) draw(c, RECTL{0, 0, w->cx, w->cy});
    WinEndPaint(hps);
}

}  // namespace lx::win

using namespace lx;
using namespace lx::win;

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren)
{
    Window* w = find_window(hwnd);
    BOOL ok = w ? TRUE : FALSE;
    if (w) invalidate(hwnd, prcl ? *prcl : RECTL{0, 0, w->cx, w->cy}, fIncludeChildren != FALSE);
    LX_TRACE("WinInvalidateRect", ok, hwnd, prcl, fIncludeChildren);
    return ok;
}

HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint)
{
    HPS hpsPaint = 0;
    Window* w = find_window(hwnd);
    Window* top = w ? find_window(top_level_of(hwnd)) : nullptr;
    if (w && top) {
        Surface fb = top_level_surface(*top);
        POINTL o = origin_in_top_level(hwnd);
        RECTL visible = is_shown(hwnd) ? fb.clip(visible_part(hwnd)) : RECTL{0, 0, 0, 0};
        // With no invalid region the whole window counts as wanted, so a paint begun without a
        // WM_PAINT can draw everywhere.
        RECTL wanted =
            w->invalid ? rect_offset(*w->invalid, o.x, o.y) : RECTL{o.x, o.y, o.x + w->cx, o.y + w->cy};
        RECTL drawn = rect_intersect(wanted, visible);
        if (rect_empty(drawn)) drawn = RECTL{0, 0, 0, 0};
        RECTL clip =
            rect_empty(drawn) ? RECTL{0, 0, 0, 0} : rect_offset(drawn, -o.x, -o.y);  // window coordinates
        LentPaint paint;
        paint.hwnd = hwnd;
        paint.top = top->handle;
        paint.drawn = drawn;
        Surface mine{};
        // A window whose lower-left corner is inside the framebuffer draws straight into it. One
        // starting left of or below it has no address for its pel (0, 0), so it draws into a
        // scratch surface instead.
        if (o.x >= 0 && o.y >= 0) {
            // The window's own pels in the framebuffer, cut at its top-level window's edges.
            RECTL whole = fb.clip(RECTL{o.x, o.y, o.x + w->cx, o.y + w->cy});
            if (!rect_empty(whole)) mine = fb.sub(whole);
        } else if (!rect_empty(clip) && int64_t{clip.xRight} * clip.yTop <= kScratchLimit) {
            // The scratch runs from the window's (0, 0) to the clip's upper-right corner, so
            // window coordinates index it directly.
            paint.scratch.resize(static_cast<size_t>(clip.xRight) * static_cast<size_t>(clip.yTop));
            mine = Surface{paint.scratch.data(), clip.xRight, clip.yTop, clip.xRight};
            // The present pels are copied in first: WinEndPaint copies the whole drawn rectangle
            // back, including pels the procedure left alone.
            copy_part(fb, mine, o, clip, true);
            paint.scratch_surface = mine;
            paint.origin = o;
        } else {
            // Nothing visible, or too much for a scratch: the space is still lent, but with an
            // empty clip, and WinEndPaint will copy and present nothing.
            clip = RECTL{0, 0, 0, 0};
            paint.drawn = clip;
        }
        hpsPaint = lx::gpi::create_window_ps(mine, clip);
        if (hpsPaint) {
            // Validated at the start, so that an invalidation made while the procedure paints
            // survives and leads to another WM_PAINT.
            w->invalid.reset();
            w->painted = ++state().paint_mark;
            // Moving the vector keeps its buffer, so the surface already handed to the
            // presentation space still points at valid pels.
            paints()[hpsPaint] = std::move(paint);
            if (prclPaint) *prclPaint = clip;
        }
    }
    LX_TRACE("WinBeginPaint", hpsPaint, hwnd, hps, prclPaint);
    return hpsPaint;
}

BOOL WinEndPaint(HPS hps)
{
    auto& all = paints();
    auto it = all.find(hps);
    BOOL ok = it != all.end() ? TRUE : FALSE;
    if (ok) {
        LentPaint p = std::move(it->second);
        // The entry goes first, so ending the same space twice returns FALSE the second time.
        all.erase(it);
        // Has to be asked before the space is destroyed.
        bool bitmap = lx::gpi::window_ps_drew_bitmap(hps);
        lx::gpi::destroy_window_ps(hps);  // the window was validated when its paint began
        if (Window* w = find_window(p.hwnd); w && w->shows_bitmap != bitmap) {
            w->shows_bitmap = bitmap;
            report_content_changed(p.hwnd);
        }
        // Looked up again by handle, since the window may have been destroyed during the paint.
        if (Window* top = find_window(p.top)) {
            if (p.scratch_surface.top && !rect_empty(p.drawn)) {
                // What was drawn lies inside the framebuffer: the paint's clip was cut to it.
                copy_part(top_level_surface(*top), p.scratch_surface, p.origin,
                          rect_offset(p.drawn, -p.origin.x, -p.origin.y), false);
            }
            if (!rect_empty(p.drawn))
                top->unpresented = top->unpresented ? rect_union(*top->unpresented, p.drawn) : p.drawn;
            // Children paint after their parents: the screen gets the whole picture at once.
            if (!tree_needs_paint(p.top)) present(*top);
        }
    }
    LX_TRACE("WinEndPaint", ok, hps);
    return ok;
}
