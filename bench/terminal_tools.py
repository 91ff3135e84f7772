#!/usr/bin/env python3
"""Helpers of bench/terminal.sh: what an update of the screen must cost at least, what sending
every cell costs, a timestamped copy of a pane's output, and a stream of mouse reports.

  cost BEFORE AFTER COL,ROW COL,ROW [PEN [TERM]]
                                      BEFORE and AFTER are `tmux capture-pane -p -e -N` files,
                                      the pairs the cursor before and after; prints
                                      "FLOOR FULL_REPAINT" in bytes. PEN is a file that carries
                                      the floor's pen from one update to the next; TERM the
                                      terminal type, whose terminfo entry tells whether it
                                      erases in the current background colour (bce) and what
                                      inserting and deleting a cell or a row costs there
  stamp OUT TIMES                     copies standard input to OUT; appends "NANOSECONDS SIZE"
                                      to TIMES after each read (the time of day, as date +%s%N)
  painted START TIMES                 milliseconds from the time in the file START (date +%s%N)
                                      to the last read recorded in TIMES
  motion SERVER TARGET RATE SECONDS   SGR motion reports with no button (code 35), RATE a
                                      second, sent through one tmux control-mode client
  decode FILE [FROM [TO]]             the bytes FILE[FROM:TO] in readable form, and how many
                                      went to glyphs, cursor moves, colours and the rest

Cost model (both figures count bytes the terminal would receive):
  floor: the least an update needs. For every run of cells that changed visibly (glyph,
    background or underline, and for a cell that is not blank also foreground and the other
    attributes; the foreground of a blank is invisible), the cheapest cursor move to its start
    (none where the cursor already stands there, as after the run before it; else the shorter
    of CSI row;col H and a move along the column, LF, CSI A or CSI row d, followed by one along
    the row, CR, backspaces, CSI n C or CSI col G) and the
    glyphs as UTF-8; two runs of a row count as one where rewriting the cells between them
    costs less than the move; the rest of a row that is all one blank costs an erase (CSI K)
    where the erase leaves that blank (in the default background, or with bce in the pen's);
    a row may instead first have one cell inserted or deleted where it first changed (ich,
    dch: the cells after it move along the row and a blank as an erase leaves it comes in), and
    the whole update may first delete or insert one row at some row (dl, il: the rows below
    move up or down), each at what the terminal's terminfo entry makes it cost, or instead
    clear the screen (CSI H CSI 2 J) and write what differs from the cleared screen; whichever
    is least. An SGR sequence wherever the pen has to change, one
    combined sequence setting only what changed (or resetting first when that is shorter), the
    pen carried over from the floor's previous update (the terminal's default at the start).
    At the end one more cursor move when the cursor must end elsewhere.
  full repaint: every one of the 80 x 25 cells written: one cursor move per row, every glyph,
    an SGR sequence wherever the pen has to change (by the same rule: the foreground of a blank
    is free), and the final cursor move.
"""

import json
import os
import re
import subprocess
import sys
import time

BLANKS = (" ", "\u00a0")
COLUMNS = 80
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


def move_cost(at, to):
    """Bytes of the shortest cursor move from `at` (None: not known) to `to`, both (col, row),
    where col 80 means waiting to wrap after the last column: nothing when the cursor is there
    already, else the cheaper of an absolute move and a move along the column (LF, CSI A,
    CSI row d) followed by one along the row (CR, backspaces, CSI n C, CSI col G)."""
    if at == to:
        return 0
    col, row = to
    best = cup_length(col, row)
    if at is None:
        return best
    c0, r0 = at
    if c0 >= COLUMNS:
        # Waiting to wrap: CR (then LF) and absolute moves are sure, nothing else.
        if r0 == row:
            return 1 if col == 0 else min(best, len("\x1b[%dG" % (col + 1)))
        return min(best, 2) if row == r0 + 1 and col == 0 else best
    if row == r0:
        vertical = 0
    elif row == r0 + 1:
        vertical = 1
    elif row == r0 - 1:
        vertical = 3
    else:
        vertical = len("\x1b[%dd" % (row + 1))
    if col == c0:
        along = 0
    elif col == 0:
        along = 1
    elif col > c0:
        along = min(len("\x1b[%dG" % (col + 1)), len("\x1b[%dC" % (col - c0)))
    else:
        along = min(len("\x1b[%dG" % (col + 1)), c0 - col)
    return min(best, vertical + along)


