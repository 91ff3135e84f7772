#!/usr/bin/env bash
# The editor in a real terminal (a private tmux server, 80 x 25, TERM=tmux-256color, UTF-8),
# beside vim (vim -u NONE -N -n -i NONE) and nano (nano -I) run the same way in the same server:
#  - the bytes each writes for each operation (tmux pipe-pane -O), beside the floor, the least
#    an update of that screen needs with the capabilities of the terminal in use (insertion
#    and deletion of cells and rows and back-colour-erase among them), and a full repaint of
#    all 80 x 25 cells, both computed from capture-pane -p -e captures of the screen before and
#    after (bench/terminal_tools.py tells how); goals for traxelon: a typed character or a drag step at most 2 bytes in steady
#    state, every other judged operation within 1.2 x the floor, and fewer bytes than vim for
#    the same kind of change where vim has one;
#  - the first paint with TERM=xterm-256color, whose back-colour-erase the floor uses;
#  - CPU time while it sits idle, and while the mouse moves with no button held (SGR code 35,
#    TERMINAL_MOTION_RATE reports a second); goal: idle < 10 ms in 10 s;
#  - the time from start to the end of the first paint, beside nano started the same way
#    (median of TERMINAL_START_RUNS runs each).
# It needs tmux and python3, and vim and nano for the comparisons: `make bench` installs them.
# Usage: bench/terminal.sh [BINARY]   (default $BUILD/traxelon, BUILD being make's, else build)
# Settings: TERMINAL_IDLE_SECONDS=10, TERMINAL_MOTION_SECONDS=10, TERMINAL_MOTION_RATE=100,
#   TERMINAL_START_RUNS=9, TERMINAL_KEEP=DIR (keeps each operation's bytes, decoded, in DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(readlink -f "${1:-${BUILD:-build}/traxelon}")
idle=${TERMINAL_IDLE_SECONDS:-10}
motion_seconds=${TERMINAL_MOTION_SECONDS:-10}
motion_rate=${TERMINAL_MOTION_RATE:-100}
start_runs=${TERMINAL_START_RUNS:-9}
keep=${TERMINAL_KEEP:-}
tools=$(readlink -f bench/terminal_tools.py)
command -v tmux >/dev/null || { echo "terminal bench: tmux is not installed" >&2; exit 1; }
command -v python3 >/dev/null || { echo "terminal bench: python3 is not installed" >&2; exit 1; }
[ -x "$binary" ] || { echo "terminal bench: no program at $binary" >&2; exit 1; }
if [ -n "$keep" ]; then mkdir -p "$keep" && keep=$(readlink -f "$keep"); fi

work=$(mktemp -d)
server=traxelon-bench-$$
t() { tmux -L "$server" -f /dev/null "$@"; }
socket=""
cleanup() {
  t kill-server 2>/dev/null || true
  [ -n "$socket" ] && rm -f "$socket"
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP PIPE

# Polls a condition (a shell command) every 10 ms, for at most 10 s.
wait_for() {
  local tries=1000
  until eval "$1"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "terminal bench: timed out waiting for: $1" >&2; exit 1; }
    sleep 0.01
  done
}
# The session that the commands below act on.
s=main
format() { t display-message -p -t "$s" "$1"; }
out_size() { stat -c %s "$work/$s/out" 2>/dev/null || echo 0; }
# The output is complete once its size has not changed for 200 ms.
settle() {
  local last=-1 same=0 size
  while [ "$same" -lt 20 ]; do
    size=$(out_size)
    if [ "$size" = "$last" ]; then same=$((same + 1)); else same=0; last=$size; fi
    sleep 0.01
  done
}
capture() { t capture-pane -p -e -N -t "$s"; }
row_text() { t capture-pane -p -t "$s" | sed -n "$(($1 + 1))p"; }
sgr() { printf '\033[<%d;%d;%d%s' "$1" $(($2 + 1)) $(($3 + 1)) "$4"; }
press() { t send-keys -t "$s" -l "$(sgr 0 "$1" "$2" M)"; }
release() { t send-keys -t "$s" -l "$(sgr 0 "$1" "$2" m)"; }
click() { press "$1" "$2"; release "$1" "$2"; }
drag_to() { t send-keys -t "$s" -l "$(sgr 32 "$1" "$2" M)"; }
typed() { t send-keys -t "$s" -l "$1"; }
key() { t send-keys -t "$s" "$1"; }
# Runs an action (a shell command) and waits until the output it causes has ended.
act() {
  local size
  size=$(out_size)
  eval "$1"
  wait_for "[ \$(out_size) -gt $size ]"
  settle
}
# Checks that the editor did what the bench expects of it.
expect() { eval "$1" || { echo "terminal bench: the screen does not show: $1" >&2; exit 1; }; }

