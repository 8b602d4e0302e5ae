#!/bin/sh
# The circuits kmap writes, read by the tools of the field:
#   iverilog  Icarus Verilog compiles each Verilog module with a test bench
#             and simulates it over every input combination, against this
#             script's own evaluation of the function (care cells only);
#   yosys     Yosys reads each Verilog module without a warning and proves
#             it equivalent (sat -prove) to a module this script writes from
#             the truth table, for the functions without don't-cares;
#   ghdl      GHDL analyses, elaborates and simulates each VHDL design with a
#             test bench over every input combination, as Icarus does;
#   abc       berkeley-abc's cec proves the BLIF equivalent to the PLA file
#             it was made from (files of the Berkeley PLA test set without
#             don't-cares, and this script's own), and kmap's own PLA of a
#             function equivalent to its BLIF.
# Exits 77 (skipped) when the tool is not installed.
#
#   circuit_tools_test.sh KMAP PLA_SET_DIR TOOL
kmap="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")" plaset="$2" tool="$3"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0 cases=0
fail() { failures=$((failures + 1)); echo "FAIL $*"; }

case "$tool" in
    iverilog) command -v iverilog >/dev/null && command -v vvp >/dev/null || { echo "skipped: iverilog is not installed"; exit 77; } ;;
    yosys) command -v yosys >/dev/null || { echo "skipped: yosys is not installed"; exit 77; } ;;
    ghdl) command -v ghdl >/dev/null || { echo "skipped: ghdl is not installed"; exit 77; } ;;
    abc) abc=$(command -v berkeley-abc || command -v abc) || { echo "skipped: berkeley-abc is not installed"; exit 77; } ;;
    *) echo "unknown tool $tool"; exit 2 ;;
esac

# The PLA files of the cases: two outputs sharing a term; names that no
# language takes as they are (a keyword of each, brackets, a leading digit,
# names alike but for case).
cat >"$dir/shared.pla" <<'PLA'
.i 4
.o 3
.ilb a b c d
.ob f g h
11-- 100
0-1- 110
1111 010
--00 100
0-1- 001
.e
PLA
cat >"$dir/names.pla" <<'PLA'
.i 5
.o 4
.ilb in a[0] 1x A a
.ob module out f-g 1y
1-0-- 1000
-1-1- 0100
--1-0 0010
0---- 0001
11-11 1001
.e
PLA

# The cases: a name, the function as this script evaluates it, kmap's
# arguments, "|" between. The function is "N expr EXPR[;DONTCARE]" (sums of
# products over the first N letters), "N minterms ON [DC]", "N maxterms OFF",
# "N column VALUES" or "pla FILE".
cat >"$dir/cases" <<'CASES'
zero|3 expr 0|--grid-size=3|0
one|3 expr 1|--grid-size=3|1
zero-pos|3 expr 0|--pos|--grid-size=3|0
one-pos|3 expr 1|--pos|--grid-size=3|1
one-literal|4 expr c|--grid-size=4|c
one-true-literal|2 expr B|--pos|--grid-size=2|B
unused-inputs|5 expr AB + aC|--grid-size=5|AB + aC
sum|4 expr AbC + aC + abcD + cD|--grid-size=4|AbC + aC + abcD + cD
product|4 expr AbC + aC + abcD + cD|--pos|--grid-size=4|AbC + aC + abcD + cD
dont-cares|4 expr Ab + cD;ABCD + aBcd|--grid-size=4|--dont-care=ABCD + aBcd|Ab + cD
dont-cares-pos|4 expr Ab + cD;ABCD + aBcd|--pos|--grid-size=4|--dont-care=ABCD + aBcd|Ab + cD
formula|4 expr AC + Ad + bC + bd|--formula|--grid-size=4|(A + b)(C + d)
minterms|4 minterms 1,3,7-11,15 0,2,5|--grid-size=4|--minterms=1,3,7-11,15|--dont-care-minterms=0,2,5
maxterms|3 maxterms 0,2,4-6|--grid-size=3|--maxterms=0,2,4-6
column|3 column 01x10110|--truth-table=01x10110
eleven|11 expr ABcDefgHIjk + AbCd + EFgh + IjK + Hi + J + aBk|--grid-size=11|ABcDefgHIjk + AbCd + EFgh + IjK + Hi + J + aBk
eleven-pos|11 expr ABcDefgHIjk + AbCd + EFgh + IjK + Hi + aBk|--pos|--grid-size=11|ABcDefgHIjk + AbCd + EFgh + IjK + Hi + aBk
shared|pla shared.pla|--pla=shared.pla
shared-pos|pla shared.pla|--pos|--pla=shared.pla
shared-separate|pla shared.pla|--separate|--pla=shared.pla
names|pla names.pla|--name=entity|--pla=names.pla
names-pos|pla names.pla|--pos|--pla=names.pla
CASES

