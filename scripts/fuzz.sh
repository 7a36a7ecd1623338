#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for SECONDS (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMORVANE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)"
mkdir -p build-fuzz/corpus
for target in build-fuzz/fuzz_*; do
  name=$(basename "$target")
  mkdir -p "build-fuzz/corpus/$name"
  seeds=()
  [ -d "fuzz/seeds/${name#fuzz_}" ] && seeds+=("fuzz/seeds/${name#fuzz_}")
  echo "== $name"
  dict=()
  [ -f "fuzz/seeds/${name#fuzz_}.dict" ] && dict+=("-dict=fuzz/seeds/${name#fuzz_}.dict")
  "$target" "${dict[@]}" -max_total_time="$seconds" -rss_limit_mb=4096 "build-fuzz/corpus/$name" "${seeds[@]}" 2>&1 | tail -3
done