def erasable(cells, bce):
    """The background an erase to the end of the row leaves these cells in, when they are all
    the same blank and an erase can leave them so (with bce in the pen's background, without
    it only in the default one); else None."""
    looks = {visible(cell) for cell in cells}
    if len(looks) != 1:
        return None
    look = next(iter(looks))
    if look[0] != " " or len(look) != 3 or look[2] or any(p["reverse"] for _, p in cells):
        return None
    if look[1] != -1 and not bce:
        return None
    return look[1]


def terminal_type(term):
    """What the floor takes from the terminfo entry of `term`: whether it erases in the current
    background colour (bce), and the bytes of inserting and of deleting one cell (ich, dch) and
    one row (il, dl), the one-cell form or else the counted one for 1; a capability the entry
    lacks is left out. Without a terminal type: no bce, and none of them."""
    if not term:
        return False, {}
    import curses

    with open(os.devnull, "w") as null:
        curses.setupterm(term, null.fileno())
    costs = {}
    for name in ("ich", "dch", "il", "dl"):
        one = curses.tigetstr(name + "1")
        counted = curses.tigetstr(name)
        if one:
            costs[name] = len(re.sub(rb"\$<[^>]*>", b"", one))
        elif counted:
            costs[name] = len(re.sub(rb"\$<[^>]*>", b"", curses.tparm(counted, 1)))
    return curses.tigetflag("bce") > 0, costs


def diff_cost(before, after, pen, at, bce, shifts=None):
    """The least bytes that turn the screen `before` into `after` from pen `pen` and cursor `at`,
    row by row: the cheaper of writing what changed (row_cost) and, where `shifts` (as
    terminal_type gives them) has them, of first inserting or deleting one cell where the row
    first changed (the cells after it move along the row, a blank as an erase leaves it comes
    in); returns (bytes, pen, cursor)."""
    shifts = shifts or {}
    cost = 0
    for r, (old_row, new_row) in enumerate(zip(before, after)):
        best = row_cost(old_row, new_row, r, pen, at, bce)
        first = next((c for c, (o, n) in enumerate(zip(old_row, new_row))
                      if visible(o) != visible(n)), None)
        if first is not None and first + 1 < len(new_row):
            blank = erased(pen, bce)
            for name, moved in (("ich", old_row[:first] + [blank] + old_row[first:-1]),
                                ("dch", old_row[:first] + old_row[first + 1:] + [blank])):
                if name not in shifts:
                    continue
                n, p, a = row_cost(moved, new_row, r, pen, (first, r), bce)
                n += move_cost(at, (first, r)) + shifts[name]
                if n < best[0]:
                    best = (n, p, a)
        n, pen, at = best
        cost += n
    return cost, pen, at


def erased(pen, bce):
    """The blank an erase, an insertion or a scroll brings in with `pen`."""
    blank_pen = default_pen()
    if bce:
        blank_pen["bg"] = pen["bg"]
    return (" ", blank_pen)


def scrolled(screen, top, up, pen, bce):
    """`screen` with rows `top` to the last moved up (a row deleted at `top`) or down (a row
    inserted there) by one, a blank row coming in."""
    rows = [list(row) for row in screen]
    blank = [erased(pen, bce)] * len(rows[top])
    if up:
        return rows[:top] + rows[top + 1:] + [blank]
    return rows[:top] + [blank] + rows[top:-1]


def row_cost(old_row, new_row, r, pen, at, bce):
    """The least bytes that turn one row `old_row` into `new_row`: the changed runs, bridged
    where rewriting the gap costs less than the move, the end of the row erased where that is
    cheaper; returns (bytes, pen, cursor)."""
    cost = 0
    width = len(new_row)
    changed = [visible(o) != visible(n) for o, n in zip(old_row, new_row)]
    c = 0
    end = None  # where the cursor stands after the last cell written in this row
    while c < width:
        if not changed[c]:
            c += 1
            continue
        start = c
        # The rest of the row as one erase, when it is all one blank.
        bg = erasable(new_row[start:], bce)
        if bg is not None:
            want = {"reverse": False, "bg": bg}
            n_pen, e_pen = pen_change(pen, want)
            erase = move_cost(at, (start, r)) + n_pen + 3
            written, w_pen, w_at = run_cost(new_row, changed, start, width, r, pen, at, end)
            if erase <= written:
                cost += erase
                pen, at = e_pen, (start, r)
            else:
                cost += written
                pen, at = w_pen, w_at
            break
        while c < width and changed[c]:
            c += 1
        n, pen, at = run_cost(new_row, changed, start, c, r, pen, at, end)
        cost += n
        end = c
    return cost, pen, at


