#!/usr/bin/python3
"""The program through Orca, as a blind user hears it: four tasks done by keyboard alone.

screen_reader.py PROGRAM TMP, inside a private session bus, on a display of the test's own, in drive C:
(TMP/c) at C:\\PICS with QUAD.BMP, STRIPES.BMP and OLD\\GREEN.BMP. Orca runs with its defaults
but for key echo (off, so that only what the program tells is heard) and positions (on: "2 of 3").
Each step checks what Orca said against what a person needs to hear there: where the focus is,
its name and position, the directory, each of them once. All that was said is printed.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orca_session  # noqa: E402

program, tmp = sys.argv[1:3]
session = orca_session.Session(os.path.join(tmp, "home"))
failures = []


def step(what, *keys, typed=None, silent=False):
    _, said = session.key(*keys, typed=typed, silent=silent)
    texts = [t for _, t in said]
    print("%-34s %s" % (what, " | ".join(texts) or "(nothing)"), flush=True)
    return " | ".join(texts)


def need(text, what, *phrases, absent=()):
    """Each phrase heard exactly once in what one step said (a phrase in brackets, "[C:]", as an
    utterance of its own); none of `absent`."""
    utterances = [u.strip().rstrip(".") for u in text.split(" | ")]
    for p in phrases:
        n = utterances.count(p[1:-1]) if p.startswith("[") else text.count(p)
        if n != 1:
            failures.append("%s: %r heard %d times in %r" % (what, p, n, text))
    for p in absent:
        if p in text:
            failures.append("%s: %r heard in %r" % (what, p, text))


def main():
    session.start()
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", LANTORIX_DRIVES="C=" + os.path.join(tmp, "c"))
    lantorix = session.spawn([program], "lantorix.out", env=env)

    # 1. Start: the frame, by its title, as it comes up; the blank client is no image.
    session.wait(lambda: any("frame" in t for _, t in session.lines()[session.read:]), 20, "the frame spoken")
    said = " | ".join(t for _, t in session.quiet())
    print("%-34s %s" % ("start", said), flush=True)
    need(said, "start", "Lantorix frame", absent=("image",))

    # 2. The File menu: the menu, then its first item and where it stands.
    said = step("Alt+F", "alt+f")
    need(said, "File menu", "File menu", "Open...", "1 of 2")
    step("Escape Escape", "Escape", "Escape")

    # 3. The Open-file dialog: where it starts, each control in turn, a directory entered from its
    # list and typed names of directories, a file opened.
    said = step("Open...", "alt+f", "o")
    need(said, "dialog", "Open File dialog", "Filename: entry", "Current Directory: C:\\PICS")
    # The lists are tables of one column: their size is told in one answer, as GTK's are.
    said = step("Tab: directories", "Tab")
    need(said, "directories", "Directories", "table with 3 rows 1 column", "C:\\PICS", "[C:]", "1 of 3",
         "not selected")
    said = step("Tab: files", "Tab")
    need(said, "files", "Files", "table with 2 rows 1 column", "QUAD.BMP", "1 of 2")
    # The first arrow selects the item with the focus mark, which was read already: that it is
    # selected now is what is new.
    said = step("Down: QUAD.BMP selected", "Down")
    need(said, "first arrow in files", "[selected]", absent=("QUAD.BMP",))
    said = step("Down", "Down")
    need(said, "arrow in files", "[STRIPES.BMP]", "2 of 2", absent=("selected",))
    said = step("Shift+Tab: directories", "shift+Tab")
    need(said, "back to directories", "Directories", "[C:]")
    said = step("Down: C: selected", "Down")
    need(said, "first arrow in directories", "[selected]")
    step("Down", "Down")
    said = step("Down", "Down")
    need(said, "to OLD", "[OLD]", "3 of 3")
    # The list and its new current item, not the whole dialog again.
    said = step("Enter: into OLD", "Return")
    need(said, "entered OLD", "Directories", "table with 2 rows 1 column", "Current Directory: C:\\PICS\\OLD",
         "[C:]", "1 of 2", absent=("Open File",))
    said = step("Shift+Tab: the entry", "shift+Tab")
    need(said, "back to the entry", "Filename: entry", "Current Directory: C:\\PICS\\OLD")
    step("type ..", typed="..", silent=True)
    said = step("Enter: up again", "Return")
    need(said, "typed ..", "Current Directory: C:\\PICS", absent=("OLD",))
    step("type old", typed="old", silent=True)
    said = step("Enter: into OLD", "Return")
    need(said, "typed old", "Current Directory: C:\\PICS\\OLD")
    step("Tab: directories", "Tab")
    said = step("Tab: files", "Tab")
    need(said, "files in OLD", "Files", "table with 1 row 1 column", "[GREEN.BMP]", "1 of 1")
    step("Down: GREEN.BMP selected", "Down")  # Enter opens the selected item
    said = step("Enter: open GREEN.BMP", "Return")
    need(said, "opened", "C:\\PICS\\OLD\\GREEN.BMP frame", "GREEN.BMP image")

    # 4. The About box: every line as it opens, then read again by flat review (the keypad of the
    # desktop layout: 8 the current line, 7 the line above).
    said = step("About", "alt+f", "b")
    need(said, "About", "alert", "Bitmap Viewer", "Version 1.0", "Views OS/2 1.x bitmaps", "no warranty at all",
         "OK push button")
    said = step("KP 8: current line", "KP_Up")
    need(said, "flat review line", "OK")
    said = step("KP 7: line above", "KP_Home")
    need(said, "flat review line above", "Free software; no warranty at all.")
    step("Enter: OK", "Return")
    subprocess.run(["xdotool", "key", "alt+F4"], check=False)
    try:
        lantorix.wait(10)
    except subprocess.TimeoutExpired:
        failures.append("the program did not end")


try:
    main()
except TimeoutError as e:
    failures.append(str(e))
finally:
    session.stop()
for f in failures:
    print("FAIL: " + f, file=sys.stderr)
if failures:
    sys.exit(1)
print("orca: all checks passed")
