#!/usr/bin/env bash
# Installs the Debian package on a fresh minimal root of this machine's Debian release and plays it
# there: `apt-get install ./olvendra_*.deb` must bring the runtime libraries by itself, and the game
# started from /usr/games and from the desktop entry's launcher must show its window under Xvfb and save
# its settings when the close box is pressed. Not part of the test suite: it needs the package archive
# and several minutes. Run as root:
#   bash packaging/check-fresh-root.sh [PACKAGE.deb]   (default build-package/olvendra_*.deb)
# The archive is the one this machine's apt takes its release from; MIRROR picks another.
set -euo pipefail
root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deb=${1:-$(ls "$root_dir"/build-package/olvendra_*.deb 2>/dev/null | head -1)}
[[ -f $deb ]] || { echo "no package: run bash scripts/package.sh first" >&2; exit 2; }
deb=$(realpath "$deb")
[[ $(id -u) == 0 ]] || { echo "run as root (debootstrap and chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "debootstrap is missing (bash scripts/deps.sh test)" >&2; exit 2; }
. /etc/os-release
suite=$VERSION_CODENAME

# The first archive of the machine's apt sources that serves the release itself (not its security or
# updates suites): deb822 files first, then the one-line format.
apt_archive() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        # Paragraphs of "Field: value" lines; print URIs of the first one whose Suites hold the release.
        awk -v suite="$suite" '
            /^[[:space:]]*$/ { if (uris != "" && found) { print uris; exit } uris = ""; found = 0; next }
            /^URIs:/ { uris = $2 }
            /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) found = 1 }
            /^Types:/ { deb = 0; for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1; if (!deb) found = -99 }
            END { if (uris != "" && found > 0) print uris }' "$file" | head -1
    done | head -1
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file ]] || continue
        awk -v suite="$suite" '$1 == "deb" { n = 2; if ($2 ~ /^\[/) while ($n !~ /\]$/) n++; if ($2 ~ /^\[/) n++;
                                             if ($(n + 1) == suite) { print $n; exit } }' "$file"
    done | head -1
}
mirror=${MIRROR:-$(apt_archive | head -1)}
[[ -n $mirror ]] || { echo "no archive for $suite in the apt sources: set MIRROR" >&2; exit 2; }

target=$(mktemp -d /var/tmp/olvendra-fresh-root.XXXXXX)
chmod 755 "$target" # the root's own /: apt's and the player's accounts must see into it
mounted=()
say() { echo "[$(date -u +%H:%M:%S)] $*"; }