# expected FUNCTION: one line per input combination, minterm 0 first (the first
# input the most significant bit), a character per output: 0, 1 or x.
expected() {
    awk -v wanted_fn="$1" -v dir="$dir" '
        function inlist(list, m,    n, i, part, r) {
            n = split(list, part, ",")
            for (i = 1; i <= n; i++) {
                if (split(part[i], r, "-") == 2) { if (m >= r[1] + 0 && m <= r[2] + 0) return 1 }
                else if (part[i] != "" && m == part[i] + 0) return 1
            }
            return 0
        }
        # A sum of products in the letters A-K over n variables, at minterm m.
        function sop(text, n, m,    terms, t, k, i, ch, idx, bit, ok) {
            gsub(/ /, "", text)
            if (text == "0") return 0
            k = split(text, terms, "+")
            for (t = 1; t <= k; t++) {
                ok = 1
                for (i = 1; i <= length(terms[t]); i++) {
                    ch = substr(terms[t], i, 1)
                    if (ch == "1") continue
                    idx = index("ABCDEFGHIJK", toupper(ch)) - 1
                    bit = int(m / 2 ^ (n - 1 - idx)) % 2
                    if ((ch == toupper(ch)) != (bit == 1)) ok = 0
                }
                if (ok) return 1
            }
            return 0
        }
        function cubehas(cube, n, m,    i, ch, bit) {
            for (i = 1; i <= n; i++) {
                ch = substr(cube, i, 1); bit = int(m / 2 ^ (n - i)) % 2
                if ((ch == "1" && bit == 0) || (ch == "0" && bit == 1)) return 0
            }
            return 1
        }
        BEGIN {
            split(wanted_fn, w, " ")
            if (w[1] == "pla") {
                file = dir "/" w[2]; p = 0
                while ((getline line < file) > 0) {
                    if (line ~ /^\.i /) { split(line, x, " "); n = x[2] }
                    else if (line ~ /^\.o /) { split(line, x, " "); o = x[2] }
                    else if (line ~ /^[01-]/) { split(line, x, " "); p++; cin[p] = x[1]; cout[p] = x[2] }
                }
                for (m = 0; m < 2 ^ n; m++) {
                    row = ""
                    for (k = 1; k <= o; k++) {
                        v = "0"
                        for (c = 1; c <= p; c++) if (substr(cout[c], k, 1) == "1" && cubehas(cin[c], n, m)) v = "1"
                        row = row v
                    }
                    print row
                }
                exit
            }
            n = w[1]; kind = w[2]
            rest = wanted_fn; sub(/^[^ ]+ [^ ]+ /, "", rest)
            for (m = 0; m < 2 ^ n; m++) {
                if (kind == "expr") {
                    on = rest; dc = ""
                    if (split(rest, e, ";") == 2) { on = e[1]; dc = e[2] }
                    v = sop(on, n, m) ? "1" : "0"
                    if (dc != "" && sop(dc, n, m)) v = "x"
                } else if (kind == "minterms") {
                    v = inlist(w[3], m) ? "1" : "0"
                    if (w[4] != "" && inlist(w[4], m)) v = "x"
                } else if (kind == "maxterms") {
                    v = inlist(w[3], m) ? "0" : "1"
                } else {
                    v = substr(w[3], m + 1, 1)
                }
                print v
            }
        }'
}

