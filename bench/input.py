#!/usr/bin/env python3
"""Input at the limit, on a bare pty (80 x 25, TERM=xterm-256color, LC_ALL=C.UTF-8): traxelon
beside vim (vim -u NONE -N -n -i NONE) and nano (nano -I), each started the same way, each fed
the same bytes, each in a directory of its own.

  latency   keystroke latency: from writing one typed character to the first byte of its echo,
            median and 99th percentile of LATENCY_KEYS keys (default 400) a round, one at a time
  paste     a 1 MB paste (lines of 63 characters and Enter) written as fast as the program takes
            it, then the ending keys (Ctrl+C; Esc :q! Enter; Ctrl+X n): the time from the
            first byte to the program's end
  storm     100 000 SGR motion reports with no button (code 35), then the ending keys: the time
            from the first byte to the end, and the CPU time that took, a report
  motion    CPU time a report in a steady stream of MOTION_RATE reports a second (default 1000)
            for MOTION_SECONDS (default 2)
  calls     system calls, counted with strace -f -c: a report in a steady stream (2000 reports,
            500 a second) and a key of a 64 KiB paste, each less those of a run that only starts
            and ends the program the same way

Every timed measure runs INPUT_ROUNDS times (default 3), the programs taking turns in each
round, and is given as the median with the lowest and the highest: "MEDIAN (LOW..HIGH)". The
system calls are counted once.

Usage: bench/input.py TRAXELON [vim|nano|traxelon ...]   (default: all three)
Prints one line per measure and program, "input: ...".
"""

import atexit
import fcntl
import os
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLUMNS = 25, 80
ENV = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8", LANG="C.UTF-8")
ENV.pop("TMUX", None)