def run_cost(row, changed, start, stop, r, pen, at, end):
    """Bytes of writing the changed cells of row[start:stop] from `at` (the last run of this row
    ending at `end`, or None), bridging gaps where cheaper; returns (bytes, pen, cursor)."""
    width = len(row)
    cost = 0
    c = start
    while c < stop:
        if not changed[c]:
            c += 1
            continue
        s = c
        while c < stop and changed[c]:
            c += 1
        move = move_cost(at, (s, r))
        if at is not None and at[1] == r and at[0] < s and move > 0:
            bridged, bridge_pen = write_cost(as_needed(row[at[0] : s]), pen)
            if bridged < move:
                cost += bridged
                pen = bridge_pen
                move = 0
        cost += move
        n, pen = write_cost(as_needed(row[s:c]), pen)
        cost += n
        at = (c, r)  # (COLUMNS, r): past the last column the cursor waits to wrap
    return cost, pen, at


def most_common_blank(after, bce):
    counts = {}
    for row in after:
        for glyph, pen in row:
            if glyph in BLANKS and not pen["reverse"]:
                counts[pen["bg"]] = counts.get(pen["bg"], 0) + 1
    if not bce or not counts:
        return -1
    return max(counts, key=counts.get)


def minimum(before, after, cursor_before, cursor_after, pen=None, bce=False, shifts=None):
    """The honest floor of an update: the cheapest of changing the cells that differ, of first
    deleting or inserting a row at some row (where `shifts` has dl or il: the rows below move
    up or down) and changing what differs then, and of clearing the screen (ESC [ H ESC [ 2 J,
    in the background an erase leaves) and writing what differs from that; then the cursor to
    its place. Returns (bytes, pen afterwards)."""
    shifts = shifts or {}
    pen = dict(pen) if pen else default_pen()
    plans = []
    cost, p, at = diff_cost(before, after, pen, cursor_before, bce, shifts)
    plans.append((cost + move_cost(at, cursor_after), p))
    for top in range(len(after) - 1):
        if all(visible(o) == visible(n) for o, n in zip(before[top], after[top])):
            continue
        for name, up in (("dl", True), ("il", False)):
            if name not in shifts:
                continue
            moved = scrolled(before, top, up, pen, bce)
            cost, p, at = diff_cost(moved, after, pen, (0, top), bce, shifts)
            plans.append((move_cost(cursor_before, (0, top)) + shifts[name] + cost +
                          move_cost(at, cursor_after), p))
    bg = most_common_blank(after, bce)
    n_pen, c_pen = pen_change(pen, {"reverse": False, "bg": bg})
    blank_pen = default_pen()
    blank_pen["bg"] = bg
    cleared = [[(" ", blank_pen)] * len(row) for row in after]
    cost, p, at = diff_cost(cleared, after, c_pen, (0, 0), bce, shifts)
    plans.append((n_pen + 7 + cost + move_cost(at, cursor_after), p))
    return min(plans, key=lambda plan: plan[0])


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


def cmd_cost(before, after, cursor_before, cursor_after, pen_file=None, term=""):
    with open(before, encoding="utf-8", errors="replace") as f:
        old = parse_capture(f.read())
    with open(after, encoding="utf-8", errors="replace") as f:
        new = parse_capture(f.read())
    cb, ca = pair(cursor_before), pair(cursor_after)
    pen = None
    if pen_file and os.path.exists(pen_file):
        with open(pen_file) as f:
            pen = json.load(f)
    bce, shifts = terminal_type(term)
    cost, pen = minimum(old, new, cb, ca, pen, bce, shifts)
    if pen_file:
        with open(pen_file, "w") as f:
            json.dump(pen, f)
    print(cost, full_repaint(new, ca))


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
        "cost": (cmd_cost, 4, 6),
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
