#!/usr/bin/env bash
# Builds the benchmarks into out/bench (never part of ./test.sh) and runs
# them; extra arguments go to the benchmark program.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup-common.sh
TW_PACKAGES+=(libbenchmark-dev liblcms2-dev)
tw_install_missing
if [ ! -f out/bench/build.ninja ]; then
  cmake -S . -B out/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BENCH=ON
fi
cmake --build out/bench -j 3 --target bench_colour bench_driver
out/bench/bench/bench_colour "$@"
exec out/bench/bench/bench_driver
