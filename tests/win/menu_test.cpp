// The menu template reader and the action bar: keyboard and mouse paths to WM_COMMAND.
#include "platform/host/font.h"
#include "platform/win/menu_template.h"
#include "platform/win/window_info.h"
#include "tests/support/sequence.h"
#include "tests/support/win_test.h"

namespace lx::win {
namespace {

using namespace lx::test;
using lx::win::testing::framebuffer;

TEST(MenuTemplate, ReadsTheFileMenu)
{
    auto items = parse_menu_template(file_menu_template());
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    const MenuItem& file = (*items)[0];
    EXPECT_EQ(file.text, "~File");
    EXPECT_EQ(file.id, 1);
    EXPECT_EQ(file.style, MIS_TEXT | MIS_SUBMENU);
    // The mnemonic is the letter after the tilde, in lower case.
    EXPECT_EQ(file.mnemonic(), 'f');
    ASSERT_EQ(file.submenu.size(), 3u);
    EXPECT_EQ(file.submenu[0].id, 10);
    EXPECT_EQ(file.submenu[0].mnemonic(), 'o');
    // The separator can't be chosen, which lets the arrow keys pass over it.
    EXPECT_FALSE(file.submenu[1].selectable());
    EXPECT_EQ(file.submenu[2].text, "A~bout Lantorix...");
    EXPECT_EQ(file.submenu[2].mnemonic(), 'b');
}

TEST(MenuTemplate, RefusesBrokenTemplates)
{
    std::vector<uint8_t> good = file_menu_template();
    // Every cut is refused.
    for (size_t n = 0; n < good.size(); ++n) {
        // Covers every length from zero to one byte short of the whole.
        EXPECT_FALSE(parse_menu_template(std::span(good).first(n))) << n;
    }
    // Each patch changes one byte, at an offset from the start, in a fresh copy of a valid
    // template, so a refusal can come only from that byte.
    struct Patch {
        const char* what;
        size_t at;
        uint8_t value;
    } patches[] = {
        {"version", 2, 1},
        {"code page", 4, 0x51},
        {"items before the header", 6, 4},
        {"too many items", 8, 9},
        {"submenu longer than its parent", 24, 0xf0},
    };
    for (const Patch& p : patches) {
        std::vector<uint8_t> bad = good;
        bad[p.at] = p.value;
        EXPECT_FALSE(parse_menu_template(bad)) << p.what;
    }
    // Nesting without end.
    std::vector<MenuSpec> deep{{MIS_TEXT, 0, 1, "x", {}}};
    // Each pass makes the list so far the submenu of one new item. Twelve passes round the plain
    // item give menus 13 deep.
    for (int i = 0; i < 12; ++i) deep = {{MIS_TEXT | MIS_SUBMENU, 0, 1, "x", deep}};
    EXPECT_FALSE(parse_menu_template(menu_template(deep)));
}

// A standard window with the File menu, ready for input, with an empty message record.
class MenuTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        frame = make_std_window(&client);
        ASSERT_NE(frame, 0u);
        bar = WinWindowFromID(frame, FID_MENU);
        // Messages from creating the window must be handled before the record is cleared, or they
        // would show up among those a test counts.
        idle();
        received().clear();
    }
    // Only the commands that reached the client, in order of arrival, since the last clearing of
    // the record.
    std::vector<Received> commands() { return received_by(client, {WM_COMMAND}); }
    // A menu item's command as the client gets it, chosen with the keys or the pointer.
    Row chosen_by_key(USHORT id) const
    {
        // The second half of the last parameter tells the ways of choosing apart: FALSE for keys,
        // TRUE for the pointer.
        return {client, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE)};
    }
    Row chosen_by_pointer(USHORT id) const
    {
        return {client, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE)};
    }
    // The pulled-down menu: the top-level window made after the frame, if any.
    HWND popup() { return WinQueryWindow(frame, QW_PREV, FALSE); }
    // Centre of row `i` of the pull-down, in its coordinates (rows: Open, separator, About).
    POINTL row_centre(int i)
    {
        RECTL r;
        WinQueryWindowRect(popup(), &r);
        // A text row is the font height plus 6, so the rows follow the system font.
        LONG h = host::Font::system().metrics().height + 6;
        // Coordinates grow upwards, so each row's top is less than the one before; the first lies
        // 2 below the window's top. With a font height of 16 and a window 100 high, the rows start
        // at 98, 76 and 68, and their centres are 87, 72 and 57.
        LONG tops[] = {r.yTop - 2, r.yTop - 2 - h, r.yTop - 2 - h - 8};
        LONG heights[] = {h, 8, h};
        return POINTL{30, tops[i] - heights[i] / 2};
    }
    // A point on "File" in frame coordinates, 15 in from the bar's left end and halfway up it. The
    // bar's rectangle is read on each call, so it must already be laid out.
    POINTL file_in_frame()
    {
        RECTL b = window_rect_in_parent(bar);
        return POINTL{b.xLeft + 15, b.yBottom + (b.yTop - b.yBottom) / 2};
    }
    HWND frame = 0, client = 0, bar = 0;
};

