// One SDL2 top-level window with the framebuffer the platform draws into.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/os2_types.h"
#include "platform/surface.h"

struct SDL_Window;

namespace lx::host {

namespace x11 {
class SharedFramebuffer;
}

enum class WindowKind {
    frame,   // decorated by the window manager, in the task bar
    dialog,  // no decorations of the manager: the platform draws the border
    popup,   // a pulled-down menu: above everything, never takes the focus
};

struct WindowPlacement {
    int x = 0, y = 0;  // the lower-left corner on the screen, ignored when shell_position
    int cx = 1, cy = 1;
    bool shell_position = false;  // the host places it
    bool resizable = false;
    bool taskbar = true;
};

class TopWindow {
public:
    // Created hidden; nullptr (with the host's reason) when the host refuses.
    static std::unique_ptr<TopWindow> create(WindowKind kind, const WindowPlacement& place, std::string* why);
    ~TopWindow();
    TopWindow(const TopWindow&) = delete;
    TopWindow& operator=(const TopWindow&) = delete;

    uint32_t id() const;
    WindowKind kind() const { return kind_; }
    bool resizable() const;  // by the user, with the window manager's border
    // An empty title shows the program's name: the window manager's own guess would show less.
    void set_title(const std::string& utf8);
    // 32 x 32 pels of 0xAARRGGBB, the top row first: the program's icon, which every window
    // created later shows too.
    void set_icon(std::span<const uint32_t, 1024> argb);
    void show();
    void hide();
    // Raises the window and gives it the keyboard; fails quietly without a window manager.
    void activate();
    void set_modal_for(const TopWindow& owner);
    // Before showing: one of the program's windows with `leader`, in its window group.
    void join_group_of(const TopWindow& leader);
    // The least size the user can give the window (a minimum tracking size).
    void set_minimum_size(int cx, int cy);
    // Of the lower-left corner on the screen (video.h).
    void move_to(int x, int y);
    void resize(int cx, int cy);
    void position(int* x, int* y) const;
    void size(int* cx, int* cy) const;

    // The framebuffer for a cx x cy window. It keeps its memory across resizes and only grows: a
    // new buffer's first touch costs more than redrawing into the old one. On X11 it is memory
    // shared with the server.
    Surface framebuffer(int cx, int cy);
    // Puts the given parts (PM coordinates of the framebuffer) on the screen: from the shared
    // framebuffer itself, or copied into SDL's window surface where nothing is shared.
    void present(std::span<const RECTL> parts);
    bool bell();  // the X bell; false without X11

private:
    explicit TopWindow(WindowKind kind, SDL_Window* w);
    WindowKind kind_;
    SDL_Window* window_;
    std::unique_ptr<x11::SharedFramebuffer> shared_;  // none without X11 or MIT-SHM
    std::unique_ptr<uint32_t[]> pels_;                // the framebuffer where nothing is shared
    size_t capacity_ = 0;                             // pels in pels_
    Surface surface_{};
};

// Pushes pending X requests (a cursor change) to the server at once; pumps events without X11.
void flush_display();

}  // namespace lx::host