# The number of inputs and outputs of a case, from its expected table.
inputs_of() { awk 'END { n = 0; while (2 ^ n < NR) n++; print n }' "$1"; }
outputs_of() { awk 'NR == 1 { print length($0) }' "$1"; }

# run_kmap FORMAT ARGS OUT: kmap --minimize on ARGS ("|" between them), in
# the folder of the PLA files.
run_kmap() {
    format="$1" out="$3"
    (
        IFS='|'
        # shellcheck disable=SC2086
        set -- $2
        unset IFS
        cd "$dir" && "$kmap" --minimize --format="$format" "$@"
    ) >"$out" 2>"$dir/kmap.err"
}

# Verilog: a test bench that drives every combination and prints the outputs.
verilog_bench() {
    n="$1" o="$2" module="$3"
    {
        echo "module bench;"
        echo "  reg [$((n - 1)):0] x;"
        echo "  wire [$((o - 1)):0] y;"
        printf '  %s dut (' "$module"
        i=$((n - 1)); sep=""
        while [ "$i" -ge 0 ]; do printf '%sx[%d]' "$sep" "$i"; sep=", "; i=$((i - 1)); done
        k=0
        while [ "$k" -lt "$o" ]; do printf ', y[%d]' "$((o - 1 - k))"; k=$((k + 1)); done
        echo ");"
        echo "  integer m;"
        echo "  initial begin"
        echo "    for (m = 0; m < $((1 << n)); m = m + 1) begin"
        echo "      x = m; #1 \$display(\"%b\", y);"
        echo "    end"
        echo "  end"
        echo "endmodule"
    }
}

# The simulated table against the expected one, where the expected is not x.
same_on_care() {
    awk 'NR == FNR { want[FNR] = $0; next }
        { got = $0; w = want[FNR]
          for (i = 1; i <= length(w); i++) {
              c = substr(w, i, 1)
              if (c != "x" && c != substr(got, i, 1)) { print "minterm " FNR - 1 ": want " w ", got " got; bad = 1; exit }
          }
          rows++ }
        END { if (!bad && rows != length(want)) { print "got " rows " rows of " length(want); bad = 1 } exit bad }' "$1" "$2"
}

check_iverilog() {
    name="$1" n="$2" o="$3"
    verilog_bench "$n" "$o" "$(sed -n 's/^module \([^ ]*\) (.*/\1/p' "$dir/$name.v")" >"$dir/bench.v"
    if ! iverilog -g2001 -Wall -o "$dir/sim" "$dir/$name.v" "$dir/bench.v" >"$dir/iverilog.log" 2>&1 || [ -s "$dir/iverilog.log" ]; then
        fail "$name: iverilog"; cat "$dir/iverilog.log" "$dir/$name.v"; return
    fi
    vvp -n "$dir/sim" | grep -v '^VCD' >"$dir/got"
    same_on_care "$dir/want" "$dir/got" >"$dir/diff" || { fail "$name: $(cat "$dir/diff")"; cat "$dir/$name.v"; }
}

