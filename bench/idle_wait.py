#!/usr/bin/env python3
"""What the program costs while it waits for a key.

Runs the program in an 80x25 pseudo terminal with a three-line inhalt.txt,
waits for its first screen, then leaves it alone for ten seconds and reports
the processor time and the context switches it used meanwhile. Waiting in
poll() should cost zero of both. Ends the program with Esc and the full stop.

Usage: bench/idle_wait.py [path/to/folienreihe] [--seconds N]
"""

import argparse
import fcntl
import os
import pty
import select
import struct
import sys
import tempfile
import termios
import time

DEFAULT_BINARY = "/work/main/build/folienreihe"
CURSOR_QUESTION = b"\x1b[6n"
CURSOR_ANSWER = b"\x1b[1;1R"


def read_available(fd, timeout):
    """Bytes the program wrote within |timeout| seconds; b"" at its end."""
    ready, _, _ = select.select([fd], [], [], timeout)
    if not ready:
        return None
    try:
        return os.read(fd, 65536)
    except OSError:
        return b""


def wait_for_screen(fd, quiet_seconds=0.5, limit_seconds=10.0):
    """Answers the cursor question and reads until the output pauses."""
    seen = b""
    deadline = time.monotonic() + limit_seconds
    while time.monotonic() < deadline:
        chunk = read_available(fd, quiet_seconds)
        if chunk is None:
            if seen:
                return seen
            continue
        if chunk == b"":
            break
        seen += chunk
        if CURSOR_QUESTION in chunk:
            os.write(fd, CURSOR_ANSWER)
    return seen


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold blanks: count fields after its ')'.
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def context_switches(pid):
    counts = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, value = line.partition(":")
            if name in ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"):
                counts[name] = int(value)
    return counts["voluntary_ctxt_switches"] + counts["nonvoluntary_ctxt_switches"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary", nargs="?", default=DEFAULT_BINARY)
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)

    with tempfile.TemporaryDirectory() as directory:
        with open(os.path.join(directory, "inhalt.txt"), "wb") as inhalt:
            inhalt.write(b"echo eins\r\necho zwei\r\necho drei\r\n")

        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(directory)
            os.environ["TEMP"] = directory
            os.environ["TERM"] = "xterm"
            os.execv(binary, [binary])
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

        screen = wait_for_screen(fd)
        if not screen:
            print("no screen from the program", file=sys.stderr)
            return 1

        ticks_before = cpu_ticks(pid)
        switches_before = context_switches(pid)
        time.sleep(args.seconds)
        ticks = cpu_ticks(pid) - ticks_before
        switches = context_switches(pid) - switches_before

        hertz = os.sysconf("SC_CLK_TCK")
        print(f"idle seconds:        {args.seconds:g}")
        print(f"user+system time:    {ticks / hertz * 1000:.0f} ms ({ticks} ticks)")
        print(f"context switches:    {switches}")

        os.write(fd, b"\x1b")
        time.sleep(0.2)  # longer than the lone-Esc wait
        wait_for_screen(fd, quiet_seconds=0.2, limit_seconds=2.0)
        os.write(fd, b".")
        deadline = time.monotonic() + 5.0
        while time.monotonic() < deadline:
            done, status = os.waitpid(pid, os.WNOHANG)
            if done:
                print(f"exit status:         {os.waitstatus_to_exitcode(status)}")
                break
            read_available(fd, 0.1)
        else:
            os.kill(pid, 15)
            os.waitpid(pid, 0)
            print("the program did not end on Esc and '.'", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
