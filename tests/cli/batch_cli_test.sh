#!/bin/sh
# The batch mode as a script sees it: standard output, standard error and the
# exit status of the real program for each case. Usage: batch_cli_test.sh KMAP
kmap="$1"
failures=0
cases=0
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# check NAME STATUS STDOUT STDERR -- ARGS... (standard input from $input)
check() {
    name=$1 status=$2 want_out=$3 want_err=$4
    shift 5
    cases=$((cases + 1))
    printf '%s' "$input" | LC_ALL=${locale:-C.UTF-8} "$kmap" "$@" >"$out" 2>"$err"
    got=$?
    if [ "$got" != "$status" ] || [ "$(cat "$out")" != "$want_out" ] || [ "$(cat "$err")" != "$want_err" ]; then
        failures=$((failures + 1))
        echo "FAIL $name: status $got (want $status)"
        echo "  stdout: $(cat "$out")"
        echo "  want:   $want_out"
        echo "  stderr: $(cat "$err")"
        echo "  want:   $want_err"
    fi
}

input=""
check bad-character 2 "" "kmap: 'x' at column 3 is not a variable or operator" -- --minimize "Abx"
check bad-option-value 2 "" "kmap: --grid-size: '12' is not a whole number from 0 to 11" -- --print --grid-size=12 A
check bad-grid-type 2 "" "kmap: --grid-type: 'x' is not a whole number from 0 to 1" -- --print --grid-type=x A
check minimal-sum 0 "aC + bC + cD" "" -- --minimize --grid-size=4 "AbC + aC + abcD + cD"
check equals-is-plus 0 "a + B" "" -- --minimize --grid-size=2 "a = B"
check product 0 "(a + b)(a + C)(b + C)" "" -- --minimize --pos --grid-size=3 "ab + bC + aC"
check constant-zero 0 "0" "" -- --minimize "Aa + "
check constant-one 0 "1" "" -- --minimize --grid-size=1 "A + a"
check dont-care 0 "A" "" -- --minimize --grid-size=2 --dont-care=AB "Ab"
check letters-outside-map 0 "A" "" -- --minimize --grid-size=2 "AE + E"
check scanned-letters 0 "a + Bd" "" -- --minimize --grid-size=0 "dB + a"
input="Ab
Ax
+

aB+Ab
"
check stream-with-bad-line 2 "Ab
0
0
Ab + aB" "kmap: line 2: 'x' at column 2 is not a variable or operator" -- --minimize --grid-size=2 -
# Scanned letters: each line has its own map, and the don't-cares follow it.
input="Ab
Cab
Ab
"
check dont-care-per-map 0 "A
abC
A" "" -- --minimize --grid-size=0 --dont-care=AB -
input="A
b
"
check print-stream 0 "  aA
 ┌──┐
b│·█│
B│·█│
 └──┘

  aA
 ┌──┐
b│██│
B│··│
 └──┘" "" -- --print --grid-size=2 --color=never -
input=""
locale=C
check print-ascii 0 "  aA
 +--+
b|x.|
B|#.|
 +--+" "" -- --print --grid-size=2 --dont-care=ab "a"
locale=
check print-cover 0 "  aA
 ┌──┐
b│1·│
B│12│
 └──┘
1 a
2 B" "" -- --print --cover --grid-size=2 --color=never "a + B"
check print-cover-pos 0 "  aA
 ┌──┐
b│██│
B│█1│
 └──┘
1 (a + b)" "" -- --print --cover --pos --grid-size=2 --color=never "a + b"
check cover-needs-print 2 "" "kmap: --cover goes with --print" -- --minimize --cover A
check pos-needs-cover 2 "" "kmap: --pos goes with --minimize or --print --cover" -- --print --pos A
check bad-format 2 "" "kmap: --format: 'pdf' is not text, svg or tex" -- --print --format=pdf A
check svg-refuses-stream 2 "" "kmap: --format=svg takes one EXPR, not -" -- --print --format=svg -
check tex-refuses-stream 2 "" "kmap: --format=tex takes one EXPR, not -" -- --print --cover --format=tex -
cases=$((cases + 1))
svg=$(LC_ALL=C.UTF-8 "$kmap" --print --cover --format=svg --grid-size=2 "a + B" | head -n 2 | tail -n 1)
case "$svg" in
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""*) ;;
    *) failures=$((failures + 1)); echo "FAIL svg: second line $svg" ;;
esac

# Half the minterms of eleven variables: not proven within a millisecond.
hard=$(awk 'BEGIN { srand(18); for (m = 0; m < 2048; m++) { if (rand() < 0.5) continue; t = "";
    for (v = 0; v < 11; v++) t = t sprintf("%c", (int(m / 2 ^ v) % 2 ? 65 : 97) + v);
    printf "%s%s", (n++ ? "+" : ""), t } }')
for format in text svg; do
    cases=$((cases + 1))
    LC_ALL=C.UTF-8 "$kmap" --print --cover --format=$format --time-limit=0.001 "$hard" >"$out" 2>"$err"
    status=$?
    if [ "$status" != 0 ] || [ ! -s "$out" ] ||
        [ "$(cat "$err")" != "kmap: not proven minimal within 0.001 s; printed the best cover found" ]; then
        failures=$((failures + 1)); echo "FAIL unproven-cover-$format: status $status, stderr $(cat "$err")"
    fi
done

cases=$((cases + 1))
if LC_ALL=C.UTF-8 "$kmap" --minimize A >/dev/full 2>"$err"; then
    failures=$((failures + 1)); echo "FAIL full-device: status 0"
elif ! grep -q '^kmap: cannot write to standard output: No space left on device$' "$err"; then
    failures=$((failures + 1)); echo "FAIL full-device: stderr $(cat "$err")"
fi
cases=$((cases + 1))
colour=$(LC_ALL=C.UTF-8 "$kmap" --print --grid-size=1 --color=always A | od -c | grep -c '033')
plain=$(LC_ALL=C.UTF-8 NO_COLOR= "$kmap" --print --grid-size=1 A | od -c | grep -c '033')
if [ "$colour" = 0 ] || [ "$plain" != 0 ]; then
    failures=$((failures + 1)); echo "FAIL colours: always gave $colour lines with ESC, a pipe gave $plain"
fi
echo "$((cases - failures)) passed, $failures failed"
[ "$failures" = 0 ]
