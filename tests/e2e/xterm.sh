#!/usr/bin/env bash
# End to end in a real xterm under Xvfb: draws a resistor, a wire and a label with the real
# pointer through xdotool, takes a screenshot, saves, and checks the files.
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
  -e sh -c "'$binary'; echo \$? > status") &
xterm_pid=$!

window=$(xdotool search --sync --name traxelon-e2e | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
cell_w=$((WIDTH / 80))
cell_h=$((HEIGHT / 25))

at() { xdotool mousemove --window "$window" $(($1 * cell_w + cell_w / 2)) $(($2 * cell_h + cell_h / 2)); }
click() { at "$1" "$2"; sleep 0.05; xdotool click 1; sleep 0.15; }
settle() { sleep 0.3; }

settle
at 40 12
click 3 0     # the horizontal resistor on the menu bar
click 10 5    # placed from (10, 5)
at 24 5; sleep 0.05; xdotool mousedown 1
for col in 25 26 27 28 29 30 31 32 33 34; do at "$col" 5; sleep 0.03; done
xdotool mouseup 1; sleep 0.1
click 12 4
xdotool type --delay 30 'R1 4k7'
click 36 4
xdotool type --delay 30 'OUT'
settle
import -window "$window" "$outdir/screenshot.png"

click 52 0    # Save
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.05; done
status=$(cat "$work/status" 2>/dev/null || echo none)
[ "$status" = 1 ] || { echo "xterm e2e: exit status $status, expected 1"; exit 1; }
size=$(stat -c %s "$work/traxelon.txt")
[ "$size" = 1848 ] || { echo "xterm e2e: traxelon.txt is $size bytes"; exit 1; }
row5=$(sed -n 5p "$work/traxelon.txt" | tr -d '\r')
case "$row5" in
  "           +---\\/\\/\\---+----------"*) ;;
  *) echo "xterm e2e: row 5 reads '$row5'"; exit 1 ;;
esac
cp "$work/traxelon.txt" "$work/traxelon.dat" "$outdir/"
echo "xterm e2e: passed; screenshot and schematic in $outdir"
