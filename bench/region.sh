#!/usr/bin/env bash
# The region operations on the common-emitter stage (drawn without its sources): the median time of spanning a selection,
# of moving one with its wires (kept, and given up), and of painting the markers and a selection.
# The goal is under 10 ms each, well within the time of a key's echo.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target traxelon_bench_region -j "$(nproc)" >/dev/null
./build/bench/traxelon_bench_region tests/drawings/stage-without-sources "${REGION_RUNS:-200}"
