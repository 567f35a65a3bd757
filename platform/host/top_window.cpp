#include "platform/host/top_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <new>
#include <vector>

#include "platform/host/accessibility/bridge.h"
#include "platform/host/cursor.h"
#include "platform/host/desktop_identity.h"
#include "platform/host/host_state.h"
#include "platform/host/video.h"
#include "platform/host/x11.h"

namespace lx::host {
namespace {

// A button held over a window that is hidden or destroyed is released where SDL never hears of
// it: X ends the window's grab, and the release goes to the window below, often not one of ours.
// SDL would then take the next press of that button for a repeat and drop it: the first click
// after a double-click that closed a dialog was lost. So a window that has the pointer and goes
// away with buttons held first gets a release of each from us, which SDL takes in at once, while
// the window is still there; the events module drops the release this makes.
void release_buttons_held_over(SDL_Window* going)
{
    Uint32 held = SDL_GetMouseState(nullptr, nullptr);
    if (held == 0 || SDL_GetMouseFocus() != going) return;
    x11::release_buttons(going, held);
}

}  // namespace

std::unique_ptr<TopWindow> TopWindow::create(WindowKind kind, const WindowPlacement& place, std::string* why)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (kind == WindowKind::frame && place.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (kind != WindowKind::frame) flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    if (kind == WindowKind::frame && !place.taskbar) flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (kind == WindowKind::popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_ALWAYS_ON_TOP;
    int x = place.shell_position ? SDL_WINDOWPOS_UNDEFINED : place.x;
    int y = place.shell_position ? SDL_WINDOWPOS_UNDEFINED
                                 : static_cast<int>(flip_screen_y(place.y, std::max(1, place.cy)));
    SDL_Window* w =
        SDL_CreateWindow(kProgramTitle, x, y, std::max(1, place.cx), std::max(1, place.cy), flags);
    if (!w) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    state().windows.push_back(w);
    introduce_window(w, kind);
    a11y::start_bridge(w);
    return std::unique_ptr<TopWindow>(new TopWindow(kind, w));
}

TopWindow::TopWindow(WindowKind kind, SDL_Window* w)
    : kind_(kind), window_(w), shared_(x11::shared_framebuffer(w))
{
}

TopWindow::~TopWindow()
{
    shared_.reset();
    auto& live = state().windows;
    release_buttons_held_over(window_);
    live.erase(std::remove(live.begin(), live.end(), window_), live.end());
    SDL_DestroyWindow(window_);
}

uint32_t TopWindow::id() const
{
    return SDL_GetWindowID(window_);
}

bool TopWindow::resizable() const
{
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE) != 0;
}

void TopWindow::set_title(const std::string& utf8)
{
    SDL_SetWindowTitle(window_, utf8.empty() ? kProgramTitle : utf8.c_str());
}

void TopWindow::set_icon(std::span<const uint32_t, 1024> argb)
{
    set_program_icon(window_, argb);
}

void TopWindow::show()
{
    SDL_ShowWindow(window_);
}
void TopWindow::hide()
{
    release_buttons_held_over(window_);
    SDL_HideWindow(window_);
}

void TopWindow::activate()
{
    SDL_RaiseWindow(window_);
    if (kind_ != WindowKind::popup) SDL_SetWindowInputFocus(window_);  // fails without a manager
}

void TopWindow::set_modal_for(const TopWindow& owner)
{
    SDL_SetWindowModalFor(window_, owner.window_);
    x11::mark_modal(window_);
}

void TopWindow::join_group_of(const TopWindow& leader)
{
    x11::join_group(window_, leader.window_);
}

void TopWindow::set_minimum_size(int cx, int cy)
{
    SDL_SetWindowMinimumSize(window_, std::max(1, cx), std::max(1, cy));
}

void TopWindow::move_to(int x, int y)
{
    int cx = 0, cy = 0;
    SDL_GetWindowSize(window_, &cx, &cy);
    SDL_SetWindowPosition(window_, x, static_cast<int>(flip_screen_y(y, cy)));
}
void TopWindow::resize(int cx, int cy)
{
    SDL_SetWindowSize(window_, std::max(1, cx), std::max(1, cy));
}
void TopWindow::position(int* x, int* y) const
{
    int top = 0, cx = 0, cy = 0;
    SDL_GetWindowPosition(window_, x, &top);
    SDL_GetWindowSize(window_, &cx, &cy);
    if (y) *y = static_cast<int>(flip_screen_y(top, cy));
}
void TopWindow::size(int* cx, int* cy) const
{
    SDL_GetWindowSize(window_, cx, cy);
}

Surface TopWindow::framebuffer(int cx, int cy)
{
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    size_t need = static_cast<size_t>(cx) * static_cast<size_t>(cy);
    // Beyond any screen: nothing to draw on rather than an abort.
    constexpr size_t kMostPels = size_t{1} << 27;
    if (need == 0 || need > kMostPels) {
        surface_ = Surface{nullptr, 0, 0, 0};
        return surface_;
    }
    if (shared_) {
        if (uint32_t* pels = shared_->pels(cx, cy)) {
            surface_ = Surface{pels, cx, cy, cx};
            return surface_;
        }
        shared_.reset();  // the server would not share more: copy to SDL's surface from here on
    }
    if (need > capacity_) {
        size_t grown = std::min(kMostPels, std::max(need, 2 * capacity_));
        pels_.reset();
        capacity_ = 0;
        try {
            pels_ = std::make_unique_for_overwrite<uint32_t[]>(grown);
            capacity_ = grown;
        } catch (const std::bad_alloc&) {
            // refused memory: nothing to draw on
        }
        if (!pels_) {
            surface_ = Surface{nullptr, 0, 0, 0};
            return surface_;
        }
    }
    surface_ = Surface{pels_.get(), cx, cy, cx};
    return surface_;
}

void TopWindow::present(std::span<const RECTL> parts)
{
    if (!surface_.top || parts.empty()) return;
    if (shared_) {
        bool put = false;
        for (const RECTL& part : parts) {
            RECTL p = surface_.clip(part);
            if (rect_empty(p)) continue;
            shared_->put(p.xLeft, surface_.cy - p.yTop, p.xRight - p.xLeft, p.yTop - p.yBottom);
            put = true;
        }
        if (put) {
            shared_->finish();
            note_presented();
        }
        return;
    }
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return;
    SDL_Surface* ours =
        SDL_CreateRGBSurfaceWithFormatFrom(surface_.top, surface_.cx, surface_.cy, 32,
                                           static_cast<int>(surface_.stride * 4), SDL_PIXELFORMAT_RGB888);
    if (!ours) return;
    std::vector<SDL_Rect> rects;
    for (const RECTL& part : parts) {
        RECTL p = surface_.clip(part);
        if (rect_empty(p)) continue;
        SDL_Rect rect{p.xLeft, surface_.cy - p.yTop, p.xRight - p.xLeft, p.yTop - p.yBottom};
        SDL_Rect to = rect;
        SDL_BlitSurface(ours, &rect, screen, &to);
        rects.push_back(rect);
    }
    SDL_FreeSurface(ours);
    if (rects.empty()) return;
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    note_presented();
}

bool TopWindow::bell()
{
    return x11::bell(window_);
}

void flush_display()
{
    auto& live = state().windows;
    if (!live.empty() && x11::flush(live.front())) return;
    SDL_PumpEvents();
}

}  // namespace lx::host
