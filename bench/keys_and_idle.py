#!/usr/bin/env python3
"""Runs folienreihe and the menus a Linux user would otherwise reach for
(dialog --menu, whiptail --menu) on an 80x25 pseudo terminal with the same
20 entries, taking turns so that machine load falls on all alike, and prints
what each costs: waiting, a key press, start-up, memory, and the lone Esc.

Usage: bench/run [--rounds N] [...]   builds the program in Release and runs this
       bench/keys_and_idle.py [--binary PATH] [--rounds N] [--results FILE]
       bench/keys_and_idle.py --idle-only [--idle-seconds N]
                                       only the waiting; exit status 2 when it
                                       costs processor time or wake-ups"""

import argparse
import datetime
import fcntl
import os
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from vt import Vt, floor_bytes  # noqa: E402

ROWS, COLS = 25, 80
TERM = "xterm-256color"

# Realistic command lines of different lengths; entry 02 fills the 76 columns
# of the status line.
ENTRIES = [
    'soffice --norestore --show "%PWD%\\01 Begruessung.odp"',
    'soffice --norestore --nologo --show "%PWD%\\02 Quartalszahlen Vertrieb 1.odp"',
    'evince --presentation "%PWD%\\03_Marktanalyse.pdf"',
    'impressive -t Crossfade "%PWD%\\04 Produktlinie 2010.pdf"',
    'soffice --show "%PWD%\\05 Pause.odp"',
    'mpv --fs "%PWD%\\06 Werbefilm.mp4"',
    'okular --presentation "%PWD%\\07 Technik im Detail.pdf"',
    'soffice --norestore --show "%PWD%\\08 Fragen und Antworten.odp"',
    'evince -s "%PWD%\\09.pdf"',
    'soffice --show "%PWD%\\10 Ausblick.ppt"',
    'impressive --fake-fullscreen "%PWD%\\11 Schulung Teil 1.pdf"',
    'impressive --fake-fullscreen "%PWD%\\12 Schulung Teil 2.pdf"',
    'mpv --fs --loop "%PWD%\\13 Ruhebild.png"',
    'soffice --norestore --show "%PWD%\\14 Kundenstimmen aus Nord und Sued.odp"',
    'evince --presentation "%PWD%\\15 Zeitplan.pdf"',
    'okular --presentation "%PWD%\\16 Budget.pdf"',
    'soffice --show "%PWD%\\17 Team.odp"',
    'feh -F "%PWD%\\18 Gruppenfoto.jpg"',
    'soffice --norestore --show "%PWD%\\19 Zusammenfassung und Dank.odp"',
    'soffice --show "%PWD%\\20 Ende.odp"',
]
assert len(ENTRIES[1]) == 76

PAGE_DOWN, PAGE_UP, ESC = b"\x1b[6~", b"\x1b[5~", b"\x1b"


def arrow(vt, letter):
    # As a terminal sends it: ESC O x in application cursor-key mode.
    return (b"\x1bO" if vt.app_cursor_keys else b"\x1b[") + letter


class Child:
    """One program on its own pseudo terminal, with a VT model of its screen."""

    def __init__(self, argv, cwd, env, stderr_to_null):
        self.vt = Vt(ROWS, COLS, reply=self._reply)
        master, slave = os.openpty()
        fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        # posix_spawn (a vfork) rather than fork: a forked copy of this
        # interpreter would add milliseconds to every start-up. Opening the
        # terminal by name in the new session makes it the controlling one.
        actions = [(os.POSIX_SPAWN_OPEN, 0, os.ttyname(slave), os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1)]
        if stderr_to_null:
            actions.append((os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0))
        else:
            actions.append((os.POSIX_SPAWN_DUP2, 0, 2))
        os.chdir(cwd)
        self.start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, env, file_actions=actions, setsid=True)
        os.close(slave)
        self.pid, self.fd = pid, master
        self.eof = False
        self.total_bytes = 0
        self.hwm_kib = 0

    def _reply(self, data):
        os.write(self.fd, data)

    def send(self, data):
        t = time.perf_counter()
        os.write(self.fd, data)
        return t

    def _read_once(self, timeout):
        """Feeds what arrives within |timeout|; returns (bytes, arrival)."""
        if self.eof:
            return b"", None
        ready, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not ready:
            return b"", None
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        t = time.perf_counter()
        if not data:
            self.eof = True
            return b"", None
        self.total_bytes += len(data)
        self.vt.feed(data)
        return data, t

    def answer(self, first_timeout, quiet, until=None):
        """Reads an answer: waits up to |first_timeout| for its first byte,
        then until nothing came for |quiet| seconds. With |until| (a test of
        the screen) the answer's end is the byte that made it true. Returns
        (bytes, time of its last byte or None)."""
        count, last, reached = 0, None, None
        deadline = time.perf_counter() + first_timeout
        while True:
            now = time.perf_counter()
            wait = deadline - now if last is None else last + quiet - now
            data, t = self._read_once(wait)
            if t is None:
                if self.eof or last is not None or time.perf_counter() >= deadline:
                    break
                continue
            count += len(data)
            last = t
            if until is not None and reached is None and until(self.vt):
                reached = t
        if until is not None:
            return count, reached
        return count, last

    def drain(self, seconds):
        """Collects any output over |seconds| (nothing is sent meanwhile)."""
        end = time.perf_counter() + seconds
        count = 0
        while not self.eof:
            left = end - time.perf_counter()
            if left <= 0:
                break
            data, _ = self._read_once(left)
            count += len(data)
        return count

    def note_memory(self):
        self.hwm_kib = max(self.hwm_kib, vm_hwm_kib(self.pid))

    def finish(self, timeout=5.0):
        end = time.perf_counter() + timeout
        while time.perf_counter() < end:
            done, _ = os.waitpid(self.pid, os.WNOHANG)
            if done:
                break
            self._read_once(0.05)
        else:
            os.kill(self.pid, signal.SIGTERM)
            time.sleep(0.2)
            if not os.waitpid(self.pid, os.WNOHANG)[0]:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
        os.close(self.fd)


