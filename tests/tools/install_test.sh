#!/usr/bin/env bash
# A staged install lays out a desktop game: binaries, launcher, a valid desktop entry, the icons, the
# catalogues of the game's words where the installed program finds them.
set -u
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR=$stage cmake --install "$build" >"$stage/install.log" 2>&1 || { cat "$stage/install.log"; fail "install"; }
root=$stage$prefix
for file in bin/olvendra bin/olvendra-engine libexec/olvendra/olvendra-launcher; do
    [[ -x $root/$file ]] || fail "$file is not installed as a program"
done
entry=$root/share/applications/olvendra.desktop
[[ -f $entry ]] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx "Exec=$prefix/libexec/olvendra/olvendra-launcher" "$entry" || fail "the entry does not start the launcher"
grep -qx 'StartupWMClass=olvendra' "$entry" || fail "StartupWMClass"
for size in 16 32 48; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/olvendra.png
    [[ $(identify -format '%wx%h' "$icon" 2>/dev/null) == "${size}x${size}" ]] || fail "icon at $size pixels"
done

for language in $(grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/../../po/LINGUAS"); do
    [[ -f $root/share/locale/$language/LC_MESSAGES/olvendra.mo ]] || fail "no catalogue for $language"
done
usage=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$root/bin/olvendra" --help | head -n 1)
[[ $usage == "Aufruf: olvendra "* ]] || fail "the installed game does not find its German catalogue: '$usage'"

# The launcher starts the game in the player's own settings folder, creating it.
home=$(mktemp -d)
sed "s|exec \"$prefix/bin/olvendra\"|exec pwd|" "$root/libexec/olvendra/olvendra-launcher" >"$home/launcher"
where=$(HOME=$home XDG_CONFIG_HOME= sh "$home/launcher")
[[ $where == "$home/.config/olvendra" && -d $where ]] || fail "the launcher runs the game in '$where'"
rm -rf "$home"
