#!/bin/sh
# Installs what a make target needs, where this machine allows it: Debian's
# packages through apt-get when run as root; elsewhere one line names what to
# install on Debian/Ubuntu, Fedora and macOS (Homebrew), and it fails.
#
#   sh scripts/install-deps.sh [build|test|bench|package|render]
#
# build:   a C++20 compiler, CMake 3.20 or newer, pkg-config and the CBC
#          MILP solver library (all that `make` needs)
# test:    the build's and GoogleTest, libvterm, pkg-config, nlohmann-json
#          (the tests parse the JSON output with it) (the default)
# bench:   the tests' and ncursesw for the reference renderer
# package: the build's and dpkg-shlibdeps and file, which work out the
#          Debian package's dependencies
# render:  what the rendering tests run (they are skipped without it):
#          Chromium and rsvg-convert for the SVG, pdflatex with TikZ and the
#          Latin Modern fonts and pdftoppm for the TeX, zlib to read PNGs
set -eu
group="${1:-test}"
CMAKE_MIN_MAJOR=3
CMAKE_MIN_MINOR=20

case "$group" in
    build) items="cxx cmake pkgconfig cbc" ;;
    test) items="cxx cmake pkgconfig cbc gtest vterm json" ;;
    bench) items="cxx cmake pkgconfig cbc gtest vterm json ncurses" ;;
    package) items="cxx cmake pkgconfig cbc shlibdeps file" ;;
    render) items="chromium rsvg pdflatex tikz lmodern pdftoppm zlib" ;;
    *)
        echo "usage: $0 [build|test|bench|package|render]" >&2
        exit 2
        ;;
esac

have_header() {
    for dir in /usr/include /usr/local/include /opt/homebrew/include; do
        [ -e "$dir/$1" ] && return 0
    done
    return 1
}

# The compiler CMake picks ($CXX, else the first of c++, g++, clang++) must
# take -std=c++20 and find its standard library headers.
have_cxx20() {
    for cxx in ${CXX:-c++ g++ clang++}; do
        command -v "$cxx" >/dev/null 2>&1 || continue
        printf '#include <version>\n#if __cplusplus < 202002L\n#error\n#endif\n' |
            "$cxx" -std=c++20 -x c++ -fsyntax-only - >/dev/null 2>&1
        return
    done
    return 1
}

have_cmake() {
    command -v cmake >/dev/null 2>&1 || return 1
    # "cmake version 3.25.1" gives "3 25".
    # shellcheck disable=SC2046
    set -- $(cmake --version | sed -n '1s/^[^0-9]*\([0-9]*\)\.\([0-9]*\).*/\1 \2/p')
    [ "$#" -eq 2 ] || return 1
    [ "$1" -gt "$CMAKE_MIN_MAJOR" ] ||
        { [ "$1" -eq "$CMAKE_MIN_MAJOR" ] && [ "$2" -ge "$CMAKE_MIN_MINOR" ]; }
}

have() {
    case "$1" in
        cxx) have_cxx20 ;;
        cmake) have_cmake ;;
        gtest) have_header gtest/gtest.h ;;
        vterm) have_header vterm.h ;;
        json) have_header nlohmann/json.hpp ;;
        pkgconfig) command -v pkg-config >/dev/null 2>&1 ;;
        cbc) command -v pkg-config >/dev/null 2>&1 && pkg-config --exists cbc ;;
        ncurses) have_header ncursesw/curses.h ;;
        shlibdeps) command -v dpkg-shlibdeps >/dev/null 2>&1 ;;
        file) command -v file >/dev/null 2>&1 ;;
        chromium) command -v chromium >/dev/null 2>&1 ;;
        rsvg) command -v rsvg-convert >/dev/null 2>&1 ;;
        pdflatex) command -v pdflatex >/dev/null 2>&1 ;;
        tikz) kpsewhich tikz.sty >/dev/null 2>&1 ;;
        lmodern) kpsewhich lmodern.sty >/dev/null 2>&1 ;;
        pdftoppm) command -v pdftoppm >/dev/null 2>&1 ;;
        zlib) have_header zlib.h ;;
    esac
}

# What each item is called: "<what, _ for blanks> <Debian/Ubuntu> <Fedora>
# <Homebrew>"; a dash where macOS brings it itself.
names() {
    case "$1" in
        cxx) echo "a_C++20_compiler g++ gcc-c++ -" ;;
        cmake) echo "cmake_3.20+ cmake cmake cmake" ;;
        gtest) echo "GoogleTest libgtest-dev gtest-devel googletest" ;;
        vterm) echo "libvterm libvterm-dev libvterm-devel libvterm" ;;
        json) echo "nlohmann-json nlohmann-json3-dev json-devel nlohmann-json" ;;
        pkgconfig) echo "pkg-config pkg-config pkgconf-pkg-config pkgconf" ;;
        cbc) echo "the_CBC_solver_library coinor-libcbc-dev coin-or-Cbc-devel cbc" ;;
        ncurses) echo "ncursesw libncurses-dev ncurses-devel ncurses" ;;
        shlibdeps) echo "dpkg-shlibdeps dpkg-dev dpkg-dev dpkg" ;;
        file) echo "file file file -" ;;
        chromium) echo "Chromium chromium chromium chromium" ;;
        rsvg) echo "rsvg-convert librsvg2-bin librsvg2-tools librsvg" ;;
        pdflatex) echo "pdflatex texlive-latex-base texlive-latex basictex" ;;
        tikz) echo "TikZ texlive-pictures texlive-pgf basictex" ;;
        lmodern) echo "Latin_Modern lmodern texlive-lm basictex" ;;
        pdftoppm) echo "pdftoppm poppler-utils poppler-utils poppler" ;;
        zlib) echo "zlib zlib1g-dev zlib-devel -" ;;
    esac
}

# Sets missing, debian, fedora and brew from the items not yet present.
survey() {
    missing="" debian="" fedora="" brew="" xcode=""
    for item in $items; do
        have "$item" && continue
        # shellcheck disable=SC2046
        set -- $(names "$item")
        missing="$missing${missing:+, }$(echo "$1" | tr _ " ")"
        debian="$debian $2"
        fedora="$fedora $3"
        if [ "$4" != - ]; then
            brew="$brew $4"
        elif [ "$item" = cxx ]; then
            xcode="xcode-select --install"
        fi
    done
}

report() {
    mac="$xcode${xcode:+${brew:+; }}${brew:+brew install$brew}"
    echo "kmap needs $missing: install with 'sudo apt-get install$debian' (Debian/Ubuntu)," \
        "'sudo dnf install$fedora' (Fedora)${mac:+ or '$mac' (macOS)}" >&2
}

survey
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing:$debian"
    apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $debian >/dev/null
    survey
    [ -z "$missing" ] && exit 0
fi
report
exit 1
