"""The calculator in the session session.sh makes, driven by real X keys.

Shared by the AT-SPI test and the screen-reader test: the program started
and awaited, keys typed with xdotool (XTest), and waits that end on what
happens, with generous limits for a loaded machine.
"""

import os
import subprocess
import sys
import time

# A wait on a busy 2-core machine: long enough never to fail a working
# session, short enough to end a broken one.
TIMEOUT = 60.0

SKIPPED = 77


def skip(reason):
    print(f"SKIP: {reason}", flush=True)
    sys.exit(SKIPPED)


def fail(reason):
    print(f"FAIL: {reason}", flush=True)
    sys.exit(1)


def wait_for(condition, what, timeout=TIMEOUT, step=None):
    """Calls step (or sleeps) until condition() is true; fails after timeout.
    what says what is awaited: a string, or a function that makes one then."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            fail(f"timed out after {timeout:.0f} s waiting for {what() if callable(what) else what}")
        if step:
            step()
        else:
            time.sleep(0.05)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def press(key):
    """A key pressed and released: "1", "Return", "KP_Add", "Tab"."""
    xdotool("key", key)


def press_with(modifier, key):
    """A key pressed while a modifier is held, released before the modifier,
    as a hand does it ("xdotool key alt+h" lets go of Alt first)."""
    xdotool("keydown", modifier, "key", key, "keyup", modifier)


class Program:
    """The calculator as a user starts it, in this session."""

    def __init__(self, executable):
        self.log_path = os.path.join(os.environ["SESSION_WORK"], "ostracalc.log")
        self._log = open(self.log_path, "w")
        self.process = subprocess.Popen([executable], stdout=self._log, stderr=subprocess.STDOUT)

    def window_id(self):
        found = subprocess.run(["xdotool", "search", "--pid", str(self.process.pid), "--onlyvisible",
                                "--name", "Ostra Calculator"], capture_output=True, text=True)
        ids = found.stdout.split()
        return ids[0] if ids else None

    def wait_for_window(self):
        wait_for(lambda: self.process.poll() is not None or self.window_id(), "the window to map")
        if self.process.poll() is not None:
            fail(f"ostracalc ended with {self.process.returncode}: {open(self.log_path).read()}")

    def end(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log.close()
