#!/bin/sh
# Checks a kmap Debian package: its Description names what the batch mode
# does, lintian -I --pedantic reports no tag; then installs it, checks what
# it installed (the man page, the copyright file, the changelog and the
# completions), removes it and checks that every file it brought is gone.
# Needs root, and lintian.
#
#   sh packaging/check-package.sh build/kmap_<version>_<arch>.deb
set -eu
deb="$1"
fail() {
    echo "package check: $*" >&2
    exit 1
}

depends=$(dpkg-deb --field "$deb" Depends)
case "$depends" in
    *libc6*) echo "depends: $depends" ;;
    *) fail "no computed dependencies: '$depends'" ;;
esac

# What apt search finds it by: the batch mode's work, not only the map.
description=$(dpkg-deb --field "$deb" Description | tr -s ' \n' '  ')
for word in Karnaugh minimal "sum of products" "product of sums" PLA JSON SVG LaTeX; do
    case "$description" in
        *"$word"*) ;;
        *) fail "the Description does not say '$word'" ;;
    esac
done

# Every tag, down to the informational and pedantic ones. A misspelling in
# the binary that no source file holds is the compiler's: it builds short
# strings out of immediates, whose pieces ("nam" of "names") strings reads.
command -v lintian >/dev/null 2>&1 || fail "lintian is not installed"
report=$(lintian --display-info --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
sources="$(dirname "$0")/.."
# Whether a source file of the program holds WORD as a word.
in_sources() {
    if git -C "$sources" rev-parse --git-dir >/dev/null 2>&1; then
        git -C "$sources" grep -qw -e "$1" -- '*.cpp' '*.h'
    else
        grep -rqw --include='*.cpp' --include='*.h' -e "$1" "$sources"
    fi
}
tags=$(echo "$report" | while read -r kind package tag word rest; do
    [ -n "$tag" ] || continue
    if [ "$tag" = spelling-error-in-binary ] && ! in_sources "$word"; then
        echo "lintian: $tag $word, not in the sources: ignored" >&2
        continue
    fi
    echo "$kind $package $tag $word $rest"
done)
[ -z "$tags" ] || {
    echo "$tags" >&2
    fail "lintian reports tags"
}
echo "lintian -I --pedantic: clean"

dpkg -i "$deb" >/dev/null
# The package's files, without the directories it shares with others.
files=$(dpkg -L kmap | while read -r path; do [ -d "$path" ] || echo "$path"; done)
# The first line names the program and its version; copyright and licence follow.
version=$(/usr/bin/kmap --version | head -n 1)
echo "installed: $version"
[ "$version" = "kmap $(dpkg-deb --field "$deb" Version)" ] || fail "unexpected version '$version'"
if command -v man >/dev/null 2>&1; then
    page=$(man -w kmap)
else
    page=/usr/share/man/man1/kmap.1.gz
    [ -f "$page" ] || fail "no man page"
fi
echo "man page: $page"
gzip -t "$page" || fail "man page is not gzipped"
[ -f /usr/share/doc/kmap/copyright ] || fail "no copyright file"
gzip -t /usr/share/doc/kmap/changelog.gz || fail "no gzipped changelog"
completion=/usr/share/bash-completion/completions/kmap
[ -f "$completion" ] || fail "no bash completion"
[ "$(bash -c ". $completion && complete -p kmap")" = "complete -F _kmap kmap" ] || fail "bash completion not sourced"
[ -f /usr/share/zsh/vendor-completions/_kmap ] || fail "no zsh completion"
[ -f /usr/share/fish/vendor_completions.d/kmap.fish ] || fail "no fish completion"
echo "completions: bash, zsh, fish"

dpkg -r kmap >/dev/null
left=""
for path in $files /usr/share/doc/kmap; do
    [ -e "$path" ] && left="$left $path"
done
[ -z "$left" ] || fail "left after removal:$left"
echo "removed: all of" $files
