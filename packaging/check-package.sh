#!/bin/sh
# Installs a kmap Debian package, checks what it installed, removes it and
# checks that every file it brought is gone. Needs root.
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

dpkg -r kmap >/dev/null
left=""
for path in $files /usr/share/doc/kmap; do
    [ -e "$path" ] && left="$left $path"
done
[ -z "$left" ] || fail "left after removal:$left"
echo "removed: all of" $files
