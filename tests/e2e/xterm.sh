#!/usr/bin/env bash
# End to end in a real xterm under Xvfb: draws a resistor, a wire and a label with the real
# pointer through xdotool, takes a screenshot, saves, and checks the files. Then two xterms of
# 80 x 24: one that allows window operations grows to 80 x 25 when the editor asks and shows
# the page; one at its defaults keeps the notice, and Ctrl+C ends the editor.
# Usage: tests/e2e/xterm.sh [BINARY] [OUTDIR]   (OUTDIR gets screenshot.png and the saved pair)
set -euo pipefail
cd "$(dirname "$0")/../.."
binary=$(readlink -f "${1:-build/traxelon}")
outdir=$(readlink -f "${2:-build/e2e-xterm}")
mkdir -p "$outdir"

need=""
for tool in xterm:xterm Xvfb:xvfb xdotool:xdotool import:imagemagick; do
  command -v "${tool%%:*}" >/dev/null || need="$need ${tool#*:}"
done
dpkg-query -W -f='${Status}' fonts-dejavu-core 2>/dev/null | grep -q 'ok installed' || need="$need fonts-dejavu-core"
if [ -n "$need" ]; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update -q && $sudo apt-get install -y -q $need
fi

work=$(mktemp -d)
display=":$((90 + RANDOM % 100))"
cleanup() {
  [ -n "${xterm_pid:-}" ] && kill "$xterm_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done 2>/dev/null || true

(cd "$work" && LANG=C.UTF-8 LC_ALL=C.UTF-8 exec xterm -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 12 \
  -xrm 'XTerm*internalBorder: 0' -xrm 'XTerm*scrollBar: false' -T traxelon-e2e \
  -xrm 'XTerm*color0: #000000' -xrm 'XTerm*color1: #aa0000' -xrm 'XTerm*color2: #00aa00' \
  -xrm 'XTerm*color3: #aa5500' -xrm 'XTerm*color4: #0000aa' -xrm 'XTerm*color5: #aa00aa' \
  -xrm 'XTerm*color6: #00aaaa' -xrm 'XTerm*color7: #aaaaaa' -xrm 'XTerm*color8: #555555' \
  -xrm 'XTerm*color9: #ff5555' -xrm 'XTerm*color10: #55ff55' -xrm 'XTerm*color11: #ffff55' \
  -xrm 'XTerm*color12: #5555ff' -xrm 'XTerm*color13: #ff55ff' -xrm 'XTerm*color14: #55ffff' \
  -xrm 'XTerm*color15: #ffffff'  \
  -e sh -c "'$binary'; echo \$? > status") &
xterm_pid=$!

window=$(xdotool search --sync --name traxelon-e2e | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
cell_w=$((WIDTH / 80))
cell_h=$((HEIGHT / 25))

at() { xdotool mousemove --window "$window" $(($1 * cell_w + cell_w / 2)) $(($2 * cell_h + cell_h / 2)); }
click() { at "$1" "$2"; sleep 0.05; xdotool click 1; sleep 0.15; }
settle() { sleep 0.3; }

drag() {  # button, from col row, to col row (along the row, then the column)
  local b=$1 c=$2 r=$3
  at "$c" "$r"; sleep 0.05; xdotool mousedown "$b"
  while [ "$c" != "$4" ]; do c=$((c + ($4 > c ? 1 : -1))); at "$c" "$r"; sleep 0.03; done
  while [ "$r" != "$5" ]; do r=$((r + ($5 > r ? 1 : -1))); at "$c" "$r"; sleep 0.03; done
  xdotool mouseup "$b"; sleep 0.1
}
label() { click "$1" "$2"; xdotool type --delay 30 "$3"; sleep 0.1; }

# A one-transistor amplifier stage: input capacitor, base resistor, wires and labels.
settle
at 40 12
click 9 0; click 8 12      # the capacitor, from (8, 12)
click 6 0; click 26 3      # a vertical resistor hanging from (26, 3)
click 21 0; click 30 12    # the transistor, its base lead at (30, 12)
drag 1 22 12 31 12         # input capacitor to the base
drag 1 26 11 26 12         # the resistor down to the base wire
drag 1 36 9 36 5           # collector up
drag 1 36 15 36 19         # emitter down
label 2 12 'IN'
label 24 3 '+5V'
label 28 7 'R1 100k'
label 10 10 'C1 100n'
label 38 12 'Q1'
label 38 6 'OUT'
label 35 19 'GND'
click 67 0                 # Help and back: one full repaint shows the page in its colours
for _ in 1 2 3; do sleep 0.2; xdotool type ' '; done
click 60 22                # park the text cursor away from the drawing
settle
import -window "$window" "$outdir/screenshot.png"

click 52 0    # Save
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.05; done
status=$(cat "$work/status" 2>/dev/null || echo none)
[ "$status" = 1 ] || { echo "xterm e2e: exit status $status, expected 1"; exit 1; }
size=$(stat -c %s "$work/traxelon.txt")
[ "$size" = 1848 ] || { echo "xterm e2e: traxelon.txt is $size bytes"; exit 1; }
line=$(sed -n 12p "$work/traxelon.txt" | tr -d '\r')
expected='  IN     +----| |----+----------B|    Q1'
[ "${line%"${line##*[! ]}"}" = "$expected" ] || { echo "xterm e2e: line 12 reads '$line'"; exit 1; }
cp "$work/traxelon.txt" "$work/traxelon.dat" "$outdir/"
wait "$xterm_pid" 2>/dev/null || true
xterm_pid=""

# An xterm of 80 x 24 running the editor in directory $1; the rest are extra xterm options.
small_xterm() {
  local dir=$1 title=$2
  shift 2
  (cd "$dir" && LANG=C.UTF-8 LC_ALL=C.UTF-8 exec xterm -geometry 80x24+0+0 -fa 'DejaVu Sans Mono' \
    -fs 12 -xrm 'XTerm*internalBorder: 0' -xrm 'XTerm*scrollBar: false' -T "$title" "$@" \
    -e sh -c "'$binary'; echo \$? > status") &
  xterm_pid=$!
  window=$(xdotool search --sync --name "$title" | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  cell_w=$((WIDTH / 80))
  cell_h=$((HEIGHT / 24))
}
rows_now() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo $((HEIGHT / cell_h))
}
wait_status() {
  for _ in $(seq 100); do [ -s "$1/status" ] && break; sleep 0.05; done
  cat "$1/status" 2>/dev/null || echo none
}

# Window operations allowed: the editor's request makes the window 80 x 25 and the page shows,
# so a click on Save saves.
grow=$(mktemp -d)
small_xterm "$grow" traxelon-e2e-grow -xrm 'XTerm*allowWindowOps: true'
for _ in $(seq 100); do [ "$(rows_now)" -ge 25 ] && break; sleep 0.05; done
[ "$(rows_now)" = 25 ] || { echo "xterm e2e: the window did not grow to 25 rows ($(rows_now))"; exit 1; }
settle
import -window "$window" "$outdir/grown.png"
click 52 0
status=$(wait_status "$grow")
[ "$status" = 1 ] || { echo "xterm e2e (grown): exit status $status, expected 1"; exit 1; }
[ -s "$grow/traxelon.txt" ] || { echo "xterm e2e (grown): Save wrote nothing"; exit 1; }
wait "$xterm_pid" 2>/dev/null || true
rm -rf "$grow"

# At xterm's defaults the request is refused: the notice stays, a click on Save is dropped,
# and Ctrl+C ends the editor as an interrupted program ends.
keep=$(mktemp -d)
small_xterm "$keep" traxelon-e2e-small
settle
import -window "$window" "$outdir/notice.png"
[ "$(rows_now)" = 24 ] || { echo "xterm e2e (notice): the window grew to $(rows_now) rows"; exit 1; }
click 52 0
xdotool key ctrl+c
status=$(wait_status "$keep")
[ "$status" = 130 ] || { echo "xterm e2e (notice): exit status $status, expected 130"; exit 1; }
[ ! -e "$keep/traxelon.txt" ] || { echo "xterm e2e (notice): the click on Save was not dropped"; exit 1; }
rm -rf "$keep"
echo "xterm e2e: passed; screenshots and schematic in $outdir"
