#!/bin/sh
# The batch mode's stream: the same bytes on one thread and on several, an
# answer written as soon as the input has nothing more ready (not only at its
# end), and GNU parallel splitting a stream over several runs giving what one
# run gives. Usage: stream_cli_test.sh KMAP
kmap="$1"
export LC_ALL=C.UTF-8
dir=$(mktemp -d)
trap 'kill $pid 2>/dev/null; rm -rf "$dir"' EXIT
pid=
failures=0
cases=0
fail() {
    failures=$((failures + 1))
    echo "FAIL $1"
}

# 600 lines over A to K: sums of up to four terms, a bad line and empty lines among them.
awk 'BEGIN {
    srand(7); letters = "AaBbCcDdEeFfGgHhIiJjKk"
    for (i = 0; i < 600; i++) {
        if (i == 250) { print "AB + x"; continue }
        if (i % 97 == 0) { print ""; continue }
        line = ""; terms = 1 + int(rand() * 4)
        for (t = 0; t < terms; t++) {
            if (t > 0) line = line " + "
            literals = 1 + int(rand() * 5)
            for (l = 0; l < literals; l++) line = line substr(letters, 1 + int(rand() * 22), 1)
        }
        print line
    }
}' >"$dir/lines"
grep -v x "$dir/lines" >"$dir/good"

# run NAME ARGS...: the output, messages and status of one run over the lines.
run() {
    name=$1
    shift
    "$kmap" "$@" <"$dir/lines" >"$dir/$name.out" 2>"$dir/$name.err"
    echo $? >"$dir/$name.status"
}
for action in --minimize --print; do
    run one "$action" --color=never -
    for jobs in 2 3 8; do
        cases=$((cases + 1))
        run many "$action" --color=never --jobs=$jobs -
        for part in out err status; do
            cmp -s "$dir/one.$part" "$dir/many.$part" || fail "$action --jobs=$jobs: standard $part differs from one thread"
        done
    done
done
cases=$((cases + 1))
[ "$(cat "$dir/one.status")" = 2 ] && grep -q "^kmap: line 251: " "$dir/one.err" || fail "the bad line is not reported"

cases=$((cases + 1))
"$kmap" --minimize --jobs=0 - </dev/null 2>"$dir/err"
status=$?
[ $status = 2 ] && grep -q "^kmap: --jobs: '0' is not a whole number from 1 to 256$" "$dir/err" ||
    fail "--jobs=0: status $status, $(cat "$dir/err")"

# With the input held open after one line, its answer must still come, on
# one thread and on several.
mkfifo "$dir/in"
for jobs in 1 2; do
    cases=$((cases + 1))
    "$kmap" --minimize --grid-size=2 --jobs=$jobs - <"$dir/in" >"$dir/answer" &
    pid=$!
    exec 3>"$dir/in"
    echo "Ab + AB" >&3
    waited=0
    while [ "$(cat "$dir/answer")" != "A" ] && [ $waited -lt 600 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    [ "$(cat "$dir/answer")" = "A" ] || fail "--jobs=$jobs: no answer while the input stays open: '$(cat "$dir/answer")'"
    exec 3>&-
    wait $pid
    pid=
done

if command -v parallel >/dev/null 2>&1; then
    cases=$((cases + 1))
    "$kmap" --minimize - <"$dir/good" >"$dir/single"
    parallel --will-cite --pipe --keep-order -N 37 "$kmap" --minimize - <"$dir/good" >"$dir/parallel"
    cmp -s "$dir/single" "$dir/parallel" || fail "parallel --pipe --keep-order differs from one run"
else
    echo "GNU parallel not installed: its case skipped"
fi
echo "$((cases - failures)) passed, $failures failed"
[ "$failures" = 0 ]