check_yosys() {
    name="$1" n="$2" o="$3"
    grep -q x "$dir/want" && return
    module=$(sed -n 's/^module \([^ ]*\) (.*/\1/p' "$dir/$name.v")
    # Both behind the same ports: the reference's values a table indexed by the inputs.
    {
        echo "module reference (input [$((n - 1)):0] x, output [$((o - 1)):0] y);"
        k=1
        while [ "$k" -le "$o" ]; do
            printf '  wire [%d:0] table%d = %d'"'"'b%s;\n' "$(((1 << n) - 1))" "$k" "$((1 << n))" \
                "$(cut -c"$k" "$dir/want" | tac | tr -d '\n')"
            printf '  assign y[%d] = table%d[x];\n' "$((o - k))" "$k"
            k=$((k + 1))
        done
        echo "endmodule"
        echo "module wrapped (input [$((n - 1)):0] x, output [$((o - 1)):0] y);"
        verilog_bench "$n" "$o" "$module" | sed -n 's/^  \(.* dut (.*\)/  \1/p'
        echo "endmodule"
    } >"$dir/reference.v"
    if ! yosys -p "read_verilog $dir/$name.v" >"$dir/read.log" 2>&1 || grep -qi warning "$dir/read.log"; then
        fail "$name: yosys read_verilog"; grep -i -A3 'warning\|error' "$dir/read.log"; return
    fi
    if ! yosys -p "read_verilog $dir/$name.v $dir/reference.v; proc; flatten; \
            miter -equiv -flatten -make_assert reference wrapped miter; hierarchy -top miter; \
            sat -verify -prove-asserts miter" >"$dir/sat.log" 2>&1; then
        fail "$name: yosys sat -prove"; grep -i 'error\|fail' "$dir/sat.log" | head -5; cat "$dir/$name.v"
    fi
}

