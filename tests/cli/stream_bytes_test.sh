#!/bin/sh
# The stream and its messages byte by byte: a NUL in a formula named with its
# column, a message with a NUL in it written whole, lines longer than the
# read block among short ones (on one thread and several), and on one shared
# descriptor (2>&1) every message after the answers of the lines before it.
# Usage: stream_bytes_test.sh KMAP
kmap="$1"
export LC_ALL=C.UTF-8
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
cases=0
fail() {
    failures=$((failures + 1))
    echo "FAIL $1"
}

cases=$((cases + 1))
printf 'AB\0+ C + garbage!!\nAB + c\n' | "$kmap" --minimize --formula --grid-size=4 - >"$dir/out" 2>"$dir/err"
status=$?
[ $status = 2 ] && [ "$(cat "$dir/out")" = "c + AB" ] &&
    [ "$(cat "$dir/err")" = "kmap: line 1: U+0000 at column 3 is not a variable or operator" ] ||
    fail "a NUL in a formula: status $status, $(cat "$dir/out"), $(cat "$dir/err")"

# The message goes on past the NUL the file holds.
cases=$((cases + 1))
printf '.i 2\n.o 1\n1\0 1\n' | "$kmap" --minimize --pla=- 2>"$dir/err"
status=$?
[ $status = 2 ] && tr -d '\000' <"$dir/err" | grep -q "in the inputs is not 0, 1, - or 2$" ||
    fail "a NUL in a PLA file: status $status, $(tr '\000' @ <"$dir/err")"

# Lines of 64 KiB and more (the read block) between short ones.
awk 'BEGIN {
    for (i = 0; i < 12; i++) {
        print "AB + c"
        line = ""; size = 20000 * (i + 1)
        while (length(line) < size) line = line "Ab + aB + "
        print line "c"
        print ""
    }
}' >"$dir/long"
"$kmap" --minimize - <"$dir/long" >"$dir/one" 2>&1
status=$?
cases=$((cases + 1))
awk 'BEGIN { for (i = 0; i < 12; i++) printf "c + AB\nc + Ab + aB\n0\n" }' >"$dir/want"
[ $status = 0 ] && cmp -s "$dir/want" "$dir/one" ||
    fail "long lines on one thread: status $status, $(head -c 300 "$dir/one")"
for jobs in 2 5; do
    cases=$((cases + 1))
    "$kmap" --minimize --jobs=$jobs - <"$dir/long" >"$dir/many" 2>&1
    cmp -s "$dir/one" "$dir/many" || fail "long lines on $jobs threads differ from one thread"
done

# Good and bad lines mixed, answers and messages on one pipe: each message
# right after the answers of the lines before it.
awk 'BEGIN { for (i = 1; i <= 3000; i++) print (i % 7 == 0 || (i > 1000 && i < 1040)) ? "A#" : (i % 2 ? "AB + Ab" : "aB + ab") }' >"$dir/mixed"
awk 'BEGIN { for (i = 1; i <= 3000; i++) print (i % 7 == 0 || (i > 1000 && i < 1040)) ? "kmap: line " i ": '"'"'#'"'"' at column 2 is not a variable or operator" : (i % 2 ? "A" : "a") }' >"$dir/want"
for jobs in 1 2 8; do
    cases=$((cases + 1))
    "$kmap" --minimize --grid-size=2 --jobs=$jobs - <"$dir/mixed" 2>&1 | cat >"$dir/shared"
    cmp -s "$dir/want" "$dir/shared" || fail "--jobs=$jobs: answers and messages out of order on one pipe"
done

echo "$((cases - failures)) passed, $failures failed"
[ "$failures" = 0 ]