// One key press, with the text the host would deliver for it, or null if it types nothing.
struct KeyStep {
    SDL_Keycode sym;
    Uint16 mod;
    const char* text;
};

// Keys to press and the commands they must bring, in order. An empty list means the path chooses
// nothing.
struct KeyPath {
    const char* name;
    std::vector<KeyStep> steps;
    std::vector<USHORT> commands;
};

void PrintTo(const KeyPath& p, std::ostream* os)
{
    *os << p.name;
}

class MenuKeyTest : public MenuTest, public ::testing::WithParamInterface<KeyPath> {};

TEST_P(MenuKeyTest, KeyboardPath)
{
    for (const KeyStep& s : GetParam().steps) {
        // The text "^" on left Alt is a marker for its release, not something typed. Such a step
        // must skip the press below, or Alt would go down again.
        if (s.sym == SDLK_LALT && s.text && s.text[0] == '^') {
            key_up(SDLK_LALT);
            continue;
        }
        key(s.sym, s.mod, s.text);
    }
    // Lets pending messages reach the client before its commands are read.
    idle();
    std::vector<Row> expected;
    for (USHORT id : GetParam().commands) expected.push_back(chosen_by_key(id));
    EXPECT_TRUE(sequence_matches(commands(), expected)) << GetParam().name;
}

const KeyStep kAltDown{SDLK_LALT, KMOD_LALT, nullptr};
// The marker that KeyboardPath turns into a release; together with kAltDown it makes a lone Alt
// tap.
const KeyStep kAltUp{SDLK_LALT, 0, "^"};
const KeyStep kAltF{SDLK_f, KMOD_LALT, "f"};
const KeyStep kF10{SDLK_F10, 0, nullptr};
const KeyStep kDown{SDLK_DOWN, 0, nullptr};
const KeyStep kUp{SDLK_UP, 0, nullptr};
const KeyStep kHome{SDLK_HOME, 0, nullptr};
const KeyStep kEnd{SDLK_END, 0, nullptr};
const KeyStep kEnter{SDLK_RETURN, 0, nullptr};
const KeyStep kEsc{SDLK_ESCAPE, 0, nullptr};
// A letter without Alt, as used once menu mode is on. Only the pointer t is kept, so it must be a
// literal or outlive the test.
KeyStep letter(SDL_Keycode k, const char* t)
{
    return KeyStep{k, 0, t};
}

