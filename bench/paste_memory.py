#!/usr/bin/env python3
"""Pastes 1,000,000 keys at once into folienreihe on an 80x25 pseudo
terminal and prints its peak resident memory (VmHWM) against the figure
it must stay under, and how long it took to take them all.

Usage: bench/paste_memory.py --binary PATH [--keys N]
Exit status 1 when a key got lost or the figure is missed."""

import argparse
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from keys_and_idle import ENTRIES, TERM, Child, ours_screen_ok, vm_hwm_kib  # noqa: E402

PAGE_DOWN, ESC = b"\x1b[6~", b"\x1b"
TARGET_KIB = 4096


def paste(child, data, timeout):
    """Writes |data| as fast as the terminal takes it, reading the screen
    meanwhile so that the program never blocks on its output."""
    os.set_blocking(child.fd, False)
    sent, end = 0, time.perf_counter() + timeout
    while sent < len(data) and time.perf_counter() < end:
        try:
            sent += os.write(child.fd, data[sent:sent + 65536])
        except BlockingIOError:
            child._read_once(0.001)
            continue
        child._read_once(0)
    os.set_blocking(child.fd, True)
    return sent == len(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(here, "..", "build-bench", "folienreihe"))
    parser.add_argument("--keys", type=int, default=1_000_000)
    parser.add_argument("--timeout", type=float, default=300)
    args = parser.parse_args()

    workdir = tempfile.mkdtemp(prefix="folienreihe-paste-")
    try:
        temp = os.path.join(workdir, "temp")
        os.mkdir(temp)
        with open(os.path.join(workdir, "inhalt.txt"), "wb") as f:
            f.write(b"".join(e.encode("cp437") + b"\r\n" for e in ENTRIES))
        env = {"TERM": TERM, "LANG": "C.UTF-8", "PATH": "/usr/bin:/bin",
               "HOME": workdir, "TEMP": temp, "PWD": workdir}
        child = Child([os.path.abspath(args.binary)], workdir, env, False)
        try:
            _, last = child.answer(5, 0.3)
            if last is None or not ours_screen_ok(child.vt, 1):
                print("paste: no start screen", file=sys.stderr)
                return 1
            # Page Down but for ten keys that the program answers with a beep,
            # so the entry shown at the end tells that every key was taken.
            page_downs = args.keys - 10
            expected = page_downs % len(ENTRIES) + 1
            start = time.perf_counter()
            complete = paste(child, PAGE_DOWN * page_downs + b"x" * 10, args.timeout)
            _, last = child.answer(args.timeout, 0.5)
            shown = ours_screen_ok(child.vt, expected)
            taken = (last or time.perf_counter()) - start
            hwm = vm_hwm_kib(child.pid)
            child.send(ESC)
            child.answer(2, 0.1)
            child.send(b".")
            child.answer(2, 0.1)
        finally:
            child.finish()
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    ok = complete and shown
    print("Paste of %d keys: peak resident memory (VmHWM) %d KiB, target below %d KiB; "
          "all taken in %.1f s" % (args.keys, hwm, TARGET_KIB, taken)
          if ok else "Paste of %d keys: NOT all taken (peak %d KiB)" % (args.keys, hwm))
    print("- [%s] peak resident memory under a paste of %d keys below 4 MiB (%d KiB)"
          % ("x" if ok and hwm < TARGET_KIB else " ", args.keys, hwm))
    return 0 if ok and hwm < TARGET_KIB else 1


if __name__ == "__main__":
    sys.exit(main())
