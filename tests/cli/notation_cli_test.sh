#!/bin/sh
# Notations, names and the canonical forms as a script sees them: a truth
# table from standard input and from a file, the notations in a stream of
# lines, the lists read back by a script. Usage: notation_cli_test.sh KMAP
kmap="$1"
failures=0
cases=0
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT

# check NAME STATUS STDOUT STDERR -- ARGS... (standard input from $input)
check() {
    name=$1 status=$2 want_out=$3 want_err=$4
    shift 5
    cases=$((cases + 1))
    printf '%s' "$input" | LC_ALL=C.UTF-8 "$kmap" "$@" >"$dir/out" 2>"$dir/err"
    got=$?
    if [ "$got" != "$status" ] || [ "$(cat "$dir/out")" != "$want_out" ] || [ "$(cat "$dir/err")" != "$want_err" ]; then
        failures=$((failures + 1))
        echo "FAIL $name: status $got (want $status)"
        echo "  stdout: $(cat "$dir/out")"
        echo "  want:   $want_out"
        echo "  stderr: $(cat "$dir/err")"
        echo "  want:   $want_err"
    fi
}

input='0
1  # minterm 1
x
1
'
check table-from-standard-input 0 "B" "" -- --minimize --truth-table=-
printf '0\n1\nx\ny\n' >"$dir/table"
input=""
check table-file-error 2 "" "kmap: $dir/table:4: 'y' at column 1 is not 0, 1 or x" -- --minimize --truth-table="$dir/table"
check table-file-missing 1 "" "kmap: $dir/none: cannot open: No such file or directory" -- --minimize --truth-table="$dir/none"
check table-with-expression 2 "" "kmap: EXPR ('A') does not go with --minterms, --maxterms, --pla, --truth-table or --random" -- --minimize --truth-table=01 A
check table-grid-size 2 "" "kmap: --truth-table sizes the map to its length: it does not go with --grid-size or --fixed" -- --minimize --grid-size=2 --truth-table=0110

# A stream in each notation: one answer a line, a bad line still named by its line.
input='aB + C
Ab + Cq
AbC
'
check stream-c 2 "C | !A & B
A & !B & C" "kmap: line 2: 'q' at column 7: the map has the variables A to K" -- --minimize --grid-size=3 --notation=c -
input='aB + C
'
check stream-names-json 0 '{"line":1,"variables":["x","y","z"],"form":"sum","expression":"z + x'"'"'y","terms":["z","x'"'"'y"],"term_count":2,"literal_count":3,"proven":true}' "" -- --minimize --grid-size=3 --names=x,y,z --format=json -
input='aB + C
'
check stream-minterms 0 "F(A, B, C) = Σm(1, 2, 3, 5, 7)" "" -- --minimize --grid-size=3 --format=minterms -
check pos-python 0 "(not A or C) and (B or C)" "" -- --minimize --pos --grid-size=3 --notation=python 'aB + C'
check names-too-few 2 "" "kmap: --names names A to B: the map has the variable C" -- --minimize --grid-size=3 --names=x,y 'aB + C'
check letter-past-k 2 "" "kmap: 'L' at column 12: the map has the variables A to K" -- --print "ABcDefgHIjkL + AbCd + EFgh + IjKl + Hi + J + F"

# A script reads the lists back and gets the same minimal sum.
input=""
lists=$("$kmap" --minimize --grid-size=4 --format=minterms --minterms=1,3,7-11,15 --dont-care-minterms=0,2,5)
on=$(printf '%s\n' "$lists" | sed -n 's/.*m(\([^)]*\)).*/\1/p' | tr -d ' ')
dc=$(printf '%s\n' "$lists" | sed -n 's/.* d(\([^)]*\)).*/\1/p' | tr -d ' ')
check lists-read-back 0 "b + CD" "" -- --minimize --grid-size=4 --minterms="$on" --dont-care-minterms="$dc"
maxterms=$("$kmap" --minimize --pos --grid-size=4 --format=minterms --minterms=1,3,7-11,15 --dont-care-minterms=0,2,5 |
    sed -n 's/.*M(\([^)]*\)).*/\1/p' | tr -d ' ')
check maxterms-read-back 0 "b + CD" "" -- --minimize --grid-size=4 --maxterms="$maxterms" --dont-care-minterms="$dc"
# A truth table's output column read back as a column.
column=$("$kmap" --print --format=truth-table --grid-size=4 --minterms=1,3,7-11,15 --dont-care-minterms=0,2,5 |
    sed 1d | sed 's/.* //')
check truth-table-read-back 0 "b + CD" "" -- --minimize --truth-table="$(printf '%s' "$column" | tr '\n' ' ')"

echo "$((cases - failures)) passed, $failures failed"
[ "$failures" = 0 ]
