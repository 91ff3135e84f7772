#!/usr/bin/env bash
# The editor in a real terminal (a private tmux server, 80 x 25): CPU time used while it sits
# idle, and the bytes it writes to the terminal for the first paint, for a click that only moves
# the cursor, for a click that takes a symbol up (a repaint with the "Place" flag) and for a
# ten-cell wire.
# Usage: bench/terminal.sh [BINARY]   (default build/traxelon; TERMINAL_IDLE_SECONDS=10)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(readlink -f "${1:-build/traxelon}")
idle=${TERMINAL_IDLE_SECONDS:-10}
command -v tmux >/dev/null || { echo "terminal bench: tmux is not installed" >&2; exit 1; }
[ -x "$binary" ] || { echo "terminal bench: no program at $binary" >&2; exit 1; }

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
format() { t display-message -p -t main "$1"; }
out_size() { stat -c %s "$work/out" 2>/dev/null || echo 0; }
# The output is complete once its size has not changed for 200 ms.
settle() {
  local last=-1 same=0 size
  while [ "$same" -lt 20 ]; do
    size=$(out_size)
    if [ "$size" = "$last" ]; then same=$((same + 1)); else same=0; last=$size; fi
    sleep 0.01
  done
}
sgr() { printf '\033[<%d;%d;%d%s' "$1" $(($2 + 1)) $(($3 + 1)) "$4"; }
click() {
  t send-keys -t main -l "$(sgr 0 "$1" "$2" M)"
  t send-keys -t main -l "$(sgr 0 "$1" "$2" m)"
}

# The program waits for a file before it starts, so that the pipe catches its first byte.
t set-option -g remain-on-exit on \; new-session -d -s main -x 80 -y 25 -c "$work" \
  sh -c 'while [ ! -e go ]; do sleep 0.01; done; exec env TERM=tmux-256color LC_ALL=C.UTF-8 "$0"' \
  "$binary"
socket=$(format '#{socket_path}')
t pipe-pane -t main -O "cat > '$work/out'"
touch "$work/go"
wait_for '[ "$(format "#{mouse_all_flag},#{cursor_x},#{cursor_y}")" = "1,40,12" ]'
settle
first_paint=$(out_size)

pid=$(format '#{pane_pid}')
# Time on the CPU in nanoseconds (the scheduler's count where there is one, else clock ticks).
cpu_ns() {
  if [ -r "/proc/$pid/schedstat" ]; then
    cut -d' ' -f1 "/proc/$pid/schedstat"
  else
    awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' "/proc/$pid/stat"
  fi
}
before=$(cpu_ns)
sleep "$idle"  # the measurement itself: the editor waits for input all this time
after=$(cpu_ns)
idle_us=$(((after - before) / 1000))

size=$(out_size)
click 10 5
wait_for '[ "$(format "#{cursor_x},#{cursor_y}")" = "10,5" ]'
settle
move_click=$(($(out_size) - size))

size=$(out_size)
click 3 0
wait_for 't capture-pane -p -t main | head -n 1 | grep -q Place'
settle
pickup_click=$(($(out_size) - size))

# Put it down, then draw a wire from (24, 8) to (34, 8), each step its own read.
click 10 12
wait_for '[ "$(format "#{cursor_x},#{cursor_y}")" = "10,12" ]'
settle
size=$(out_size)
t send-keys -t main -l "$(sgr 0 24 8 M)"
for col in $(seq 25 34); do t send-keys -t main -l "$(sgr 32 "$col" 8 M)"; done
t send-keys -t main -l "$(sgr 0 34 8 m)"
wait_for 't capture-pane -p -t main | sed -n 9p | grep -q -- "----------"'
settle
wire=$(($(out_size) - size))

t send-keys -t main -l "$(sgr 0 62 0 M)"  # Quit
wait_for '[ "$(format "#{pane_dead}")" = 1 ]'

echo "terminal: idle for ${idle} s: $((idle_us / 1000)).$(printf '%03d' $((idle_us % 1000))) ms of CPU"
echo "terminal: first paint: ${first_paint} bytes"
echo "terminal: a click that moves the cursor: ${move_click} bytes"
echo "terminal: a click that takes a symbol up (repaint): ${pickup_click} bytes"
echo "terminal: a ten-cell wire: ${wire} bytes"