class Program:
    """A program on the slave side of a new pty, the master read as it writes."""

    def __init__(self, argv, cwd, strace=None):
        if strace:
            argv = ["strace", "-f", "-c", "-o", strace] + argv
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        pid = os.fork()
        if pid == 0:
            os.close(master)
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            for fd in (0, 1, 2):
                os.dup2(slave, fd)
            if slave > 2:
                os.close(slave)
            os.chdir(cwd)
            os.execvpe(argv[0], argv, ENV)
        os.close(slave)
        os.set_blocking(master, False)
        self.fd, self.pid, self.output, self.status, self.rusage = master, pid, 0, None, None
        self.tail = b""

    def pump(self, timeout):
        """Reads what the program has written, waiting at most `timeout` seconds for the first
        of it; whether anything came."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return False
        self.output += len(data)
        self.tail = (self.tail + data)[-4096:]
        return bool(data)

    def quiet(self, seconds, limit=20.0):
        """Reads until nothing more has come for `seconds`."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            if not self.pump(seconds):
                return
        raise RuntimeError("the program never went quiet")

    def ready(self):
        end = time.monotonic() + 20
        while self.output == 0 and time.monotonic() < end:
            self.pump(0.1)
        self.quiet(0.3)

    def write_all(self, data):
        """Writes `data` as fast as the program takes it, reading its output meanwhile."""
        view = memoryview(data)
        while view:
            readable, writable, _ = select.select([self.fd], [self.fd], [], 10)
            if readable:
                self.pump(0)
            if writable:
                try:
                    n = os.write(self.fd, view[:4096])
                    view = view[n:]
                except BlockingIOError:
                    pass
            if not readable and not writable:
                raise RuntimeError("the program takes no input")

    def finish(self, limit=300.0):
        """Reads until the program ends; returns the time it ended."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            pid, status, rusage = os.wait4(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status, self.rusage = status, rusage
                ended = time.monotonic()
                try:
                    while self.pump(0):
                        pass
                except OSError:
                    pass
                os.close(self.fd)
                return ended
            self.pump(0.002)
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        raise RuntimeError("the program did not end")

    def cpu_ns(self):
        with open("/proc/%d/schedstat" % self.pid) as f:
            return int(f.read().split()[0])


PROGRAMS = {
    # argv, keys before typing, the ending keys, argv for the mouse measures
    "traxelon": (None, b"", b"\x03", None),
    "vim": (["vim", "-u", "NONE", "-N", "-n", "-i", "NONE"], b"i", b"\x1b:q!\r",
            ["vim", "-u", "NONE", "-N", "-n", "-i", "NONE", "--cmd", "set mouse=a ttymouse=sgr"]),
    "nano": (["nano", "-I"], b"", b"\x18n", ["nano", "-I", "-m"]),
}


def scratch(prefix):
    """A fresh directory, removed with what it holds when the benchmark ends."""
    path = tempfile.mkdtemp(prefix=prefix)
    atexit.register(shutil.rmtree, path, True)
    return path


def argv_of(name, binary, mouse=False):
    argv, _, _, mouse_argv = PROGRAMS[name]
    if name == "traxelon":
        return [binary]
    return mouse_argv if mouse else argv


def start(name, binary, mouse=False, strace=None):
    cwd = scratch("traxelon-input-")
    p = Program(argv_of(name, binary, mouse), cwd, strace)
    p.ready()
    p.write_all(PROGRAMS[name][1])
    p.quiet(0.1)
    return p


def latency(name, binary, keys):
    """The latencies of `keys` keys, one at a time, in microseconds."""
    p = start(name, binary)
    times = []
    letters = b"abcdefghijklmnopqrstuvwxyz"
    for i in range(keys):
        if i and i % 50 == 0:
            os.write(p.fd, b"\r")
            p.quiet(0.01)
        sent = time.perf_counter_ns()
        os.write(p.fd, letters[i % 26 : i % 26 + 1])
        if not p.pump(5):
            raise RuntimeError("no echo")
        times.append((time.perf_counter_ns() - sent) / 1000)
        p.quiet(0.003)
    os.write(p.fd, PROGRAMS[name][2])
    p.finish()
    return times


def percentile(values, fraction):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * fraction))]


def paste_bytes(size):
    line = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789a\r"
    return line * (size // len(line))


def storm_bytes(reports):
    out = bytearray()
    col = 10
    for i in range(reports):
        col = 10 + i % 60
        out += b"\x1b[<35;%d;%dM" % (col + 1, 16)
    return bytes(out)


def drain(name, binary, data, mouse=False):
    """Seconds from the first byte of `data` to the program's end after the ending keys, and
    the CPU seconds that took."""
    p = start(name, binary, mouse)
    before = p.cpu_ns()
    begin = time.monotonic()
    p.write_all(data + PROGRAMS[name][2])
    ended = p.finish()
    cpu = p.rusage.ru_utime + p.rusage.ru_stime - before / 1e9
    return ended - begin, cpu


def paced(p, count, rate):
    """Writes `count` motion reports to `p`, `rate` a second, reading its output meanwhile."""
    reports = storm_bytes(count)
    size = len(reports) // count
    begin = time.monotonic()
    for i in range(count):
        os.write(p.fd, reports[i * size : (i + 1) * size])
        while True:
            left = begin + (i + 1) / rate - time.monotonic()
            if left <= 0:
                break
            p.pump(left)


def motion(name, binary, rate, seconds):
    p = start(name, binary, mouse=True)
    count = int(rate * seconds)
    before = p.cpu_ns()
    paced(p, count, rate)
    p.quiet(0.2)
    cpu = p.cpu_ns() - before
    os.write(p.fd, PROGRAMS[name][2])
    p.finish()
    return cpu / count / 1000


def strace_calls(path):
    with open(path) as f:
        for line in f:
            fields = line.split()
            if fields and fields[-1] == "total":
                return int(fields[3])
    raise RuntimeError("no total in " + path)


def calls(name, binary):
    """System calls a report of a steady stream, and a key of a paste."""
    work = scratch("traxelon-strace-")

    def run(feed, mouse):
        out = os.path.join(work, "calls.%d" % len(os.listdir(work)))
        p = start(name, binary, mouse, strace=out)
        feed(p)
        p.quiet(0.3)
        os.write(p.fd, PROGRAMS[name][2])
        p.finish()
        return strace_calls(out)

    reports, rate = 2000, 500

    paste = paste_bytes(64 * 1024)
    base_mouse = run(lambda p: None, True)
    per_report = (run(lambda p: paced(p, reports, rate), True) - base_mouse) / reports
    base = run(lambda p: None, False)
    per_key = (run(lambda p: p.write_all(paste), False) - base) / len(paste)
    return per_report, per_key


def spread(values, form):
    """The median of `values` and their range, as "MEDIAN (LOW..HIGH)" in `form`."""
    return (form + " (" + form + ".." + form + ")") % (
        statistics.median(values), min(values), max(values))


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(argv[1])
    names = argv[2:] or ["traxelon", "vim", "nano"]
    keys = int(os.environ.get("LATENCY_KEYS", "400"))
    rate = float(os.environ.get("MOTION_RATE", "1000"))
    seconds = float(os.environ.get("MOTION_SECONDS", "2"))
    rounds = int(os.environ.get("INPUT_ROUNDS", "3"))
    have_strace = subprocess.run(["sh", "-c", "command -v strace"], capture_output=True).returncode == 0
    paste = paste_bytes(1 << 20)
    storm = storm_bytes(100000)
    # Every measure of every program once a round, the programs taking turns, so that a change
    # in the machine's load falls on all of them alike.
    results = {name: {"latency": [], "medians": [], "paste": [], "paste_cpu": [], "storm": [],
                      "storm_cpu": [], "motion": []} for name in names}
    for _ in range(rounds):
        for name in names:
            r = results[name]
            times = latency(name, binary, keys)
            r["latency"] += times
            r["medians"].append(statistics.median(times))
            took, cpu = drain(name, binary, paste)
            r["paste"].append(took)
            r["paste_cpu"].append(cpu / len(paste) * 1e9)
            took, cpu = drain(name, binary, storm, mouse=True)
            r["storm"].append(took)
            r["storm_cpu"].append(cpu / 100000 * 1e6)
            r["motion"].append(motion(name, binary, rate, seconds))
    for name in names:
        r = results[name]
        print("input: %-8s keystroke latency: median %.0f us, p99 %.0f us (%d keys in %d rounds; "
              "the rounds' medians %s)" % (name, statistics.median(r["latency"]),
                                           percentile(r["latency"], 0.99), len(r["latency"]),
                                           rounds, spread(r["medians"], "%.0f")), flush=True)
        print("input: %-8s 1 MB paste drained in %s s, %s ns of CPU a key" % (
            name, spread(r["paste"], "%.3f"), spread(r["paste_cpu"], "%.0f")), flush=True)
        print("input: %-8s 100000-report mouse storm drained in %s s, %s us of CPU a report" % (
            name, spread(r["storm"], "%.3f"), spread(r["storm_cpu"], "%.2f")), flush=True)
        print("input: %-8s steady motion, %g reports a second: %s us of CPU a report" % (
            name, rate, spread(r["motion"], "%.1f")), flush=True)
    if have_strace:
        for name in names:
            per_report, per_key = calls(name, binary)
            print("input: %-8s system calls: %.2f a report of a steady stream, %.3f a key of a paste" % (name, per_report, per_key), flush=True)


if __name__ == "__main__":
    main(sys.argv)
