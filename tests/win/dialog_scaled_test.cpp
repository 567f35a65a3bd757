// The program's dialogs at a display scale other than 1x (LX_TEST_SCALE, set as LANTORIX_SCALE
// before anything is drawn): they grow by the scale in dialog units, lines grow by its whole part,
// the icon is magnified by that whole part, and text is rendered at the scaled size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "common/lantorix.h"
#include "platform/host/display_scale.h"
#include "platform/host/font.h"
#include "platform/resources.h"
#include "platform/win/menu.h"
#include "platform/win/pointer_image.h"
#include "platform/win/style.h"
#include "platform/win/testing.h"
#include "platform/win/window_info.h"
#include "tests/support/dialog_driver.h"

namespace lx::test {
namespace {

constexpr double kScale = LX_TEST_SCALE;
constexpr LONG kWhole = static_cast<LONG>(kScale);

LONG at_scale(LONG pels_at_1x)
{
    return static_cast<LONG>(std::lround(pels_at_1x * kScale));
}

class LX_TEST_SUITE : public DialogTest {
protected:
    static void SetUpTestSuite() { setenv("LANTORIX_SCALE", LX_TEST_SCALE_TEXT, 1); }
    void SetUp() override
    {
        ASSERT_EQ(host::display_scale(), kScale);
        DialogTest::SetUp();
    }
};

// A window's place in its parent: lower-left corner and size.
struct Box {
    LONG x, y, cx, cy;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "(" << b.x << ", " << b.y << ") " << b.cx << " x " << b.cy;
}

Box box_of(HWND hwnd)
{
    RECTL r = win::window_rect_in_parent(hwnd);
    return Box{r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom};
}

Box at_scale(Box b)
{
    return Box{at_scale(b.x), at_scale(b.y), at_scale(b.cx), at_scale(b.cy)};
}

HWND icon_static(HWND dlg)
{
    for (size_t i = 0; i < win::child_count(dlg); ++i) {
        HWND child = win::child_at(dlg, i);
        if (win::is_class(child, WC_STATIC) && (win::window_style(child) & 0x000f) == SS_ICON) return child;
    }
    return 0;
}

TEST_F(LX_TEST_SUITE, TheFontAndTheMenuBarGrowByTheScale)
{
    host::FontMetrics m = host::Font::system().metrics();
    EXPECT_EQ(m.height, at_scale(16));
    EXPECT_EQ(m.avg_char_width, at_scale(8));
    EXPECT_EQ(win::menu_bar_height(), at_scale(16) + at_scale(6));
}

// Shrunk as far as the host lets it, the program's frame keeps its action bar with the whole File
// item and one line of client area, which still paints.
TEST_F(LX_TEST_SUITE, TheFrameKeepsItsMenuBarAndALineOfClientArea)
{
    WinRegisterClass(0, "ScaledClient", erasing_proc, CS_SIZEREDRAW, 0);
    ULONG flags = 0x4C3F;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "ScaledClient", nullptr, 0, 0,
                                    ID_RESOURCES, &client);
    ASSERT_NE(frame, 0u);
    SDL_SetWindowSize(SDL_GetWindowFromID(win::testing::host_window_id(frame)), 1, 1);
    win::testing::run_until_idle(0);

