// Renders the test dialog with focus and selection visible, saves it as dialog.bmp beside the test
// (for a look), and checks the marks that must show: the selection, the focused list's edge, the
// default button's heavier edge.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/win/style.h"
#include "platform/win/testing.h"
#include "platform/win/window_info.h"
#include "tests/support/dialog_driver.h"

namespace lx::test {
namespace {

using Picture = DialogTest;

// Peeks only for WM_PAINT and dispatches until none is left, so the framebuffer read next holds
// the finished picture. Key and focus messages stay in the queue for the dialog's own loop.
void paint_everything()
{
    QMSG qmsg;
    while (WinPeekMsg(0, &qmsg, 0, WM_PAINT, WM_PAINT, PM_REMOVE)) WinDispatchMsg(0, &qmsg);
}

// Wraps the surface's own memory in an SDL surface, without copying, and writes that out. SDL
// wants the pitch in bytes and the stride counts 32-bit pels, hence the factor of 4.
void save_bmp(const lx::Surface& s, const std::string& path)
{
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(
        s.top, s.cx, s.cy, 32, static_cast<int>(s.stride * 4), SDL_PIXELFORMAT_RGB888);
    // A failed ASSERT leaves only this helper; the calling step carries on with its own checks.
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(SDL_SaveBMP(out, path.c_str()), 0);
    // Frees SDL's header only. The pels still belong to the lx::Surface, which must outlive this
    // call.
    SDL_FreeSurface(out);
}

// The colours inside a child's rectangle of the dialog.
std::set<uint32_t> colours_in(const lx::Surface& s, HWND child)
{
    // The rectangle counts from the lower-left corner with its right and top edges excluded, and
    // row(y) counts the same way, so no flip is needed. Clamping to the surface keeps a child that
    // sticks out from reading past it.
    RECTL r = win::window_rect_in_parent(child);
    std::set<uint32_t> seen;
    for (LONG y = std::max<LONG>(0, r.yBottom); y < std::min<LONG>(s.cy, r.yTop); ++y)
        for (LONG x = std::max<LONG>(0, r.xLeft); x < std::min<LONG>(s.cx, r.xRight); ++x)
            seen.insert(s.row(y)[x]);
    return seen;
}

// Offsets run from the child's lower-left corner: (1, 8) is its second column, eight rows above
// its lowest. Nothing is clamped, so the point must lie on the surface.
uint32_t pel(const lx::Surface& s, HWND child, LONG dx, LONG dy)
{
    RECTL r = win::window_rect_in_parent(child);
    return s.row(r.yBottom + dy)[r.xLeft + dx];
}

// Judges a pel by its lowest byte alone, which is enough for dark text on a light ground: 0x000000
// counts, 0xffffff does not. The rectangle must lie on the surface.
int dark_pels(const lx::Surface& s, const RECTL& r)
{
    int dark = 0;
    for (LONG y = r.yBottom; y < r.yTop; ++y)
        for (LONG x = r.xLeft; x < r.xRight; ++x) dark += (s.row(y)[x] & 0xff) < 0x80;
    return dark;
}

// Copies the pels, lowest row first, so that a picture taken in one step can be compared with one
// taken after the field is painted again.
std::vector<uint32_t> field_pels(const lx::Surface& s, HWND field)
{
    RECTL r = win::window_rect_in_parent(field);
    std::vector<uint32_t> pels;
    for (LONG y = r.yBottom; y < r.yTop; ++y)
        pels.insert(pels.end(), s.row(y) + r.xLeft, s.row(y) + r.xRight);
    return pels;
}

// Each step paints first and then reads the framebuffer. A change of focus made at the end of a
// step is therefore checked in the step after it.
TEST_F(Picture, ShowsFocusSelectionAndTheDefaultButton)
{
    std::vector<uint32_t> at_end;
    auto fill = [](HWND dlg) {
        WinSetDlgItemText(dlg, kCurDir, "C:\\PICS");
        // LIT_END keeps this order, so index 3, selected below, is HOLIDAY.
        for (const char* d : {" A:", " C:", "..", "HOLIDAY", "NEW", "OLD", "SCANS", "WORK", "ZOO"})
            WinSendDlgItemMsg(dlg, kDirList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(d));
        for (const char* f : {"CAT.BMP", "DOG.BMP", "SUNSET.BMP"})
            WinSendDlgItemMsg(dlg, kFileList, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(f));
        // The sorted list puts DOG.BMP at index 1, the name that also goes into the entry field.
        WinSendDlgItemMsg(dlg, kFileList, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
        WinSendDlgItemMsg(dlg, kDirList, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE));
        WinSetDlgItemText(dlg, kFileName, "DOG.BMP");
    };
    run({Focus(kDirList),
         [](HWND dlg) {
             paint_everything();
             lx::Surface s = win::testing::framebuffer(dlg);
             ASSERT_NE(s.top, nullptr);
             save_bmp(s, std::string(LX_PICTURE_DIR) + "/dialog.bmp");

             auto dirs = colours_in(s, item(dlg, kDirList));
             EXPECT_TRUE(dirs.count(win::style::colour::highlight)) << "the selected row";
             // Column 0 is the list's outermost edge, so a highlighted row further in cannot
             // satisfy this check.
             EXPECT_EQ(pel(s, item(dlg, kDirList), 0, 5), win::style::colour::highlight)
                 << "the focused list's edge";
             EXPECT_NE(pel(s, item(dlg, kFileList), 0, 5), win::style::colour::highlight);
             // The unfocused list still shows its selected row; only its edge differs.
             EXPECT_TRUE(colours_in(s, item(dlg, kFileList)).count(win::style::colour::highlight));
             // The default button has a two-pel dark edge, the other one a single line.
             EXPECT_EQ(pel(s, item(dlg, DID_OK), 1, 8), win::style::colour::dark);
             EXPECT_NE(pel(s, item(dlg, DID_CANCEL), 1, 8), win::style::colour::dark);
             EXPECT_GT(colours_in(s, item(dlg, DID_CANCEL)).size(), 4u) << "a label is drawn";
         },
         Press(VK_BACKTAB),  // to the entry field, its text selected
         [](HWND dlg) {
             paint_everything();
             lx::Surface s = win::testing::framebuffer(dlg);
             save_bmp(s, std::string(LX_PICTURE_DIR) + "/dialog-entry.bmp");
             EXPECT_TRUE(colours_in(s, item(dlg, kFileName)).count(win::style::colour::highlight));
             WinSetFocus(HWND_DESKTOP, item(dlg, DID_CANCEL));
         },
         [](HWND dlg) {
             paint_everything();
             lx::Surface s = win::testing::framebuffer(dlg);
             save_bmp(s, std::string(LX_PICTURE_DIR) + "/dialog-button.bmp");
             // The focused push button takes the default emphasis from Open.
             EXPECT_EQ(pel(s, item(dlg, DID_CANCEL), 1, 8), win::style::colour::dark);
             EXPECT_NE(pel(s, item(dlg, DID_OK), 1, 8), win::style::colour::dark);
             // A name longer than the field, the caret at its end.
             WinSendDlgItemMsg(dlg, kFileName, EM_SETTEXTLIMIT, MPFROMSHORT(80), MPVOID);
             // The limit goes up first, so that all 56 characters fit under 80.
             WinSetDlgItemText(dlg, kFileName,
                               "C:\\PICTURES\\HOLIDAY\\1990\\SUMMER\\BEACH\\EVENING\\SUNSET.BMP");
             WinSetFocus(HWND_DESKTOP, item(dlg, kFileName));
         },
         Press(VK_END),
         [&](HWND dlg) {
             paint_everything();
             lx::Surface s = win::testing::framebuffer(dlg);
             save_bmp(s, std::string(LX_PICTURE_DIR) + "/dialog-scrolled.bmp");
             // Kept for the last step, which compares the field after Home with this picture.
             at_end = field_pels(s, item(dlg, kFileName));
             RECTL r = win::window_rect_in_parent(item(dlg, kFileName));
             // An 80-pel strip near the right end, inset so that the field's border does not count
             // as ink.
             EXPECT_GT(dark_pels(s, RECTL{r.xRight - 90, r.yBottom + 4, r.xRight - 10, r.yTop - 4}), 20)
                 << "the end of the name shows";
             // The key takes effect only after this step returns, so the next one looks at the
             // result.
             press(VK_HOME);
         },
         [&](HWND dlg) {
             paint_everything();
             EXPECT_NE(field_pels(win::testing::framebuffer(dlg), item(dlg, kFileName)), at_end)
                 << "Home scrolls back";
             WinDismissDlg(dlg, 0);
         }},
        fill);
}

}  // namespace
}  // namespace lx::test
