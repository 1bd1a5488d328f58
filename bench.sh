#!/usr/bin/env bash
# Builds the benchmarks into out/bench (never part of ./test.sh) and runs
# every program of bench/ in turn; extra arguments go to each program.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup-common.sh
source tools/postgres-cluster.sh
TW_PACKAGES+=(libbenchmark-dev liblcms2-dev)
tw_install_missing
if [ ! -f out/bench/build.ninja ]; then
  cmake -S . -B out/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BENCH=ON
fi
cmake --build out/bench -j 3 --target bench_all
# bench_server measures against a private PostgreSQL cluster.
pg_bin=$(tw_postgres_bin)
if [ -n "$pg_bin" ] && [ -z "${TW_TEST_POSTGRES:-}" ]; then
  trap tw_postgres_stop EXIT
  tw_postgres_start "$pg_bin"
fi
# A program over its limit does not stop the others; the run fails at the end.
over=()
while read -r program; do
  [ -n "$program" ] || continue
  echo "== $program"
  out/bench/bench/"$program" "$@" </dev/null || over+=("$program")
done < out/bench/bench/programs.txt
if [ ${#over[@]} -gt 0 ]; then
  echo "over a limit or failed: ${over[*]}" >&2
  exit 1
fi
