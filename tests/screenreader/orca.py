"""Debian's Orca in the session session.sh makes, and what it says.

Orca writes what it speaks into its debug output ("SPEECH OUTPUT: '...'").
Into a file that output is block-buffered, and what is still in the buffer
is lost when Orca is killed; into a terminal it is written line by line. So
Orca writes it to a pseudo-terminal, read here as it comes, and is asked to
quit (SIGTERM, which it takes as the quit command) at the end.
"""

import os
import pty
import re
import shutil
import signal
import subprocess
import threading
import time

import desktop

# Orca 43: SPEECH OUTPUT: 'Keypad panel.'{'established': False}
#          SPEECH OUTPUT: '1 ' {'established': False}
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?=\s*(?:[\[{]|voice=|$))")


def version():
    """Orca's version as a tuple, (43, 1)."""
    out = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    found = re.search(r"(\d+)\.(\d+)", out)
    return (int(found.group(1)), int(found.group(2))) if found else (0, 0)


class Orca:
    def __init__(self, log_path):
        if not shutil.which("orca"):
            desktop.skip("orca is missing (tools/dev.sh installs it)")
        self.version = version()
        self.log_path = log_path
        self.spoken = []  # every line spoken so far, in order
        self._lock = threading.Lock()
        self._partial = b""
        master, slave = pty.openpty()
        env = dict(os.environ)
        env["PATH"] = os.environ["SESSION_BIN"] + os.pathsep + env.get("PATH", "")
        # Orca's settings in a key file of the session's (XDG_CONFIG_HOME), which
        # orca_session.py may write before: Orca 49 and later keep them nowhere
        # else, and the session's other programs keep theirs in memory.
        env["GSETTINGS_BACKEND"] = "keyfile"
        # /proc/self/fd/1 opens the terminal anew, so Python writes to it line by line.
        self.process = subprocess.Popen(["orca", "--debug-file=/proc/self/fd/1"], stdin=subprocess.DEVNULL,
                                        stdout=slave, stderr=slave, env=env, start_new_session=True)
        os.close(slave)
        self._master = master
        self._log = open(log_path, "wb")
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while True:
            try:
                data = os.read(self._master, 65536)
            except OSError:  # the terminal closed with Orca
                break
            if not data:
                break
            self._log.write(data)
            self._log.flush()
            lines = (self._partial + data).split(b"\n")
            self._partial = lines.pop()
            for line in lines:
                found = SPEECH.search(line.decode("utf-8", "replace").rstrip("\r"))
                if found:
                    with self._lock:
                        self.spoken.append(found.group(1).strip())

    def said(self, start=0):
        with self._lock:
            return self.spoken[start:]

    def wait_until_said(self, pattern, start, what):
        """Waits for a line matching pattern among those said from index start on."""
        regex = re.compile(pattern)
        desktop.wait_for(lambda: any(regex.search(line) for line in self.said(start)) or self.process.poll() is not None,
                         lambda: f"Orca to say {what} (/{pattern}/); it said {self.said(start)}")
        if self.process.poll() is not None:
            desktop.fail(f"Orca ended with {self.process.returncode}; see {self.log_path}")

    def quit(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(desktop.TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._reader.join(10)
        os.close(self._master)
        self._log.close()
