#!/usr/bin/python3
"""The real program through AT-SPI, as a screen reader or an automation tool reaches it.

accessibility.py PROGRAM PICTURE_TOOL LAUNCHER TMP [BUS_DEATH], inside a private session bus, on a
display of the test's own, in drive C: (TMP/c) at C:\\PICS. Starts the accessibility bus and the
program, then reads the tree of the frame, the menu, the About box and the Open-file dialog, types
and sets text, follows the focus through Tab and into a refilled list, hears the keypad's keys,
opens a file and closes the About box by their actions, makes calls at the limits, and kills the
bus (BUS_DEATH: "idle", the default, or "answering") before the program is closed.
"""
import os
import subprocess
import sys
import time

import faulthandler
import signal

import pyatspi
from gi.repository import GLib

program, tool, launcher, tmp = sys.argv[1:5]
bus_death = sys.argv[5] if len(sys.argv) > 5 else "idle"  # how the accessibility bus dies at the end
children = []  # processes to end


def fail(message):
    subprocess.run(["import", "-window", "root", os.path.join(tmp, "failure.png")], check=False)
    if children and children[-1].poll() is None:  # where the program waits
        with open("/proc/%d/wchan" % children[-1].pid) as f:
            print("program in %s" % f.read(), file=sys.stderr)
    print("FAIL: " + message + " (kept: " + tmp + ")", file=sys.stderr)
    end_children()
    sys.exit(1)


def end_children():
    # SIGTERM: the bus launcher takes its bus daemon with it then.
    for p in reversed(children):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


def check(condition, message):
    if not condition:
        fail(message)


