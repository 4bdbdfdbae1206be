#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite; then a brief run of the
# settings fuzz target, and the whole suite again under the sanitizers.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh" test
jobs=$(nproc)

# 1. The normal build and the whole suite.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

# 2. The settings reader under libFuzzer (clang) for 200,000 inputs or 30 s, from the seed files.
cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOLV_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build "$root/build-fuzz" -j"$jobs" --target olv_settings_fuzz
corpus="$root/build-fuzz/corpus"
mkdir -p "$corpus"
cp "$root"/tests/fuzz/seeds/* "$corpus"/
"$root/build-fuzz/bin/olv_settings_fuzz" -runs=200000 -max_total_time=30 -print_final_stats=1 "$corpus"

# 3. The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, with LeakSanitizer on. The
#    only leaks suppressed are those system libraries keep until exit under the real X11 window (see
#    tests/support/lsan.supp); none of the game's own.
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLV_SANITIZE=ON
cmake --build "$root/build-asan" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/tests/support/lsan.supp" \
    ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"
