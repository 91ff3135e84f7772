#!/usr/bin/env bash
# The DC operating point of each example that simulates, and of a full page of dividers:
# `traxelon simulate DIR` as a process, F5 in the editor (the real loop, headless) from the key
# to the values on its screen, and `ngspice -b` on the same deck. The median of
# OPERATING_POINT_ROUNDS (50) interleaved rounds and the range; the goal for F5 on a full page
# is 100 ms. Needs libngspice0 and ngspice.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v ngspice >/dev/null || { echo "operating point bench: needs ngspice (Debian package ngspice)" >&2; exit 1; }
cmake --build build --target traxelon traxelon_bench_operating_point -j "$(nproc)" >/dev/null
./build/bench/traxelon_bench_operating_point ./build/traxelon examples "${OPERATING_POINT_ROUNDS:-50}"
