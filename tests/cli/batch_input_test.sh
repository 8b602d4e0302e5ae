#!/bin/sh
# The batch mode's reading of standard input, on the real program: bytes that
# are no character, control characters, line ends, line numbers, the maps of a
# stream, and the note on an answer the time limit cut short. Each checks what
# a script relies on: the exit status, which line and column a message names,
# and that the offending byte is named, never copied raw onto the terminal.
# Usage: batch_input_test.sh KMAP
kmap="$1"
failures=0
cases=0
out=$(mktemp) err=$(mktemp) want=$(mktemp)
trap 'rm -f "$out" "$err" "$want"' EXIT
export LC_ALL=C.UTF-8

fail() {
    failures=$((failures + 1))
    echo "FAIL $name: $1"
    echo "  stdout: $(cat "$out")"
    echo "  stderr: $(cat "$err")"
}

# run NAME INPUT ARGS...: runs kmap with INPUT (printf format) on standard input.
run() {
    name=$1 input=$2
    shift 2
    cases=$((cases + 1))
    # shellcheck disable=SC2059
    printf "$input" | "$kmap" "$@" >"$out" 2>"$err"
    status=$?
}

# bad_byte NAME INPUT COLUMN NAMED: the one line of INPUT is refused with exit
# 2 and nothing on standard output, in one message on line 1 that names the
# column and the byte (NAMED, its hex digits) and holds no byte above 0x7F or
# control character of its own.
bad_byte() {
    run "$1" "$2" --minimize -
    column=$3 named=$4
    if [ "$status" != 2 ]; then fail "status $status, want 2"; return; fi
    if [ -s "$out" ]; then fail "an answer for a bad line"; return; fi
    if [ "$(wc -l <"$err")" != 1 ] || ! grep -q "^kmap: line 1: " "$err"; then fail "not one message on line 1"; return; fi
    if ! grep -q "column $column[^0-9]" "$err"; then fail "column $column not named"; return; fi
    if ! grep -qi "$named" "$err"; then fail "the byte $named not named"; return; fi
    if [ "$(tr -d '\n -~' <"$err" | wc -c)" != 0 ]; then fail "a raw byte in the message"; return; fi
}

bad_byte c0-mid-text 'AB\300b\n' 3 C0
bad_byte c1-mid-text 'A\301B\n' 2 C1
bad_byte c0-overlong-nul 'A\300\200b\n' 2 C0
bad_byte c1-overlong-tilde 'Ab\301\276\n' 3 C1
bad_byte lead-then-letter 'AB\342Cd\n' 3 E2
bad_byte lead-continuation-then-letter 'A\342\202bC\n' 2 E2
bad_byte four-byte-lead-cut 'Ab\360\237C\n' 3 F0
bad_byte del 'Ab\177C\n' 3 7F
bad_byte control-a 'A\001b\n' 2 01

# Lines ended by CR LF are the same expressions.
run crlf 'Ab\r\naB\r\n+\r\n' --minimize --grid-size=2 -
if [ "$status" != 0 ] || [ -s "$err" ] || [ "$(cat "$out")" != "$(printf 'Ab\naB\n0')" ]; then
    fail "status $status"
fi

# A byte-order mark is skipped before the first line only; on a later line
# it is a character like any other and refused.
run bom-first '\357\273\277Ab + AB\nB\n' --minimize --grid-size=2 -
if [ "$status" != 0 ] || [ -s "$err" ] || [ "$(cat "$out")" != "$(printf 'A\nB')" ]; then fail "status $status"; fi
run bom-second 'A\n\357\273\277B\n' --minimize --grid-size=2 -
if [ "$status" != 2 ] || [ "$(cat "$out")" != A ] || ! grep -q "^kmap: line 2: U+FEFF at column 1" "$err"; then
    fail "status $status"
fi

# Standard input that cannot be read (a directory) ends with status 1 and
# says so, on one thread and on several.
unreadable=$(mktemp -d)
for jobs in 1 3; do
    name=read-error-jobs-$jobs
    cases=$((cases + 1))
    "$kmap" --minimize --jobs=$jobs - <"$unreadable" >"$out" 2>"$err"
    status=$?
    if [ "$status" != 1 ] || ! grep -q "^kmap: cannot read standard input: " "$err"; then fail "status $status"; fi
done
rmdir "$unreadable"

# The line number counts empty lines too.
run line-after-empty 'A\n\n\nx\nB\n' --minimize --grid-size=2 -
if [ "$status" != 2 ] || [ "$(wc -l <"$err")" != 1 ] || ! grep -q "^kmap: line 4: " "$err"; then
    fail "status $status"
fi

# --print -: one empty line between maps, none before the first map answered
# (a bad first line prints nothing, not a separator).
for input in 'x\nA\nb\n' 'A\nx\nb\n' 'A\nb\nx\n'; do
    run "print-stream-$(printf '%s' "$input" | tr -d '\\')" "$input" --print --grid-size=2 --color=never -
    { "$kmap" --print --grid-size=2 --color=never A && echo && "$kmap" --print --grid-size=2 --color=never b; } >"$want"
    if [ "$status" != 2 ] || ! cmp -s "$out" "$want"; then fail "status $status, maps not as printed one by one"; fi
done

# A time limit too short for the search: the best cover found is still a
# cover of the function (its map is the same), with a note on standard error
# naming the line, and the exit status says every line was answered.
expression="Ab + aB + Bc + bC"
run not-proven-stream "A\n$expression\n" --minimize --time-limit=0.000001 -
if [ "$status" != 0 ]; then
    fail "status $status"
elif ! grep -q "^kmap: line 2: .*not proven minimal" "$err" || grep -q "line 1" "$err"; then
    fail "no note for line 2 alone"
elif [ "$(sed -n 1p "$out")" != A ]; then
    fail "the answer to line 1"
else
    "$kmap" --print --color=never "$expression" >"$want"
    answer=$(sed -n 2p "$out")
    if ! "$kmap" --print --color=never "$answer" | cmp -s - "$want"; then fail "'$answer' is not the function"; fi
fi
run not-proven-argument "" --minimize --time-limit=0.000001 "$expression"
if [ "$status" != 0 ] || ! grep -q "^kmap: .*not proven minimal" "$err" || grep -q "line" "$err" || [ ! -s "$out" ]; then
    fail "status $status"
fi

echo "$((cases - failures)) passed, $failures failed"
[ "$failures" = 0 ]
