#!/usr/bin/env bash
# A thousand schematics: `check` of 1000 directories in one call (goal: within 0.3 s) beside the
# same 1000 checked one process each by a shell loop, and the start of the program: process
# start to exit of `traxelon --version` and of `traxelon check` on one directory. The
# directories are copies of the examples, taken in turn. The commands take turns in rounds
# (bench/processes.cpp): the median of the rounds' medians and their range.
# Usage: bench/many.sh [BINARY [BEFORE]]   (default build/traxelon; BEFORE: another build of
#   the program, timed beside it in the shell loop and at the start)
# Settings: MANY_DIRECTORIES=1000, MANY_ROUNDS=7, MANY_START_RUNS=200.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(readlink -f "${1:-build/traxelon}")
before=${2:+$(readlink -f "$2")}
count=${MANY_DIRECTORIES:-1000}
rounds=${MANY_ROUNDS:-7}
start_runs=${MANY_START_RUNS:-200}
cmake --build build --target traxelon traxelon_bench_processes -j "$(nproc)" >/dev/null
timer=$(readlink -f build/bench/traxelon_bench_processes)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
examples=()
for pair in examples/traxelon.txt examples/*/traxelon.txt; do examples+=("$(dirname "$pair")"); done
dirs=()
for ((i = 0; i < count; ++i)); do
  cp -r "${examples[i % ${#examples[@]}]}" "$work/d$i"
  dirs+=("$work/d$i")
done
one=$(readlink -f examples/common-emitter)

loop='for d; do "$0" check "$d"; done'
echo "check of $count directories (copies of ${#examples[@]} examples), $rounds rounds"
checks=("one call" "$binary" check "${dirs[@]}"
        :: "a shell loop, a process each" bash -c "$loop" "$binary" "${dirs[@]}")
[ -z "$before" ] || checks+=(:: "a shell loop, a process each (before)" bash -c "$loop" "$before" "${dirs[@]}")
"$timer" "$rounds" 1 "${checks[@]}"
echo "start to exit, $rounds rounds of $start_runs runs"
starts=("--version" "$binary" --version :: "check examples/common-emitter" "$binary" check "$one")
if [ -n "$before" ]; then
  starts+=(:: "--version (before)" "$before" --version
           :: "check examples/common-emitter (before)" "$before" check "$one")
fi
"$timer" "$rounds" "$start_runs" "${starts[@]}"
for b in "$binary" $before; do
  echo "$b: $(readelf -d "$b" | grep -c NEEDED) shared libraries:" \
    "$(readelf -d "$b" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | tr '\n' ' ')"
done
