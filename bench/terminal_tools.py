#!/usr/bin/env python3
"""Helpers of bench/terminal.sh: what an update of the screen must cost at least, what sending
every cell costs, a timestamped copy of a pane's output, and a stream of mouse reports.

  cost BEFORE AFTER COL,ROW COL,ROW   BEFORE and AFTER are `tmux capture-pane -p -e -N` files,
                                      the pairs the cursor before and after; prints
                                      "MINIMUM FULL_REPAINT" in bytes
  stamp OUT TIMES                     copies standard input to OUT; appends "NANOSECONDS SIZE"
                                      to TIMES after each read (the time of day, as date +%s%N)
  painted START TIMES                 milliseconds from the time in the file START (date +%s%N)
                                      to the last read recorded in TIMES
  motion SERVER TARGET RATE SECONDS   SGR motion reports with no button (code 35), RATE a
                                      second, sent through one tmux control-mode client
  decode FILE [FROM [TO]]             the bytes FILE[FROM:TO] in readable form, and how many
                                      went to glyphs, cursor moves, colours and the rest

Cost model (both figures count bytes the terminal would receive):
  minimum: for every run of cells that changed visibly (glyph, background or underline, and for
    a cell that is not blank also foreground and the other attributes; the foreground of a blank
    is invisible), one absolute cursor move (CSI row;col H, counted even where the cursor stands
    at the start of the run already) and the glyphs as UTF-8, where two
    runs of a row count as one when rewriting the unchanged cells between them costs less than
    the cursor move (so the minimum never exceeds rewriting the changed rows); an SGR
    sequence wherever the pen has to change for a cell, setting only what changed (or resetting
    first when that is shorter), the pen starting from the terminal's default; at the end one
    more cursor move when the cursor must end elsewhere than where the last glyph left it.
  full repaint: every one of the 80 x 25 cells written: one cursor move per row, every glyph,
    an SGR sequence wherever the pen has to change (by the same rule: the foreground of a blank
    is free), and the final cursor move.
"""

import os
import re
import subprocess
import sys
import time

BLANKS = (" ", "\u00a0")
ATTRS = ("bold", "dim", "italic", "underline", "blink", "reverse", "hidden")
SGR_ON = {"bold": 1, "dim": 2, "italic": 3, "underline": 4, "blink": 5, "reverse": 7, "hidden": 8}
SGR_OFF = {"italic": 23, "underline": 24, "blink": 25, "reverse": 27, "hidden": 28}
SET_BY = {v: k for k, v in SGR_ON.items() if k != "blink"}
CLEARED_BY = {v: k for k, v in SGR_OFF.items()}


def default_pen():
    pen = {"fg": -1, "bg": -1}
    pen.update({a: False for a in ATTRS})
    return pen


def apply_sgr(pen, params):
    if not params:
        params = [0]
    k = 0
    while k < len(params):
        v = params[k]

        def extended():
            nonlocal k
            if k + 2 < len(params) and params[k + 1] == 5:
                colour = params[k + 2]
                k += 2
                return colour
            if k + 4 < len(params) and params[k + 1] == 2:
                colour = 0x1000000 | (params[k + 2] << 16) | (params[k + 3] << 8) | params[k + 4]
                k += 4
                return colour
            return -1

        if v == 0:
            pen.clear()
            pen.update(default_pen())
        elif v in (1, 2, 3, 4, 7, 8):
            pen[SET_BY[v]] = True
        elif v in (5, 6):
            pen["blink"] = True
        elif v == 22:
            pen["bold"] = pen["dim"] = False
        elif v in (23, 24, 25, 27, 28):
            pen[CLEARED_BY[v]] = False
        elif 30 <= v <= 37:
            pen["fg"] = v - 30
        elif v == 38:
            pen["fg"] = extended()
        elif v == 39:
            pen["fg"] = -1
        elif 40 <= v <= 47:
            pen["bg"] = v - 40
        elif v == 48:
            pen["bg"] = extended()
        elif v == 49:
            pen["bg"] = -1
        elif 90 <= v <= 97:
            pen["fg"] = v - 90 + 8
        elif 100 <= v <= 107:
            pen["bg"] = v - 100 + 8
        k += 1


def parse_capture(text, width=80, height=25):
    """The cells of a `capture-pane -p -e -N` text: rows of (glyph, pen) pairs."""
    blank = (" ", default_pen())
    rows = [[blank] * width for _ in range(height)]
    pen = default_pen()
    row = col = 0
    i = 0
    while i < len(text):
        ch = text[i]
        if ch == "\n":
            row += 1
            col = 0
            i += 1
            continue
        if ch == "\x1b" and text[i + 1 : i + 2] == "[":
            m = re.compile(r"\x1b\[([0-9;:]*)([@-~])").match(text, i)
            if m:
                if m.group(2) == "m":
                    fields = re.split("[;:]", m.group(1)) if m.group(1) else []
                    params = [int(p) if p else 0 for p in fields]
                    apply_sgr(pen, params)
                i = m.end()
                continue
        if row < height and col < width:
            rows[row][col] = (ch, dict(pen))
        col += 1
        i += 1
    return rows


