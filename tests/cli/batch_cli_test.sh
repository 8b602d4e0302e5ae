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
check bad-character 2 "" "kmap: 'x' at column 3: the map has the variables A to K" -- --minimize "Abx"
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
# --check: the exit status says whether the answer is the function and minimal.
check check-minimal 0 "aC + bC + cD
the answer is the function, and minimal: 3 terms, 6 literals" "" -- --minimize --grid-size=4 --check="cD + aC + bC" "AbC + aC + abcD + cD"
check check-not-minimal 3 "aC + bC + cD
the answer is the function, not minimal: 4 terms, 9 literals, the minimum 3 terms, 6 literals
  not prime: abC, inside the prime aC
  redundant: abC" "" -- --minimize --grid-size=4 --check="cD + aC + bC + abC" "AbC + aC + abcD + cD"
check check-not-equal 4 "A
the answer is not the function: 1 cell differs
  ab (minterm 0): the answer is 1, the function 0" "" -- --minimize --grid-size=2 --check="A + b" "A"
check check-unreadable 2 "" "kmap: --check: 'E' at column 5 is not one of the map's variables" -- --minimize --grid-size=2 --check="A + E" "A"
input=".i 2
.o 2
11 10
.e
"
check check-several-outputs 2 "" "kmap: --check weighs an answer for one function: this input has 2 outputs" -- --minimize --check=A --pla=-
input=""
check all-too-many-primes 2 "" "kmap: --all lists the minimal expressions of functions of at most 64 prime implicants; this one has 128" -- --minimize --all --grid-size=8 --formula "A^B^C^D^E^F^G^H"
check random-pinned 0 "Abd + abc + ABcD + aBCd" "" -- --minimize --random=4 --seed=42
input="Ab
Ax
+

aB+Ab
"
check stream-with-bad-line 2 "Ab
0
0
Ab + aB" "kmap: line 2: 'x' at column 2: the map has the variables A to K" -- --minimize --grid-size=2 -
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
check bad-format 2 "" "kmap: --format: 'pdf' is not one of text, json, pla, verilog, vhdl, blif, svg, tex, minterms, truth-table" -- --print --format=pdf A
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

# The command line's conventions.
input=""
tab=$(printf '\t')
check end-of-options 0 "A" "" -- --minimize -- A
check dash-word-after-end 2 "" "kmap: '-' at column 1 is not a variable or operator" -- --minimize -- -A
check flag-with-value 2 "" "kmap: --pos takes no value" -- --minimize --pos=1 A
check single-dash-word 2 "" "kmap: unknown option '-p'" -- --minimize -p A
check single-dash-x 2 "" "kmap: unknown option '-x'" -- --print -x
check tab-is-blank 0 "AB" "" -- --minimize --grid-size=2 "A${tab}B"
check dont-cares-ored 0 "1" "" -- --minimize --grid-size=2 --dont-care=AB --dont-care=ab "Ab + aB"
check constant-zero-fed-back 0 "0" "" -- --minimize --grid-size=3 0
check constant-one-fed-back 0 "1" "" -- --minimize --grid-size=3 " 1 "
check constant-one-printed 0 " aA
┌──┐
│██│
└──┘" "" -- --print --grid-size=1 --color=never 1
check zero-width-space 2 "" "kmap: U+200B at column 2 is not a variable or operator" -- --minimize "A$(printf '\342\200\213')B"
check no-break-space 2 "" "kmap: U+00A0 at column 1 is not a variable or operator" -- --minimize "$(printf '\302\240')A"
check byte-order-mark-in-argument 2 "" "kmap: U+FEFF at column 1 is not a variable or operator" -- --minimize "$(printf '\357\273\277')A"
check visible-character 2 "" "kmap: 'é' (U+00E9) at column 2 is not a variable or operator" -- --minimize "Aé"
check time-limit-point-five 0 "A" "" -- --minimize --time-limit=.5 A
check time-limit-exponent 0 "A" "" -- --minimize --time-limit=1e3 A
check time-limit-hexadecimal 2 "" "kmap: --time-limit: '0x10' is not a number of seconds above 0 and at most 1000000" -- --minimize --time-limit=0x10 A
check time-limit-above-maximum 2 "" "kmap: --time-limit: '2e6' is not a number of seconds above 0 and at most 1000000" -- --minimize --time-limit=2e6 A
input="$(printf '\357\273\277')Ab
"
check byte-order-mark-skipped 0 "Ab" "" -- --minimize --grid-size=2 -
input=""

# Minterm lists and formulas.
check minterms 0 "b + CD" "" -- --minimize --grid-size=4 --minterms=1,3,7-11,15 --dont-care-minterms=0,2,5
check minterms-pos 0 "(A + b)(a + B)" "" -- --minimize --pos --grid-size=2 --minterms=0,3
check minterms-printed 0 "  aA
 ┌──┐
