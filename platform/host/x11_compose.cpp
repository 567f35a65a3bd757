#include "platform/host/x11_compose.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/host/host_state.h"

namespace lx::host::x11 {
namespace {

bool set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether SDL's keys go to the X library's own input method alone, which reads the table. Not
// where XMODIFIERS asks for an input method server, nor where SDL may hand keys to IBus or Fcitx
// over D-Bus (one is named, or IBus keeps the address of a bus for this user): those would see the
// keys that the X library's method keeps before them. There SDL's method reads the table as before.
bool keys_stay_with_x()
{
    const char* modifiers = std::getenv("XMODIFIERS");
    if (modifiers && std::strstr(modifiers, "@im=") && !std::strstr(modifiers, "@im=none") &&
        !std::strstr(modifiers, "@im=local"))
        return false;
    if (set("SDL_IM_MODULE") || set("IBUS_ADDRESS")) return false;
    std::string config = set("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME")
                         : set("HOME")          ? std::string(std::getenv("HOME")) + "/.config"
                                                : std::string();
    struct stat bus;
    return !config.empty() && stat((config + "/ibus/bus").c_str(), &bus) != 0;
}

// Called by SDL as it queues each event, before it reads the next X event, so that our context
// sees the keys in SDL's order.
int SDLCALL on_event(void*, SDL_Event* e)
{
    Compose* compose = state().compose.get();
    return !compose || compose->let_through(e) ? 1 : 0;
}

// The last key of a sequence, which the X library puts back without a key code.
Bool put_back(Display*, XEvent* e, XPointer)
{
    return e->type == KeyPress && e->xkey.keycode == 0;
}

}  // namespace

void ComposeFree::operator()(Compose* c) const
{
    std::default_delete<Compose>()(c);
}

Compose::Compose()
{
    SDL_SetEventFilter(on_event, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

Compose::~Compose()
{
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    SDL_SetEventFilter(nullptr, nullptr);
    if (ic_) XDestroyIC(ic_);
    if (im_) XCloseIM(im_);
    if (window_) XDestroyWindow(display_, window_);
}

bool Compose::open(_XDisplay* d)
{
    if (tried_) return ic_ != nullptr;
    tried_ = true;
    // As SDL opens its own: in the user's locale, with the modifiers of XMODIFIERS; the process's
    // own locale and modifiers back after.
    const char* locale = std::setlocale(LC_ALL, nullptr);
    std::string locale_before = locale ? locale : "C";
    const char* modifiers = XSetLocaleModifiers(nullptr);
    std::string modifiers_before = modifiers ? modifiers : "";
    std::setlocale(LC_ALL, "");
    XSetLocaleModifiers("");
    im_ = XOpenIM(d, nullptr, nullptr, nullptr);
    std::setlocale(LC_ALL, locale_before.c_str());
    XSetLocaleModifiers(modifiers_before.c_str());
    if (!im_) return false;
    // The context filters keys on a window of its own, so that SDL's context, on SDL's windows,
    // still sees every key; ours is offered each one here.
    display_ = d;
    window_ = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    ic_ = XCreateIC(im_, XNClientWindow, window_, XNFocusWindow, window_, XNInputStyle,
                    XIMPreeditNothing | XIMStatusNothing, nullptr);
    if (!ic_) return false;
    XSetICFocus(ic_);
    return true;
}

// SDL copies each X event in an SDL_SYSWMEVENT ahead of its own events for it: a key's down
// event, then its text.
bool Compose::let_through(SDL_Event* e)
{
    if (e->type == SDL_TEXTINPUT && kept_) {
        if (composed_.empty()) return false;
        std::memcpy(e->text.text, composed_.c_str(), composed_.size() + 1);
        composed_.clear();
        return true;
    }
    if (e->type != SDL_SYSWMEVENT) return true;
    post_composed_alone();
    kept_ = false;
    XEvent& x = e->syswm.msg->msg.x11.event;
    if (x.type == KeyPress && x.xkey.keycode != 0 && open(x.xkey.display)) kept_ = keeps(&x.xkey);
    return false;  // SDL's copy of an X event is nothing to the program
}

bool Compose::keeps(void* x_key_event)
{
    XEvent offered{};
    offered.xkey = *static_cast<XKeyEvent*>(x_key_event);
    if (!XFilterEvent(&offered, window_)) return false;
    // The last key comes back first in the queue. It is ours alone: SDL's context, without a
    // table, cannot look such a key up (the X library would crash).
    XEvent last;
    if (!XCheckIfEvent(display_, &last, put_back, nullptr)) return true;
    char text[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    KeySym key = NoSymbol;
    Status status = 0;
    int n = Xutf8LookupString(ic_, &last.xkey, text, sizeof text - 1, &key, &status);
    if (n > 0 && (status == XLookupChars || status == XLookupBoth))
        composed_.assign(text, static_cast<size_t>(n));
    return true;
}

// The text of a sequence whose last key brought SDL no text of its own comes before the next event.
void Compose::post_composed_alone()
{
    std::string text = std::exchange(composed_, {});
    SDL_Window* focus = SDL_GetKeyboardFocus();
    if (text.empty() || !focus) return;
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.windowID = SDL_GetWindowID(focus);
    std::memcpy(typed.text.text, text.c_str(), text.size() + 1);
    SDL_PushEvent(&typed);
}

bool start_video_composing_later(const std::function<bool()>& start)
{
    if (!keys_stay_with_x()) return start();
    // An empty table for SDL's method. The user's own file, if one is named, is back for ours.
    const char* named = std::getenv("XCOMPOSEFILE");
    std::optional<std::string> file;
    if (named) file = named;
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    bool started = start();
    if (file)
        setenv("XCOMPOSEFILE", file->c_str(), 1);
    else
        unsetenv("XCOMPOSEFILE");
    if (!started) return false;  // SDL's error says why: asking for the driver would replace it
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
        state().compose.reset(std::make_unique<Compose>().release());
    return true;
}

}  // namespace lx::host::x11
