#!/usr/bin/env bash
# Builds the benchmarks into out/bench (never part of ./test.sh) and runs
# every program of bench/ in turn; extra arguments go to each program.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup-common.sh
source tools/postgres-cluster.sh
TW_PACKAGES+=(libbenchmark-dev liblcms2-dev xvfb)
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
# bench_startup times the start on a virtual X display of its own, as users
# see it on X; without Xvfb it starts offscreen.
run_on_display() {
  if ! command -v Xvfb >/dev/null; then
    echo "(no Xvfb: the start is timed offscreen)"
    QT_QPA_PLATFORM=offscreen "$@"
    return
  fi
  local number_file xvfb number="" status=0
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb=$!
  # Xvfb writes its display number once it accepts clients.
  while [ -z "$number" ] && kill -0 "$xvfb" 2>/dev/null; do
    read -r number <"$number_file" || true
    [ -n "$number" ] || sleep 0.05
  done
  rm -f "$number_file"
  if [ -z "$number" ]; then
    echo "(Xvfb did not start: the start is timed offscreen)"
    QT_QPA_PLATFORM=offscreen "$@" || status=$?
  else
    echo "(on a virtual X display, :$number)"
    QT_QPA_PLATFORM=xcb DISPLAY=":$number" "$@" || status=$?
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  return "$status"
}
# A program over its limit does not stop the others; the run fails at the end.
over=()
while read -r program; do
  [ -n "$program" ] || continue
  # Each figure beside the load it was measured under.
  echo "== $program (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  if [ "$program" = bench_startup ]; then
    run_on_display out/bench/bench/"$program" "$@" </dev/null || over+=("$program")
  else
    out/bench/bench/"$program" "$@" </dev/null || over+=("$program")
  fi
done < out/bench/bench/programs.txt
echo "== done (load average $(cut -d' ' -f1-3 /proc/loadavg))"
if [ ${#over[@]} -gt 0 ]; then
  echo "over a limit or failed: ${over[*]}" >&2
  exit 1
fi
