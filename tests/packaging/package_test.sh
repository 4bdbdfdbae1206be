#!/usr/bin/env bash
# The Debian package and what it ships. package_test.sh CHECK FOLDER SOURCE, CHECK one of:
#   build     scripts/package.sh makes FOLDER/olvendra_<version>_<arch>.deb; its Release build is kept in
#             FOLDER-build, so that the next run of the suite builds only what changed
#   Lintian   lintian finds no error and no warning
#   Metadata  AppStream metadata and desktop entry validate, name what the package holds, carry the texts
#             of every language of po/LINGUAS, whose catalogue the packaged game reads; and every place
#             that states the version agrees with the package's
#   ManPages  both manual pages render without a warning in mandoc and groff
#   Files     the package holds exactly the files and folders of tests/packaging/files.txt, same modes
set -u
check=$1
dir=$2
source_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
need() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/deps.sh test installs it)"
    done
}

if [[ $check == build ]]; then
    bash "$source_dir/scripts/package.sh" "$dir" "$dir-build" || fail "scripts/package.sh"
    exit 0
fi

shopt -s nullglob
debs=("$dir"/olvendra_*.deb)
[[ ${#debs[@]} == 1 ]] || fail "expected one package in $dir, found ${#debs[@]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "olvendra_${version}_${arch}.deb" ]] || fail "the package is named $(basename "$deb")"
root=$work/root
dpkg-deb -x "$deb" "$root" || fail "the package does not unpack"

case $check in
Lintian)
    need lintian
    # lintian warns once that it runs as root; that line is not about the package.
    lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$work/lintian.log" 2>&1
    status=$?
    grep -v 'running with root privileges' "$work/lintian.log"
    [[ $status == 0 ]] || fail "lintian reports errors or warnings (status $status)"
    ;;

Metadata)
    need appstreamcli desktop-file-validate identify
    for program in usr/games/olvendra usr/games/olvendra-engine; do
        [[ -x $root/$program ]] || fail "/$program is not in the package as a program"
    done
    entry=$root/usr/share/applications/olvendra.desktop
    desktop-file-validate "$entry" || fail "the desktop entry does not validate"
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    [[ -x $root$exec_line ]] || fail "the desktop entry starts '$exec_line', which the package lacks"
    launcher_target=$(sed -n 's/^exec "\([^"]*\)".*/\1/p' "$root$exec_line")
    [[ $launcher_target == /usr/games/olvendra ]] || fail "the launcher starts '$launcher_target'"
    for size in 16 32 48; do
        icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/olvendra.png
        [[ $(identify -format '%wx%h' "$icon" 2>/dev/null) == "${size}x${size}" ]] || fail "icon at $size pixels"
    done

    metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
    [[ ${#metainfo[@]} == 1 ]] || fail "expected one metainfo file, found ${#metainfo[@]}"
    appstreamcli validate --no-net "${metainfo[0]}" || fail "the AppStream metadata does not validate"
    id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "${metainfo[0]}")
    [[ $(basename "${metainfo[0]}") == "$id.metainfo.xml" ]] || fail "the metainfo file is not named after its id '$id'"
    grep -q '<launchable type="desktop-id">olvendra.desktop</launchable>' "${metainfo[0]}" ||
        fail "the metadata does not launch olvendra.desktop"
    for control in keyboard pointing; do
        grep -q "<control>$control</control>" "${metainfo[0]}" || fail "the metadata does not list $control as a control"
    done

    # Each language of the catalogues: the entry's comment and the metadata's summary in it, and the
    # packaged game's words (its --help), found beside the program as installed.
    for language in $(grep -v '^#' "$source_dir/po/LINGUAS"); do
        grep -q "^Comment\[$language\]=" "$entry" || fail "the desktop entry has no comment in $language"
        grep -q "<summary xml:lang=\"$language\">" "${metainfo[0]}" || fail "the metadata has no summary in $language"
        usage=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$language.UTF-8" "$root/usr/games/olvendra" --help | head -n 1)
        english=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 "$root/usr/games/olvendra" --help | head -n 1)
        [[ -n $usage && $usage != "$english" ]] || fail "the packaged game does not speak $language: '$usage'"
    done

    # The version as the metadata's newest release, the changelog, the manual pages and the file name.
    release=$(grep -o '<release version="[^"]*"' "${metainfo[0]}" | head -1 | cut -d'"' -f2)
    [[ $release == "$version" ]] || fail "the newest release in the metadata is '$release', the package $version"
    changelog=$(zcat "$root/usr/share/doc/olvendra/changelog.gz" | dpkg-parsechangelog -l- -S Version)
    [[ $changelog == "$version" ]] || fail "the changelog's newest entry is '$changelog', the package $version"
    for page in "$root"/usr/share/man/man6/*.6.gz; do
        zcat "$page" | grep -q "^\.TH .*\"Olvendra $version\"" || fail "$(basename "$page") is not of version $version"
    done
    project=$(sed -n 's/^project(Olvendra VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
    [[ $project == "$version" ]] || fail "the project is version '$project', the package $version"
    ;;

ManPages)
    need mandoc groff
    pages=("$root"/usr/share/man/man6/*.6.gz)
    [[ ${#pages[@]} == 2 ]] || fail "expected the two manual pages in man6, found ${#pages[@]}"
    for page in "${pages[@]}"; do
        name=$(basename "$page")
        mandoc -T lint -W warning "$page" || fail "mandoc warns about $name"
        zcat "$page" | LC_ALL=C.UTF-8 groff -ww -z -man -Tutf8 2>"$work/groff.log"
        [[ ! -s $work/groff.log ]] || { cat "$work/groff.log"; fail "groff warns about $name"; }
        text=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 2>/dev/null | col -b)
        for section in NAME SYNOPSIS "EXIT STATUS"; do
            grep -qx "$section" <<<"$text" || fail "$name has no $section section"
        done
        [[ $name != olvendra.6.gz ]] || grep -qx KEYS <<<"$text" || fail "$name has no KEYS section"
    done
    ;;

Files)
    # The list in files.txt is kept by hand: a file that the install rules lose, add or make executable
    # shows here, where comparing with what the same rules install would not.
    dpkg-deb -c "$deb" | awk '{ sub("/$", "", $6); print $1, $6 }' | sort -k2 >"$work/packaged"
    diff -u "$(dirname "${BASH_SOURCE[0]}")/files.txt" "$work/packaged" ||
        fail "the package differs from tests/packaging/files.txt (- listed, + packaged)"
    echo "$(grep -c '^-' "$work/packaged") files, $(grep -c '^d' "$work/packaged") folders, as listed"
    ;;

*) fail "unknown check '$check'" ;;
esac
echo PASS