# A session running PROGRAM [ARGS] in $work/NAME with TERM (tmux-256color unless TERM_OF is
# set; NAME/term keeps it for the floor, which reads that terminal's capabilities); the
# program starts when NAME/go appears, after the pipe is in place, so that the pipe catches its
# first byte. NAME/started gets the start time.
launch() {
  local name=$1 dir="$work/$1"
  shift
  mkdir -p "$dir"
  echo "${TERM_OF:-tmux-256color}" >"$dir/term"  # the floor reads the terminal's capabilities
  t new-session -d -s "$name" -x 80 -y 25 -c "$dir" \
    sh -c 'while [ ! -e go ]; do sleep 0.01; done; date +%s%N > started
           term=$1; shift; exec env TERM="$term" LC_ALL=C.UTF-8 "$@"' sh "${TERM_OF:-tmux-256color}" "$@"
  [ -n "$socket" ] || socket=$(t display-message -p '#{socket_path}')
  t pipe-pane -t "$name" -O "exec python3 '$tools' stamp '$dir/out' '$dir/times'"
  wait_for "[ -e '$dir/times' ]"
}
go() {
  touch "$work/$s/go"
  wait_for '[ "$(out_size)" -gt 0 ]'
  settle
}
finish() {
  wait_for '[ "$(format "#{pane_dead}")" = 1 ]'
  t kill-session -t "$s"
}

