#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite; then a brief run of the
# settings and game file fuzz targets, and the suite again under the sanitizers (all of it but what they
# add nothing to, labelled plain-only). Each stage prints a heading; the builds' own output goes to a log
# in their folder that is shown when a build fails. Last, the game as one web page in Chromium, Firefox
# and WebKit. The fuzz, sanitizer and web builds are made at a lower priority from the start: the normal
# build leaves a processor idle at times, and the first suite's real-window tests mostly wait for the
# game's animations. The page's test runs as soon as the page and the normal build are there, for the
# same reason: its browsers mostly wait too (a third of two processors, measured); its output is shown
# in the last stage.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
stages=5

# Each heading says how long the run has taken so far.
stage() { printf '\n=== Stage %d of %d: %s (at %d:%02d)\n' "$1" "$stages" "$2" $((SECONDS / 60)) $((SECONDS % 60)); }

# build FOLDER TARGETS CMAKE-ARGS...: configures and builds the targets (one or more, separated by spaces);
# the output goes to FOLDER/build.log only.
build() {
    local folder=$1 targets
    read -ra targets <<<"$2"
    shift 2
    mkdir -p "$folder"
    { cmake -S "$root" -B "$folder" "$@" && cmake --build "$folder" -j"$jobs" --target "${targets[@]}"; } \
        >"$folder/build.log" 2>&1
}

# built FOLDER STATUS: says so, or shows the errors and ends the script.
built() {
    local folder=$1 status=$2
    if [[ $status != 0 ]]; then
        grep -E -B2 -A8 'error|Error' "$folder/build.log" | tail -n 60 >&2 || tail -n 60 "$folder/build.log" >&2
        echo "The build in $folder failed; its whole output is in $folder/build.log" >&2
        exit 1
    fi
    echo "built in $folder"
}

# build/ and the sanitizer tree are unity builds: a folder's files compiled as one, in half the compiler's
# time (build/: 247 processor-seconds became 128; the sanitizer tree: 249 became 132), as the package and
# the page are. The fuzz tree, the game's libraries alone, is built a file at a time, so that each of the
# game's files is still seen to compile with its own includes.
unity=(-DCMAKE_UNITY_BUILD=ON)

# suite FOLDER [CTEST-ARGS...]: more tests run at once than there are processors: the real-window tests
# mostly wait. The longest start first (their COST in the tests' CMake files), since a fresh clone has no
# timings of its own.
suite() {
    local folder=$1
    shift
    ctest --test-dir "$folder" --output-on-failure -j"$((jobs * 2))" "$@"
}

# 1. The Debian packages for building and testing.
stage 1 "packages"
bash "$root/scripts/deps.sh" test
echo "all packages present"

# 2. The normal build and the whole suite; meanwhile, at a lower priority, the fuzz and sanitizer builds
#    one after the other, and beside them the web build and then the page's test, each leaving its
#    status in FOLDER.status. They start with the normal build: it leaves a processor idle at times (its
#    generated files, its links), which they take.
stage 2 "build and the whole test suite"
rm -f "$root"/build{,-fuzz,-asan,-web,-web/page-test}.status
script=$$
set -m # process groups of their own, so that an early end of this script ends them too
(
    renice -n 10 "$BASHPID" >/dev/null
    status=0
    build "$root/build-fuzz" "olv_settings_fuzz olv_game_fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DOLV_FUZZ=ON -DBUILD_TESTING=OFF || status=$?
    echo "$status" >"$root/build-fuzz.status"
    status=0
    # -O1 and line tables only: the sanitizers' reports keep their file and line, and the build, the
    # longest of the run, takes about half the compiler's time of -O2 -g. No NDEBUG: the game's assertions
    # are on here, the one tree of the suite where they are. No test runs the benchmarks.
    build "$root/build-asan" all -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLV_SANITIZE=ON -DOLV_BENCH=OFF \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" "${unity[@]}" || status=$?
    echo "$status" >"$root/build-asan.status"
) &
sanitizer_builds=$!
(
    renice -n 10 "$BASHPID" >/dev/null
    status=0
    mkdir -p "$root/build-web"
    bash "$root/scripts/web.sh" >"$root/build-web/build-all.log" 2>&1 || status=$?
    echo "$status" >"$root/build-web.status"
    [[ $status == 0 ]] || exit 0
    # The page's test builds two of the desktop's tools in build/: not while the normal build runs there.
    while [[ ! -s $root/build.status ]]; do
        kill -0 "$script" 2>/dev/null || exit 0
        sleep 1
    done
    status=0
    bash "$root/tests/web/page_test.sh" "$root/build" >"$root/build-web/page-test.log" 2>&1 || status=$?
    echo "$status" >"$root/build-web/page-test.status"
) &
page_run=$!
set +m
trap 'kill -- -$sanitizer_builds -$page_run 2>/dev/null || true' EXIT
status=0
build "$root/build" all -DCMAKE_BUILD_TYPE=RelWithDebInfo "${unity[@]}" || status=$?
built "$root/build" "$status"
echo 0 >"$root/build.status"
suite "$root/build"