# -- the process's own accounting -------------------------------------------

CLOCK_TICK = os.sysconf("SC_CLK_TCK")


def cpu_and_switches(pid):
    """(user+system seconds, context switches, run time in ns or None)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime
    switches = 0
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                switches += int(line.split()[1])
    try:
        with open("/proc/%d/schedstat" % pid) as f:
            run_ns = int(f.read().split()[0])
    except OSError:
        run_ns = None
    return ticks / CLOCK_TICK, switches, run_ns


def vm_hwm_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


# -- the programs -------------------------------------------------------------

class Program:
    def __init__(self, name, argv, stderr_to_null, page_keys):
        self.name, self.argv = name, argv
        self.stderr_to_null = stderr_to_null
        self.page_keys = page_keys  # (down, up) as functions of the VT
        self.startup, self.hwm, self.key_times, self.key_bytes = [], [], [], []
        self.idle = []  # (cpu seconds, switches, run ns, bytes written)
        self.esc_times = []
        self.floors = []  # for ours: (bytes, floor, from, to)
        self.failures = []


def ours_screen_ok(vt, number):
    """Whether the screen shows entry |number| in full."""
    status = ENTRIES[number - 1]
    return (vt.contains("Aktuelle Präsentation:") and status in vt.row_text(11)
            and "Auswählen" in vt.row_text(18))


def run_once(program, workdir, env, args, measure_idle, is_ours):
    child = Child(program.argv, workdir, env, program.stderr_to_null)
    try:
        _, last = child.answer(args.start_timeout, args.startup_quiet)
        if last is None:
            program.failures.append("no screen at start")
            return
        if is_ours and not ours_screen_ok(child.vt, 1):
            program.failures.append("start screen incomplete:\n" + child.vt.screen.text())
            return
        program.startup.append(last - child.start)
        child.note_memory()

        if measure_idle:
            before = cpu_and_switches(child.pid)
            written = child.drain(args.idle_seconds)
            after = cpu_and_switches(child.pid)
            program.idle.append((after[0] - before[0], after[1] - before[1],
                                 None if before[2] is None else after[2] - before[2],
                                 written))

        if args.idle_only:
            child.send(ESC)
            child.answer(args.key_timeout, args.quiet)
            child.send(b".")
            child.answer(args.key_timeout, args.quiet)
            return

        down, up = program.page_keys
        number = 1
        for direction in [down] * (len(ENTRIES) - 1) + [up] * (len(ENTRIES) - 1):
            before = child.vt.snapshot()
            cursor, attr = (child.vt.row, child.vt.col), child.vt.attr
            sent = child.send(direction(child.vt))
            count, last = child.answer(args.key_timeout, args.quiet)
            if last is None:
                program.failures.append("no answer to a key at entry %d" % number)
                return
            program.key_times.append(last - sent)
            program.key_bytes.append(count)
            new_number = number + (1 if direction is down else -1)
            if is_ours:
                if not ours_screen_ok(child.vt, new_number):
                    program.failures.append("screen after key %d->%d incomplete:\n%s"
                                            % (number, new_number, child.vt.screen.text()))
                    return
                floor, _ = floor_bytes(before, child.vt.snapshot(), cursor, attr)
                program.floors.append((count, floor, number, new_number))
            number = new_number
        child.note_memory()

        if is_ours:
            # Lone Esc: "Beenden?" must appear; Esc again cancels.
            for _ in range(args.esc_presses):
                sent = child.send(ESC)
                _, shown = child.answer(args.key_timeout, args.quiet,
                                        until=lambda vt: "Beenden?" in vt.row_text(11))
                if shown is None:
                    program.failures.append("lone Esc: no \"Beenden?\"")
                    return
                program.esc_times.append(shown - sent)
                child.send(ESC)
                child.answer(args.key_timeout, args.quiet,
                             until=lambda vt: ENTRIES[0] in vt.row_text(11))
            child.note_memory()
            child.send(ESC)
            child.answer(args.key_timeout, args.quiet)
            child.note_memory()
            child.send(b".")
            child.answer(args.key_timeout, args.quiet)
        else:
            # Their lone Esc closes the menu: the time to their last byte.
            child.note_memory()
            sent = child.send(ESC)
            _, last = child.answer(args.esc_timeout, args.quiet)
            if last is not None:
                program.esc_times.append(last - sent)
        program.hwm.append(child.hwm_kib)
    finally:
        child.finish()


# -- report -------------------------------------------------------------------

def ms(seconds):
    return "%.2f" % (seconds * 1000)


def spread(values, fmt):
    if not values:
        return "–"
    return "%s (%s–%s)" % (fmt(statistics.median(values)), fmt(min(values)), fmt(max(values)))


def ratio(a, b):
    if a is None or b is None or b == 0:
        return "–"
    return "%.2f" % (a / b)


def median_or_none(values):
    return statistics.median(values) if values else None


def build_table(programs, args):
    ours = programs[0]
    peers = programs[1:]
    header = ["", ours.name] + [p.name for p in peers] + ["ours / %s" % p.name for p in peers]
    rows = []

    def add(label, fmt_values, key, kind="median"):
        vals = [key(p) for p in programs]
        cells = [fmt_values(v) for v in vals]
        if kind == "median":
            meds = [median_or_none(v) for v in vals]
        else:
            meds = [kind(v) for v in vals]
        cells += [ratio(meds[0], m) for m in meds[1:]]
        rows.append([label] + cells)

    def idle_part(i):
        return lambda p: [x[i] for x in p.idle if x[i] is not None]

    add("Waiting %ds: processor time, ms (user+system)" % args.idle_seconds,
        lambda v: "%s" % ("–" if not v else " / ".join("%.0f" % (x * 1000) for x in v)),
        idle_part(0), kind=lambda v: max(v) if v else None)
    add("Waiting %ds: run time, µs (schedstat)" % args.idle_seconds,
        lambda v: "–" if not v else " / ".join("%.0f" % (x / 1000) for x in v),
        idle_part(2), kind=lambda v: max(v) if v else None)
    add("Waiting %ds: context switches (wake-ups)" % args.idle_seconds,
        lambda v: "–" if not v else " / ".join(str(x) for x in v),
        idle_part(1), kind=lambda v: max(v) if v else None)
    add("Waiting %ds: bytes written" % args.idle_seconds,
        lambda v: "–" if not v else " / ".join(str(x) for x in v),
        idle_part(3), kind=lambda v: max(v) if v else None)
    add("Key press: bytes written, median (min–max)",
        lambda v: spread(v, lambda x: "%g" % x), lambda p: p.key_bytes)
    add("Key press: key to last byte, ms, median (min–max)",
        lambda v: spread(v, ms), lambda p: p.key_times)
    add("Start-up to first full screen, ms, median (min–max)",
        lambda v: spread(v, ms), lambda p: p.startup)
    add("Peak resident memory (VmHWM), KiB, max",
        lambda v: "–" if not v else "%d" % max(v), lambda p: p.hwm,
        kind=lambda v: max(v) if v else None)
    add("Lone Esc to its answer, ms, median (min–max)",
        lambda v: spread(v, ms), lambda p: p.esc_times)

    lines = ["| " + " | ".join(header) + " |",
             "|" + "|".join(["---"] + ["---:"] * (len(header) - 1)) + "|"]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    return lines


def floor_lines(ours):
    if not ours.floors:
        return []
    sent = sum(f[0] for f in ours.floors)
    floor = sum(f[1] for f in ours.floors)
    ratios = [(f[0] / f[1], f) for f in ours.floors if f[1]]
    worst_ratio, worst = max(ratios, key=lambda x: x[0])
    first = [f for f in ours.floors if f[2] == 1 and f[3] == 2]
    out = ["",
           "Floor of a key press (folienreihe): each changed cell written once, with the "
           "cheapest cursor moves (CUP, relative moves, CR, LF, BS, or rewriting unchanged "
           "cells) and colour changes, from a VT model of the two screens:",
           "",
           "| | bytes written | floor | ratio |",
           "|---|---:|---:|---:|"]
    if first:
        f = first[0]
        out.append("| 01 → 02 (status text of 76 characters) | %d | %d | %.2f |"
                   % (f[0], f[1], f[0] / f[1]))
    out.append("| worst key press, %02d → %02d | %d | %d | %.2f |"
               % (worst[2], worst[3], worst[0], worst[1], worst_ratio))
    out.append("| median of the key presses | | | %.2f |"
               % statistics.median(r for r, _ in ratios))
    out.append("| all %d key presses, summed | %d | %d | %.2f |"
               % (len(ours.floors), sent, floor, sent / floor))
    return out


def targets(programs, args):
    ours, peers = programs[0], programs[1:]
    out = ["", "Targets:", ""]

    def check(ok, text):
        out.append("- [%s] %s" % ("x" if ok else " ", text))

    if ours.idle:
        check(all(x[0] == 0 and x[1] == 0 for x in ours.idle),
              "waiting: no processor time and no wake-ups in %d idle seconds" % args.idle_seconds)
    if ours.floors:
        sent = sum(f[0] for f in ours.floors)
        floor = sum(f[1] for f in ours.floors)
        worst = max(f[0] / f[1] for f in ours.floors if f[1])
        check(worst <= 1.1, "bytes of every key press at most 1.1 times its floor "
              "(worst %.2f, summed %.2f)" % (worst, sent / floor))
    mb = median_or_none(ours.key_bytes)
    peer_b = [median_or_none(p.key_bytes) for p in peers if p.key_bytes]
    if mb is not None and peer_b:
        check(all(mb < b for b in peer_b), "bytes per key press fewer than every peer's")
    mt = median_or_none(ours.key_times)
    peer_t = [median_or_none(p.key_times) for p in peers if p.key_times]
    if mt is not None and peer_t:
        check(all(mt < t for t in peer_t), "key press reaction median below every peer's")
    if ours.esc_times:
        # The key's bytes may lie up to about 80 ms apart, so the Esc waits
        # longer than that, and still well within a fifth of a second.
        check(max(ours.esc_times) < 0.150, "a lone Esc shows \"Beenden?\" within 150 ms "
              "(slowest %s ms)" % ms(max(ours.esc_times)))
    ms_ = median_or_none(ours.startup)
    peer_s = [median_or_none(p.startup) for p in peers if p.startup]
    if ms_ is not None and peer_s:
        check(all(ms_ < 0.6 * s for s in peer_s),
              "start-up to first full screen below 0.6 times every peer's")
    if ours.hwm:
        check(max(ours.hwm) < 2048, "peak resident memory under 2 MiB (%d KiB)" % max(ours.hwm))
    return out


# -- setup --------------------------------------------------------------------

def find_peers():
    """The peers' paths; installs missing ones as root, else names them."""
    wanted = {"dialog": "dialog", "whiptail": "whiptail"}
    missing = [pkg for cmd, pkg in wanted.items() if not shutil.which(cmd)]
    if missing and os.geteuid() == 0 and shutil.which("apt-get"):
        print("Installing %s ..." % " ".join(missing), file=sys.stderr)
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        if subprocess.call(["apt-get", "install", "-y", "--no-install-recommends"] + missing,
                           env=env, **quiet):
            subprocess.call(["apt-get", "update"], env=env, **quiet)
            subprocess.call(["apt-get", "install", "-y", "--no-install-recommends"] + missing,
                            env=env, **quiet)
        missing = [pkg for cmd, pkg in wanted.items() if not shutil.which(cmd)]
    if missing:
        print("Compared without %s; install with: sudo apt-get install %s"
              % (", ".join(missing), " ".join(missing)), file=sys.stderr)
    return {cmd: shutil.which(cmd) for cmd in wanted if shutil.which(cmd)}


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return " (%s)" % " ".join(line.split(":", 1)[1].split())
    except OSError:
        pass
    return ""


