#!/usr/bin/env bash
# Installs the Debian packages that are missing for building the game, and with "test" for testing it
# (the web page too),
# with "package" for making its Debian package, with "web" for building the web page, with "web-test"
# for building and testing it, or with "listen" for hearing the game through the real speech service.
# Prints one line when it installs something; apt's own output goes to a log that is shown on failure.
set -euo pipefail

# libglib2.0-dev: asking the session bus whether a screen reader runs. (Speech needs no library: the game
# speaks speech-dispatcher's protocol itself.) gettext: the catalogues of the game's words in other
# languages (po/), for the desktop and the page alike.
packages=(g++ cmake make pkg-config libsdl2-dev libjpeg62-turbo-dev libx11-dev libglib2.0-dev gettext)
# Making the Debian package: dpkg-shlibdeps finds the libraries, file tells binaries apart.
package_tools=(dpkg-dev file)
# The web page's test: its three browsers' engines (Chromium, Firefox, and WebKit's driver with its
# MiniBrowser), the private X server that the MiniBrowser needs, and the locales' sources from which the
# test compiles the locale that gives WebKit's pages their language.
web_test=(emscripten chromium firefox-esr webkit2gtk-driver xvfb openbox xdotool x11-utils imagemagick locales)
case "${1:-}" in
    test)
        packages+=(libgtest-dev libgmock-dev xvfb openbox xdotool x11-utils imagemagick wmctrl xclip
                   "${package_tools[@]}" lintian appstream mandoc groff-base debootstrap
                   desktop-file-utils clang libclang-rt-dev python3 dbus "${web_test[@]}") ;;
    package) packages+=("${package_tools[@]}") ;;
    # The web page: Emscripten, and for its tests the browsers.
    web) packages+=(emscripten) ;;
    web-test) packages+=("${web_test[@]}") ;;
    # By ear with the real service (no test needs it): speech-dispatcher with espeak-ng, and PulseAudio,
    # whose null sink plays in real time where there is no sound card (ALSA's null device does not).
    listen) packages+=(speech-dispatcher speech-dispatcher-espeak-ng espeak-ng pulseaudio pulseaudio-utils) ;;
esac

missing=()
for p in "${packages[@]}"; do
    [[ " ${missing[*]} " == *" $p "* ]] && continue # named in two lists
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Missing packages: ${missing[*]} (run as root)" >&2; exit 1; }
    sudo="sudo"
fi
log=$(mktemp /tmp/olvendra-apt.XXXXXX.log)
export DEBIAN_FRONTEND=noninteractive
if ! { $sudo apt-get update -q && $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"; } \
    >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "Installing the packages failed; apt's whole output is in $log" >&2
    exit 1
fi
rm -f "$log"