# The figures per program and operation: bytes[PROGRAM:LABEL], floor[...], full[...]; the
# labels in the order first measured.
declare -A bytes floor full
labels=()
record() {  # PROGRAM LABEL BYTES FLOOR FULL
  local key="$1:$2"
  printf '%s\n' "${labels[@]}" | grep -qxF -- "$2" || labels+=("$2")
  bytes[$key]=$3
  floor[$key]=$4
  full[$key]=$5
}
# Runs an action as act does, and records its bytes beside the floor for the same change.
measure() {  # LABEL ACTION
  local label=$1 n=$((${#bytes[@]})) size before after cb ca count least all
  before="$work/before.$s.$n" after="$work/after.$s.$n"
  capture >"$before"
  cb=$(format '#{cursor_x},#{cursor_y}')
  size=$(out_size)
  act "$2"
  capture >"$after"
  ca=$(format '#{cursor_x},#{cursor_y}')
  count=$(($(out_size) - size))
  read -r least all < <(python3 "$tools" cost "$before" "$after" "$cb" "$ca" "$work/$s/pen" \
    "$(cat "$work/$s/term")")
  record "$program" "$label" "$count" "$least" "$all"
  if [ -n "$keep" ]; then
    local name
    name=$(printf '%s-%02d-%s' "$program" "$n" "$(echo "$label" | tr -c 'a-zA-Z0-9\n' '-')")
    tail -c "+$((size + 1))" "$work/$s/out" | head -c "$count" >"$keep/$name.bytes"
    python3 "$tools" decode "$keep/$name.bytes" >"$keep/$name.txt"
    cp "$before" "$keep/$name.before"
    cp "$after" "$keep/$name.after"
  fi
}
# The first paint of a session just launched, recorded under LABEL.
first_paint() {  # LABEL
  local size least all
  capture >"$work/$s/blank"
  size=$(out_size)
  go
  capture >"$work/$s/painted"
  read -r least all < <(python3 "$tools" cost "$work/$s/blank" "$work/$s/painted" 0,0 \
    "$(format '#{cursor_x},#{cursor_y}')" "$work/$s/pen" "$(cat "$work/$s/term")")
  record "$program" "$1" "$(($(out_size) - size))" "$least" "$all"
}

# The server stays up between sessions, and a pane whose program has ended stays for a look.
t start-server \; set-option -g exit-empty off \; set-option -g remain-on-exit on
socket=$(t display-message -p '#{socket_path}' 2>/dev/null || true)

# vim and nano, for the comparisons (`make bench` installs them).
for tool in vim nano; do
  command -v "$tool" >/dev/null || echo "terminal bench: $tool is not installed; measured without it" >&2
done
nano=$(command -v nano || true)
vim=$(command -v vim || true)

# Start-up: from the moment the program is started to the last byte of its first paint.
traxelon_ms=()
nano_ms=()
for run in $(seq "$start_runs"); do
  s=start-traxelon-$run
  launch "$s" "$binary"
  go
  expect '[ "$(format "#{mouse_all_flag},#{cursor_x},#{cursor_y}")" = "1,40,12" ]'
  traxelon_ms+=("$(python3 "$tools" painted "$work/$s/started" "$work/$s/times")")
  click 62 0  # Quit
  finish
  if [ -n "$nano" ]; then
    s=start-nano-$run
    launch "$s" "$nano" -I
    go
    expect 't capture-pane -p -t "$s" | grep -q "Exit"'
    nano_ms+=("$(python3 "$tools" painted "$work/$s/started" "$work/$s/times")")
    nano_paint=$(out_size)
    key C-x
    finish
  fi
done
# The median of some numbers, with the lowest and the highest: "MEDIAN ms (LOW..HIGH)".
spread() {
  printf '%s\n' "$@" | sort -n |
    awk '{ v[NR] = $1 } END { printf "%s ms (%s..%s)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

# The page Load reads, and vim and nano open: every cell of the 24 rows and 75 columns a file
# stores holds a printable character.
full_page() {
  awk 'BEGIN { for (r = 0; r < 24; r++) { line = ""
               for (c = 0; c < 75; c++) line = line sprintf("%c", 33 + (r * 7 + c) % 94)
               printf "%s\r\n", line } }' </dev/null >"$1/traxelon.txt"
}
# The kinds of change, named alike for the three programs.
first="first paint"
move="a cursor move only"
typed1="typed character, first after a repaint"
typed2="typed character, steady"
drag1="drag step, first after a repaint"
drag2="drag step, steady"
drag_down="drag step down, steady"
shifted="every row shifted right one column"
help1="help page 1"
help_back="back from help"
loaded="a full page loaded from a file"

# traxelon: one session for every operation.
s=main program=traxelon
launch main "$binary"
first_paint "$first"
full_page "$work/main"  # after the start, which would open it: Load reads it later
expect '[ "$(format "#{mouse_all_flag},#{cursor_x},#{cursor_y}")" = "1,40,12" ]'

pid=$(format '#{pane_pid}')
# Time on the CPU in nanoseconds (the scheduler's count where there is one, else clock ticks).
cpu_ns() {
  if [ -r "/proc/$pid/schedstat" ]; then
    cut -d' ' -f1 "/proc/$pid/schedstat"
  else
    awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' "/proc/$pid/stat"
  fi
}
ms() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e6 }'; }

before=$(cpu_ns)
sleep "$idle"  # the measurement itself: the editor waits for input all this time
idle_ns=$(($(cpu_ns) - before))

size=$(out_size)
before=$(cpu_ns)
read -r reports motion_ms < <(python3 "$tools" motion "$server" main "$motion_rate" \
  "$motion_seconds")
sleep 0.2  # the last reports reach the editor
motion_ns=$(($(cpu_ns) - before))
motion_bytes=$(($(out_size) - size))

measure "$move" 'click 10 5'
expect '[ "$(format "#{cursor_x},#{cursor_y}")" = "10,5" ]'
measure "$typed1" 'typed a'
measure "$typed2" 'typed b'
expect '[ "$(format "#{cursor_x},#{cursor_y}")" = "12,5" ]'
act 'typed "1 4k7 load"'
measure "take up a resistor (menu bar)" 'click 3 0'
expect 'row_text 0 | grep -q Place'
measure "place the resistor" 'click 10 12'
expect 'row_text 0 | grep -q Pick && row_text 12 | grep -q -- "+---"'
# More of a drawing: a capacitor, a transistor, an amplifier and a box, and wires.
for part in "9 0 40 12" "21 0 55 7" "45 0 20 17" "33 0 58 17"; do
  read -r from_col from_row to_col to_row <<<"$part"
  act "click $from_col $from_row"
  act "click $to_col $to_row"
done
act 'press 24 12'
measure "$drag1" 'drag_to 25 12'
measure "$drag2" 'drag_to 26 12'
expect '[ "$(format "#{cursor_x},#{cursor_y}")" = "26,12" ]'
act 'for col in $(seq 27 40); do drag_to $col 12; done; release 40 12'
act 'press 30 3'
act 'drag_to 30 4'
measure "$drag_down" 'drag_to 30 5'
act 'for row in $(seq 6 11); do drag_to 30 $row; done; release 30 11'
measure "$shifted" 'key C-r'
measure "$help1" 'click 67 0'
expect 'row_text 4 | grep -q "Selecting components:"'
measure "help page 2" 'typed " "'
expect 'row_text 2 | grep -q "Moving components:"'
measure "help page 3" 'typed " "'
expect 'row_text 2 | grep -q "File operations"'
measure "$help_back" 'typed " "'
expect 'row_text 0 | grep -q Pick'
measure "$loaded" 'click 57 0'
expect '[ "$(row_text 1 | cut -c1-75)" = "$(head -n 1 "$work/main/traxelon.txt" | tr -d "\r")" ]'
click 62 0  # Quit
finish

# traxelon's first paint where the terminal erases in the background colour.
s=bce program=traxelon
TERM_OF=xterm-256color launch bce "$binary"
first_paint "first paint, TERM=xterm-256color (bce)"
click 62 0
finish

# vim, the same kinds of change.
if [ -n "$vim" ]; then
  s=vim program=vim
  launch vim "$vim" -u NONE -N -n -i NONE
  full_page "$work/vim"
  first_paint "$first"
  act 'typed i'
  measure "$typed1" 'typed a'
  measure "$typed2" 'typed b'
  act 'typed "1 4k7 load"'
  act 'key Escape'
  measure "$move" 'typed 0'
  act 'typed ":help"'
  measure "$help1" 'key Enter'
  expect 't capture-pane -p -t "$s" | grep -q "help.txt"'
  act 'typed ":q"'
  measure "$help_back" 'key Enter'
  act 'typed ":e! traxelon.txt"'
  measure "$loaded" 'key Enter'
  act 'typed ":%s/^/ /"'
  measure "$shifted" 'key Enter'
  t send-keys -t "$s" ":q!" Enter
  finish
fi

# nano, the same kinds of change where it has them.
if [ -n "$nano" ]; then
  s=nano program=nano
  launch nano "$nano" -I
  full_page "$work/nano"
  first_paint "$first"
  measure "$typed1" 'typed a'
  measure "$typed2" 'typed b'
  act 'typed "1 4k7 load"'
  measure "$move" 'key Home'
  act 'key C-r'
  act 'typed traxelon.txt'
  measure "$loaded" 'key Enter'
  measure "$help1" 'key C-g'
  measure "$help_back" 'key C-x'
  key C-x
  act 'typed n'
  finish
fi

echo "terminal: bytes per operation (tmux pipe-pane -O), each beside the floor of that update"
printf 'terminal: %-40s %9s %6s %5s %9s %6s %9s %6s %8s   %s\n' operation traxelon floor ratio \
  vim floor nano floor "repaint" "goal"
missed=()
for label in "${labels[@]}"; do
  tb=${bytes[traxelon:$label]:-} tf=${floor[traxelon:$label]:-}
  vb=${bytes[vim:$label]:--} vf=${floor[vim:$label]:--}
  nb=${bytes[nano:$label]:--} nf=${floor[nano:$label]:--}
  [ -n "$tb" ] || continue
  ratio=$(awk -v b="$tb" -v m="$tf" 'BEGIN { if (m > 0) printf "%.2f", b / m; else print "-" }')
  verdict=-
  case "$label" in
    "first paint"*) ;;
    "$typed2" | "$drag2") verdict=met; [ "$tb" -le 2 ] || verdict=MISSED ;;
    *)
      verdict=met
      awk -v b="$tb" -v m="$tf" 'BEGIN { exit !(b <= 1.2 * m) }' || verdict=MISSED
      if [ "$vb" != - ] && [ "$tb" -ge "$vb" ]; then verdict=MISSED; fi
      ;;
  esac
  [ "$verdict" != MISSED ] || missed+=("$label")
  printf 'terminal: %-40s %9s %6s %5s %9s %6s %9s %6s %8s   %s\n' "$label" "$tb" "$tf" "$ratio" \
    "$vb" "$vf" "$nb" "$nf" "${full[traxelon:$label]}" "$verdict"