b│x·│
B│·█│
 └──┘" "" -- --print --grid-size=2 --color=never --minterms=3 --dont-care-minterms=0
check minterm-too-large 2 "" "kmap: --minterms: 16 is not a minterm of 4 variables (0 to 15)" -- --minimize --grid-size=4 --minterms=1,16
check minterm-backward-range 2 "" "kmap: --minterms: '9-7' is a backward range" -- --minimize --grid-size=4 --minterms=9-7
check minterm-malformed 2 "" "kmap: --dont-care-minterms: '3-' is not a number or a range" -- --minimize --grid-size=4 --minterms=1 --dont-care-minterms=3-
check minterm-both 2 "" "kmap: minterm 5 is both in --minterms and in --dont-care-minterms" -- --minimize --grid-size=4 --minterms=1-6 --dont-care-minterms=5
check formula 0 "aC + bC + cD" "" -- --minimize --grid-size=4 --formula "!(A*B)&C | ~C.D"
check formula-reads-product 0 "(C + D)(a + b + c)" "" -- --minimize --pos --grid-size=4 --formula "(C + D)(a + b + c)"
check formula-postfix-xor 0 "AB + ab" "" -- --minimize --grid-size=0 --formula "A^B'"
check formula-unclosed 2 "" "kmap: '(' at column 2 is not closed" -- --minimize --formula "A(B+C"
check formula-letter-outside 2 "" "kmap: 'E' at column 5 is not one of the map's variables" -- --minimize --grid-size=4 --formula "A + E"
check formula-dont-care 2 "" "kmap: --dont-care: '#' at column 2 is not a variable or operator" -- --minimize --grid-size=2 --formula --dont-care="A#" "A"
input="A^B
(A
a + b
"
check formula-stream 2 "Ab + aB
a + b" "kmap: line 2: '(' at column 1 is not closed" -- --minimize --grid-size=2 --formula -
input=".i 3
.o 2
.ilb x y z
.ob f g
11- 10
0-1 11
.e
"
check pla-outputs-named 0 "f = AB + aC
g = aC
2 product terms, 4 literals, 3 connections" "" -- --minimize --pla=-
check pla-written 0 ".i 3
.o 2
.ilb x y z
.ob f g
.type f
.p 2
11- 10
0-1 11
.e" "" -- --minimize --pla=- --format=pla
check pla-separate 0 "f = AB + aC
g = aC" "" -- --minimize --pla=- --separate
check pla-product-together 0 "f = (A + C)(a + B)
g = (a)(A + C)
3 sum terms, 5 literals, 4 connections" "" -- --minimize --pla=- --pos
check pla-product-separate 0 "f = (A + C)(a + B)
g = (a)(C)" "" -- --minimize --pla=- --pos --separate
check pla-json 0 '{"variables":["A","B","C"],"form":"sum","terms":[{"term":"AB","cube":"11-","outputs":["f"]},{"term":"aC","cube":"0-1","outputs":["f","g"]}],"outputs":[{"output":"f","expression":"AB + aC","terms":[0,1]},{"output":"g","expression":"aC","terms":[1]}],"term_count":2,"literal_count":4,"connection_count":3,"proven":true,"term_bound":2}' "" -- --minimize --pla=- --format=json
check pla-json-separate 0 '{"output":"f","variables":["A","B","C"],"form":"sum","expression":"AB + aC","terms":["AB","aC"],"term_count":2,"literal_count":4,"proven":true}
{"output":"g","variables":["A","B","C"],"form":"sum","expression":"aC","terms":["aC"],"term_count":1,"literal_count":2,"proven":true}' "" -- --minimize --pla=- --format=json --separate
input=".i 2
.o 1
1x 1
"
check pla-malformed 2 "" "kmap: standard input:3: 'x' in the inputs is not 0, 1, - or 2" -- --minimize --pla=-
input=".i 2
.o 1
.mv 3 0 2
"
check pla-multi-valued 2 "" "kmap: standard input:3: .mv is not supported (binary-valued files only)" -- --minimize --pla=-
input="a title
.i 2
.o 1
1- 1
.end
"
check pla-title 0 "A
1 product term, 1 literal, 1 connection" "kmap: standard input:1: warning: a line of text before .i and .o, skipped as a title" -- --minimize --pla=-
# The largest map: eleven inputs, the last the letter K.
input=".i 11
.o 2
----------1 10
0--------0- 01
.e
"
check pla-eleven-inputs 0 "F0 = K
F1 = aj
2 product terms, 3 literals, 2 connections" "" -- --minimize --pla=-
input=""
check separate-without-pla 2 "" "kmap: --separate goes with --pla" -- --minimize --separate A
# Sharing beats each output alone: f = Ab + AC and g = aB + BC share ABC.
input=".i 3
.o 2
.ob f g
10- 10
1-1 10
01- 01
-11 01
"
check pla-shared-term 0 "f = Ab + ABC
g = aB + ABC
3 product terms, 7 literals, 4 connections" "" -- --minimize --pla=-
check pla-shared-separate 0 "f = Ab + AC
g = aB + BC" "" -- --minimize --pla=- --separate
input=""
# A file that cannot be opened is a failed read: exit 1, as for one that cannot be read.
check pla-missing-file 1 "" "kmap: no/such.pla: cannot open: No such file or directory" -- --minimize --pla=no/such.pla
check pla-given-twice 2 "" "kmap: more than one --pla ('b.pla')" -- --minimize --pla=a.pla --pla=b.pla
check jobs-without-stream 0 "A" "kmap: --jobs is ignored: it answers the lines of standard input (EXPR -)" -- --minimize --grid-size=2 --jobs=2 A
check pla-directory 1 "" "kmap: /: cannot read: Is a directory" -- --minimize --pla=/
check print-json 0 '{"variables":["A","B","C"],"columns":["A","C"],"rows":["B"],"column_labels":["aAAa","ccCC"],"row_labels":["bB"],"cells":["1100","1110"]}' "" -- --print --grid-size=3 --format=json "AB + c"
input="Ab
Ax
aB
"
check json-lines 2 '{"line":1,"variables":["A","B"],"form":"sum","expression":"Ab","terms":["Ab"],"term_count":1,"literal_count":2,"proven":true}
{"line":3,"variables":["A","B"],"form":"sum","expression":"aB","terms":["aB"],"term_count":1,"literal_count":2,"proven":true}' "kmap: line 2: 'x' at column 2: the map has the variables A to K" -- --minimize --grid-size=2 --format=json -
input=""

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
# -h and --help anywhere before "--": the help on standard output, status 0.
for args in "--help" "-h" "--minimize --help" "--print A -h" "--minimize --pos=1 --help"; do
    cases=$((cases + 1))
    # shellcheck disable=SC2086
    "$kmap" $args >"$out" 2>"$err"
    got=$?
    if [ "$got" != 0 ] || [ "$(head -n 1 "$out")" != "usage: kmap [-h | --help | --version]" ] || [ -s "$err" ]; then
        failures=$((failures + 1)); echo "FAIL help '$args': status $got, stderr $(cat "$err")"
    fi
done
cases=$((cases + 1))
if ! "$kmap" --help | grep -q 'ASCII'; then
    failures=$((failures + 1)); echo "FAIL help-ascii: --help does not name the ASCII rendering"
fi
# A read error on standard input: a directory, a closed descriptor.
cases=$((cases + 1))
LC_ALL=C.UTF-8 "$kmap" --minimize - </ >"$out" 2>"$err"
got=$?
if [ "$got" != 1 ] || ! grep -q '^kmap: cannot read standard input: ' "$err"; then
    failures=$((failures + 1)); echo "FAIL read-directory: status $got, stderr $(cat "$err")"
fi
cases=$((cases + 1))
LC_ALL=C.UTF-8 "$kmap" --minimize - <&- >"$out" 2>"$err"
got=$?
if [ "$got" != 1 ] || ! grep -q '^kmap: cannot read standard input: ' "$err"; then
    failures=$((failures + 1)); echo "FAIL read-closed: status $got, stderr $(cat "$err")"
fi
# One time limit for all outputs of a PLA file: an answer not proven minimal
# says so once, with the terms every cover needs when the search found that.
cases=$((cases + 1))
"$kmap" --minimize --pla="$(dirname "$0")/../../bench/pla/m4" --time-limit=0.001 >"$out" 2>"$err"
got=$?
if [ "$got" != 0 ] || [ "$(wc -l <"$err")" != 1 ] ||
    ! grep -Eq '^kmap: not proven minimal within 0.001 s: [0-9]+ terms(, at least [0-9]+)?$' "$err" ||
    ! tail -n 1 "$out" | grep -Eq '^[0-9]+ product terms, [0-9]+ literals, [0-9]+ connections$'; then
    failures=$((failures + 1)); echo "FAIL pla-unproven: status $got, stderr $(cat "$err")"
fi
# A stream of circuits: one design a line, named with its line number; a bad line writes none.
cases=$((cases + 1))
printf 'Ab\nAx\nB\n' | "$kmap" --minimize --grid-size=2 --format=blif --name=top - >"$out" 2>"$err"
got=$?
if [ "$got" != 2 ] || [ "$(grep '^\.model' "$out" | tr '\n' ' ')" != ".model top_1 .model top_3 " ] ||
    [ "$(cat "$err")" != "kmap: line 2: 'x' at column 2: the map has the variables A to K" ]; then
    failures=$((failures + 1)); echo "FAIL circuit-stream: status $got, $(grep '^\.model' "$out"), $(cat "$err")"
fi
echo "$((cases - failures)) passed, $failures failed"
[ "$failures" = 0 ]
