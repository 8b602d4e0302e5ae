#!/bin/sh
# Every example of the README and of the man page, run as written: its
# output (standard output and error together) byte for byte as shown.
#   README: in a fenced block, a line "$ COMMAND" and the lines after it up to
#           the next "$ " or the end of the block; in the text,
#           "`kmap ...` answers `ANSWER`".
#   kmap.1: in EXAMPLES, the same between .EX and .EE, read back from roff
#           (a line ended by \c goes on in the next; the escapes the page
#           uses for -, ', \, a leading dot and the map's glyphs).
# The commands run in sh with the kmap under test first on PATH, in a UTF-8
# locale.
#
#   doc_examples_test.sh KMAP README MANPAGE
kmap="$1" readme="$2" manpage="$3"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" && ln -s "$(cd "$(dirname "$kmap")" && pwd)/$(basename "$kmap")" "$work/bin/kmap" || exit 1

# Writes each example of a text of "$ " lines and outputs, ended by a line
# "@end", as PREFIX.N.cmd and PREFIX.N.want; a command line ended by "\" or
# "|" goes on in the next.
split_examples() {
    awk -v prefix="$1" '
        function close_example() { if (n) { close(prefix "." n ".cmd"); close(prefix "." n ".want") } }
        /^@end$/ { close_example(); open = 0; next }
        /^\$ / { close_example(); n++; open = 1; printf "" >(prefix "." n ".want") }
        /^\$ / || more { print (more ? $0 : substr($0, 3)) >(prefix "." n ".cmd"); more = /[\\|]$/; next }
        open { print >(prefix "." n ".want") }'
}

# The README's fenced blocks, each block's end marked.
awk '/^ *```/ { if (inside) print "@end"; inside = !inside; next } inside' "$readme" |
    split_examples "$work/readme"
# "`kmap ...` answers `ANSWER`" in the text, lines joined so an example may
# break across them.
awk '/^ *```/ { inside = !inside; next } !inside { sub(/^ +/, ""); printf "%s ", $0 }' "$readme" |
    awk '{
        text = $0
        while (match(text, /`kmap [^`]*` answers `[^`]*`/)) {
            example = substr(text, RSTART, RLENGTH)
            text = substr(text, RSTART + RLENGTH)
            split(example, part, "`")
            print "$ " part[2]; print part[4]; print "@end"
        }
    }' | split_examples "$work/answers"
# The man page's EXAMPLES, roff's escapes read back.
awk '/^\.SH / { inside = ($0 ~ /^\.SH "?EXAMPLES"?$/) } inside' "$manpage" |
    awk '/^\.EE/ { print "@end"; block = 0; next }
        block { while (/\\c$/ && (getline more) > 0) $0 = substr($0, 1, length($0) - 2) more; print }
        /^\.EX/ { block = 1 }' |
    sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g' -e 's/\\&//g' \
        -e 's/\\\[u2588\]/█/g' -e 's/\\\[u00B7\]/·/g' -e 's/\\\[u2502\]/│/g' -e 's/\\\[u2500\]/─/g' \
        -e 's/\\\[u250C\]/┌/g' -e 's/\\\[u2510\]/┐/g' -e 's/\\\[u2514\]/└/g' -e 's/\\\[u2518\]/┘/g' \
        -e 's/\\\[u03A3\]/Σ/g' |
    split_examples "$work/man"

failures=0 cases=0
for source in readme answers man; do
    count=$(ls "$work" | grep -c "^$source\..*\.cmd$")
    [ "$count" -gt 0 ] || { failures=$((failures + 1)); echo "FAIL $source: no examples found"; }
    i=1
    while [ "$i" -le "$count" ]; do
        cases=$((cases + 1))
        command=$(cat "$work/$source.$i.cmd")
        (cd "$work" && PATH="$work/bin:$PATH" LC_ALL=C.UTF-8 sh -c "$command" >"$work/got" 2>&1)
        if ! cmp -s "$work/got" "$work/$source.$i.want"; then
            failures=$((failures + 1))
            echo "FAIL $source: \$ $command"
            diff "$work/$source.$i.want" "$work/got" | sed 's/^/    /'
        fi
        i=$((i + 1))
    done
    echo "$source: $count examples"
done
echo "$((cases - failures)) passed, $failures failed"
[ "$failures" = 0 ]