done
echo "terminal: goal: steady typing and dragging <= 2 bytes; the rest (but first paints)" \
  "<= 1.2 x the floor and fewer bytes than vim's for the same kind of change"
if [ "${#missed[@]}" -eq 0 ]; then
  echo "terminal: every judged operation meets its goal"
else
  echo "terminal: missed: $(printf '%s, ' "${missed[@]}" | sed 's/, $//')"
fi
idle_verdict=met
[ "$idle_ns" -lt 10000000 ] || idle_verdict=MISSED
echo "terminal: CPU idle for ${idle} s: $(ms "$idle_ns") ms (goal < 10 ms: $idle_verdict)"
per_report=$(awk -v ns="$motion_ns" -v n="$reports" 'BEGIN { printf "%.1f", ns / n / 1000 }')
echo "terminal: CPU while the mouse moves with no button, ${reports} reports in ${motion_ms} ms:" \
  "$(ms "$motion_ns") ms, ${per_report} us a report; ${motion_bytes} bytes written meanwhile"
t_ms=$(spread "${traxelon_ms[@]}")
if [ -n "$nano" ]; then
  n_ms=$(spread "${nano_ms[@]}")
  ratio=$(awk -v a="${t_ms%% *}" -v b="${n_ms%% *}" 'BEGIN { printf "%.2f", a / b }')
  echo "terminal: start to first complete paint, median of ${start_runs} (lowest..highest):" \
    "${t_ms}; nano ${n_ms}; ratio ${ratio} (nano's first paint: ${nano_paint} bytes)"
else
  echo "terminal: start to first complete paint, median of ${start_runs} (lowest..highest):" \
    "${t_ms}; nano is not installed and could not be, so no ratio"
fi