check_ghdl() {
    name="$1" n="$2" o="$3"
    entity=$(sed -n 's/^entity \([^ ]*\) is$/\1/p' "$dir/$name.vhd")
    {
        echo "library ieee;"
        echo "use ieee.std_logic_1164.all;"
        echo "use ieee.numeric_std.all;"
        echo "use std.textio.all;"
        echo "entity bench is"
        echo "end entity bench;"
        echo "architecture simulation of bench is"
        echo "  signal x : std_logic_vector($((n - 1)) downto 0);"
        echo "  signal y : std_logic_vector($((o - 1)) downto 0);"
        echo "begin"
        printf '  dut : entity work.%s port map (' "$entity"
        i=$((n - 1)); sep=""
        while [ "$i" -ge 0 ]; do printf '%sx(%d)' "$sep" "$i"; sep=", "; i=$((i - 1)); done
        k=0
        while [ "$k" -lt "$o" ]; do printf ', y(%d)' "$((o - 1 - k))"; k=$((k + 1)); done
        echo ");"
        echo "  process"
        echo "    variable l : line;"
        echo "  begin"
        echo "    for m in 0 to $(((1 << n) - 1)) loop"
        echo "      x <= std_logic_vector(to_unsigned(m, $n));"
        echo "      wait for 1 ns;"
        echo "      for k in $((o - 1)) downto 0 loop"
        echo "        if y(k) = '1' then write(l, string'(\"1\")); elsif y(k) = '0' then write(l, string'(\"0\")); else write(l, string'(\"?\")); end if;"
        echo "      end loop;"
        echo "      writeline(output, l);"
        echo "    end loop;"
        echo "    wait;"
        echo "  end process;"
        echo "end architecture simulation;"
    } >"$dir/bench.vhd"
    cases=$((cases + 1))  # the case once more, as VHDL-2008
    for std in 93 08; do
        rm -f "$dir"/*.cf
        if ! (cd "$dir" && ghdl -a --std="$std" "$name.vhd" bench.vhd && ghdl -e --std="$std" bench &&
                ghdl -r --std="$std" bench >got) >"$dir/ghdl.log" 2>&1; then
            fail "$name: ghdl --std=$std"; cat "$dir/ghdl.log" "$dir/$name.vhd"; return
        fi
        same_on_care "$dir/want" "$dir/got" >"$dir/diff" || { fail "$name --std=$std: $(cat "$dir/diff")"; cat "$dir/$name.vhd"; }
    done
}

# equivalent A B [-n]: abc proves the two files equivalent, their inputs and
# outputs matched by name (with -n by order: abc names a PLA file's inputs
# and outputs its own way when the file does not).
equivalent() {
    "$abc" -c "cec $3 $1 $2" >"$dir/abc.log" 2>&1
    grep -q 'Networks are equivalent' "$dir/abc.log"
}

# kmap's PLA (a sum of products, so without --pos and --name) against the BLIF.
check_abc() {
    name="$1"
    args=$(printf '%s' "$2" | tr '|' '\n' | grep -v -e '^--pos$' -e '^--name=' | tr '\n' '|')
    run_kmap pla "${args%|}" "$dir/$name.out.pla" || { fail "$name: kmap --format=pla: $(cat "$dir/kmap.err")"; return; }
    # abc cannot read a PLA file without a cube (a function 0); a product
    # of sums may set a don't-care otherwise than the sum of products.
    grep -q '^\.p 0$' "$dir/$name.out.pla" && return
    case "|$2|" in *"|--pos|"*) grep -q x "$dir/want" && return ;; esac
    equivalent "$dir/$name.out.pla" "$dir/$name.blif" || { fail "$name: kmap's PLA and BLIF not equivalent"; cat "$dir/$name.blif" "$dir/abc.log"; }
}

while IFS='|' read -r name wanted_fn args; do
    cases=$((cases + 1))
    expected "$wanted_fn" >"$dir/want"
    n=$(inputs_of "$dir/want") o=$(outputs_of "$dir/want")
    case "$tool" in
        iverilog | yosys)
            run_kmap verilog "$args" "$dir/$name.v" || { fail "$name: kmap: $(cat "$dir/kmap.err")"; continue; }
            "check_$tool" "$name" "$n" "$o" ;;
        ghdl)
            run_kmap vhdl "$args" "$dir/$name.vhd" || { fail "$name: kmap: $(cat "$dir/kmap.err")"; continue; }
            check_ghdl "$name" "$n" "$o" ;;
        abc)
            run_kmap blif "$args" "$dir/$name.blif" || { fail "$name: kmap: $(cat "$dir/kmap.err")"; continue; }
            check_abc "$name" "$args" ;;
    esac
done <"$dir/cases"

if [ "$tool" = abc ]; then
    # The BLIF of a PLA file against the file itself: every file of the test
    # set without don't-cares (a second at most for each minimisation), and
    # this script's own.
    checked=0
    for file in "$plaset"/* "$dir/shared.pla" "$dir/names.pla"; do
        # newxcpla1 gives too few .ob names, and abc takes its first cubes for the rest.
        case "$file" in *.md | *.tsv | */newxcpla1) continue ;; esac
        name=$(basename "$file")
        cp "$file" "$dir/set.pla"  # abc reads a file by its extension
        file="$dir/set.pla"
        "$kmap" --print --format=json --pla="$file" 2>/dev/null | grep -q '"cells":\[[^]]*x' && continue
        cases=$((cases + 1)) checked=$((checked + 1))
        for form in "" --pos; do
            if ! "$kmap" --minimize $form --time-limit=1 --format=blif --pla="$file" >"$dir/set.blif" 2>"$dir/kmap.err"; then
                fail "$name: kmap: $(cat "$dir/kmap.err")"; continue
            fi
            # Matched by name, unless the file leaves names to the reader (abc names them otherwise).
            match=""
            grep -q '^\.ilb' "$file" && grep -q '^\.ob' "$file" || match=-n
            equivalent "$file" "$dir/set.blif" $match || { fail "$name $form: BLIF not equivalent"; tail -3 "$dir/abc.log"; }
        done
    done
    # The filter cannot leave the set out: 38 of its files and this script's two have no don't-cares.
    [ "$checked" = 40 ] || fail "$checked PLA files checked, not 40"
    # The check itself can fail: a BLIF with one cube wrong is found out.
    cases=$((cases + 1))
    "$kmap" --minimize --format=blif --pla="$dir/shared.pla" | sed '0,/^11 1$/s//10 1/' >"$dir/wrong.blif"
    if equivalent "$dir/shared.pla" "$dir/wrong.blif"; then fail "a wrong BLIF proven equivalent"; fi
fi
echo "$tool: $((cases - failures)) passed, $failures failed"
[ "$failures" = 0 ]
