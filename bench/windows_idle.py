#!/usr/bin/env python3
"""Waiting for the presenter, side by side: the POSIX build and folienreihe.exe
under Wine, each on its start screen in an 80x25 tmux pane, measured over the
same idle seconds. Prints processor time (user+system, all threads) and
wake-ups (context switches) of the program's own process, and apart from it
those of Wine's console host and server, which serve the .exe while it waits.

Usage: bench/windows_idle.py --posix PATH --exe PATH [--seconds N]
       (WINEPREFIX names the prefix to use; bench/windows_idle makes one)"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

LIST = "".join("soffice --show \"%%PWD%%\\%02d.odp\"\r\n" % i for i in range(1, 21))


def tmux(server, *args):
    return subprocess.run(["tmux", "-L", server, "-f", "/dev/null", *args],
                          capture_output=True, text=True).stdout


def tasks(pid):
    try:
        return [int(t) for t in os.listdir("/proc/%d/task" % pid)]
    except OSError:
        return []


def costs(pids):
    """Processor ticks and context switches of every thread of |pids|."""
    ticks = switches = 0
    for pid in pids:
        for task in tasks(pid):
            base = "/proc/%d/task/%d/" % (pid, task)
            try:
                with open(base + "stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                ticks += int(fields[11]) + int(fields[12])
                with open(base + "status") as f:
                    for line in f:
                        if line.startswith(("voluntary_ctxt_switches",
                                            "nonvoluntary_ctxt_switches")):
                            switches += int(line.split()[1])
            except OSError:
                pass
    return ticks, switches


def processes():
    """(pid, session, command line, environment) of every process."""
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        pid = int(name)
        try:
            with open("/proc/%d/stat" % pid) as f:
                session = int(f.read().rsplit(")", 1)[1].split()[3])
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace")
            with open("/proc/%d/environ" % pid, "rb") as f:
                environment = f.read().split(b"\0")
        except OSError:
            continue
        yield pid, session, command, environment


def start(server, directory, command, env):
    exports = " ".join("%s='%s'" % item for item in env.items())
    tmux(server, "new-session", "-d", "-x", "80", "-y", "25",
         "cd '%s' && exec env %s %s" % (directory, exports, command))
    deadline = time.time() + 60
    while time.time() < deadline:
        if "Aktuelle" in tmux(server, "capture-pane", "-p"):
            return int(tmux(server, "display", "-p", "#{pane_pid}").strip())
        time.sleep(0.1)
    sys.exit("%s did not show its start screen" % command)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--posix", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--seconds", type=float, default=10)
    args = parser.parse_args()
    prefix = os.environ.get("WINEPREFIX")
    if not prefix:
        sys.exit("WINEPREFIX names no prefix")
    hz = os.sysconf("SC_CLK_TCK")

    with tempfile.TemporaryDirectory() as directory:
        with open(os.path.join(directory, "inhalt.txt"), "w", newline="") as f:
            f.write(LIST)
        base = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color",
                "LANG": "C.UTF-8", "HOME": directory}
        wine_env = dict(base, WINEPREFIX=prefix, WINEDEBUG="-all")
        servers = ["folienreihe-idle-posix-%d" % os.getpid(),
                   "folienreihe-idle-wine-%d" % os.getpid()]
        try:
            posix_pane = start(servers[0], directory,
                               "'%s'" % os.path.abspath(args.posix), base)
            wine_pane = start(servers[1], directory,
                              "wine '%s'" % os.path.abspath(args.exe), wine_env)
            time.sleep(1)  # the start is over
            wine_session = os.getsid(wine_pane)
            marker = ("WINEPREFIX=%s" % prefix).encode()
            groups = {"posix": [posix_pane], "exe": [], "wine": []}
            for pid, session, command, environment in processes():
                if session == wine_session and "folienreihe.exe" in command:
                    groups["exe"].append(pid)
                elif marker in environment and ("conhost" in command or
                                                "wineserver" in command):
                    groups["wine"].append(pid)
            before = {name: costs(pids) for name, pids in groups.items()}
            time.sleep(args.seconds)
            after = {name: costs(pids) for name, pids in groups.items()}
        finally:
            for server in servers:
                tmux(server, "kill-server")

    rows = [("folienreihe (POSIX terminal)", "posix"),
            ("folienreihe.exe under Wine", "exe"),
            ("  Wine's conhost.exe and wineserver beside it", "wine")]
    title = "Waiting %gs on the start screen" % args.seconds
    print("%-48s processor ms   wake-ups" % title)
    for label, name in rows:
        ticks = after[name][0] - before[name][0]
        switches = after[name][1] - before[name][1]
        print("%-48s %12d %10d" % (label, ticks * 1000 // hz, switches))


if __name__ == "__main__":
    main()