def colour_param(colour, base, bright):
    if colour < 0:
        return [base + 9]
    if colour < 8:
        return [base + colour]
    if colour < 16:
        return [bright + colour - 8]
    if colour < 256:
        return [base + 8, 5, colour]
    return [base + 8, 2, (colour >> 16) & 255, (colour >> 8) & 255, colour & 255]


def sgr_length(params):
    return len("\x1b[" + ";".join(str(p) for p in params) + "m")


def pen_change(pen, want):
    """Bytes of the shortest SGR sequence (of the two forms) that gives `pen` what `want` asks
    (only the keys in `want`), and the pen afterwards."""
    if all(pen[k] == v for k, v in want.items()):
        return 0, pen
    direct = []
    for attr in ATTRS:
        if attr in want and want[attr] != pen[attr]:
            if want[attr]:
                direct.append(SGR_ON[attr])
            elif attr in ("bold", "dim"):
                direct.append(22)
                other = "dim" if attr == "bold" else "bold"
                if want.get(other, pen[other]):
                    direct.append(SGR_ON[other])
            else:
                direct.append(SGR_OFF[attr])
    if "fg" in want and want["fg"] != pen["fg"]:
        direct += colour_param(want["fg"], 30, 90)
    if "bg" in want and want["bg"] != pen["bg"]:
        direct += colour_param(want["bg"], 40, 100)
    after_direct = dict(pen)
    after_direct.update(want)
    reset = [0]
    after_reset = default_pen()
    after_reset.update(want)
    for attr in ATTRS:
        if after_reset[attr]:
            reset.append(SGR_ON[attr])
    if after_reset["fg"] != -1:
        reset += colour_param(after_reset["fg"], 30, 90)
    if after_reset["bg"] != -1:
        reset += colour_param(after_reset["bg"], 40, 100)
    if sgr_length(reset) < sgr_length(direct):
        return sgr_length(reset), after_reset
    return sgr_length(direct), after_direct


def cup_length(col, row):
    return len("\x1b[%d;%dH" % (row + 1, col + 1))


def shown_bg(pen):
    return pen["fg"] if pen["reverse"] else pen["bg"]


def shown_fg(pen):
    return pen["bg"] if pen["reverse"] else pen["fg"]


def visible(cell):
    """What shows of a cell: a blank shows only its background (and an underline)."""
    glyph, pen = cell
    if glyph in BLANKS:
        return (" ", shown_bg(pen), pen["underline"])
    rest = tuple(pen[a] for a in ATTRS if a != "reverse")
    return (glyph, shown_bg(pen), shown_fg(pen), rest)


def needs(cell):
    """The pen a cell must be written with; a blank leaves the foreground free."""
    glyph, pen = cell
    if glyph not in BLANKS:
        return dict(pen)
    if pen["reverse"]:
        return {"reverse": True, "fg": pen["fg"], "underline": pen["underline"]}
    return {"reverse": False, "bg": pen["bg"], "underline": pen["underline"]}


def as_needed(cells):
    return [(glyph, needs((glyph, pen))) for glyph, pen in cells]


def write_cost(cells, pen):
    cost = 0
    for glyph, cell_pen in cells:
        n, pen = pen_change(pen, cell_pen)
        cost += n + len(glyph.encode())
    return cost, pen


def minimum(before, after, cursor_before, cursor_after):
    cost = 0
    pen = default_pen()
    at = cursor_before
    for r, (old_row, new_row) in enumerate(zip(before, after)):
        width = len(new_row)
        changed = [visible(o) != visible(n) for o, n in zip(old_row, new_row)]
        c = 0
        end = None  # where the cursor stands after the last cell written in this row
        while c < width:
            if not changed[c]:
                c += 1
                continue
            start = c
            while c < width and changed[c]:
                c += 1
            # A gap of unchanged cells since the last run is written over again when that is
            # cheaper than moving the cursor past it.
            bridged = None
            if end is not None:
                bridged, bridge_pen = write_cost(as_needed(new_row[end:start]), pen)
            if bridged is not None and bridged < cup_length(start, r):
                cost += bridged
                pen = bridge_pen
            else:
                cost += cup_length(start, r)
            n, pen = write_cost(as_needed(new_row[start:c]), pen)
            cost += n
            end = c
            at = (c, r) if c < width else None  # past the last column the cursor waits to wrap
    if at != cursor_after:
        cost += cup_length(*cursor_after)
    return cost


