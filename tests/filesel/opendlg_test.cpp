/*
 * Drives the Open-file dialog through scripted user actions and checks what it shows and what it
 * leaves behind. Each table row holds a list of steps and the outcome expected from them; the
 * fixture builds a small tree of two drives, and the one test body runs the row's steps in the
 * dialog. Checks of the visible state are themselves steps, so they run between the keys and
 * clicks while the dialog is open. The result, szFileName, the recorded messages, the alarms and
 * the current directory are compared once the dialog has closed.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "common/lantorix.h"
#include "filesel/opendlg.h"
#include "platform/win/desktop.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/host_tree.h"

namespace {

using namespace lx::test;

const Dialog kOpenDialog{IDD_OPEN, OPENDLGPROC};

// Put into szFileName ahead of each run. The tree has no such file and no step types the name, so
// finding it afterwards means that the dialog left szFileName alone.
constexpr char kBefore[] = "C:\\BEFORE.BMP";

// What the dialog shows: the current-directory text, both lists, the entry field.
struct View {
    std::string curdir;
    std::vector<std::string> dirs;
    std::vector<std::string> files;
    std::string field;
};

Step ExpectView(View view)
{
    // The view is captured by copy because the step runs long after ExpectView has returned. The
    // lists are compared in order, so a wrongly sorted list fails too.
    return Check([view](HWND dlg) {
        EXPECT_EQ(window_text(item(dlg, IDC_CURDIR)), view.curdir);
        EXPECT_EQ(list_items(dlg, IDC_DIRLIST), view.dirs);
        EXPECT_EQ(list_items(dlg, IDC_FILELIST), view.files);
        EXPECT_EQ(window_text(item(dlg, IDC_FILENAME)), view.field);
    });
}

// Drive A: ART, SUN.BMP. Drive C: PICS with OLD (MOON.BMP), NEW (empty), CAT.BMP, DOG.BMP.
const View kPics{"C:\\PICS", {" A:", " C:", "..", "NEW", "OLD"}, {"CAT.BMP", "DOG.BMP"}, ""};
const View kOld{"C:\\PICS\\OLD", {" A:", " C:", ".."}, {"MOON.BMP"}, ""};
const View kNew{"C:\\PICS\\NEW", {" A:", " C:", ".."}, {}, ""};
// At a root the list has no ".." entry, unlike the views of PICS and below. Drive entries begin
// with a space, which steps that pick one must include.
const View kDriveA{"A:\\", {" A:", " C:", "ART"}, {"SUN.BMP"}, ""};

// Takes the view by value, so the shared constant stays as it is. It serves the rows where refused
// text must remain in the entry field.
View WithField(View v, std::string field)
{
    v.field = std::move(field);
    return v;
}

// Looks at the global szItemText instead of a window, since a single click in the directory list
// changes nothing that ExpectView could see.
Step ExpectItemText(std::string text)
{
    return Check([text](HWND) { EXPECT_STREQ(szItemText, text.c_str()); });
}

Step ExpectField(std::string text)
{
    return Check([text](HWND dlg) { EXPECT_EQ(window_text(item(dlg, IDC_FILENAME)), text); });
}

struct DialogCase {
    const char* what;
    std::vector<Step> steps;
    // TRUE when the dialog ended by opening, even from an empty file list; FALSE when it was
    // cancelled.
    USHORT result;
    const char* file_name;  // szFileName afterwards
    std::vector<Note> notes;
    // Alarms raised during this run alone, not the running total.
    unsigned alarms;
    const char* current;  // the current drive and directory afterwards
};

// The tables follow the lists' selections and Enters, and the commands by their ids alone.
std::vector<Note> Followed(const std::vector<Note>& notes)
{
    std::vector<Note> out;
    for (const Note& n : notes) {
        // Rebuilt with 0 as second argument to equal kOk and kCancel, so Enter in the entry field
        // and a click on the button give the same note.
        if (n.msg == WM_COMMAND) out.push_back(Command(n.id, 0));
        // A double-click leaves two notes here, LN_SELECT and then LN_ENTER; a single click leaves
        // only LN_SELECT. Other notifications are dropped.
        if (n.msg == WM_CONTROL && (n.id == IDC_DIRLIST || n.id == IDC_FILELIST) &&
            (n.code == LN_SELECT || n.code == LN_ENTER))
            out.push_back(n);
    }
    return out;
}

const Note kDirSelect = Control(IDC_DIRLIST, LN_SELECT), kDirEnter = Control(IDC_DIRLIST, LN_ENTER);
const Note kFileSelect = Control(IDC_FILELIST, LN_SELECT), kFileEnter = Control(IDC_FILELIST, LN_ENTER);
const Note kOk = Command(DID_OK, 0), kCancel = Command(DID_CANCEL, 0);

// Must stay below the views and notes it copies, as these are initialized in order of definition.
// Rows that don't end the dialog themselves finish with Esc, hence their closing kCancel.
// Cancelling does not undo a change of directory: "old", Enter, Esc ends in C:\PICS\OLD. A refused
// name can also leave a change behind: "a:averylongname.bmp" raises one alarm but A: stays
// selected, while "q:x.bmp" changes nothing.
const DialogCase kDialogCases[] = {
    {"the dialog opens on the current directory with an empty entry field",
     {ExpectView(kPics), Press(VK_ESC)},
     FALSE,
     kBefore,
     {kCancel},
     0,
     "C:\\PICS"},
    {"double-clicking a directory enters it and empties the entry field; .. goes back",
     {TypeText("x"), DoubleClickItem(IDC_DIRLIST, "OLD"), ExpectView(kOld),
      DoubleClickItem(IDC_DIRLIST, ".."), ExpectView(kPics), Press(VK_ESC)},
     FALSE,
     kBefore,
     {kDirSelect, kDirEnter, kDirSelect, kDirEnter, kCancel},
     0,
     "C:\\PICS"},
    {"double-clicking a drive selects it; each drive keeps its directory; the current drive again changes "
     "nothing",
     {DoubleClickItem(IDC_DIRLIST, " A:"), ExpectView(kDriveA), DoubleClickItem(IDC_DIRLIST, " C:"),
      ExpectView(kPics), DoubleClickItem(IDC_DIRLIST, " C:"), ExpectView(kPics), Press(VK_ESC)},
     FALSE,
     kBefore,
     {kDirSelect, kDirEnter, kDirSelect, kDirEnter, kDirSelect, kDirEnter, kCancel},
     0,
     "C:\\PICS"},
    {"Enter in the directory list: a directory, then a drive",
     {Focus(IDC_DIRLIST), Press(VK_END), Press(VK_ENTER), ExpectView(kOld), Press(VK_HOME), Press(VK_ENTER),
      ExpectView(kDriveA), Press(VK_ESC)},
     FALSE,
     kBefore,
     {kDirSelect, kDirEnter, kDirSelect, kDirEnter, kCancel},
     0,
     "A:\\"},
    {"a single click on a drive or a directory fetches its text and changes nothing visible",
     {ClickItem(IDC_DIRLIST, "NEW"), ExpectItemText("NEW"), ClickItem(IDC_DIRLIST, " A:"),
      ExpectItemText(" A:"), ExpectView(kPics), Press(VK_ESC)},
     FALSE,
     kBefore,
     {kDirSelect, kDirSelect, kCancel},
     0,
     "C:\\PICS"},
    {"Enter in the file list ends with the listed file's full path",
     {Focus(IDC_FILELIST), Press(VK_END), ExpectField("DOG.BMP"), Press(VK_ENTER)},
     TRUE,
     "C:\\PICS\\DOG.BMP",
     {kFileSelect, kFileEnter},
     0,
     "C:\\PICS"},
    {"double-clicking a file ends with its full path",
     {DoubleClickItem(IDC_FILELIST, "DOG.BMP")},
     TRUE,
     "C:\\PICS\\DOG.BMP",
     {kFileSelect, kFileEnter},
     0,
     "C:\\PICS"},
    {"a single click on a file puts its name into the entry field; Open then takes it",
     {ClickItem(IDC_FILELIST, "CAT.BMP"), ExpectField("CAT.BMP"), ClickButton(DID_OK)},
     TRUE,
     "C:\\PICS\\CAT.BMP",
     {kFileSelect, kOk},
     0,
     "C:\\PICS"},
    {"a file in a directory below, found by double-clicks",
     {DoubleClickItem(IDC_DIRLIST, "OLD"), DoubleClickItem(IDC_FILELIST, "MOON.BMP")},
     TRUE,
     "C:\\PICS\\OLD\\MOON.BMP",
     {kDirSelect, kDirEnter, kFileSelect, kFileEnter},
     0,
     "C:\\PICS\\OLD"},
    {"a typed file name and Enter",
     {TypeText("dog.bmp"), Press(VK_ENTER)},
     TRUE,
     "C:\\PICS\\DOG.BMP",
     {kOk},
     0,
     "C:\\PICS"},
    {"a typed name of a file that is not there is still a full path",
     {TypeText("old\\none.bmp"), ClickButton(DID_OK)},
     TRUE,
     "C:\\PICS\\OLD\\NONE.BMP",
     {kOk},
     0,
     "C:\\PICS\\OLD"},
    {"a typed directory becomes current and the entry field is emptied",
     {TypeText("old"), Press(VK_ENTER), ExpectView(kOld), Press(VK_ESC)},
     FALSE,
     kBefore,
     {kOk, kCancel},
     0,
     "C:\\PICS\\OLD"},
    {"a typed drive alone selects it",
     {TypeText("a:"), Press(VK_ENTER), ExpectView(kDriveA), Press(VK_ESC)},
     FALSE,
     kBefore,
     {kOk, kCancel},
     0,
     "A:\\"},
    {"a name on a drive that does not exist: the alarm, and the text stays",
     {TypeText("q:x.bmp"), Press(VK_ENTER), ExpectView(WithField(kPics, "q:x.bmp")), Press(VK_ESC)},
     FALSE,
     kBefore,
     {kOk, kCancel},
     1,
     "C:\\PICS"},
    {"a drive then a name too long: the alarm, and the lists show the new drive",
     {TypeText("a:averylongname.bmp"), Press(VK_ENTER), ExpectView(WithField(kDriveA, "a:averylongname.bmp")),
      Press(VK_ESC)},
     FALSE,
     kBefore,
     {kOk, kCancel},
     1,
     "A:\\"},
    {"Enter in an empty file list ends with TRUE and leaves szFileName as it was",
     {DoubleClickItem(IDC_DIRLIST, "NEW"), ExpectView(kNew), Focus(IDC_FILELIST), Press(VK_ENTER)},
     TRUE,
     kBefore,
     {kDirSelect, kDirEnter, kFileEnter},
     0,
     "C:\\PICS\\NEW"},
    {"the Esc=Cancel button",
     {TypeText("dog.bmp"), ClickButton(DID_CANCEL)},
     FALSE,
     kBefore,
     {kCancel},
     0,
     "C:\\PICS"},
    {"the entry field takes 80 characters",
     {TypeText(std::string(81, 'a')), ExpectField(std::string(80, 'a')), Press(VK_ESC)},
     FALSE,
     kBefore,
     {kCancel},
     0,
     "C:\\PICS"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DialogCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.what;
}

class OpenDialog : public DialogTest, public testing::WithParamInterface<DialogCase> {
protected:
    void SetUp() override
    {
        // This override replaces the base set-up, which therefore has to be called by hand.
        DialogTest::SetUp();
        // A trailing slash makes an empty directory. The host names are lower case, while the
        // views expect them in upper case.
        tree.add({"a/art/", "a/sun.bmp", "c/pics/old/moon.bmp", "c/pics/new/", "c/pics/cat.bmp",
                  "c/pics/dog.bmp"});
        tree.start_in("A=a;C=c", "c/pics");
        // szFileName is global and would otherwise still hold the path opened by an earlier row.
        strcpy(szFileName, kBefore);
    }
    HostTree tree;
};

TEST_P(OpenDialog, Scenario)
{
    const DialogCase& c = GetParam();
    // Read before the run, so that the later subtraction leaves out alarms from earlier rows.
    unsigned alarms = lx::win::alarm_count();
    EXPECT_EQ(run(c.steps, {}, kOpenDialog), c.result);
    EXPECT_STREQ(szFileName, c.file_name);
    EXPECT_EQ(Followed(notes()), c.notes);
    EXPECT_EQ(lx::win::alarm_count() - alarms, c.alarms);
    EXPECT_EQ(lx::test::current_directory(), c.current);
    // Closed, the dialog leaves nothing open on any drive: a removable medium can be unmounted.
    EXPECT_EQ(tree.open_below(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Dialog, OpenDialog, testing::ValuesIn(kDialogCases));

}  // namespace