// Alt+F opens the menu with Open selected, so Down passes the separator to About, and Up wraps
// round to it. F10 only enters the bar: the next Down or Enter opens the menu, still on Open. The
// first Esc closes the pull-down and the second leaves the bar, after which letters choose
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, MenuKeyTest,
    ::testing::Values(
        KeyPath{"AltF_O", {kAltF, letter(SDLK_o, "o")}, {kMenuOpen}},
        KeyPath{"AltF_B", {kAltF, letter(SDLK_b, "b")}, {kMenuAbout}},
        KeyPath{"AltF_Enter_takes_the_first", {kAltF, kEnter}, {kMenuOpen}},
        KeyPath{"AltF_Down_skips_the_separator", {kAltF, kDown, kEnter}, {kMenuAbout}},
        KeyPath{"AltF_Up_wraps", {kAltF, kUp, kEnter}, {kMenuAbout}},
        KeyPath{"AltF_End_Home", {kAltF, kEnd, kHome, kEnter}, {kMenuOpen}},
        KeyPath{"AltF_End", {kAltF, kEnd, kEnter}, {kMenuAbout}},
        KeyPath{"F10_Down_Enter", {kF10, kDown, kEnter}, {kMenuOpen}},
        KeyPath{"F10_Enter_Down_Enter", {kF10, kEnter, kDown, kEnter}, {kMenuAbout}},
        KeyPath{"LoneAlt_F_O", {kAltDown, kAltUp, letter(SDLK_f, "f"), letter(SDLK_o, "o")}, {kMenuOpen}},
        KeyPath{"AltF_Esc_Enter_Enter", {kAltF, kEsc, kEnter, kEnter}, {kMenuOpen}},  // the bar stays
        KeyPath{"AltF_Esc_Esc", {kAltF, kEsc, kEsc, letter(SDLK_o, "o")}, {}},
        KeyPath{"F10_F10", {kF10, kF10, letter(SDLK_f, "f"), letter(SDLK_o, "o")}, {}},
        KeyPath{"unknown_mnemonic", {kAltF, letter(SDLK_z, "z"), kEsc, kEsc}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame made without a size has an action bar that has never been laid out or painted.
TEST_F(WinTest, TheMenuOfAFrameNotYetSizedOpensByKeyboard)
{
    ULONG flags = FCF_TITLEBAR | FCF_MENU;
    HWND client = 0;
    // The frame gets no size or position after this, so the menu has to open without a layout to
    // rely on.
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Rec", nullptr, 0, 0, 1, &client);
    ASSERT_NE(frame, 0u);
    WinSetFocus(HWND_DESKTOP, client);
    key(SDLK_F10);
    key(SDLK_DOWN);
    EXPECT_NE(WinQueryWindow(frame, QW_PREV, FALSE), 0u) << "the pull-down is open";
    // Two are needed: one for the pull-down, one for the bar.
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE);
    WinDestroyWindow(frame);
}

TEST_F(MenuTest, KeyboardMenuModeGivesTheFocusBackToTheClient)
{
    key(SDLK_f, KMOD_LALT, "f");
    // The focus is on the bar even while the pull-down is open.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), bar);
    EXPECT_NE(popup(), 0u);
    key(SDLK_ESCAPE);
    EXPECT_EQ(popup(), 0u);
    key(SDLK_ESCAPE);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), client);
    EXPECT_TRUE(commands().empty());
    // Alt+F reached the client once (which passed it on); its typed "f" brought nothing more.
    size_t to_client = 0;
    // The comparison adds 0 or 1, so this counts only the key messages sent to the client, not
    // those to the bar or frame.
    for (const Received& r : only(WM_CHAR)) to_client += r.hwnd == client;
    EXPECT_EQ(to_client, 1u);
}

TEST_F(MenuTest, ClickOnFileOpensThePullDownAndAClickOnAnItemChoosesIt)
{
    POINTL file = file_in_frame();
    click(frame, file.x, file.y);
    ASSERT_NE(popup(), 0u);
    EXPECT_TRUE(WinIsWindowVisible(popup()));
    RECTL pr = window_rect_in_parent(popup());
    RECTL br = window_rect_in_parent(frame);
    // The bar's lower edge is relative to the frame, so the frame's own bottom is added to compare
    // it with the pull-down. A frame at 100 with the bar's edge at 370 puts the top at 470.
    EXPECT_EQ(pr.yTop, br.yBottom + window_rect_in_parent(bar).yBottom);  // right under the bar
    POINTL about = row_centre(2);
    click(popup(), about.x, about.y);
    EXPECT_TRUE(sequence_matches(commands(), {chosen_by_pointer(kMenuAbout)}));
    EXPECT_EQ(popup(), 0u);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), client);
    // A capture left behind would keep drawing pointer input away from other windows.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
}

