#!/bin/sh
# Checks a kmap Debian package with lintian (no error or warning), installs
# it, checks what it installed (the man page, the copyright file, the
# changelog and the bash completion), removes it and checks that every file
# it brought is gone. Needs root, and lintian.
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

command -v lintian >/dev/null 2>&1 || fail "lintian is not installed"
report=$(lintian --fail-on error,warning "$deb" 2>&1) || {
    echo "$report" >&2
    fail "lintian reports errors or warnings"
}
echo "lintian: clean"

dpkg -i "$deb" >/dev/null
# The package's files, without the directories it shares with others.
files=$(dpkg -L kmap | while read -r path; do [ -d "$path" ] || echo "$path"; done)
version=$(/usr/bin/kmap --version)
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