def menu_items():
    items = []
    for i, entry in enumerate(ENTRIES, 1):
        items += ["%02d" % i, entry]
    return items


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(here, "..", "build-bench", "folienreihe"))
    parser.add_argument("--rounds", type=int, default=10,
                        help="turns of ours, dialog, whiptail (default 10)")
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--idle-rounds", type=int, default=1,
                        help="rounds that also measure waiting (default 1)")
    parser.add_argument("--quiet", type=float, default=0.08,
                        help="seconds without a byte that end an answer (default 0.08)")
    parser.add_argument("--startup-quiet", type=float, default=0.3)
    parser.add_argument("--start-timeout", type=float, default=5)
    parser.add_argument("--key-timeout", type=float, default=2)
    parser.add_argument("--esc-timeout", type=float, default=3)
    parser.add_argument("--esc-presses", type=int, default=5,
                        help="lone Esc presses per round for ours (default 5)")
    parser.add_argument("--no-peers", action="store_true")
    parser.add_argument("--results", help="also write the table as Markdown to this file")
    parser.add_argument("--idle-only", action="store_true",
                        help="only the waiting of folienreihe; exit status 2 when it "
                             "costs processor time or wake-ups")
    args = parser.parse_args()

    binary = os.path.abspath(args.binary)
    if not os.access(binary, os.X_OK):
        sys.exit("No program at %s (bench/run builds it)" % binary)

    workdir = tempfile.mkdtemp(prefix="folienreihe-bench-")
    temp = os.path.join(workdir, "temp")
    os.mkdir(temp)
    with open(os.path.join(workdir, "inhalt.txt"), "wb") as f:
        f.write(b"".join(e.encode("cp437") + b"\r\n" for e in ENTRIES))
    env = {"TERM": TERM, "LANG": "C.UTF-8", "PATH": "/usr/bin:/bin",
           "HOME": workdir, "TEMP": temp, "PWD": workdir}

    down = (lambda vt: PAGE_DOWN, lambda vt: PAGE_UP)
    arrows = (lambda vt: arrow(vt, b"B"), lambda vt: arrow(vt, b"A"))
    programs = [Program("folienreihe", [binary], False, down)]
    if args.idle_only:
        args.rounds, args.idle_rounds, args.results = 1, 1, None
    elif not args.no_peers:
        peers = find_peers()
        menu_height = ROWS - 8
        if "dialog" in peers:
            programs.append(Program("dialog", [peers["dialog"], "--menu", "Aktuelle Präsentation:",
                                               str(ROWS), str(COLS), str(menu_height)]
                                    + menu_items(), True, arrows))
        if "whiptail" in peers:
            programs.append(Program("whiptail", [peers["whiptail"], "--menu",
                                                 "Aktuelle Präsentation:", str(ROWS), str(COLS),
                                                 str(menu_height)] + menu_items(), True, arrows))

    try:
        for round_number in range(args.rounds):
            for program in programs:
                run_once(program, workdir, env, args, round_number < args.idle_rounds,
                         program is programs[0])
                if not args.idle_only:
                    print(".", end="", file=sys.stderr, flush=True)
        if not args.idle_only:
            print(file=sys.stderr)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    for program in programs:
        for failure in program.failures[:3]:
            print("%s: %s" % (program.name, failure), file=sys.stderr)
    if args.idle_only:
        if not programs[0].idle:
            return 1
        cpu, switches, run_ns, written = programs[0].idle[0]
        print("idle seconds:      %g" % args.idle_seconds)
        print("user+system time:  %.0f ms" % (cpu * 1000))
        if run_ns is not None:
            print("run time:          %.0f µs" % (run_ns / 1000))
        print("context switches:  %d" % switches)
        print("bytes written:     %d" % written)
        return 0 if cpu == 0 and switches == 0 else 2

    title = ("folienreihe and its peers on an 80x25 pseudo terminal (TERM=%s), %d rounds, "
             "%s, %d cores%s" % (TERM, args.rounds, datetime.date.today().isoformat(),
                                len(os.sched_getaffinity(0)), cpu_model()))
    lines = ["# " + title if args.results else title, ""]
    lines += build_table(programs, args)
    lines += floor_lines(programs[0])
    lines += targets(programs, args)
    lines += ["",
              "A key press: Page Down through all %d entries and Page Up back for "
              "folienreihe, Down and Up arrows one entry each for the peers (%d presses a round); "
              "an answer ends after %d ms without a byte, its time is that of its last byte. "
              "Waiting: /proc/PID/stat, /proc/PID/status and /proc/PID/schedstat over idle "
              "seconds after the first screen. Lone Esc: folienreihe until \"Beenden?\" shows, "
              "the peers until they have closed." % (len(ENTRIES), 2 * (len(ENTRIES) - 1),
                                                     args.quiet * 1000)]
    text = "\n".join(lines)
    print(text)
    if args.results:
        with open(args.results, "w") as f:
            f.write(text + "\n")
    return 1 if any(p.failures for p in programs) else 0


if __name__ == "__main__":
    sys.exit(main())