def full_repaint(after, cursor_after):
    cost = 0
    pen = default_pen()
    for r, row in enumerate(after):
        cost += cup_length(0, r)
        n, pen = write_cost(as_needed(row), pen)
        cost += n
    return cost + cup_length(*cursor_after)


def pair(text):
    col, row = text.split(",")
    return int(col), int(row)


def cmd_cost(before, after, cursor_before, cursor_after):
    with open(before, encoding="utf-8", errors="replace") as f:
        old = parse_capture(f.read())
    with open(after, encoding="utf-8", errors="replace") as f:
        new = parse_capture(f.read())
    cb, ca = pair(cursor_before), pair(cursor_after)
    print(minimum(old, new, cb, ca), full_repaint(new, ca))


def cmd_stamp(out_path, times_path):
    fd = sys.stdin.fileno()
    total = 0
    with open(out_path, "wb", buffering=0) as out, open(times_path, "w", buffering=1) as times:
        while True:
            data = os.read(fd, 65536)
            if not data:
                break
            now = time.time_ns()
            out.write(data)
            total += len(data)
            times.write("%d %d\n" % (now, total))


def cmd_painted(start, times_path):
    with open(start) as f:
        started = int(f.read().split()[0])
    last = None
    with open(times_path) as f:
        for line in f:
            if line.strip():
                last = int(line.split()[0])
    if last is None:
        sys.exit("terminal bench: no output recorded in " + times_path)
    print("%.1f" % ((last - started) / 1e6))


def cmd_motion(server, target, rate, seconds):
    rate, seconds = float(rate), float(seconds)
    client = subprocess.Popen(
        ["tmux", "-L", server, "-f", "/dev/null", "-C", "attach", "-t", target],
        stdin=subprocess.PIPE,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    count = int(rate * seconds)
    begin = time.monotonic()
    col, step = 10, 1
    for i in range(count):
        col += step
        if col in (10, 70):
            step = -step
        report = "\x1b[<35;%d;%dM" % (col + 1, 15 + 1)
        line = "send-keys -t %s -H %s\n" % (target, " ".join("%02x" % b for b in report.encode()))
        client.stdin.write(line.encode())
        client.stdin.flush()
        delay = begin + (i + 1) / rate - time.monotonic()
        if delay > 0:
            time.sleep(delay)
    sent = time.monotonic() - begin
    client.stdin.close()
    client.wait()
    print(count, "%.0f" % (sent * 1000))


CSI = re.compile(rb"\x1b\[([<=>?]?)([0-9;:]*)([ -/]*)([@-~])")


def cmd_decode(path, start=None, end=None):
    with open(path, "rb") as f:
        data = f.read()
    data = data[int(start) if start else 0 : int(end) if end else len(data)]
    counts = {"glyphs": 0, "cursor moves": 0, "colours": 0, "other": 0}
    text = []
    i = 0
    while i < len(data):
        b = data[i]
        if b == 0x1B:
            m = CSI.match(data, i)
            if m:
                final = m.group(4)
                seq = m.group(0)
                if final == b"m":
                    counts["colours"] += len(seq)
                elif final in b"HfABCDdGEF":
                    counts["cursor moves"] += len(seq)
                else:
                    counts["other"] += len(seq)
                text.append("\\e[" + seq[2:].decode("latin-1"))
                i = m.end()
                continue
            n = 3 if data[i + 1 : i + 2] in (b"(", b")") else 2
            counts["other"] += n
            text.append("\\e" + data[i + 1 : i + n].decode("latin-1"))
            i += n
            continue
        if b in (8, 10, 13):
            counts["cursor moves"] += 1
            text.append({8: "\\b", 10: "\\n", 13: "\\r"}[b])
            i += 1
            continue
        if b < 0x20 or b == 0x7F:
            counts["other"] += 1
            text.append("\\x%02x" % b)
            i += 1
            continue
        n = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
        counts["glyphs"] += n
        text.append(data[i : i + n].decode("utf-8", errors="replace"))
        i += n
    print("".join(text))
    print("%d bytes: " % len(data) + ", ".join("%s %d" % kv for kv in counts.items()))


def main(argv):
    commands = {
        "cost": (cmd_cost, 4, 4),
        "stamp": (cmd_stamp, 2, 2),
        "painted": (cmd_painted, 2, 2),
        "motion": (cmd_motion, 4, 4),
        "decode": (cmd_decode, 1, 3),
    }
    if len(argv) < 2 or argv[1] not in commands:
        sys.exit(__doc__)
    run, least, most = commands[argv[1]]
    if not least <= len(argv) - 2 <= most:
        sys.exit(__doc__)
    run(*argv[2:])


if __name__ == "__main__":
    main(sys.argv)