# wait_for_status FILE PID: until FILE holds the status that the background job PID leaves there.
wait_for_status() {
    while [[ ! -s $1 ]]; do
        kill -0 "$2" 2>/dev/null || [[ -s $1 ]] ||
            { echo "The work in the background ended before it wrote $1" >&2; exit 1; }
        sleep 1
    done
}

# wait_for_build FOLDER PID: until the background build of FOLDER has ended; then as built.
wait_for_build() {
    wait_for_status "$1.status" "$2"
    built "$1" "$(cat "$1.status")"
}

# 3. The readers of outside input under libFuzzer (clang), each for 200,000 inputs or 30 s from its seed
#    files: the settings file, then the game file and pasted records, with games played on through the
#    game. Each says how many inputs it ran.
stage 3 "the settings file and game file fuzz targets"
wait_for_build "$root/build-fuzz" "$sanitizer_builds"
# fuzz TARGET SEEDS: runs the target from a corpus of its own; its output goes to build-fuzz/TARGET.log.
fuzz() {
    local corpus="$root/build-fuzz/corpus-$1" log="$root/build-fuzz/$1.log"
    mkdir -p "$corpus"
    cp "$2"/* "$corpus"/
    if ! "$root/build-fuzz/bin/$1" -runs=200000 -max_total_time=30 -print_final_stats=1 "$corpus" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "The fuzz target $1 failed; its whole output is in $log" >&2
        exit 1
    fi
    local runs
    runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 inputs in \2 s/p' "$log")
    [[ -n $runs ]] || { echo "The fuzz target $1 did not say how many inputs it ran; see $log" >&2; exit 1; }
    echo "$1: $runs"
    grep -E '^game file fuzz:' "$log" || true
}
fuzz olv_settings_fuzz "$root/tests/fuzz/seeds"
fuzz olv_game_fuzz "$root/tests/fuzz/game-seeds"
echo "no failure"

# 4. The suite under AddressSanitizer and UndefinedBehaviorSanitizer, with LeakSanitizer on, but for the
#    tests labelled plain-only: those run no code of the game's own that the rest of the suite does not
#    run here too (the README and each test's CMake file say why). The only leaks suppressed are those
#    system libraries keep until exit under the real X11 window (see tests/support/lsan.supp); none of
#    the game's own.
stage 4 "the test suite under the sanitizers"
wait_for_build "$root/build-asan" "$sanitizer_builds"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/tests/support/lsan.supp" suite "$root/build-asan" -LE plain-only

# 5. The game as one web page, built from the sources and played in Chromium, Firefox and WebKit: the
#    test ran in the background; here it is waited for and its output shown.
stage 5 "the web page in Chromium, Firefox and WebKit"
wait_for_build "$root/build-web" "$page_run"
wait_for_status "$root/build-web/page-test.status" "$page_run"
cat "$root/build-web/page-test.log"
[[ $(cat "$root/build-web/page-test.status") == 0 ]] ||
    { echo "The page's test failed; its whole output is above and in build-web/page-test.log" >&2; exit 1; }

printf '\nall stages took %d:%02d\n' $((SECONDS / 60)) $((SECONDS % 60))
printf 'stages: %d passed, 0 failed\n' "$stages"
