#!/usr/bin/env bash
# The program on the command line, with no display at all: --help and --version answer on stdout with
# status 0; an unknown option or a bad --scale prints the usage on stderr and ends with status 2, before
# any window or settings file is touched. Both in the language the environment asks for, where this
# machine has no locale for it.
set -u
game=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; echo "--- stdout:"; cat out; echo "--- stderr:"; cat err; exit 1; }

# Runs the game with the given arguments and the language's variables of the array `language` (none: the
# C locale's English); its status in $status, its output in the files out and err.
language=()
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG \
        XDG_RUNTIME_DIR="$work" "${language[@]}" timeout 20 "$game" "$@" >out 2>err
    status=$?
}

run --help
[[ $status == 0 && ! -s err ]] || fail "--help: status $status"
for part in "Usage: olvendra" "--scale N" "--mute" "--version" "olvend.dat" "~/.config/olvendra"; do
    grep -qF -- "$part" out || fail "--help does not mention $part"
done

run --version
[[ $status == 0 && ! -s err ]] || fail "--version: status $status"
[[ $(cat out) == "olvendra $version" ]] || fail "--version printed '$(cat out)', not 'olvendra $version'"

for args in "--bogus" "--scale 0" "--scale 5" "--scale abc" "--scale" "--mute extra" "--help --nope"; do
    # shellcheck disable=SC2086 # the words of a case are separate arguments
    run $args
    [[ $status == 2 ]] || fail "'$args' ended with status $status, not 2"
    [[ ! -s out ]] || fail "'$args' printed on stdout"
    grep -q "^Usage: olvendra" err || fail "'$args' did not print the usage on stderr"
    [[ $(grep -c '^olvendra: ' err) == 1 ]] || fail "'$args' did not say in one line what was wrong"
done
[[ ! -e olvend.dat ]] || fail "a settings file was written"

# The language: LANG of a locale this machine lacks; the first of LANGUAGE's list that has a catalogue;
# English for a language without one, and for LC_ALL=C whatever LANGUAGE says.
language=(LANG=de_DE.UTF-8)
run --help
[[ $status == 0 && $(head -n 1 out) == "Aufruf: olvendra [--scale N] [--mute] [--speak]" ]] ||
    fail "--help under LANG=de_DE.UTF-8 is not in German"
grep -q "^Optionen:$" out || fail "--help under LANG=de_DE.UTF-8 has no German options"
language=(LANG=C.UTF-8 LANGUAGE=ja:pl:de)
run --bogus
[[ $status == 2 && $(head -n 1 err) == "olvendra: nieznana opcja „--bogus”" ]] ||
    fail "the mistake under LANGUAGE=ja:pl:de is not told in Polish"
for variables in "LANG=ja_JP.UTF-8" "LC_ALL=C LANGUAGE=de LANG=de_DE.UTF-8"; do
    read -ra language <<<"$variables"
    run --help
    [[ $status == 0 && $(head -n 1 out) == "Usage: olvendra [--scale N] [--mute] [--speak]" ]] ||
        fail "--help under $variables is not in English"
done
echo "PASS"
