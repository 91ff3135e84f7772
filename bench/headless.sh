#!/usr/bin/env bash
# Events per second through the real loop, headless, and peak resident memory.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target traxelon_bench_headless -j "$(nproc)" >/dev/null
./build/bench/traxelon_bench_headless "${HEADLESS_ROUNDS:-20000}"
