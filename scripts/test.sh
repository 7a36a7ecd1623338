#!/usr/bin/env bash
# Installs what is needed, checks that only the platform layer includes system headers, then
# builds and runs the whole test suite twice: a normal build and one with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-includes.sh
jobs=${MORVANE_JOBS:-$(nproc)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for variant in build build-asan; do
  flags=()
  if [ "$variant" = build-asan ]; then flags+=(-DMORVANE_SANITIZE=ON -DMORVANE_BENCH=OFF); fi
  cmake -S . -B "$variant" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$variant" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$variant" -j "$jobs" --output-on-failure --timeout 300
done
