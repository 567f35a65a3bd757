// What the window services tell assistive technology, asked of their provider directly: names
// leave out the blanks that lay a text out; a value line is labelled by its caption and describes
// the entry field and the lists; a dialog of lines and buttons is an alert; buttons carry their keys;
// and the viewer's picture is named after the file only while a paint has put a picture on
// display.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/lantorix.h"
#include "platform/resources.h"
#include "platform/win/a11y_provider.h"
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

// The table lies over the whole rows in sight that hold items: a screen reader finds a cell at each
// of its edges, however far the list is scrolled and however few its items.
TEST_F(AccessibleList, EveryEdgeOfTheTableLiesOnACell)
{
    run({[&](HWND dlg) {
        HWND list = WinWindowFromID(dlg, kFileList);
        host::a11y::Provider& p = win::accessibility_provider();
        Description empty = describe(Node{list});
        EXPECT_GT(empty.extents.cy, 0);
        char name[16];
        for (int count : {1, 3, 500}) {
            SCOPED_TRACE(count);
            WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
            for (int i = 0; i < count; ++i) {
                std::snprintf(name, sizeof name, "F%03d.BMP", i);
                WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(name));
            }
            for (SHORT top : {0, 240, 499}) {
                WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(top), nullptr);
                SCOPED_TRACE(top);
                host::a11y::Rect r = describe(Node{list}).extents;
                for (int y : {r.y, r.y + r.cy - 1}) {
                    std::optional<Node> cell = p.child_at_point(Node{list}, r.x, y);
                    ASSERT_TRUE(cell) << r.x << ", " << y;
                    EXPECT_TRUE(describe(*cell).states & host::a11y::State::showing);
                }
                EXPECT_FALSE(p.child_at_point(Node{list}, r.x, r.y + r.cy));
            }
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

using AccessibleDialog = DialogTest;

TEST_F(AccessibleDialog, ValueLineIsLabelledByItsCaptionAndDescribesTheDialogAndItsLists)
{
    run({[&](HWND dlg) {
        WinSetDlgItemText(dlg, kCurDir, "C:\\PICS");
        HWND path = WinWindowFromID(dlg, kCurDir);
        Description p = describe(Node{path});
        EXPECT_EQ(p.name, "C:\\PICS");
        ASSERT_TRUE(p.labelled_by);
        HWND caption = p.labelled_by->window;
        char text[80] = {};
        WinQueryWindowText(caption, sizeof text, text);
        EXPECT_STREQ(text, "Current Directory:");
        EXPECT_EQ(describe(Node{caption}).label_for, Node{path});
        EXPECT_EQ(describe(Node{dlg}).role, host::a11y::Role::dialog);
        // The path describes the controls that take a label: what has the focus tells it.
        for (USHORT id : {kFileName, kDirList, kFileList}) {
            HWND control = WinWindowFromID(dlg, id);
            Description c = describe(Node{control});
            EXPECT_EQ(c.description, "Current Directory: C:\\PICS");
            EXPECT_EQ(c.described_by, std::vector<Node>{Node{path}});
            EXPECT_NE(std::find(p.description_for.begin(), p.description_for.end(), Node{control}),
                      p.description_for.end());
        }
        // A list is a table of one column, its items the cells.
        Description list = describe(Node{WinWindowFromID(dlg, kDirList)});
        EXPECT_EQ(list.role, host::a11y::Role::table);
        EXPECT_TRUE(list.interfaces & host::a11y::Interface::table);
        EXPECT_EQ(list.columns, 1);
        // A list's current item, the one with the focus mark, is its active descendant.
        HWND dirs = WinWindowFromID(dlg, kDirList);
        EXPECT_EQ(win::accessibility_provider().active_descendant(Node{dirs}), std::nullopt);
        for (const char* t : {" C:", "..", "OLD"})
            WinSendMsg(dirs, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
        WinSendMsg(dirs, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
        EXPECT_EQ(win::accessibility_provider().active_descendant(Node{dirs}), (Node{dirs, 2}));
        Description cell = describe(Node{dirs, 2});
        EXPECT_EQ(cell.role, host::a11y::Role::table_cell);
        EXPECT_TRUE(cell.interfaces & host::a11y::Interface::table_cell);
        EXPECT_EQ(cell.name, "OLD");
        EXPECT_TRUE(cell.states & host::a11y::State::selected);
        // The buttons' keys: Return for the default one, Escape for the cancel one.
        EXPECT_EQ(describe(Node{WinWindowFromID(dlg, DID_OK)}).actions.at(0).key_binding, ";;Return");
        EXPECT_EQ(describe(Node{WinWindowFromID(dlg, DID_CANCEL)}).actions.at(0).key_binding, ";;Escape");
    }});
}

TEST_F(AccessibleDialog, LinesAndPushButtonsAloneAreAnAlert)
{
    // The About box's kinds of items: lines of text, the icon, and OK; an icon whose text is words
    // is named by them, one that shows a resource by the task list's title.
    static const std::vector<uint8_t> bytes =
        build_template({{1, "", 0, 32, 32, 200, 88, 0x14000080, 5},
                        {5, "Lantorix", 0xffff, 10, 72, 180, 8, 0x80010101},
                        {5, "#1", 0xffff, 8, 64, 0, 0, 0x80000003},
                        {5, "Printer", 0xffff, 8, 56, 8, 8, 0x80000003},
                        {5, "Version 1.0", 0xffff, 10, 48, 180, 8, 0x80010101},
                        {3, "OK", DID_OK, 80, 8, 40, 16, 0x80030400}},
                       FCF_DLGBORDER);
    ResourceEntry entry{RT_DIALOG, 101, bytes.data(), bytes.size()};
    add_resources(std::span(&entry, 1));
    run({[&](HWND dlg) {
            Description d = describe(Node{dlg});
            EXPECT_EQ(d.role, host::a11y::Role::alert);
            EXPECT_EQ(d.name, "Lantorix");
            EXPECT_EQ(d.description, "");
            EXPECT_EQ(describe(Node{WinWindowFromID(dlg, DID_OK)}).actions.at(0).key_binding, ";;Return");
            for (auto [index, name] : {std::pair{1, "Lantorix"}, {2, "Printer"}}) {
                std::optional<Node> icon = win::accessibility_provider().child(Node{dlg}, index);
                ASSERT_TRUE(icon);
                Description i = describe(*icon);
                EXPECT_EQ(i.role, host::a11y::Role::icon);
                EXPECT_EQ(i.name, name);
            }
        }},
        {}, Dialog{101});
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
        host::a11y::Role role;
    };
    constexpr auto drawing_area = host::a11y::Role::drawing_area, image = host::a11y::Role::image;
    const Step steps[] = {
        {nullptr, nullptr, "", drawing_area},              // nothing open yet: blank, as GTK's
        {"C:\\PICS\\A.BMP", &picture, "A.BMP", image},     // loaded: the file's name, the frame has the path
        {"C:\\PICS\\BAD.BMP", nullptr, "", drawing_area},  // the title names it, the load failed
        {"C:\\PICS\\B.BMP", &picture, "B.BMP", image},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.title ? s.title : "(none)");
        g_picture = s.shown;
        if (s.title) WinSetWindowText(frame, s.title);
        WinInvalidateRect(client, nullptr, FALSE);
        idle();
        Description d = describe(Node{client});
        EXPECT_EQ(d.role, s.role);
        EXPECT_EQ(d.name, s.name);
        EXPECT_EQ(d.image.cx > 0 && d.image.cy > 0, s.shown != nullptr) << d.image.cx << " x " << d.image.cy;
    }
    g_picture = nullptr;
    WinDestroyWindow(frame);
}

}  // namespace
}  // namespace lx::test
