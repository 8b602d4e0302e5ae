#!/bin/sh
# The man page as man and mandoc read it: a date in the form mandoc parses,
# every line under 80 bytes, mandoc -Tlint silent (where mandoc is
# installed), the sections in the usual order with EXAMPLES and SEE ALSO,
# and under OPTIONS an entry of its own for -h and --help, --version and
# --dont-care-minterms.
#
#   man_page_test.sh MANPAGE
page="$1"
failures=0
fail() {
    failures=$((failures + 1))
    echo "FAIL $*"
}

date=$(sed -n 's/^\.TH [^ ]* [^ ]* \([^ ]*\) .*/\1/p' "$page")
echo "$date" | grep -Eqx '[0-9]{4}-[0-9]{2}-[0-9]{2}' || fail "the date '$date' is not YYYY-MM-DD"

long=$(awk 'length($0) >= 80 { print FILENAME ":" NR ": " length($0) " bytes" }' "$page")
[ -z "$long" ] || fail "lines of 80 bytes or more: $long"

if command -v mandoc >/dev/null 2>&1; then
    lint=$(mandoc -Tlint "$page" 2>&1)
    [ -z "$lint" ] || fail "mandoc -Tlint: $lint"
else
    echo "skipped: mandoc -Tlint (mandoc is not installed)"
fi

sections=$(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$page" | tr '\n' '|')
want="NAME|SYNOPSIS|DESCRIPTION|KEYS|SETTINGS|OPTIONS|OUTPUT FORMATS|EXAMPLES|TERMINAL|EXIT STATUS|ENVIRONMENT|FILES|SEE ALSO|"
[ "$sections" = "$want" ] || fail "sections [$sections], want [$want]"

# The first line of each entry (the line after .TP) under OPTIONS.
entries=$(awk '/^\.SH / { inside = ($0 == ".SH OPTIONS") } inside && after { print } { after = ($0 == ".TP") }' "$page")
for entry in '.BR \-h ", " \-\-help' '.B \-\-version' '.BI \-\-dont\-care\-minterms= list'; do
    echo "$entries" | grep -qxF "$entry" || fail "no entry '$entry' under OPTIONS"
done

echo "man page: $failures failed"
[ "$failures" = 0 ]
