#!/usr/bin/env bash
# The RC low-pass's frequency response, simulated by ngspice from the netlist of the drawing and
# plotted by gnuplot into response.png, the picture in the README. Needs the built traxelon
# (make build), ngspice and gnuplot (make deps PACKAGES="ngspice gnuplot-nox").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
traxelon=${1:-$here/../../build/traxelon}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$traxelon" netlist --output="$work/netlist.cir" "$here"
cat > "$work/plot.cir" <<'DECK'
RC low-pass: the response to plot
.include netlist.cir
V1 IN 0 DC 0 AC 1
.control
ac dec 50 1 100k
meas ac f3db when vdb(out)=-3
let gain = vdb(out)
let phase = 180/pi*cph(v(out))
wrdata response.dat gain phase
quit 0
.endc
.end
DECK
(cd "$work" && ngspice -b plot.cir > ngspice.log 2>&1) || { cat "$work/ngspice.log"; exit 1; }
f3db=$(sed -n 's/^f3db *= *\([-+0-9.eE]*\).*/\1/p' "$work/ngspice.log")

gnuplot <<PLOT
set terminal pngcairo size 800,420 font "DejaVu Sans,11"
set output "$here/response.png"
set title "examples/rc-lowpass: R1 10k, C1 100n, simulated by ngspice"
set logscale x
set format x "10^{%T}"
set xlabel "frequency (Hz)"
set ylabel "gain v(OUT)/v(IN) (dB)"
set y2label "phase (degrees)"
set ytics nomirror
set y2tics
set yrange [-60:5]
set y2range [-100:10]
set grid
set key bottom left
set arrow from $f3db, graph 0 to $f3db, graph 1 nohead dashtype 2
set label sprintf("-3 dB at %.1f Hz", $f3db) at $f3db*1.2, -6
plot "$work/response.dat" using 1:2 with lines linewidth 2 title "gain", \
     "" using 3:4 axes x1y2 with lines linewidth 2 title "phase"
PLOT
echo "wrote $here/response.png (-3 dB at $f3db Hz)"