def pump(seconds):
    """Lets events come in for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, probe, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = probe()
        except GLib.Error:
            value = None
        if value:
            return value
        pump(0.05)
    fail("timed out waiting for " + what)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def states(o):
    o.clear_cache()  # fresh from the program (a cache off altogether makes libatspi call from events)
    return {pyatspi.stateToString(s) for s in o.getState().getStates()}


def kids(o):
    return [o.getChildAtIndex(i) for i in range(o.childCount)]


def shape(o):
    return (o.getRoleName(), o.name)


def relation(o, kind):
    for r in o.getRelationSet():
        if r.getRelationType() == kind:
            return r.getTarget(0)
    return None


def action(o, name):
    a = o.queryAction()
    for i in range(a.nActions):
        if a.getName(i) == name:
            return i, a.getKeyBinding(i)
    fail("%s has no action %r" % (shape(o), name))


def act(o, name):
    what = "%s refused %r" % (shape(o), name)  # before: the action may make it go
    check(o.queryAction().doAction(action(o, name)[0]), what)


def find_app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "Lantorix":
            return a
    return None


def title(window_name):
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(lantorix.pid)],
                         capture_output=True, text=True).stdout.split()
    names = [subprocess.run(["xdotool", "getwindowname", i], capture_output=True, text=True).stdout.strip()
             for i in ids]
    return window_name in names


def hung(signum, frame):
    faulthandler.dump_traceback()
    fail("the test takes too long")


signal.signal(signal.SIGALRM, hung)
signal.alarm(140)

# ---------------------------------------------------------------------------------------------
# Its output goes to a file: a bus daemon that outlived it would otherwise hold the test's pipe.
children.append(subprocess.Popen([launcher, "--launch-immediately"], stdout=open(os.path.join(tmp, "bus"), "w"),
                                 stderr=subprocess.STDOUT))
wait_for("the accessibility bus",
         lambda: b"unix" in subprocess.run(["xprop", "-root", "AT_SPI_BUS"], capture_output=True).stdout)
# The listeners only keep what came: a call into the bus from inside one can deadlock libatspi
# while the test waits for an answer of its own.
focus_events = []  # sources of focused: true
text_events = []  # (type, position, text)
events = []  # (type, source, any_data) of the rest
keystrokes = []  # (keysym, what it typed)
pyatspi.Registry.registerEventListener(lambda e: e.detail1 and focus_events.append(e.source),
                                       "object:state-changed:focused")
pyatspi.Registry.registerEventListener(lambda e: text_events.append((str(e.type), e.detail1, e.any_data)),
                                       "object:text-changed")
pyatspi.Registry.registerEventListener(lambda e: events.append((str(e.type), e.source, e.any_data)),
                                       "window:activate", "object:active-descendant-changed",
                                       "object:property-change:accessible-name", "object:state-changed:defunct",
                                       "object:text-caret-moved", "object:text-selection-changed")


def keystroke(e):
    keystrokes.append((e.id, e.event_string))
    return False  # not kept: the program has the key too


pyatspi.Registry.registerKeystrokeListener(keystroke, mask=pyatspi.allModifiers(), kind=(pyatspi.KEY_PRESSED_EVENT,))


def heard(kind, source=None):
    """The events of a kind (from a source) so far."""
    return [e for e in events if e[0].startswith(kind) and (source is None or e[1] == source)]


# Its trace's a11y channel writes each report to standard error as it goes to the bridge.
lantorix = subprocess.Popen([program], stdout=open(os.path.join(tmp, "stdout"), "w"),
                            stderr=open(os.path.join(tmp, "stderr"), "w"), env=dict(os.environ, LANTORIX_TRACE="a11y"))
children.append(lantorix)
app = wait_for("the application on the bus", find_app)

# The frame: named by its title bar before anything is open; the action bar and the picture.
frame = wait_for("the frame", lambda: app.childCount == 1 and "showing" in states(app[0]) and app[0])
check(shape(frame) == ("frame", "Lantorix"), "frame: %s" % (shape(frame),))
check({"active", "enabled", "visible", "showing", "resizable"} <= states(frame), "frame states %s" % states(frame))
# The client is blank: a drawing area, as a blank GTK one is, until a picture is on it.
check([o.getRoleName() for o in kids(frame)] == ["menu bar", "drawing area"], "frame children %s" % kids(frame))
bar, picture = kids(frame)
menu = bar[0]
check(shape(menu) == ("menu", "File") and action(menu, "click")[1] == "<Alt>f;<Alt>f;",
      "File menu: %s %s" % (shape(menu), action(menu, "click")))
items = kids(menu)
check([shape(o) for o in items] == [("menu item", "Open..."), ("separator", ""), ("menu item", "About Lantorix...")],
      "File's items: %s" % [shape(o) for o in items])
check([action(items[0], "click")[1], action(items[2], "click")[1]] == ["o;<Alt>f:o;", "b;<Alt>f:b;"],
      "menu key bindings")
check("focused" in states(picture), "the picture has the keyboard: %s" % states(picture))
check(picture.name == "", "no picture yet: %r" % picture.name)
# As it came up, the frame was told active and the picture focused, as a GTK window is.
wait_for("the frame's activation", lambda: heard("window:activate", frame))
wait_for("the picture's focus", lambda: picture in focus_events)

# The keypad reaches the listeners with its keysyms: KP_Up without Num Lock, KP_8 with it.
# (xdotool holds Num Lock for a keysym that needs it.)
keys("KP_Up", "KP_8")
wait_for("the keypad's keys", lambda: (0xff97, "KP_Up") in keystrokes and (0xffb8, "8") in keystrokes)
# Off again: the program waits for a listener's answer to every key, which this test, when it waits
# for the program rather than for events, would not give.
pyatspi.Registry.deregisterKeystrokeListener(keystroke, mask=pyatspi.allModifiers(),
                                             kind=(pyatspi.KEY_PRESSED_EVENT,))

# The menu by keyboard: Alt+F pulls File down with Open... highlighted; Esc twice leaves it.
keys("alt+f")
wait_for("File pulled down", lambda: "expanded" in states(menu) and "focused" in states(items[0]))
check({"showing", "selected"} <= states(items[0]), "Open... highlighted: %s" % states(items[0]))
x, y, w, h = items[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check(w > 0 and h > 0 and items[0].queryComponent().getAccessibleAtPoint(x + 2, y + 2, pyatspi.DESKTOP_COORDS)
      is None, "Open... has extents %s" % ((x, y, w, h),))
check(shape(menu.queryComponent().getAccessibleAtPoint(x + 2, y + 2, pyatspi.DESKTOP_COORDS)) ==
      ("menu item", "Open..."), "the row under a point")
keys("Escape", "Escape")
wait_for("menu mode over", lambda: "expanded" not in states(menu) and "focused" in states(picture))

# The About box by the menu item's action, ended by OK's.
act(items[2], "click")
about = wait_for("the About box", lambda: app.childCount == 2 and app[1])
# A message box, as GTK's: an alert, whose lines a screen reader reads out.
check(shape(about) == ("alert", "Lantorix") and {"modal", "active"} <= states(about),
      "About: %s %s" % (shape(about), states(about)))
check("enabled" not in states(frame), "the frame is disabled under the dialog")
shapes = [shape(o) for o in kids(about)]
check(shapes[:3] == [("label", "Lantorix"), ("icon", "Lantorix"), ("label", "Bitmap Viewer")] and
      shapes[-1] == ("push button", "OK") and len(shapes) == 7, "About's children: %s" % shapes)
ok = about[6]
check({"is default", "focusable", "focused"} <= states(ok), "OK: %s" % states(ok))
check(action(ok, "click")[1] == ";;Return", "OK's key: %r" % action(ok, "click")[1])
check(about[0].queryText().getText(0, -1) == "Lantorix" and about[2].queryText().getText(0, -1) == " Bitmap Viewer   ",
      "a label's text, as the program set it")
act(ok, "click")
wait_for("the About box closed", lambda: app.childCount == 1 and "active" in states(frame))


def open_dialog():
    act(items[0], "click")
    return wait_for("the Open-file dialog", lambda: app.childCount == 2 and app[1].childCount == 12 and app[1])


def list_names(lst):
    return [lst.getChildAtIndex(i).name for i in range(lst.childCount)]


# The Open-file dialog: its heading, what labels what, the lists against the directory.
dialog = open_dialog()
check(shape(dialog) == ("dialog", "Open File") and "modal" in states(dialog), "dialog: %s" % (shape(dialog),))
parts = kids(dialog)
check([shape(o) for o in parts[:5]] ==
      [("label", "Open File"), ("label", "Use mouse to choose file, or type filename."),
       ("label", "Current Directory:"), ("label", "C:\\PICS"), ("label", "Filename:")],
      "dialog's texts: %s" % [shape(o) for o in parts[:5]])
entry, dirs, files, open_button, cancel = parts[5], parts[8], parts[9], parts[10], parts[11]
check(shape(entry) == ("entry", "Filename:") and relation(entry, pyatspi.RELATION_LABELLED_BY).name == "Filename:",
      "the entry is labelled: %s" % (shape(entry),))
check({"editable", "focusable", "single line", "focused"} <= states(entry), "entry: %s" % states(entry))
check(relation(parts[4], pyatspi.RELATION_LABEL_FOR).getRoleName() == "entry", "Filename: labels the entry")
for lst, name in ((dirs, "Directories"), (files, "Files")):
    check(shape(lst) == ("table", name) and relation(lst, pyatspi.RELATION_LABELLED_BY).name == name,
          "list %s: %s" % (name, shape(lst)))
    check((lst.queryTable().nRows, lst.queryTable().nColumns) == (lst.childCount, 1),
          "%s: a table of one column, a row an item" % name)
    check("manages descendants" in states(lst), "%s makes its items on demand" % name)
    check(lst.description == "Current Directory: C:\\PICS" and
          relation(lst, pyatspi.RELATION_DESCRIBED_BY) == parts[3], "%s is described by the directory" % name)
# "Current Directory:" labels the path, which describes the entry too.
check(relation(parts[3], pyatspi.RELATION_LABELLED_BY) == parts[2] and
      relation(parts[2], pyatspi.RELATION_LABEL_FOR) == parts[3], "Current Directory: labels the path")
check(entry.description == "Current Directory: C:\\PICS" and relation(entry, pyatspi.RELATION_DESCRIBED_BY) == parts[3],
      "the entry's description %r" % entry.description)
# Names leave out the blanks that lay the lists out: the drive entry " C:" is read as "C:".
check(list_names(dirs) == ["C:", "..", "OLD"], "directories: %s" % list_names(dirs))
check(list_names(files) == ["QUAD.BMP", "STRIPES.BMP"], "files: %s" % list_names(files))
check(dirs[2].getRoleName() == "table cell" and "selectable" in states(dirs[2]), "a list item")
check(dirs.queryTable().getAccessibleAt(2, 0) == dirs[2] and dirs[2].queryTableCell().position == (True, 2, 0) and
      dirs[2].queryTableCell().table == dirs, "a list item's row")
check(shape(open_button) == ("push button", "Open") and "is default" in states(open_button), "Open is the default")
check(shape(cancel) == ("push button", "Esc=Cancel") and "is default" not in states(cancel), "Cancel")
check([action(open_button, "click")[1], action(cancel, "click")[1]] == [";;Return", ";;Escape"],
      "the buttons' keys")

# Typed text is read back through Text, with its events.
subprocess.run(["xdotool", "type", "--delay", "40", "quad.bmp"], check=True)
text = entry.queryText()
wait_for("the typed name", lambda: text.getText(0, -1) == "quad.bmp")
check(text.caretOffset == 8, "caret after typing: %d" % text.caretOffset)
wait_for("text-insert events",
         lambda: any(t.startswith("object:text-changed:insert") and at == 7 and c == "p" for t, at, c in text_events))
x, y, w, h = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
check(w > 0 and text.getOffsetAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS) in (0, 1),
      "character extents and the offset at a point")

# A file selected through Table or Selection goes into the entry field, as a click on it does.
files_table = files.queryTable()
check(files_table.addRowSelection(1), "selecting STRIPES.BMP's row")
wait_for("the selected row's name in the entry", lambda: text.getText(0, -1) == "STRIPES.BMP")
check(list(files_table.getSelectedRows()) == [1] and files_table.isRowSelected(1) and files_table.isSelected(1, 0),
      "the selected rows: %s" % list(files_table.getSelectedRows()))
files_selection = files.querySelection()
check(files_selection.selectChild(0) and files_selection.isChildSelected(0), "selecting QUAD.BMP")
wait_for("the selected name in the entry", lambda: text.getText(0, -1) == "QUAD.BMP")

# Focus follows Tab through the tab stops, and comes round again.
del focus_events[:]
for _ in range(5):
    keys("Tab")
    pump(0.2)
wait_for("five focus events", lambda: len(focus_events) >= 5)
focused = [shape(o) for o in focus_events[:5]]
check(focused == [("table", "Directories"), ("table", "Files"), ("push button", "Open"),
                           ("push button", "Esc=Cancel"), ("entry", "Filename:")],
      "focus through Tab: %s" % focused)

# With the focus in the file list, choosing a file writes its name into the entry field, which
# tells of the text alone: its caret and selection are not where the keyboard is.
keys("Tab", "Tab")
wait_for("the file list focused", lambda: "focused" in states(files))
del events[:]
keys("Down", "Down")
wait_for("the next file in the entry", lambda: text.getText(0, -1) == "STRIPES.BMP")
pump(0.3)
check(not heard("object:text-caret-moved") and not heard("object:text-selection-changed"),
      "caret or selection told of an entry without the focus: %s" % events)

# Activating a directory does what Enter does there: the lists show its contents. The directory
# list, which has the focus, is told focused again, with its new current item, both live, and the
# path its new name; each old item is told defunct once.
keys("shift+Tab")
wait_for("the directory list focused", lambda: "focused" in states(dirs))
old_items = kids(dirs) + kids(files)  # with the items made before, each to be told defunct once
del events[:], focus_events[:]
act(dirs[2], "activate")
wait_for("OLD's files", lambda: list_names(files) == ["GREEN.BMP"])
check(dialog[3].name == "C:\\PICS\\OLD" and list_names(dirs) == ["C:", ".."],
      "in OLD: %s %s" % (dialog[3].name, list_names(dirs)))
wait_for("the focus told again", lambda: dirs in focus_events)
# (The action selected OLD before its Enter: the last active descendant is the one after the refill.)
current = wait_for("the active descendant", lambda: [d for _, _, d in heard("object:active-descendant-changed", dirs)])
check(shape(current[-1]) == ("table cell", "C:") and "focused" in states(current[-1]), "the new current item")
check([d for _, _, d in heard("object:property-change:accessible-name", dialog[3])] == ["C:\\PICS\\OLD"],
      "the path renamed: %s" % heard("object:property-change:accessible-name"))
told = [e[1] for e in heard("object:state-changed:defunct")]
check(all(o in told for o in old_items) and len(told) == len(set(told)),
      "%d old items, %d defunct reports of %d objects" % (len(old_items), len(told), len(set(told))))
act(dirs[1], "activate")
wait_for("back in PICS", lambda: list_names(files) == ["QUAD.BMP", "STRIPES.BMP"])

# Text set through EditableText is what the dialog reads: Open, by its action, opens that file.
check(entry.queryEditableText().setTextContents("stripes.bmp"), "setTextContents")
wait_for("the set text", lambda: text.getText(0, -1) == "stripes.bmp")
act(open_button, "click")
wait_for("the file open", lambda: app.childCount == 1 and frame.name == "C:\\PICS\\STRIPES.BMP")
check(picture.name == "STRIPES.BMP", "the picture is named after the file: %r" % picture.name)
wait_for("the picture an image", lambda: picture.getRoleName() == "image")
with open(os.path.join(tmp, "stderr")) as f:
    traced = {line.split("(")[0] for line in f if line.startswith("a11y: ")}
reports = ("shown", "activated", "focus_moved", "name_changed", "description_changed", "role_changed",
           "state_changed", "selection_changed", "active_descendant_changed", "children_changed", "gone",
           "text_changed", "caret_moved")
check(traced >= {"a11y: " + r for r in reports}, "reports not traced: %s" %
      sorted({"a11y: " + r for r in reports} - traced))
wait_for("the title", lambda: title("C:\\PICS\\STRIPES.BMP"))
shot = os.path.join(tmp, "shot.ppm")
pump(0.5)
subprocess.run(["import", "-window", "root", os.path.join(tmp, "shot.png")], check=True)
subprocess.run(["convert", os.path.join(tmp, "shot.png"), shot], check=True)  # 8 bits a sample
where = subprocess.run([tool, "origin", shot, "2"], capture_output=True, text=True).stdout.split()
x, y, w, h = picture.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check(where == [str(x), str(y)], "the picture's first pel at %s, the image's extents at %s" % (where, (x, y)))

# Calls at the limits get bounded answers at once: a range to 2^31-1, points at either end of
# 32 bits, an insert there of 1 MB; text that code page 850 cannot hold is refused whole.
dialog = open_dialog()
entry = dialog[5]
text, edit = entry.queryText(), entry.queryEditableText()
check(edit.setTextContents("quad.bmp"), "setTextContents")
top = 2**31 - 1
c0, c7 = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS), text.getCharacterExtents(7, pyatspi.DESKTOP_COORDS)
r = text.getRangeExtents(0, top, pyatspi.DESKTOP_COORDS)
check(tuple(r) == (c0[0], c0[1], c7[0] + c7[2] - c0[0], c0[3]), "range extents %s from %s to %s" % (r, c0, c7))
check(tuple(text.getRangeExtents(top - 1, top, pyatspi.DESKTOP_COORDS)) == (-1, -1, -1, -1), "an empty range")
component = entry.queryComponent()
for x, y in ((top, top), (-top - 1, -top - 1), (top, 0), (0, -top - 1)):
    for coords in (pyatspi.WINDOW_COORDS, pyatspi.DESKTOP_COORDS):
        check(dialog.queryComponent().getAccessibleAtPoint(x, y, coords) is None and not component.contains(x, y, coords)
              and text.getOffsetAtPoint(x, y, coords) == -1, "nothing at (%d, %d) in %s" % (x, y, coords))
edit.insertText(top, "x" * (1 << 20), 1 << 20)
check(text.getText(0, -1) == "quad.bmp" + "x" * 72 and text.caretOffset == 80,
      "the insert at the end, as much as the field holds: %r" % text.getText(0, -1))
for refused in ("\u6f22\u5b57.bmp", "\u00e9\u00e9\u00e9\u4e2d.bmp"):
    check(not edit.setTextContents(refused) and not edit.insertText(0, refused, len(refused.encode())),
          "%r refused" % refused)
check(text.getText(0, -1) == "quad.bmp" + "x" * 72, "text after the refusals: %r" % text.getText(0, -1))
check(edit.setTextContents("\u00e9\u00e9\u00e9.bmp") and text.getText(0, -1) == "\u00e9\u00e9\u00e9.bmp",
      "text that code page 850 holds")

# Esc ends a dialog.
keys("Escape")
wait_for("the dialog closed", lambda: app.childCount == 1)

# The accessibility bus dies (its launcher and daemon killed) under a listening client: while the
# program waits for input, or while it waits for the client's answer to a key (BUS_DEATH
# "answering"). It goes on without the bus: keys after it reach the program, which still answers
# them, and closing the frame ends it with status 0.
told = []


def kill_bus():
    launcher_pid = children[0].pid
    for pid in subprocess.run(["pgrep", "-P", str(launcher_pid)], capture_output=True, text=True).stdout.split():
        os.kill(int(pid), signal.SIGKILL)
    os.kill(launcher_pid, signal.SIGKILL)
    children[0].wait(5)


def key_told(event):
    told.append(event.event_string)
    if bus_death == "answering" and len(told) == 1:
        kill_bus()
    return False


pyatspi.Registry.registerKeystrokeListener(key_told, kind=(pyatspi.KEY_PRESSED_EVENT,), mask=pyatspi.allModifiers())
pump(0.3)
subprocess.Popen(["xdotool", "key", "shift"])
wait_for("the key told", lambda: told == ["Shift_L"])
if bus_death != "answering":
    pump(0.3)
    kill_bus()


def windows():
    check(lantorix.poll() is None, "the program ended with the bus, status %s" % lantorix.poll())
    return len(subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(lantorix.pid)],
                              capture_output=True, text=True).stdout.split())


for _ in range(2):
    keys("a", "Tab", "alt+f")
    wait_for("File pulled down without the bus", lambda: windows() == 2)
    keys("Escape", "Escape")
    wait_for("File up again", lambda: windows() == 1)

# Closing the frame ends the program.
keys("alt+F4")
try:
    status = lantorix.wait(10)
except subprocess.TimeoutExpired:
    fail("the program did not end")
check(status == 0, "exit status %d" % status)
end_children()
print("accessibility: all checks passed")
