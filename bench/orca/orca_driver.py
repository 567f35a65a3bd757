#!/usr/bin/python3
"""Orca's time from a key to its speech, for one program on one directory (orca_bench.cpp runs it).

orca_driver.py WHO DIR HOME REPETITIONS, inside a private session bus on the bench's display:
WHO is "ours" (the program, LX_PROGRAM, in drive C: = DIR), "gtk" (gtk_peer.py: a GTK 3 window
whose key o opens the GTK file chooser on DIR) or "floor" (ours, with Orca's key echo on: the time
to the echo of the same keys, Orca's own path from a key to speech). Prints one line a measure:
    RESULT CASE MS
CASE: dialog (the key that opens the Open-file dialog to its first utterance), tab (Tab into the
file list; the GTK chooser, which starts in its file list: Shift+Tab into it from Cancel, the next
control), arrow (Down in the file list). What ours says is checked: a wrong utterance fails.
LX_ORCA_SAID=1 also prints what was said at each measure.
"""
import os
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "e2e"))
import orca_session  # noqa: E402

who, directory, home, repetitions = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
session = orca_session.Session(home, {"enableKeyEcho": who == "floor"})
failed = []


def first_after(began, limit=30):
    """The first utterance after `began`: (ms, text)."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        for at, text in session.lines()[session.read:]:
            if at >= began:
                return (at - began) * 1000, text
        time.sleep(0.005)
    return None, None


def said_since(began):
    return " | ".join(t for at, t in session.lines()[session.read:] if at >= began)


def measure(case, keys, *expect):
    """The time from the keys to the first utterance, once Orca has said each of `expect` (and then
    been quiet): what ours says is checked; a peer that does not say it leaves the measure out."""
    session.quiet(0.5, 60)
    if session.ended():
        raise TimeoutError("ended: %s" % session.ended())
    began = orca_session.now()
    subprocess.run(["xdotool", "key", *keys], check=True)
    ms, text = first_after(began)
    try:
        session.wait(lambda: all(e in said_since(began) for e in expect), 60, repr(expect))
    except TimeoutError:
        ms = None
    said = said_since(began)
    session.quiet(0.5, 60)
    if ms is None:
        what = "%s: %r not all in %r" % (case, expect, said)
        if who == "gtk":
            print("MISSED " + what, flush=True)
        else:
            failed.append(what)
        return False
    print("RESULT %s %.1f" % (case, ms), flush=True)
    if os.environ.get("LX_ORCA_SAID"):
        print("SAID %s %s" % (case, said), flush=True)
    return True


def ours():
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", LANTORIX_DRIVES="C=" + directory)
    session.spawn([os.environ["LX_PROGRAM"]], "program.out", env=env)
    session.wait(lambda: session.lines()[session.read:], 20, "the frame")
    names = sorted(n.upper() for n in os.listdir(directory))
    count = len(names)
    for r in range(repetitions):
        subprocess.run(["xdotool", "key", "alt+f"], check=True)
        measure("dialog", ["o"], "Open File dialog")
        subprocess.run(["xdotool", "key", "Tab"], check=True)  # to the directory list
        measure("tab", ["Tab"], "Files. | table with %d rows 1 column" % count,
                "%s. | 1 of %d" % (names[0], count))
        subprocess.run(["xdotool", "key", "Down"], check=True)  # selects the first: "selected"
        for i in range(1, 4):
            measure("arrow", ["Down"], "%s. | %d of %d" % (names[i], i + 1, count))
        session.quiet(0.5, 60)
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        time.sleep(0.5)


def gtk():
    session.spawn(["/usr/bin/python3", os.path.join(here, "gtk_peer.py"), directory], "peer.out")
    session.wait(lambda: session.lines()[session.read:], 20, "the GTK window")
    count = len(os.listdir(directory))
    for r in range(repetitions):
        # Its file list, a table, tells each row's place: "1 of 10000".
        if measure("dialog", ["o"], " of %d" % count):
            subprocess.run(["xdotool", "key", "Tab"], check=True)  # to Cancel
            measure("tab", ["shift+Tab"], "table with %d rows" % count)
            for i in range(2, 5):
                measure("arrow", ["Down"], "%d of %d" % (i, count))
        began = orca_session.now()
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        try:  # back in its window, which is read again
            session.wait(lambda: "GtkRef frame" in said_since(began), 30, "the GTK window again")
        except TimeoutError:
            pass


try:
    session.start()
    gtk() if who == "gtk" else ours()
except TimeoutError as e:
    failed.append(str(e))
finally:
    session.stop()
for f in failed:
    print("FAILED " + f, flush=True)
sys.exit(1 if failed else 0)
