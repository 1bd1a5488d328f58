#!/usr/bin/env bash
# Builds the fuzz harnesses of tests/fuzz with clang and libFuzzer (address
# and undefined-behaviour sanitizers) into build-fuzz/ and runs each for
# [seconds] (default 60), at most -j N at a time (default 1). Seeds come from
# each harness's corpus folder and fixtures; new inputs go to
# build-fuzz/corpus/<harness>, findings to build-fuzz/findings/<harness>.
# Fails when any harness finds something.
#   ./fuzz.sh [-j N] [seconds] [harness ...]
set -euo pipefail
cd "$(dirname "$0")"
jobs=1
if [ "${1:-}" = "-j" ]; then
  jobs=$2
  shift 2
fi
seconds=${1:-60}
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ && "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: ./fuzz.sh [-j N] [seconds] [harness ...]" >&2
  exit 2
fi
clang=${CLANG:-/usr/bin/clang++}
if ! command -v "$clang" >/dev/null; then
  echo "fuzz.sh: $clang is not installed (apt-get install clang)" >&2
  exit 2
fi
out=build-fuzz
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_FUZZ=ON \
  -DCMAKE_CXX_COMPILER="$clang" \
  -DCMAKE_CXX_FLAGS="$sanitize -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" >/dev/null
mapfile -t lines < "$out/fuzz-harnesses.txt"
selected=()
for line in "${lines[@]}"; do
  name=${line%% *}
  if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then
    selected+=("$line")
  fi
done
targets=()
for line in "${selected[@]}"; do
  targets+=("fuzz_${line%% *}")
done
cmake --build "$out" -j "${TW_BUILD_JOBS:-3}" --target "${targets[@]}"

# One harness: its seeds copied into its corpus, then fuzzed.
run_one() {
  local name=$1
  shift
  local corpus="$out/corpus/$name" findings="$out/findings/$name"
  mkdir -p "$corpus" "$findings"
  local seed
  for seed in "$@"; do
    if [ -d "$seed" ]; then
      find "$seed" -type f -exec cp -f {} "$corpus/" \;
    elif [ -f "$seed" ]; then
      cp -f "$seed" "$corpus/"
    fi
  done
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
    "$out/tests/fuzz/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 >"$out/$name.log" 2>&1 \
    && [ -z "$(ls -A "$findings")" ]; then
    echo "$name: nothing found ($(grep -a -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$' || echo '?') runs)"
  else
    echo "$name: FOUND something: $out/$name.log, $findings/"
    return 1
  fi
}

failed=0
running=0
for line in "${selected[@]}"; do
  read -r -a words <<<"$line"
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "${words[@]}" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz.sh: findings above"
  exit 1
fi
echo "fuzz.sh: ${#selected[@]} harnesses, nothing found"
