#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each for SECONDS (default 600),
# all at once, one job each. Usage: bash scripts/fuzz.sh [SECONDS] [TARGET ...]
# Targets: save_record, scene_loader, script_reader, json_reader, file_layer (default all five).
# Each starts from its seed corpus in fuzz/corpus/<target>/ and grows a working copy in
# build/fuzz/corpus/<target>/; a crash, leak or hang is written to fuzz/crashes/<target>/, where
# lapidary_tests replays it. file_layer drives the store and the file layer through saves,
# restarts, planted links and failed file calls in /dev/shm/lapidary-fuzz-<pid>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(save_record scene_loader script_reader json_reader file_layer)

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLAPIDARY_FUZZ=ON -DLAPIDARY_BUILD_TESTS=OFF -DLAPIDARY_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  >/dev/null
cmake --build build/fuzz -j "${FUZZ_BUILD_JOBS:-6}" --target "${targets[@]/#/fuzz_}"

root="$(pwd)"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$target" "build/fuzz/run/$target" "fuzz/crashes/$target"
  # -jobs=1 runs the fuzzer in a child whose output goes to fuzz-0.log in the working folder.
  (cd "build/fuzz/run/$target" && "$root/build/fuzz/fuzz_$target" \
    "$root/build/fuzz/corpus/$target" "$root/fuzz/corpus/$target" -jobs=1 -workers=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$root/fuzz/crashes/$target/" >/dev/null 2>&1) &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  target="${targets[$i]}"
  wait "${pids[$i]}" || true
  log="build/fuzz/run/$target/fuzz-0.log"
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
  if grep -qE '^==[0-9]+==ERROR|runtime error|^SUMMARY|Test unit written' "$log"; then
    echo "$target: FAILED after ${runs:-?} runs, see $log and fuzz/crashes/$target/"
    status=1
  else
    echo "$target: ${runs:-?} runs in ${seconds} s, no crash, no sanitizer report"
  fi
done
exit $status
