#!/usr/bin/env bash
# The painter's bytes and the time it takes to work them out, per update and terminal type.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target traxelon_bench_painter -j "$(nproc)" >/dev/null
./build/bench/traxelon_bench_painter "${PAINTER_RUNS:-2000}"
