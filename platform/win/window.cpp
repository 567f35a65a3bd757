/*
 * Owns the windows from creation to release and carries messages to their procedures. Code holds
 * handles and turns them into pointers with find_window(), which gives null for a stale one. A
 * call to a procedure may destroy windows, so pointers are looked up again after it.
 * create_window() enters a window in the table before WM_CREATE; WinDestroyWindow() sends
 * WM_DESTROY to the whole subtree, then unlinks it and releases its slots. Windows released while
 * a procedure runs wait in the graveyard until the outermost call_window_proc() is done.
 */
#include "platform/win/window.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/cp850.h"
#include "platform/host/accessibility/contract.h"
#include "platform/host/video.h"
#include "platform/trace.h"
#include "platform/win/focus.h"
#include "platform/win/menu.h"
#include "platform/win/paint.h"
#include "platform/win/timer.h"
#include "platform/win/win_state.h"
#include "platform/win/window_info.h"

namespace lx::win {
namespace {

constexpr uint32_t kFirstSlot = WindowTable::kFirstSlot;

WindowTable& table()
{
    return state().windows;
}

std::deque<WindowClass>& classes()
{
    return state().classes;
}

uintptr_t atom_of(PCSZ name)
{
    auto v = reinterpret_cast<uintptr_t>(name);
    // Only values from 0xffff0000 to 0xffffffff count as atoms; any other pointer is taken as a
    // string and gives 0, which no atom equals.
    return (v >> 16) == 0xffff ? v : 0;
}

HWND allocate_handle(std::unique_ptr<Window> w)
{
    WindowTable& t = table();
    uint32_t slot;
    if (!t.free_slots.empty()) {
        slot = t.free_slots.back();
        t.free_slots.pop_back();
    } else {
        // With a full table w is still owned here, so the window is freed on return.
        if (t.slots.size() >= WindowTable::kSlots) return 0;
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
        t.generations.push_back(1);
    }
    // The first window gets slot 0 and generation 1, so its handle is 0x00010010.
    HWND h = (static_cast<uint32_t>(t.generations[slot]) << 16) | (slot + kFirstSlot);
    w->handle = h;
    t.slots[slot] = std::move(w);
    return h;
}

// The caller must have checked that h names a filled slot. Raising the generation makes every copy
// of h stale before the slot is used again; the wrap skips 0, so a handle stays above 0xffff.
std::unique_ptr<Window> release_handle(HWND h)
{
    WindowTable& t = table();
    uint32_t slot = (h & 0xffff) - kFirstSlot;
    std::unique_ptr<Window> w = std::move(t.slots[slot]);
    uint16_t& gen = t.generations[slot];
    gen = static_cast<uint16_t>(gen == 0xffff ? 1 : gen + 1);
    t.free_slots.push_back(slot);
    return w;
}

void bury(std::unique_ptr<Window> w)
{
    WindowTable& t = table();
    if (t.proc_depth > 0) t.graveyard.push_back(std::move(w));
}

// Parents come before their children; WinDestroyWindow() relies on this order for WM_DESTROY and
// on its reverse for the release.
void collect_subtree(HWND h, std::vector<HWND>* out)
{
    Window* w = find_window(h);
    if (!w) return;
    out->push_back(h);
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) collect_subtree(c, out);
}

// Assistive technology hears of a window destroyed, with its items.
void report_gone(HWND hwnd)
{
    host::a11y::gone(host::a11y::Node{hwnd});
    LX_TRACE_A11Y("gone", hwnd);
}

// Assistive technology hears of a frame or a dialog shown or hidden (a pull-down is its menu's).
void report_shown(const Window& w, BOOL fShown)
{
    if (w.host->kind() == host::WindowKind::popup) return;
    HWND hwnd = w.handle;
    host::a11y::shown(host::a11y::Node{hwnd}, fShown != FALSE);
    LX_TRACE_A11Y("shown", hwnd, fShown);
}

host::WindowKind host_kind_of(PCSZ cls, ULONG style)
{
    if (atom_of(cls) == atom_of(kPopupMenuClass)) return host::WindowKind::popup;
    if (atom_of(cls) == atom_of(WC_FRAME) && !(style & FS_DLGBORDER)) return host::WindowKind::frame;
    return host::WindowKind::dialog;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Table

Window* find_window(HWND h)
{
    uint32_t low = h & 0xffff;
    if (low < kFirstSlot) return nullptr;
    WindowTable& t = table();
    uint32_t slot = low - kFirstSlot;
    // Once slot 0 has gone from generation 1 to 2, the handle 0x00010010 no longer matches and
    // gives null. A window marked destroyed gives null too, though its slot is still filled.
    if (slot >= t.slots.size() || !t.slots[slot] || t.generations[slot] != (h >> 16)) return nullptr;
    Window* w = t.slots[slot].get();
    return w->destroyed ? nullptr : w;
}

std::vector<HWND> top_level_windows()
{
    return table().top_levels;
}

Window* window_of_host(uint32_t host_id)
{
    for (HWND h : table().top_levels) {
        Window* w = find_window(h);
        if (w && w->host && w->host->id() == host_id) return w;
    }
    return nullptr;
}

void set_window_data(HWND hwnd, std::unique_ptr<WindowData> data)
{
    if (Window* w = find_window(hwnd)) w->data = std::move(data);
}

WindowData* window_data(HWND hwnd)
{
    Window* w = find_window(hwnd);
    return w ? w->data.get() : nullptr;
}

const WindowClass* find_class(PCSZ name)
{
    if (!name) return nullptr;
    uintptr_t atom = atom_of(name);
    for (const WindowClass& c : classes()) {
        // System classes have an empty name, so the atom is checked for 0 before names are
        // compared.
        if (atom ? c.atom == atom : (c.atom == 0 && c.name == name)) return &c;
    }
    return nullptr;
}

MRESULT call_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2, Delivery how)
{
    Window* w = find_window(hwnd);
    if (!w || !w->proc) return nullptr;
    // w must not be used after the call: the procedure may destroy its own window, and clearing
    // the graveyard below would free it.
    PFNWP proc = w->proc;
    WindowTable& t = table();
    ++t.proc_depth;
    MRESULT r = proc(hwnd, msg, mp1, mp2);
    // Nested calls leave the graveyard alone, since outer procedures may still belong to the
    // windows in it.
    if (--t.proc_depth == 0) t.graveyard.clear();
    if (trace_enabled())
        trace_message(how == Delivery::sent ? TraceDelivery::sent : TraceDelivery::dispatched, hwnd, msg, mp1,
                      mp2, r);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Geometry

bool is_top_level(const Window& w)
{
    return w.parent == HWND_DESKTOP;
}

// The host's position is the true one for a top-level window; x and y are a copy to be refreshed
// before use, as the window can be moved from outside the program.
void sync_top_level_position(Window& w)
{
    if (!w.host) return;
    int hx = 0, hy = 0;
    w.host->position(&hx, &hy);
    w.x = hx;
    w.y = hy;
}

POINTL origin_in_top_level(HWND hwnd)
{
    POINTL p{0, 0};
    // Stops before adding the top-level window's own position: a child at (10, 20) in a child at
    // (5, 5) gives (15, 25).
    for (Window* w = find_window(hwnd); w && !is_top_level(*w); w = find_window(w->parent)) {
        p.x += w->x;
        p.y += w->y;
    }
    return p;
}

POINTL desktop_origin(HWND hwnd)
{
    POINTL p = origin_in_top_level(hwnd);
    if (Window* top = find_window(top_level_of(hwnd))) {
        sync_top_level_position(*top);
        p.x += top->x;
        p.y += top->y;
    }
    return p;
}

HWND window_at(HWND top, LONG x, LONG y)
{
    Window* w = find_window(top);
    if (!w || !(w->style & WS_VISIBLE) || !rect_contains(RECTL{0, 0, w->cx, w->cy}, x, y)) return 0;
    HWND found = top;
    // Each round goes one level down, turning x and y into the child's own coordinates: the point
    // (30, 40) in a child placed at (10, 15) becomes (20, 25). A hidden child is passed over with
    // all inside it.
    for (;;) {
        HWND inner = 0;
        // The last child drawn is the one on top.
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
            Window* c = find_window(*it);
            if (c && (c->style & WS_VISIBLE) && rect_contains(c->place(), x, y)) {
                inner = *it;
                x -= c->x;
                y -= c->y;
                w = c;
                break;
            }
        }
        if (!inner) return found;
        found = inner;
    }
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

HWND create_window(HWND parent, PCSZ cls_name, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                   HWND owner, USHORT id, PVOID ctl_data, PVOID pres_params,
                   const HostPlacementRequest* place)
{
    const WindowClass* cls = find_class(cls_name);
    if (!cls || !cls->proc) return 0;
    if (parent != HWND_DESKTOP && !find_window(parent)) return 0;
    if (owner != 0 && !find_window(owner)) return 0;
    cx = std::max<LONG>(cx, 0);
    cy = std::max<LONG>(cy, 0);

    auto w = std::make_unique<Window>();
    w->cls = cls;
    w->proc = cls->proc;
    w->parent = parent;
    w->owner = owner;
    w->style = style;
    w->id = id;
    w->text = text ? text : "";
    w->x = x;
    w->y = y;
    w->cx = cx;
    w->cy = cy;
    if (parent == HWND_DESKTOP) {
        std::string why;
        if (!host::video_available(&why)) {
            std::fprintf(stderr, "lantorix: %s\n",
                         why.empty() ? "cannot open a window: no display" : why.c_str());
            return 0;
        }
        host::WindowPlacement hp;
        hp.x = x;
        hp.y = y;
        hp.cx = cx;
        hp.cy = cy;
        if (place) {
            hp.shell_position = place->shell_position;
            hp.resizable = place->resizable;
            hp.taskbar = place->taskbar;
        }
        w->host = host::TopWindow::create(host_kind_of(cls_name, style), hp, &why);
        if (!w->host) {
            std::fprintf(stderr, "lantorix: cannot open a window: %s\n", why.c_str());
            return 0;
        }
        w->host->set_title(cp850_to_utf8(w->text));
    }
    // Handle and parent link come before WM_CREATE, whose handler may already look the window up
    // or create children in it.
    HWND h = allocate_handle(std::move(w));
    if (!h) return 0;
    if (parent == HWND_DESKTOP)
        table().top_levels.push_back(h);
    else
        find_window(parent)->children.push_back(h);

    CREATESTRUCT cs{pres_params,
                    ctl_data,
                    id,
                    HWND_TOP,
                    owner,
                    static_cast<SHORT>(cy),
                    static_cast<SHORT>(cx),
                    static_cast<SHORT>(y),
                    static_cast<SHORT>(x),
                    style,
                    text,
                    cls_name,
                    parent};
    // Any non-null answer refuses the window, which still gets WM_DESTROY on the way out.
    if (call_window_proc(h, WM_CREATE, ctl_data, &cs) != nullptr) {
        WinDestroyWindow(h);
        return 0;
    }
    Window* made = find_window(h);
    if (!made) return 0;
    // The size is read back from the window, as WM_CREATE may have changed it; a window of 0 by 0
    // gets no WM_SIZE.
    if (made->cx || made->cy)
        call_window_proc(h, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(made->cx, made->cy));
    made = find_window(h);
    if (!made) return 0;
    if (made->style & WS_VISIBLE) {
        if (made->host)
            show_top_level(*made, true);
        else
            invalidate_all(h);
    }
    return h;
}

void show_top_level(Window& w, bool show)
{
    if (!w.host) return;
    HWND h = w.handle;
    if (show) {
        // Group and modality are set before show(), so the window appears already tied to its
        // owner's.
        if (Window* owner_top = find_window(top_level_of(w.owner)); owner_top && owner_top->host) {
            w.host->join_group_of(*owner_top->host);
            if (w.host->kind() == host::WindowKind::dialog)
                w.host->set_modal_for(*owner_top->host);  // fails quietly without a window manager
        }
        w.host->show();
        report_shown(w, TRUE);
        if (w.host->kind() != host::WindowKind::popup) {
            w.host->activate();
            activate_top_level(h, false);
        }
        // Activation may have ended the window, so the handle is looked up again and w is left
        // alone.
        if (Window* again = find_window(h)) {
            sync_top_level_position(*again);
            invalidate_all(h);
        }
    } else {
        report_shown(w, FALSE);
        w.host->hide();
        // Only a hidden window that was active passes activation on, to its owner's top-level
        // window; without an owner nothing is activated here.
        if (active_window() == h) {
            Window* owner_top = find_window(top_level_of(w.owner));
            if (owner_top && owner_top->host) {
                owner_top->host->activate();
                activate_top_level(owner_top->handle, false);
            }
        }
    }
}

}  // namespace lx::win

using namespace lx::win;

BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, USHORT cbWindowData)
{
    BOOL ok = FALSE;
    // The atom test comes before the read of *pszClassName because an atom is no address. It also
    // keeps system classes from being replaced.
    if (pszClassName && pfnWndProc && atom_of(pszClassName) == 0 && *pszClassName) {
        auto& c = classes();
        auto it = std::find_if(c.begin(), c.end(),
                               [&](const WindowClass& k) { return k.atom == 0 && k.name == pszClassName; });
        if (it != c.end()) {
            // Windows already made keep the procedure they copied at creation, but their cls
            // points at this entry and so at the new style.
            it->proc = pfnWndProc;
            it->style = flStyle;
        } else {
            c.push_back(WindowClass{pszClassName, 0, pfnWndProc, flStyle});
        }
        ok = TRUE;
    }
    LX_TRACE("WinRegisterClass", ok, hab, pszClassName, pfnWndProc, flStyle, cbWindowData);
    return ok;
}

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, SHORT x, SHORT y, SHORT cx,
                     SHORT cy, HWND hwndOwner, HWND hwndInsertBehind, USHORT id, PVOID pCtlData,
                     PVOID pPresParams)
{
    HWND hwnd = create_window(hwndParent, pszClass, pszName, flStyle, x, y, cx, cy, hwndOwner, id, pCtlData,
                              pPresParams, nullptr);
    LX_TRACE("WinCreateWindow", hwnd, hwndParent, pszClass, pszName, flStyle, x, y, cx, cy, hwndOwner,
             hwndInsertBehind, id);
    return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd)
{
    Window* w = find_window(hwnd);
    if (!w) {
        LX_TRACE("WinDestroyWindow", FALSE, hwnd);
        return FALSE;
    }
    if (w->destroying) {  // asked again from a WM_DESTROY
        LX_TRACE("WinDestroyWindow", TRUE, hwnd);
        return TRUE;
    }
    std::vector<HWND> doomed;
    collect_subtree(hwnd, &doomed);
    for (HWND h : doomed) report_gone(h);
    // Marked before the first WM_DESTROY, so a handler that destroys any window of the subtree
    // gets TRUE and starts no second teardown.
    for (HWND h : doomed) find_window(h)->destroying = true;
    // The window first, then its children, each while it and its family still exist.
    for (HWND h : doomed) call_window_proc(h, WM_DESTROY, nullptr, nullptr);
    WindowTable& t = table();
    w = find_window(hwnd);
    if (!w) return TRUE;
    for (HWND h : doomed) {
        Window* d = find_window(h);
        if (!d) continue;
        // Both calls come before the mark, after which find_window() no longer returns this
        // window.
        forget_window(h);
        forget_timers(h);
        d->destroyed = true;
    }
    // w remains usable though find_window() now hides it: its slot owns it until the release
    // below. Doomed children need no unlinking, as their parents go too.
    if (Window* p = find_window(w->parent)) {
        auto& kids = p->children;
        kids.erase(std::remove(kids.begin(), kids.end(), hwnd), kids.end());
        if (w->style & WS_VISIBLE) invalidate(w->parent, w->place(), true);
    }
    t.top_levels.erase(std::remove(t.top_levels.begin(), t.top_levels.end(), hwnd), t.top_levels.end());
    // Windows owned from outside the subtree live on and just lose the link. The whole table is
    // searched because such a window can sit anywhere in it.
    for (auto& slot : t.slots) {
        if (slot && !slot->destroyed && std::find(doomed.begin(), doomed.end(), slot->owner) != doomed.end())
            slot->owner = 0;
    }
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        // The slot is checked by hand because find_window() gives null for windows marked
        // destroyed.
        uint32_t slot = (*it & 0xffff) - kFirstSlot;
        if (slot >= t.slots.size() || !t.slots[slot] || t.slots[slot]->handle != *it) continue;
        std::unique_ptr<Window> gone = release_handle(*it);
        gone->host.reset();  // the host window goes at once, the memory when no procedure runs
        bury(std::move(gone));
    }
    LX_TRACE("WinDestroyWindow", TRUE, hwnd);
    return TRUE;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp)
{
    Window* w = find_window(hwnd);
    PFNWP pfnwpOld = nullptr;
    if (w && pfnwp) {
        // The old procedure is returned so that the new one can pass messages on to it. The class
        // keeps its own, so other windows are unaffected; a null pfnwp changes nothing.
        pfnwpOld = w->proc;
        w->proc = pfnwp;
    }
    LX_TRACE("WinSubclassWindow", pfnwpOld, hwnd, pfnwp);
    return pfnwpOld;
}
