// The pointer file decoder, system pointers and the alarm.
#include "platform/win/pointer.h"
#include "platform/win/desktop.h"
#include "platform/win/input.h"
#include "platform/win/pointer_image.h"
#include "tests/support/win_test.h"

namespace lx::win {
namespace {

using namespace lx::test;

TEST(PointerImage, DecodesTheMasks)
{
    std::vector<uint8_t> file = pointer_file();
    ASSERT_EQ(file.size(), 288u);
    auto img = decode_pointer(file);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->x_hotspot, 16);
    EXPECT_EQ(img->y_hotspot, 16);
    // The pixels are stored from the top row down, while the checks count y from the bottom. Point
    // (10, 10) is in row 21, at index 21 * 32 + 10 = 682.
    auto at = [&](int x, int y_from_bottom) {
        return img->argb[static_cast<size_t>(31 - y_from_bottom) * 32 + x];
    };
    EXPECT_EQ(at(10, 10), 0xffffffffu);  // inside the square
    EXPECT_EQ(at(2, 2), 0xff000000u);    // black around it
    EXPECT_EQ(at(0, 31), 0u);            // transparent: left half of the top row
    EXPECT_EQ(at(20, 31), 0xff000000u);
}

TEST(PointerImage, DrawsOverTheBackgroundWithTransparency)
{
    auto img = decode_pointer(pointer_file());
    ASSERT_TRUE(img);
    // A background colour that isn't in the pointer, so untouched pixels can be recognised.
    std::vector<uint32_t> pels(40 * 40, 0x123456);
    lx::Surface s{pels.data(), 40, 40, 40};
    // The image's lower left corner goes to (4, 4), so each of its points is found 4 further right
    // and up.
    img->draw(s, RECTL{0, 0, 40, 40}, 4, 4);
    // The surface holds colour without the alpha byte, hence 0xffffff where the image has
    // 0xffffffff.
    EXPECT_EQ(s.row(4 + 10)[4 + 10], 0xffffffu);
    EXPECT_EQ(s.row(4 + 2)[4 + 2], 0x000000u);
    // A transparent point of the image leaves the background; the next check is of a point outside
    // the image.
    EXPECT_EQ(s.row(4 + 31)[4 + 0], 0x123456u);
    EXPECT_EQ(s.row(0)[0], 0x123456u);
}

TEST(PointerImage, RefusesOtherForms)
{
    struct Patch {
        const char* what;
        size_t at;
        uint8_t value;
    } patches[] = {{"type", 0, 'B'},  {"size", 2, 0x21},  {"bits offset", 10, 40}, {"header size", 14, 40},
                   {"width", 18, 16}, {"height", 20, 32}, {"planes", 22, 2},       {"bit count", 24, 4}};
    // Each copy differs from the valid file in one byte, so each header field is shown to be
    // checked by itself.
    for (const Patch& p : patches) {
        std::vector<uint8_t> bad = pointer_file();
        bad[p.at] = p.value;
        EXPECT_FALSE(decode_pointer(bad)) << p.what;
    }
    std::vector<uint8_t> cut = pointer_file();
    // One byte short is enough for a refusal, as is an empty file.
    cut.pop_back();
    EXPECT_FALSE(decode_pointer(cut));
    EXPECT_FALSE(decode_pointer({}));
}

TEST_F(WinTest, SystemPointersChangeTheShapeAtOnce)
{
    HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    ASSERT_NE(arrow, 0u);
    ASSERT_NE(wait, 0u);
    EXPECT_NE(arrow, wait);
    // An unknown pointer number or a null desktop gives 0, not a default pointer.
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, 99, FALSE), 0u);
    EXPECT_EQ(WinQuerySysPointer(0, SPTR_ARROW, FALSE), 0u);
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, wait));
    EXPECT_EQ(current_pointer_shape(), SPTR_WAIT);
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), wait);
    // A handle that names no pointer is refused and leaves the current shape as it was.
    EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, 0x777));
    EXPECT_EQ(current_pointer_shape(), SPTR_WAIT);
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, arrow));
    EXPECT_EQ(current_pointer_shape(), SPTR_ARROW);
}

TEST_F(WinTest, AlarmRingsQuicklyAndIsCounted)
{
    // The count is compared with its value at the start, as it may not begin at zero.
    unsigned before = alarm_count();
    Uint64 start = SDL_GetTicks64();
    EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_ERROR));
    EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_ERROR));
    EXPECT_LT(SDL_GetTicks64() - start, 1000u);  // never waits for the sound
    EXPECT_EQ(alarm_count(), before + 2);
    EXPECT_FALSE(WinAlarm(0, WA_ERROR));
    EXPECT_FALSE(WinAlarm(HWND_DESKTOP, 77));
    // Refused alarms are not counted.
    EXPECT_EQ(alarm_count(), before + 2);
}

TEST_F(WinTest, InputStateClipboardAndDesktop)
{
    HWND client = 0;
    make_std_window(&client);
    key(SDLK_LSHIFT, KMOD_LSHIFT);
    EXPECT_TRUE(key_is_down(VK_SHIFT));
    EXPECT_FALSE(key_is_down(VK_CTRL));
    key_up(SDLK_LSHIFT);
    EXPECT_FALSE(key_is_down(VK_SHIFT));
    // The client's parent is the frame, which make_std_window also returns but this test doesn't
    // keep.
    button(WinQueryWindow(client, QW_PARENT, FALSE), 20, 20, true);
    EXPECT_TRUE(button1_is_down());
    button(WinQueryWindow(client, QW_PARENT, FALSE), 20, 20, false);
    EXPECT_FALSE(button1_is_down());

    set_clipboard_text("CAF\x82 \xe2\x82\xac");  // code page 850: e acute, then a box character
    // Every byte is one code page character, so the last three, though they look like UTF-8, must
    // come back unchanged.
    EXPECT_EQ(clipboard_text(), "CAF\x82 \xe2\x82\xac");
    SDL_SetClipboardText("na\xc3\xafve \xe2\x82\xac");  // the euro sign has no code page 850 form
    // The host's text is UTF-8: the two bytes of the i with diaeresis become 0x8b, and the euro
    // sign is left out with nothing in its place, so the text ends in a space.
    EXPECT_EQ(clipboard_text(), "na\x8bve ");

    SIZEL desk = desktop_size();
    EXPECT_EQ(desk.cx, 1600);
    EXPECT_EQ(desk.cy, 1000);
}

}  // namespace
}  // namespace lx::win
