#!/bin/sh
# Installs what the build and the tests need, where this machine allows it:
# Debian's packages through apt-get when run as root; otherwise it only reports.
set -eu
need=""
have_header() { [ -e "/usr/include/$1" ] || [ -e "/usr/local/include/$1" ]; }
command -v cmake >/dev/null 2>&1 || need="$need cmake"
command -v g++ >/dev/null 2>&1 || need="$need g++"
have_header gtest/gtest.h || need="$need libgtest-dev"
have_header vterm.h || need="$need libvterm-dev"
have_header ncursesw/curses.h || need="$need libncurses-dev"
command -v pkg-config >/dev/null 2>&1 || need="$need pkg-config"
[ -z "$need" ] && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing:$need"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $need >/dev/null
else
    echo "missing:$need (install them with your package manager)" >&2
    exit 1
fi
