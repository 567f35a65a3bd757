// What the window services tell assistive technology, asked of their provider directly: names
// leave out the blanks that lay a text out, and the viewer's picture is named after the file only
// while a paint has put a picture on display.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "common/lantorix.h"
#include "platform/win/accessible.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/memory_ps.h"
#include "tests/support/win_test.h"

namespace lx::test {
namespace {

using host::a11y::Description;
using host::a11y::Node;

Description describe(const Node& node)
{
    Description d;
    EXPECT_TRUE(win::accessibility_provider().describe(node, &d));
    return d;
}

using AccessibleList = DialogTest;

TEST_F(AccessibleList, ItemsAreNamedWithoutTheirPaddingAndKeepTheirText)
{
    struct Case {
        const char* text;
        const char* name;
    };
    const Case cases[] = {{" C:", "C:"}, {"..", ".."}, {"  TWO WORDS  ", "TWO WORDS"}, {"   ", ""}};
    run({[&](HWND dlg) {
        HWND list = WinWindowFromID(dlg, kDirList);
        for (const Case& c : cases) WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(c.text));
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
            SCOPED_TRACE(cases[i].text);
            EXPECT_EQ(describe(Node{list, i}).name, cases[i].name);
            char text[80] = {};
            WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
            EXPECT_STREQ(text, cases[i].text);
        }
    }});
}

// Edits through assistive technology go in as typing does: text that code page 850 cannot hold is
// refused whole (a part of it could name another file), and a text longer than the field holds is
// typed only until the field refuses a character.
using AccessibleEntry = DialogTest;

int g_typed = 0;
PFNWP g_entry_proc = nullptr;

MRESULT counting_entry_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CHAR) ++g_typed;
    return g_entry_proc(hwnd, msg, mp1, mp2);
}

TEST_F(AccessibleEntry, EditsGoInAsTypingDoesOrNotAtAll)
{
    run({[&](HWND dlg) {
        HWND entry = WinWindowFromID(dlg, kFileName);
        host::a11y::Provider& p = win::accessibility_provider();
        auto text = [&] {
            host::a11y::TextState t;
            EXPECT_TRUE(p.text(Node{entry}, &t));
            return t.text;
        };
        ASSERT_TRUE(p.replace_text(Node{entry}, 0, 0, "quad.bmp"));
        struct Case {
            const char* utf8;
            bool taken;
            const char* after;
        };
        const Case cases[] = {
            {"\u6f22\u5b57.bmp", false, "quad.bmp"},
            {"\u00e9\u00e9\u00e9\u4e2d.bmp", false, "quad.bmp"},
            {"\u00e9\u00e9\u00e9.bmp", true, "\u00e9\u00e9\u00e9.bmp"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.utf8);
            EXPECT_EQ(p.can_hold(c.utf8), c.taken);
            EXPECT_EQ(p.replace_text(Node{entry}, 0, static_cast<int>(text().size()), c.utf8), c.taken);
            EXPECT_EQ(text(), c.after);
        }
        g_entry_proc = WinSubclassWindow(entry, counting_entry_proc);
        WinSendMsg(entry, EM_SETTEXTLIMIT, MPFROMSHORT(40), nullptr);
        const size_t room = 40 - 7;
        EXPECT_TRUE(p.replace_text(Node{entry}, 7, 7, std::string(1 << 20, 'x')));
        EXPECT_EQ(text(), "\u00e9\u00e9\u00e9.bmp" + std::string(room, 'x'));
        EXPECT_EQ(g_typed, static_cast<int>(room) + 1);  // and the one refused
        WinSubclassWindow(entry, g_entry_proc);
    }});
}

// A client that blits the bitmap of a memory PS over itself while there is one, and erases
// itself otherwise, as the viewer does.
MemoryPs* g_picture = nullptr;

MRESULT picture_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (g_picture) {
        POINTL points[] = {{0, 0}, {40, 30}, {0, 0}, {4, 3}};
        GpiBitBlt(hps, g_picture->hps, 4, points, ROP_SRCCOPY, BBO_IGNORE);
    } else {
        GpiErase(hps);
    }
    WinEndPaint(hps);
    return nullptr;
}

using AccessiblePicture = WinTest;

TEST_F(AccessiblePicture, NamedAfterTheFileOnlyWhileAPictureIsOnDisplay)
{
    MemoryPs picture;
    picture.select_new(4, 3);
    ASSERT_TRUE(WinRegisterClass(hab, "Pic", picture_proc, CS_SIZEREDRAW, 0));
    ULONG flags = FCF_LANTORIX;
    HWND client = 0;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Pic", nullptr, 0, 0, ID_RESOURCES, &client);
    ASSERT_NE(frame, 0u);
    struct Step {
        const char* title;
        MemoryPs* shown;
        const char* name;
    };
    const Step steps[] = {
        {nullptr, nullptr, ""},                            // nothing open yet
        {"C:\\PICS\\A.BMP", &picture, "C:\\PICS\\A.BMP"},  // loaded
        {"C:\\PICS\\BAD.BMP", nullptr, ""},                // the title names it, the load failed
        {"C:\\PICS\\B.BMP", &picture, "C:\\PICS\\B.BMP"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.title ? s.title : "(none)");
        g_picture = s.shown;
        if (s.title) WinSetWindowText(frame, s.title);
        WinInvalidateRect(client, nullptr, FALSE);
        idle();
        Description d = describe(Node{client});
        EXPECT_EQ(d.role, host::a11y::Role::image);
        EXPECT_EQ(d.name, s.name);
        EXPECT_EQ(d.image.cx > 0 && d.image.cy > 0, s.shown != nullptr) << d.image.cx << " x " << d.image.cy;
    }
    g_picture = nullptr;
    WinDestroyWindow(frame);
}

}  // namespace
}  // namespace lx::test