# Ends what runs inside the root, unmounts in reverse order and removes the root, but only once nothing
# is mounted below it any more: a bound /dev must never be emptied.
cleanup() {
    local pid i mount
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [[ $(readlink "/proc/$pid/root" 2>/dev/null) == "$target" ]] && kill "$pid" 2>/dev/null
    done
    sleep 0.5
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
    done
    # Whatever an interrupted debootstrap left mounted, deepest first.
    for mount in $(awk -v t="$target" 'index($2, t "/") == 1 { print $2 }' /proc/mounts | sort -r); do
        umount "$mount" 2>/dev/null || umount -l "$mount"
    done
    if grep -q " $target" /proc/mounts; then
        echo "still mounted below $target, left in place:" >&2
        grep " $target" /proc/mounts >&2
        return
    fi
    rm -rf --one-file-system "$target"
}
trap cleanup EXIT
mount_in() { # TYPE-OR-BIND SOURCE PATH
    mkdir -p "$target$3"
    if [[ $1 == bind ]]; then
        mount --bind "$2" "$target$3"
        mounted+=("$target$3")
        # What is mounted below the bound folder must not show up in the machine's own.
        mount --make-private "$target$3"
    else
        mount -t "$1" "$2" "$target$3"
        mounted+=("$target$3")
    fi
}
in_root() { chroot "$target" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

# 1. A minimal root of this release.
say "debootstrap --variant=minbase $suite from $mirror into $target"
start=$SECONDS
debootstrap --variant=minbase "$suite" "$target" "$mirror" >"$target.log" 2>&1 ||
    { tail -20 "$target.log"; exit 1; }
rm -f "$target.log"
say "minimal root ready in $((SECONDS - start)) s, $(in_root dpkg-query -W | wc -l) packages"
mount_in proc proc /proc
mount_in sysfs sysfs /sys
mount_in bind /dev /dev
mount_in tmpfs tmpfs /dev/shm
cp /etc/resolv.conf "$target/etc/resolv.conf"
# Nothing installed here may start a service.
printf '#!/bin/sh\nexit 101\n' >"$target/usr/sbin/policy-rc.d"
chmod +x "$target/usr/sbin/policy-rc.d"

# 2. The package, and only what apt finds for its dependencies.
in_root dpkg-query -W -f='${Package}\n' | sort >"$target/tmp/before"
cp "$deb" "$target/tmp/"
say "apt-get install ./$(basename "$deb")"
in_root apt-get update -qq
in_root sh -c "cd /tmp && apt-get install -y -qq --no-install-recommends ./$(basename "$deb")" >"$target/tmp/apt.log" 2>&1 ||
    { cat "$target/tmp/apt.log"; echo "FAIL: apt-get install"; exit 1; }
in_root dpkg-query -W -f='${Package}\n' | sort >"$target/tmp/after"
pulled=$(comm -13 "$target/tmp/before" "$target/tmp/after" | grep -vx olvendra | tr '\n' ' ')
say "installed olvendra $(in_root dpkg-query -W -f='${Version}' olvendra) with $(wc -w <<<"$pulled") packages it pulled in"
for lib in libsdl2-2.0-0 libjpeg62-turbo libx11-6; do
    grep -qw "$lib" <<<"$pulled" || { echo "FAIL: $lib was not pulled in"; exit 1; }
done
echo "  including: $(tr ' ' '\n' <<<"$pulled" | grep -E '^lib(sdl2|jpeg|x11|stdc)' | tr '\n' ' ')"
missing=$(in_root sh -c 'ldd /usr/games/olvendra /usr/games/olvendra-engine' | grep 'not found' || true)
[[ -z $missing ]] || { echo "FAIL: libraries not found: $missing"; exit 1; }
in_root dpkg -L olvendra | grep -E '^/usr/(games|libexec|share/(man|metainfo|applications))/.' | sed 's/^/  /'

# 3. The X server, window manager and tools the checks use, after the package so that they cannot
#    supply a library it lacks.
say "installing Xvfb, openbox, xdotool, x11-utils, imagemagick for the check"
in_root apt-get install -y -qq --no-install-recommends xvfb openbox xdotool x11-utils imagemagick \
    >"$target/tmp/apt-x.log" 2>&1 || { cat "$target/tmp/apt-x.log"; echo "FAIL: installing the X tools"; exit 1; }
in_root useradd -m player
cp "$root_dir/tests/support/xsession.sh" "$root_dir/tests/support/xboard.sh" "$target/tmp/"
cat >"$target/tmp/play.sh" <<'EOF'
# Runs as the player inside the fresh root: the game from /usr/games, then the desktop entry's command.
set -u
work=$(mktemp -d)
fail() { echo "FAIL: $*"; [[ -s $work/game.log ]] && cat "$work/game.log"; exit 1; }
source /tmp/xsession.sh
source /tmp/xboard.sh
trap 'xsession_stop; rm -rf "$work"' EXIT
xsession_start "$work"
defaults=" 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "

# Starts $game from the current folder, checks the window and the title picture, presses the close
# box and waits for a normal end; the settings file must then hold the defaults.
play() {
    start_game
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [[ $WIDTH == 360 && $HEIGHT == 360 ]] || fail "window is ${WIDTH}x${HEIGHT}"
    import -window "$window" -depth 8 "$work/shot.png" || fail "no screenshot"
    mean=$(convert "$work/shot.png" -format '%[fx:int(255*mean)]' info:)
    (( mean > 20 )) || fail "the window is black (mean $mean)"
    press 349 11
    expect_end "the press on the close box"
    [[ -f $1/olvend.dat ]] || fail "no $1/olvend.dat"
    settings=$(od -An -v -tu1 "$1/olvend.dat" | tr -s ' \n' ' ')
    [[ $settings == "$defaults" ]] || fail "$1/olvend.dat holds [$settings]"
    echo "  window ${WIDTH}x${HEIGHT} at ($X, $Y), title picture shown (mean $mean); close box: status 0," \
         "$(stat -c %s "$1/olvend.dat") bytes saved in $1"
}

cd "$(mktemp -d)"
game=/usr/games/olvendra
echo "$game:"
play "$PWD"
cp "$work/shot.png" /tmp/shot-games.png

cd /
game=$(sed -n 's/^Exec=//p' /usr/share/applications/olvendra.desktop)
echo "$game (the desktop entry's command):"
play "$HOME/.config/olvendra"
cp "$work/shot.png" /tmp/shot-launcher.png
echo PASS
EOF
say "playing as an ordinary user under Xvfb"
chroot "$target" env -i PATH=/usr/games:/usr/sbin:/usr/bin:/sbin:/bin HOME=/home/player LANG=C.UTF-8 \
    runuser -u player -- bash /tmp/play.sh
[[ -n ${OLV_SHOTS:-} ]] && cp "$target"/tmp/shot-*.png "$OLV_SHOTS"/
say "fresh-root install check passed"