    Box f = box_of(frame), c = box_of(client);
    LONG bar = win::menu_bar_height();
    EXPECT_EQ(f.cy, bar + at_scale(16));
    EXPECT_EQ(c, (Box{0, 0, f.cx, at_scale(16)}));
    lx::Surface s = win::testing::framebuffer(frame);
    ASSERT_EQ(s.cx, f.cx);
    LONG first = s.cx, last = -1;  // the columns with ink in the bar, above its bottom line
    for (LONG y = c.cy + kWhole; y < f.cy; ++y) {
        for (LONG x = 0; x < s.cx; ++x) {
            if (s.row(y)[x] == win::style::colour::face) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    EXPECT_GT(first, 0) << "File is cut on the left";
    EXPECT_LT(last, s.cx - 1) << "File is cut on the right";
    EXPECT_GT(last - first, at_scale(16)) << "no File";
    int unpainted = 0;
    for (LONG y = 0; y < c.cy; ++y)
        for (LONG x = 0; x < c.cx; ++x) unpainted += s.row(y)[x] != win::style::colour::window;
    EXPECT_EQ(unpainted, 0);
    WinDestroyWindow(frame);
}

TEST_F(LX_TEST_SUITE, TheOpenDialogAndItsItemsGrowByTheScale)
{
    HWND dlg = 0;
    run({[&](HWND d) {
            dlg = d;
            // At 1x: the frame at (16, 16), 480 x 340; the Open button at (64, 16), 128 x 32; the file
            // list at (268, 64), 184 x 128.
            EXPECT_EQ(box_of(d), at_scale(Box{16, 16, 480, 340}));
            EXPECT_EQ(box_of(item(d, DID_OK)), at_scale(Box{64, 16, 128, 32}));
            EXPECT_EQ(box_of(item(d, IDC_FILELIST)), at_scale(Box{268, 64, 184, 128}));
        }},
        {}, {IDD_OPEN});
    EXPECT_NE(dlg, 0u);
}

TEST_F(LX_TEST_SUITE, TheDialogBorderIsMadeOfLinesOfTheScalesWholePart)
{
    run({[&](HWND d) {
            lx::Surface s = win::testing::framebuffer(d);
            ASSERT_NE(s.top, nullptr);
            LONG y = s.cy / 2;
            for (LONG i = 0; i < 3 * kWhole; ++i) {
                uint32_t left = i < kWhole       ? win::style::colour::dark
                                : i < 2 * kWhole ? win::style::colour::light
                                                 : win::style::colour::face;
                uint32_t right = i < kWhole       ? win::style::colour::dark
                                 : i < 2 * kWhole ? win::style::colour::shadow
                                                  : win::style::colour::face;
                EXPECT_EQ(s.row(y)[i], left) << "left edge, " << i << " pels in";
                EXPECT_EQ(s.row(y)[s.cx - 1 - i], right) << "right edge, " << i << " pels in";
            }
        }},
        {}, {IDD_ABOUT});
}

TEST_F(LX_TEST_SUITE, TheAboutIconIsMagnifiedByTheScalesWholePart)
{
    auto icon = win::decode_pointer(find_resource(RT_POINTER, ID_RESOURCES));
    ASSERT_TRUE(icon);
    run({[&](HWND d) {
            HWND shown = icon_static(d);
            ASSERT_NE(shown, 0u);
            Box b = box_of(shown);
            constexpr LONG n = win::PointerImage::kSize;
            ASSERT_EQ(b.cx, n * kWhole);
            ASSERT_EQ(b.cy, n * kWhole);
            lx::Surface s = win::testing::framebuffer(d);
            int wrong = 0;
            for (LONG y = 0; y < n * kWhole; ++y) {
                for (LONG x = 0; x < n * kWhole; ++x) {
                    uint32_t source = icon->argb[static_cast<size_t>(y / kWhole * n + x / kWhole)];
                    uint32_t expected = (source >> 24) ? source & 0xffffff : win::style::colour::face;
                    wrong += s.row(b.y + b.cy - 1 - y)[b.x + x] != expected;
                }
            }
            EXPECT_EQ(wrong, 0);
        }},
        {}, {IDD_ABOUT});
}

// The icon keeps the top-left corner of the room the template gives it, which grows by the
// scale itself: its top lines up with the name line's, at 1.5x as at 2x.
TEST_F(LX_TEST_SUITE, TheAboutIconLinesUpWithTheNameLine)
{
    run({[&](HWND d) {
            Box icon = box_of(icon_static(d));
            Box name = box_of(win::child_at(d, 0));  // "Lantorix"
            EXPECT_EQ(icon.y + icon.cy, name.y + name.cy);
            EXPECT_EQ(icon.x, at_scale(16));  // 8 dialog units, 16 pels at 1x
        }},
        {}, {IDD_ABOUT});
}

// A magnified 1x text would be made of whole blocks of kWhole x kWhole pels; text rendered at the
// scaled size is not. Only a whole scale could be mistaken for a magnification.
TEST_F(LX_TEST_SUITE, TextIsRenderedAtTheScaledSizeNotMagnified)
{
    if (kWhole != kScale) GTEST_SKIP() << "no whole magnification to tell apart";
    run({[&](HWND d) {
            lx::Surface s = win::testing::framebuffer(d);
            RECTL heading = win::window_rect_in_parent(win::child_at(d, 0));  // "Open File"
            int ink = 0, split_blocks = 0;
            for (LONG y = heading.yBottom; y + kWhole <= heading.yTop; y += kWhole) {
                for (LONG x = heading.xLeft; x + kWhole <= heading.xRight; x += kWhole) {
                    uint32_t corner = s.row(y)[x];
                    bool uniform = true;
                    for (LONG dy = 0; dy < kWhole; ++dy)
                        for (LONG dx = 0; dx < kWhole; ++dx)
                            uniform = uniform && s.row(y + dy)[x + dx] == corner;
                    ink += corner != win::style::colour::face;
                    split_blocks += !uniform;
                }
            }
            EXPECT_GT(ink, 50);
            EXPECT_GT(split_blocks, ink / 4);
        }},
        {}, {IDD_OPEN});
}

}  // namespace
}  // namespace lx::test
