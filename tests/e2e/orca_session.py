"""Orca, the screen reader, on a private desktop: what it says, line by line, and when.

Used inside a private session bus (dbus-run-session) on a display of the caller's own, with HOME
and the XDG directories pointing into a fresh directory: the accessibility bus, speech-dispatcher
speaking through libao's null driver (its pulse output hangs without a sound server), and Orca
with its debug file, which logs every utterance as a SPEECH OUTPUT line. Orca buffers that file;
it runs here through this module (`orca_session.py --orca FILE`), which opens it line-buffered, so
that each line is there as soon as it is said.
"""
import builtins
import datetime
import json
import os
import re
import runpy
import subprocess
import sys
import time
import types

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
_SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*[\[{]")


def run_orca(debug_file):
    """This process becomes Orca, writing its debug file line by line."""
    plain_open = builtins.open

    def line_buffered(file, mode="r", *args, **kwargs):
        if file == debug_file and "w" in mode and not args:
            kwargs.setdefault("buffering", 1)
        return plain_open(file, mode, *args, **kwargs)

    builtins.open = line_buffered
    # Orca looks for other Orcas of the same user on the whole machine (pgrep -x orca) and will not
    # run beside one, or kills it with --replace: this one, on a bus of its own, neither takes that
    # name nor looks, so that sessions on other displays (other tests) leave each other alone.
    plain_popen = subprocess.Popen

    def no_other_orcas(args, *rest, **kwargs):
        if isinstance(args, str) and args.startswith("pgrep ") and args.endswith(" -x orca"):
            args = "true"
        return plain_popen(args, *rest, **kwargs)

    subprocess.Popen = no_other_orcas
    sys.modules["setproctitle"] = types.SimpleNamespace(setproctitle=lambda name: None)
    sys.path.remove(os.path.dirname(os.path.abspath(__file__)))  # Orca's own package comes first
    sys.argv = ["/usr/bin/orca", "--debug-file=" + debug_file]
    runpy.run_path("/usr/bin/orca", run_name="__main__")


def missing():
    """What this machine lacks to run Orca, or None."""
    for need in ("/usr/bin/orca", "/usr/bin/speech-dispatcher", LAUNCHER,
                 "/usr/lib/speech-dispatcher-modules/sd_espeak-ng"):
        if not os.path.exists(need):
            return need
    return None


def seconds_of_day(stamp):
    """A wall-clock time as Orca's lines give it (seconds since midnight)."""
    return stamp.hour * 3600 + stamp.minute * 60 + stamp.second + stamp.microsecond / 1e6


def now():
    return seconds_of_day(datetime.datetime.now())


class Session:
    """The accessibility bus, speech-dispatcher and Orca, started in `home`.

    settings: Orca's own settings beside its defaults (key echo off, positions spoken: what the
    checks read).
    """

    def __init__(self, home, settings=None):
        self.home = home
        self.children = []
        for sub in ("config/speech-dispatcher", "data/orca", "run", "cache"):
            os.makedirs(os.path.join(home, sub), exist_ok=True)
        os.chmod(os.path.join(home, "run"), 0o700)
        os.environ.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                          XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=os.path.join(home, "run"),
                          XDG_CACHE_HOME=os.path.join(home, "cache"), GSETTINGS_BACKEND="memory")
        with open(os.path.join(home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        with open(os.path.join(home, "config/speech-dispatcher/speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "libao"\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                    'DefaultModule espeak-ng\n')
        general = {"enableKeyEcho": False, "enablePositionSpeaking": True}
        general.update(settings or {})
        with open(os.path.join(home, "data/orca/user-settings.conf"), "w") as f:
            json.dump({"general": general, "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                                                "keybindings": {}}}}, f)
        self.debug = os.path.join(home, "orca.debug")
        self.read = 0  # lines of speech handed out so far

    def start(self):
        self.spawn([LAUNCHER, "--launch-immediately"], "bus")
        self.wait(lambda: b"unix" in subprocess.run(["xprop", "-root", "AT_SPI_BUS"],
                                                    capture_output=True).stdout, 10, "the accessibility bus")
        self.spawn(["/usr/bin/python3", os.path.abspath(__file__), "--orca", self.debug], "orca.out")
        self.wait(lambda: any("Screen reader on" in t for _, t in self.lines()), 30, "Orca")
        self.read = len(self.lines())

    def spawn(self, argv, output, env=None):
        p = subprocess.Popen(argv, stdout=open(os.path.join(self.home, output), "w"), stderr=subprocess.STDOUT,
                             env=env)
        self.children.append(p)
        return p

    def ended(self):
        """The commands of the processes started here that have ended."""
        return [" ".join(p.args[:2]) for p in self.children if p.poll() is not None]

    def stop(self):
        for p in reversed(self.children):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        # Orca's speech client started speech-dispatcher as a daemon of its own: its pid file says which.
        try:
            with open(os.path.join(self.home, "run/speech-dispatcher/pid")) as f:
                os.kill(int(f.read().split()[0]), 15)
        except (OSError, ValueError, IndexError):
            pass

    @staticmethod
    def wait(probe, seconds, what):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if probe():
                return
            time.sleep(0.05)
        raise TimeoutError("timed out waiting for " + what)

    def lines(self):
        """Every utterance so far: (seconds of the day, text)."""
        out = []
        try:
            with open(self.debug, errors="replace") as f:
                for line in f:
                    m = _SPEECH.match(line)
                    if m:
                        out.append((int(m[1]) * 3600 + int(m[2]) * 60 + float(m[3]), m[4]))
        except FileNotFoundError:
            pass
        return out

    def quiet(self, seconds=0.8, limit=10):
        """Waits until Orca has said nothing for `seconds` (at most `limit`); the new utterances."""
        end = time.monotonic() + limit
        count, since = len(self.lines()), time.monotonic()
        while time.monotonic() < end and time.monotonic() - since < seconds:
            time.sleep(0.05)
            n = len(self.lines())
            if n != count:
                count, since = n, time.monotonic()
        new = self.lines()[self.read:]
        self.read += len(new)
        return new

    def key(self, *names, typed=None, silent=False):
        """Presses the keys (xdotool names) or types the text; when it began and what Orca said. Unless
        the keys are `silent`, waits for Orca to begin (a loaded machine may keep it a while)."""
        self.quiet(0.3)
        began = now()
        if typed is not None:
            subprocess.run(["xdotool", "type", "--delay", "60", typed], check=True)
        else:
            subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True)
        if not silent:
            end = time.monotonic() + 10
            while time.monotonic() < end and len(self.lines()) == self.read:
                time.sleep(0.05)
        return began, self.quiet()


if __name__ == "__main__" and len(sys.argv) == 3 and sys.argv[1] == "--orca":
    run_orca(sys.argv[2])
