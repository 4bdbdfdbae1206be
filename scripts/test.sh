#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite; then a brief run of the
# settings fuzz target, and the whole suite again under the sanitizers. Each stage prints a heading; the
# builds' own output goes to a log in their folder that is shown when a build fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
stages=5

stage() { printf '\n=== Stage %d of %d: %s\n' "$1" "$stages" "$2"; }
# configure_and_build FOLDER TARGET CMAKE-ARGS...: quiet unless it fails.
configure_and_build() {
    local folder=$1 target=$2
    shift 2
    mkdir -p "$folder"
    if ! { cmake -S "$root" -B "$folder" "$@" && cmake --build "$folder" -j"$jobs" --target "$target"; } \
        >"$folder/build.log" 2>&1; then
        grep -E -B2 -A8 'error|Error' "$folder/build.log" | tail -n 60 >&2 || tail -n 60 "$folder/build.log" >&2
        echo "The build in $folder failed; its whole output is in $folder/build.log" >&2
        exit 1
    fi
    echo "built in $folder"
}

# 1. The Debian packages for building and testing.
stage 1 "packages"
bash "$root/scripts/deps.sh" test
echo "all packages present"

# 2. The normal build and the whole suite.
stage 2 "build and the whole test suite"
configure_and_build "$root/build" all -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

# 3. The settings reader under libFuzzer (clang) for 200,000 inputs or 30 s, from the seed files.
stage 3 "the settings file fuzz target"
configure_and_build "$root/build-fuzz" olv_settings_fuzz -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLV_FUZZ=ON -DBUILD_TESTING=OFF
corpus="$root/build-fuzz/corpus"
mkdir -p "$corpus"
cp "$root"/tests/fuzz/seeds/* "$corpus"/
if ! "$root/build-fuzz/bin/olv_settings_fuzz" -runs=200000 -max_total_time=30 -print_final_stats=1 \
    "$corpus" >"$root/build-fuzz/fuzz.log" 2>&1; then
    tail -n 60 "$root/build-fuzz/fuzz.log" >&2
    echo "The fuzz target failed; its whole output is in $root/build-fuzz/fuzz.log" >&2
    exit 1
fi
grep -E '^stat::number_of_executed_units' "$root/build-fuzz/fuzz.log" || true
echo "no failure"

# 4. The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, with LeakSanitizer on. The
#    only leaks suppressed are those system libraries keep until exit under the real X11 window (see
#    tests/support/lsan.supp); none of the game's own.
stage 4 "the whole test suite under the sanitizers"
configure_and_build "$root/build-asan" all -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLV_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/tests/support/lsan.supp" \
    ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"

# 5. The game as one web page, built from the sources and played in headless Chromium.
stage 5 "the web page in headless Chromium"
bash "$root/scripts/deps.sh" web-test
bash "$root/tests/web/page_test.sh" "$root/build"

printf '\nstages: %d passed, 0 failed\n' "$stages"