TEST_F(MenuTest, TheSeparatorIsInertAndAClickElsewhereCloses)
{
    POINTL file = file_in_frame();
    click(frame, file.x, file.y);
    ASSERT_NE(popup(), 0u);
    POINTL sep = row_centre(1);
    click(popup(), sep.x, sep.y);
    EXPECT_NE(popup(), 0u);
    EXPECT_TRUE(commands().empty());
    // Drops the earlier clicks, so that the check below sees only the one that closes the menu.
    received().clear();
    click(frame, 200, 100);  // in the client
    EXPECT_EQ(popup(), 0u);
    EXPECT_TRUE(commands().empty());
    // The closing click is used up by the menu: either no press is recorded, or the first one went
    // to another window than the client.
    EXPECT_TRUE(only(WM_BUTTON1DOWN).empty() || only(WM_BUTTON1DOWN)[0].hwnd != client);
    // Now the client gets its clicks again.
    click(frame, 200, 100);
    ASSERT_FALSE(only(WM_BUTTON1DOWN).empty());
    EXPECT_EQ(only(WM_BUTTON1DOWN).back().hwnd, client);
}

TEST_F(MenuTest, ASecondClickOnFileClosesAndPressDragReleaseChooses)
{
    POINTL file = file_in_frame();
    click(frame, file.x, file.y);
    ASSERT_NE(popup(), 0u);
    click(frame, file.x, file.y);
    EXPECT_EQ(popup(), 0u);
    // Only the press is sent, and it alone opens the menu. The button stays down until it is
    // released over Open, which chooses it.
    button(frame, file.x, file.y, true);
    ASSERT_NE(popup(), 0u);
    POINTL open = row_centre(0);
    move(popup(), open.x, open.y);
    button(popup(), open.x, open.y, false);
    EXPECT_TRUE(sequence_matches(commands(), {chosen_by_pointer(kMenuOpen)}));
}

TEST_F(MenuTest, ThePullDownShowsItsItems)
{
    key(SDLK_f, KMOD_LALT, "f");
    ASSERT_NE(popup(), 0u);
    // The pull-down has to be painted before its pixels are read.
    idle();
    lx::Surface fb = framebuffer(popup());
    ASSERT_GT(fb.cx, 0);
    POINTL open = row_centre(0);
    int highlight = 0, dark_in_about = 0;
    // The mask drops the top byte, leaving the colour. The row isn't all highlight, as the text
    // covers part of it, so more than half the width is enough.
    for (LONG x = 0; x < fb.cx; ++x) highlight += (fb.row(open.y)[x] & 0xffffff) == 0x2e5fa8;
    POINTL about = row_centre(2);
    // Twelve rows about the centre of the text, enough to meet its strokes whatever the exact
    // baseline.
    for (LONG y = about.y - 6; y < about.y + 6; ++y) {
        for (LONG x = 0; x < fb.cx; ++x) dark_in_about += (fb.row(y)[x] & 0xffffff) < 0x404040;
    }
    EXPECT_GT(highlight, fb.cx / 2);  // Open is selected
    EXPECT_GT(dark_in_about, 20);     // "About Lantorix..." is written
}

TEST_F(MenuTest, APointerRestingOverThePullDownLeavesTheKeysTheirChoice)
{
    key(SDLK_f, KMOD_LALT, "f");
    ASSERT_NE(popup(), 0u);
    POINTL about = row_centre(2);
    move(popup(), about.x, about.y);  // the pull-down appeared under the pointer
    // The same point again is no movement, so Open stays selected and Enter takes it.
    move(popup(), about.x, about.y);
    key(SDLK_RETURN, 0, nullptr);
    idle();
    EXPECT_TRUE(sequence_matches(commands(), {chosen_by_key(kMenuOpen)}));

    key(SDLK_f, KMOD_LALT, "f");
    ASSERT_NE(popup(), 0u);
    // For the newly opened menu this is again only the resting place; the next move, 3 further
    // right, is the first real one.
    move(popup(), about.x, about.y);
    move(popup(), about.x + 3, about.y);  // moved: now the pointer chooses
    key(SDLK_RETURN, 0, nullptr);
    idle();
    // The record isn't cleared between the halves, so both commands are expected. About was
    // selected by the pointer but confirmed with Enter, so it counts as chosen by key.
    EXPECT_TRUE(sequence_matches(commands(), {chosen_by_key(kMenuOpen), chosen_by_key(kMenuAbout)}));
}

}  // namespace
}  // namespace lx::win
