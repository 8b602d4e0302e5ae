#!/bin/sh
# PLA files as another tool reads them: for fixed and random files without
# don't-cares and the files of the Berkeley PLA test set without them, berkeley-abc's combinational equivalence check (cec) proves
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
    # The file as it is, or the set's file ($2) that $1 is the plain form of.
    if ! "$kmap" --minimize --pla="${2:+$set_dir/}${2:-$1}" --format=pla --time-limit=1 >"$dir/out.pla" 2>"$dir/err"; then
        failures=$((failures + 1)); echo "FAIL ${2:-$1}: kmap: $(cat "$dir/err")"; return
    fi
    if grep -q -v -e '^kmap: not proven minimal' -e ': warning: ' "$dir/err"; then
        failures=$((failures + 1)); echo "FAIL ${2:-$1}: kmap: $(cat "$dir/err")"; return
    fi
    if ! equivalent "$1" "$dir/out.pla"; then
        failures=$((failures + 1)); echo "FAIL ${2:-$1}: not proven equivalent"; cat "$1" "$dir/out.pla" "$dir/abc.log"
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

# Every file of the Berkeley PLA test set without don't-cares in its outputs
# (where a cover may differ from the file and still be right).
set_dir="$(dirname "$0")/../../bench/pla"
for file in "$set_dir"/*; do
    # newxcpla1's .ob names 15 of its 23 outputs, which abc reads otherwise.
    case "$file" in *.md | *.tsv | */newxcpla1) continue ;; esac
    awk '
        /^\.i[ \t]/ { inputs = $2 }
        { sub(/#.*/, "") }
        /^[ \t]*\./ || /^[ \t]*$/ { next }
        { cube = $0; gsub(/[ \t\r|]/, "", cube)
          if (inputs > 0 && substr(cube, inputs + 1) ~ /[-2]/) { found = 1; exit } }
        END { exit found ? 0 : 1 }' "$file" && continue
    # abc reads its own plain form: no comments, titles or separators, no
    # synonyms, and a name ending in .pla; it compares by name, so the names
    # kmap gives where the file has none are given.
    ilb=$(grep -c '^[[:space:]]*\.ilb' "$file") ob=$(grep -c '^[[:space:]]*\.ob' "$file")
    awk -v ilb="$ilb" -v ob="$ob" '
        /^\.i[ \t]/ && ilb == 0 {
            printf ".ilb"; for (j = 0; j < $2; j++) printf " %c", 65 + j; printf "\n" }
        /^\.o[ \t]/ && ob == 0 {
            printf ".ob"; for (k = 0; k < $2; k++) printf " F%d", k; printf "\n" }
        /^\.i[ \t]/ { inputs = $2 }
        { sub(/#.*/, "") }
        /^[ \t]*\./ { print; next }
        /^[ \t]*$/ || inputs == 0 { next }
        { cube = $0; gsub(/[ \t\r|]/, "", cube); gsub(/2/, "-", cube); gsub(/4/, "1", cube); gsub(/3/, "~", cube)
          print substr(cube, 1, inputs) " " substr(cube, inputs + 1) }' "$file" >"$dir/set.pla"
    check_file "$dir/set.pla" "$(basename "$file")"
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
