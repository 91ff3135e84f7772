#!/usr/bin/env bash
# ngspice's shared library, as simulate uses it, against `ngspice -b` on the same decks, and
# `traxelon simulate` of an example as a process. Needs libngspice0 and ngspice.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v ngspice >/dev/null || { echo "simulate bench: needs ngspice (Debian package ngspice)" >&2; exit 1; }
cmake --build build --target traxelon traxelon_bench_simulate -j "$(nproc)" >/dev/null
./build/bench/traxelon_bench_simulate ./build/traxelon examples "${SIMULATE_RUNS:-20}"
