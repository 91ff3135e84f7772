#!/usr/bin/env bash
# Peak resident memory of the undo history after 1000 steps of every kind, undone and redone.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target traxelon_bench_history -j "$(nproc)" >/dev/null
./build/bench/traxelon_bench_history "${HISTORY_ROUNDS:-1000}"
