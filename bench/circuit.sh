#!/usr/bin/env bash
# Tracing the circuit of a page, its netlist and its check: the median time of one, on a page
# full of +, on 1000 one-cell nets and on an example. The goal is under 10 ms each.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target traxelon_bench_circuit -j "$(nproc)" >/dev/null
./build/bench/traxelon_bench_circuit examples/common-emitter "${CIRCUIT_RUNS:-200}"
