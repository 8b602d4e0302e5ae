#!/bin/sh
# PLA files as another tool reads them: for fixed and random files without
# don't-cares, berkeley-abc's combinational equivalence check (cec) proves
# kmap's minimal cover (--format=pla) equivalent to the file it was read
# from, and finds a wrong cover wrong. Exits 77 (skipped) without berkeley-abc.
#
#   pla_interop_test.sh KMAP
kmap="$1"
abc=$(command -v berkeley-abc || command -v abc) || { echo "berkeley-abc is not installed"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
cases=0

# equivalent IN.pla OUT.pla: true when abc proves the two files equivalent.
equivalent() {
    "$abc" -c "cec $1 $2" >"$dir/abc.log" 2>&1
    grep -q 'Networks are equivalent' "$dir/abc.log"
}

check_file() {
    cases=$((cases + 1))
    if ! "$kmap" --minimize --pla="$1" --format=pla >"$dir/out.pla" 2>"$dir/err"; then
        failures=$((failures + 1)); echo "FAIL $1: kmap: $(cat "$dir/err")"; return
    fi
    if ! equivalent "$1" "$dir/out.pla"; then
        failures=$((failures + 1)); echo "FAIL $1: not proven equivalent"; cat "$1" "$dir/out.pla" "$dir/abc.log"
    fi
}

cat >"$dir/multi.pla" <<'PLA'
# two outputs sharing a cube
.i 4
.o 2
.ilb a b c d
.ob f g
.p 4
11-- 10
0-1- 11
1111 01
--00 10
.e
PLA
cat >"$dir/offset.pla" <<'PLA'
.i 3
.o 1
.ilb a b c
.ob f
.type fr
11- 1
0-- 0
10- 0
.e
PLA
cat >"$dir/constant.pla" <<'PLA'
.i 2
.o 2
.ilb a b
.ob one zero
-- 10
.e
PLA
for file in multi offset constant; do check_file "$dir/$file.pla"; done

# Random files of type f: 1 to 8 inputs, 1 to 3 outputs, 1 to 12 cubes, the
# first output of the first cube 1 (abc cannot read a file whose every
# output is 0, with no cube to write).
for seed in $(seq 1 40); do
    awk -v seed="$seed" 'BEGIN {
        srand(seed); i = 1 + int(rand() * 8); o = 1 + int(rand() * 3); p = 1 + int(rand() * 12)
        printf ".i %d\n.o %d\n.ilb", i, o; for (j = 0; j < i; j++) printf " x%d", j
        printf "\n.ob"; for (k = 0; k < o; k++) printf " y%d", k
        printf "\n.p %d\n", p
        for (c = 0; c < p; c++) {
            for (j = 0; j < i; j++) printf "%s", substr("01--", 1 + int(rand() * 4), 1)
            printf " "; for (k = 0; k < o; k++) printf "%s", c + k == 0 ? "1" : substr("011", 1 + int(rand() * 3), 1)
            printf "\n"
        }
        printf ".e\n" }' >"$dir/random$seed.pla"
    check_file "$dir/random$seed.pla"
done

# The check itself can fail: a cover missing a minterm is found out.
cases=$((cases + 1))
printf '.i 4\n.o 2\n.ilb a b c d\n.ob f g\n.p 3\n11-- 10\n0-1- 11\n--00 10\n.e\n' >"$dir/wrong.pla"
if equivalent "$dir/multi.pla" "$dir/wrong.pla"; then
    failures=$((failures + 1)); echo "FAIL wrong cover proven equivalent"
fi
# Expressions and minterm lists written as PLA: the same function from either.
cases=$((cases + 1))
"$kmap" --minimize --grid-size=4 --format=pla 'AbC + aC + abcD + cD' >"$dir/expression.pla"
"$kmap" --minimize --grid-size=4 --format=pla --minterms=1,2,3,5,6,7,9,10,11,13 >"$dir/minterms.pla"
if ! equivalent "$dir/expression.pla" "$dir/minterms.pla"; then
    failures=$((failures + 1)); echo "FAIL expression and minterms not equivalent"; cat "$dir/abc.log"
fi
echo "$((cases - failures)) passed, $failures failed"
[ "$failures" = 0 ]
