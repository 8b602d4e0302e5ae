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

# 4,000 lines that cross many of the batches lines travel in between
# threads: runs of up to 150 empty lines, bad lines, and lines longer than
# a batch's bytes.
awk 'BEGIN {
    srand(11); letters = "AaBbCcDdEeFfGgHhIiJjKk"; empty = 0
    for (i = 0; i < 4000; i++) {
        if (empty == 0 && rand() < 0.01) empty = 1 + int(rand() * 150)
        if (empty > 0) { print ""; empty--; continue }
        if (i % 613 == 5) { print "AB + cq"; continue }
        line = ""; terms = 1 + int(rand() * 3)
        if (i % 701 == 9) terms = 400
        for (t = 0; t < terms; t++) {
            if (t > 0) line = line " + "
            literals = 3 + int(rand() * 4)
            for (l = 0; l < literals; l++) line = line substr(letters, 1 + int(rand() * 22), 1)
        }
        print line
    }
}' >"$dir/batches"

# run NAME INPUT ARGS...: the output, messages and status of one run over INPUT.
run() {
    name=$1
    input=$2
    shift 2
    "$kmap" "$@" <"$input" >"$dir/$name.out" 2>"$dir/$name.err"
    echo $? >"$dir/$name.status"
}
# same INPUT ARGS...: one thread and several give the same bytes, messages and status.
same() {
    input=$1
    shift
    run one "$input" "$@" -
    for jobs in 2 3 8; do
        cases=$((cases + 1))
        run many "$input" "$@" --jobs=$jobs -
        for part in out err status; do
            cmp -s "$dir/one.$part" "$dir/many.$part" ||
                fail "$* --jobs=$jobs < $(basename "$input"): standard $part differs from one thread"
        done
    done
}
for action in --minimize --print; do
    same "$dir/lines" "$action" --color=never
done
cases=$((cases + 1))
[ "$(cat "$dir/one.status")" = 2 ] && grep -q "^kmap: line 251: " "$dir/one.err" || fail "the bad line is not reported"
for action in --minimize --print; do
    same "$dir/batches" "$action" --color=never
done
cases=$((cases + 1))
[ "$(grep -c "the map has the variables A to K" "$dir/one.err")" = "$(grep -c q "$dir/batches")" ] && [ "$(cat "$dir/one.status")" = 2 ] ||
    fail "the bad lines among the batches are not all reported"

# A read error (standard input is a directory) ends the stream alike on any number of threads.
same "$dir" --minimize
cases=$((cases + 1))
[ "$(cat "$dir/one.status")" = 1 ] && grep -q "^kmap: cannot read standard input: " "$dir/one.err" ||
    fail "a read error: status $(cat "$dir/one.status"), $(cat "$dir/one.err")"

cases=$((cases + 1))
"$kmap" --minimize --jobs=0 - </dev/null 2>"$dir/err"
status=$?
[ $status = 2 ] && grep -q "^kmap: --jobs: '0' is not a whole number from 1 to 256$" "$dir/err" ||
    fail "--jobs=0: status $status, $(cat "$dir/err")"

# await WANT: waits (up to a minute) until the answers so far are WANT.
await() {
    waited=0
    while [ "$(cat "$dir/answer")" != "$1" ] && [ $waited -lt 600 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    [ "$(cat "$dir/answer")" = "$1" ]
}
# With the input held open after a line, its answer must still come, on one
# thread and on several, for the first line and for one after it.
mkfifo "$dir/in"
for jobs in 1 2 3; do
    cases=$((cases + 1))
    "$kmap" --minimize --grid-size=2 --jobs=$jobs - <"$dir/in" >"$dir/answer" &
    pid=$!
    exec 3>"$dir/in"
    echo "Ab + AB" >&3
    await "A" || fail "--jobs=$jobs: no answer while the input stays open: '$(cat "$dir/answer")'"
    printf 'aB + ab\nAB\n' >&3
    await "$(printf 'A\na\nAB')" || fail "--jobs=$jobs: no later answers while the input stays open: '$(cat "$dir/answer")'"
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
