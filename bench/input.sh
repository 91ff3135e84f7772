#!/usr/bin/env bash
# Input at the limit on a bare pty, traxelon beside vim and nano (bench/input.py tells what is
# measured and how): keystroke latency, a 1 MB paste, a 100 000-report mouse storm, CPU per
# motion report, and system calls per report and per pasted key (strace -c).
# Goals: paste under 1 s and at least 4 x faster than nano; storm under 0.2 s; at most 2
# system calls per report and per pasted key; latency median not above vim's.
# Usage: bench/input.sh [BINARY]   (default $BUILD/traxelon, BUILD being make's, else build)
# Settings: LATENCY_KEYS=400, MOTION_RATE=1000, MOTION_SECONDS=2, INPUT_ROUNDS=3 (each timed
# measure that many times, the programs taking turns; median and range). It needs python3 and
# strace, and vim and nano for the comparisons: `make bench` installs them.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(readlink -f "${1:-${BUILD:-build}/traxelon}")
[ -x "$binary" ] || { echo "input bench: no program at $binary" >&2; exit 1; }
command -v python3 >/dev/null || { echo "input bench: python3 is not installed" >&2; exit 1; }

command -v strace >/dev/null || { echo "input bench: strace is not installed" >&2; exit 1; }
for tool in vim nano; do
  command -v "$tool" >/dev/null || echo "input bench: $tool is not installed; measured without it" >&2
done
programs=(traxelon)
command -v vim >/dev/null && programs+=(vim)
command -v nano >/dev/null && programs+=(nano)
results=$(mktemp)
trap 'rm -f "$results"' EXIT
python3 bench/input.py "$binary" "${programs[@]}" | while IFS= read -r line; do
  echo "$line"
  echo "$line" >>"$results"
done
awk '
  / 1 MB paste drained in / { for (i = 1; i <= NF; i++) if ($i == "in") paste[$2] = $(i + 1) }
  / mouse storm drained in / { for (i = 1; i <= NF; i++) if ($i == "in") storm[$2] = $(i + 1) }
  / keystroke latency: / { median[$2] = $6 + 0 }
  / system calls: / { report[$2] = $5 + 0; key[$2] = $12 + 0 }
  END {
    verdict = "met"
    if (!(paste["traxelon"] < 1)) verdict = "MISSED"
    if ("nano" in paste && !(paste["nano"] >= 4 * paste["traxelon"])) verdict = "MISSED"
    if (!(storm["traxelon"] < 0.2)) verdict = "MISSED"
    if ("traxelon" in report && !(report["traxelon"] <= 2 && key["traxelon"] <= 2)) verdict = "MISSED"
    if ("vim" in median && !(median["traxelon"] <= median["vim"])) verdict = "MISSED"
    print "input: goals (paste < 1 s and 4 x nano, storm < 0.2 s, <= 2 calls, latency <= vim): " verdict
  }' "$results"
