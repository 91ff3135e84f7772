#!/usr/bin/env bash
# Export of a full page in every format, and import of its text: the median time of one.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target traxelon_bench_export -j "$(nproc)" >/dev/null
./build/bench/traxelon_bench_export examples/amplifier "${EXPORT_RUNS:-500}"
