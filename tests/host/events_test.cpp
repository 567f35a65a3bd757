// Host events in PM terms: one SDL event at a time through the one wait for input, then the input
// state that translation keeps between events (modifiers, buttons, the pointer, lone keys).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/host/events.h"
#include "platform/host/host_state.h"
#include "platform/host/video.h"
#include "tests/host/host_fixture.h"

namespace lx::host {
namespace {

using EventTranslation = HostTest;
using Kind = Event::Kind;

// What data1 and data2 hold depends on the event: the new width and height for a size change, the
// new left and top for a move. The other kinds used here leave them 0.
SDL_Event window_event(Uint32 window, Uint8 what, int data1 = 0, int data2 = 0)
{
    SDL_Event s{};
    s.type = SDL_WINDOWEVENT;
    s.window.windowID = window;
    s.window.event = what;
    s.window.data1 = data1;
    s.window.data2 = data2;
    return s;
}

// The modifiers given are those held as the event happens, so a key-up of the modifier itself
// passes none. The scancode is looked up from the key symbol, so it follows SDL's current keyboard
// layout.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    SDL_Event s{};
    s.type = type;
    s.key.keysym.sym = sym;
    s.key.keysym.mod = mod;
    s.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return s;
}

// The text goes into a fixed array inside the event, so SDL_strlcpy cuts a longer string and
// closes it with a zero.
SDL_Event text(const char* utf8)
{
    SDL_Event s{};
    s.type = SDL_TEXTINPUT;
    SDL_strlcpy(s.text.text, utf8, sizeof s.text.text);
    return s;
}

// Takes SDL's terms: y is counted downwards from the top, and the middle button is 2 and the right
// one 3. The translated events swap those two numbers.
SDL_Event button(Uint32 window, Uint32 type, Uint8 which, int x, int y, Uint8 clicks = 1)
{
    SDL_Event s{};
    s.type = type;
    s.button.windowID = window;
    s.button.button = which;
    s.button.clicks = clicks;
    s.button.x = x;
    s.button.y = y;
    return s;
}

SDL_Event motion(Uint32 window, int x, int y)
{
    SDL_Event s{};
    s.type = SDL_MOUSEMOTION;
    s.motion.windowID = window;
    s.motion.x = x;
    s.motion.y = y;
    return s;
}

// Leaves the event's pointer position at 0, so a translated wheel event can get its place only
// from motion seen earlier.
SDL_Event wheel(Uint32 window, int notches, bool flipped = false)
{
    SDL_Event s{};
    s.type = SDL_MOUSEWHEEL;
    s.wheel.windowID = window;
    s.wheel.y = notches;
    s.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return s;
}

// What a test compares of a translated event; the window is that of the test, where there is one.
struct Expected {
    // The fields left out of a case keep 0 or an empty string and are compared all the same, so a
    // case also demands that nothing else was filled in.
    Kind kind;
    int x = 0, y = 0, cx = 0, cy = 0;
    int button = 0, clicks = 0, wheel = 0;
    USHORT vk = 0, flags = 0;
    std::string text{};
};

// An empty want means that the SDL event must give no event at all. The ASSERT leaves only this
// function, so the caller's loop goes on to its next case.
void expect_event(const std::optional<Event>& got, const std::optional<Expected>& want, uint32_t window,
                  const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(got.has_value(), want.has_value());
    // Both are empty here, as the line above has settled, so there is nothing more to compare.
    if (!got) return;
    EXPECT_EQ(got->kind, want->kind);
    // For these three kinds the window is not compared; for the others it must be the test's own.
    bool has_window = want->kind != Kind::quit && want->kind != Kind::key_down && want->kind != Kind::text;
    if (has_window) {
        EXPECT_EQ(got->window, window);
    }
    EXPECT_EQ(got->x, want->x);
    EXPECT_EQ(got->y, want->y);
    EXPECT_EQ(got->cx, want->cx);
    EXPECT_EQ(got->cy, want->cy);
    EXPECT_EQ(got->button, want->button);
    EXPECT_EQ(got->clicks, want->clicks);
    EXPECT_EQ(got->wheel, want->wheel);
    EXPECT_EQ(got->vk, want->vk);
    EXPECT_EQ(got->flags, want->flags);
    EXPECT_EQ(got->text, want->text);
}

TEST_F(EventTranslation, EachKindOfEventInPmTerms)
{
    const Uint32 id = window->id();
    // PM counts rows from the bottom, starting at 0. In a window 100 high, SDL's row 10 would be
    // 100 - 1 - 10 = 89.
    const int flipped = kCy - 1 - 10;  // SDL's row 10, counted from the top
    struct Case {
        const char* what;
        SDL_Event event;
        std::optional<Expected> expected;
    };
    // A moved window is placed by its lower edge, so its height comes off too: with a screen 1080
    // high and a window 100 high, SDL's top of 50 gives y = 1080 - 50 - 100 = 930. Keys that type
    // leave their text to the event that follows, except with Ctrl, where the letter itself is the
    // text. Cases that end in std::nullopt must give no event.
    const Case cases[] = {
        {"quit", SDL_Event{SDL_QUIT}, Expected{.kind = Kind::quit}},
        {"close", window_event(id, SDL_WINDOWEVENT_CLOSE), Expected{.kind = Kind::close}},
        {"resized", window_event(id, SDL_WINDOWEVENT_SIZE_CHANGED, 300, 200),
         Expected{.kind = Kind::resized, .cx = 300, .cy = 200}},
        {"moved", window_event(id, SDL_WINDOWEVENT_MOVED, 40, 50),
         Expected{.kind = Kind::moved, .x = 40, .y = static_cast<int>(screen_height()) - 50 - kCy}},
        {"exposed", window_event(id, SDL_WINDOWEVENT_EXPOSED), Expected{.kind = Kind::exposed}},
        {"restored", window_event(id, SDL_WINDOWEVENT_RESTORED), Expected{.kind = Kind::exposed}},
        {"shown", window_event(id, SDL_WINDOWEVENT_SHOWN), Expected{.kind = Kind::exposed}},
        {"focus gained", window_event(id, SDL_WINDOWEVENT_FOCUS_GAINED),
         Expected{.kind = Kind::focus_gained}},
        {"pointer entered: nothing", window_event(id, SDL_WINDOWEVENT_ENTER), std::nullopt},
        {"motion", motion(id, 5, 10), Expected{.kind = Kind::mouse_move, .x = 5, .y = flipped}},
        {"left double click", button(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 7, 10, 2),
         Expected{.kind = Kind::button_down, .x = 7, .y = flipped, .button = 1, .clicks = 2}},
        {"right release", button(id, SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 10),
         Expected{.kind = Kind::button_up, .x = 7, .y = flipped, .button = 2, .clicks = 1}},
        {"middle press", button(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 7, 10),
         Expected{.kind = Kind::button_down, .x = 7, .y = flipped, .button = 3, .clicks = 1}},
        {"side button: nothing", button(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 7, 10), std::nullopt},
        {"wheel without notches: nothing", wheel(id, 0), std::nullopt},
        {"a letter typing nothing", key(SDL_KEYDOWN, SDLK_a), Expected{.kind = Kind::key_down}},
        {"escape", key(SDL_KEYDOWN, SDLK_ESCAPE), Expected{.kind = Kind::key_down, .vk = VK_ESC}},
        {"shift tab", key(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT),
         Expected{.kind = Kind::key_down, .vk = VK_BACKTAB, .flags = KC_SHIFT}},
        {"F5", key(SDL_KEYDOWN, SDLK_F5), Expected{.kind = Kind::key_down, .vk = VK_F1 + 4}},
        {"keypad 8 without Num Lock moves up", key(SDL_KEYDOWN, SDLK_KP_8),
         Expected{.kind = Kind::key_down, .vk = VK_UP}},
        {"keypad 8 with Num Lock types", key(SDL_KEYDOWN, SDLK_KP_8, KMOD_NUM),
         Expected{.kind = Kind::key_down}},
        {"right alt is alt graf", key(SDL_KEYDOWN, SDLK_RALT),
         Expected{.kind = Kind::key_down, .vk = VK_ALTGRAF, .flags = KC_ALT}},
        {"ctrl c: the letter is what it means", key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL),
         Expected{.kind = Kind::key_down, .flags = KC_CTRL, .text = "c"}},
        {"typed text in code page 850", text("\xc3\xa9"), Expected{.kind = Kind::text, .text = "\x82"}},
        {"text code page 850 cannot hold: nothing", text("\xe2\x82\xac"), std::nullopt},
        {"an event of no interest: nothing", SDL_Event{SDL_USEREVENT}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case starts from nothing held. Without this the Shift of "shift tab", which is
        // never released, could show in the flags of a later case.
        state().input = InputState{};
        expect_event(translated(c.event), c.expected, id, c.what);
    }
}

TEST_F(EventTranslation, AKeyAndTheTextItTypesAreOneEvent)
{
    SDL_Event down = key(SDL_KEYDOWN, SDLK_e);
    SDL_Event typed = text("\xc3\xa9");
    // Both events must be in the queue before next_event() is called, since the key can only pick
    // up text that is already waiting.
    SDL_PushEvent(&down);
    SDL_PushEvent(&typed);
    Event e;
    ASSERT_TRUE(next_event(&e, 0));
    EXPECT_EQ(e.kind, Kind::key_down);
    // One byte: 0x82 is "é" in code page 850, from the two bytes it has in UTF-8.
    EXPECT_EQ(e.text, "\x82");
    EXPECT_FALSE(next_event(&e, 0));  // the text went with its key
}

TEST_F(EventTranslation, AModifierPressedAndReleasedAloneIsALoneKey)
{
    const Uint32 id = window->id();
    struct Case {
        const char* what;
        // The table's order is the order of events: Alt down, these, Alt up.
        std::vector<SDL_Event> between;  // after Alt goes down, before it comes up
        bool lone;
    };
    const Case cases[] = {
        {"alone", {}, true},
        {"with a letter", {key(SDL_KEYDOWN, SDLK_x, KMOD_LALT)}, false},
        {"with a click", {button(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the keys and clicks of the case before, which would otherwise count against this
        // Alt.
        state().input = InputState{};
        ASSERT_TRUE(translated(key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT)));
        // Each of these must give an event of its own; that something came between is what stops
        // Alt from being a lone key.
        for (const SDL_Event& s : c.between) ASSERT_TRUE(translated(s));
        std::optional<Event> up = translated(key(SDL_KEYUP, SDLK_LALT));
        ASSERT_TRUE(up);
        EXPECT_EQ(up->kind, Kind::key_up);
        EXPECT_EQ(up->vk, VK_ALT);
        // The mask is tested by itself, so other flags in the event do not affect the answer.
        EXPECT_EQ((up->flags & KC_LONEKEY) != 0, c.lone);
        EXPECT_EQ(up->flags & KC_ALT, 0);  // released
    }
}

TEST_F(EventTranslation, ModifiersAndButtonsHeldGoWithThePointerUntilTheFocusIsLost)
{
    const Uint32 id = window->id();
    ASSERT_TRUE(translated(key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT)));
    std::optional<Event> press = translated(button(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 3));
    ASSERT_TRUE(press);
    // SDL's button event has no field for modifiers, so this Shift comes from the state kept since
    // the key-down.
    EXPECT_EQ(press->flags, KC_SHIFT);
    std::optional<Event> move = translated(motion(id, 4, 4));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->flags, KC_SHIFT);
    EXPECT_EQ(modifier_flags(), KC_SHIFT);
    // Buttons are asked for by their PM numbers: 1 is the left one and 2 the right one.
    EXPECT_TRUE(button_is_down(1));
    EXPECT_FALSE(button_is_down(2));
    // Whatever is released while another window has the focus is never reported here.
    std::optional<Event> lost = translated(window_event(id, SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->kind, Kind::focus_lost);
    // Neither Shift nor the button had a release event here; losing the focus alone must clear
    // both, or they would seem held for good.
    EXPECT_EQ(modifier_flags(), 0);
    EXPECT_FALSE(button_is_down(1));
}

TEST_F(EventTranslation, TheWheelIsWhereThePointerLastWasInThatWindow)
{
    const Uint32 id = window->id();
    // This motion is what the wheel's place is taken from: x stays 30, and SDL's row 10 is turned
    // to count from the bottom.
    ASSERT_TRUE(translated(motion(id, 30, 10)));
    std::optional<Event> down = translated(wheel(id, -2));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, Kind::wheel);
    EXPECT_EQ(down->wheel, -2);
    EXPECT_EQ(down->x, 30);
    EXPECT_EQ(down->y, kCy - 1 - 10);
    std::optional<Event> flipped = translated(wheel(id, 1, true));  // "natural" scrolling
    ASSERT_TRUE(flipped);
    // A flipped event carries the opposite sign, so the 1 notch given becomes -1.
    EXPECT_EQ(flipped->wheel, -1);
}

// The host's own release of a held button (sent when the window under it goes away) is not
// delivered, and the button counts as up; a press before it comes cancels that.
TEST_F(EventTranslation, TheHostsOwnReleaseIsDroppedUnlessAPressCameFirst)
{
    const Uint32 id = window->id();
    ASSERT_TRUE(translated(button(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 2)));
    // Announces a release that is still to come. It takes SDL's button number, whereas
    // button_is_down() takes PM's; for the left button both are 1.
    drop_host_release(SDL_BUTTON_LEFT);
    EXPECT_FALSE(translated(button(id, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 2)));
    // The release is swallowed as an event but still has its effect on the state.
    EXPECT_FALSE(button_is_down(1));

    drop_host_release(SDL_BUTTON_LEFT);
    // The press arrives while a release is still expected, so it ends that expectation, and the
    // release after it is taken for the user's own and delivered.
    std::optional<Event> press = translated(button(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 2));
    ASSERT_TRUE(press);
    EXPECT_EQ(press->kind, Kind::button_down);
    std::optional<Event> release = translated(button(id, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 2));
    ASSERT_TRUE(release);
    EXPECT_EQ(release->kind, Kind::button_up);
}

// A session that ends with a key held (WinTerminate) leaves the next one nothing of it.
TEST_F(EventTranslation, TheResetForgetsTheInputState)
{
    ASSERT_TRUE(translated(key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL)));
    ASSERT_TRUE(translated(button(window->id(), SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 2)));
    // Makes sure that there is something to forget, so the checks after the reset mean something.
    EXPECT_EQ(modifier_flags(), KC_CTRL);
    // The fixture's window goes first, then the host's state, as at the end of a session. Neither
    // the key nor the button gets a release event before that.
    window.reset();
    reset_state();
    EXPECT_EQ(modifier_flags(), 0);
    EXPECT_FALSE(button_is_down(1));
}

}  // namespace
}  // namespace lx::host
