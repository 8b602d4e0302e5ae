#!/bin/sh
# Runs the cover benchmark and puts its table, and its row of the summary
# table, into the README in place of those there, so the figures shown are
# one run's. The test
# ReadmeTables.TheCoverTableHasTheAnswersTermsAndBytes holds the terms and
# bytes of the README's table to the program's answers; this writes the
# times as well.
#
#   sh scripts/readme-cover-table.sh [BUILD]    (BUILD: build by default)
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake -S . -B "$build" -DKMAP_BENCH=ON >/dev/null
cmake --build "$build" --target cover_bench >/dev/null
header='| map | format | terms | answer, median ms | minimisation, median ms | drawing ms | bytes |'
summary='| --print --cover, 11-variable map, time beyond the minimisation |'
figures=$("$build/bench/cover_bench")
table=$(echo "$figures" | awk -v header="$header" '$0 == header { inside = 1 } inside && !/^\|/ { exit } inside')
row=$(echo "$figures" | grep -F "$summary")
[ -n "$table" ] && [ -n "$row" ] || { echo "readme-cover-table: cover_bench printed no table" >&2; exit 1; }
grep -qxF "$header" README.md && grep -qF "$summary" README.md ||
    { echo "readme-cover-table: no cover table in README.md" >&2; exit 1; }
awk -v header="$header" -v table="$table" -v summary="$summary" -v row="$row" '
    index($0, summary) == 1 { print row; next }
    $0 == header { print table; skipping = 1; next }
    skipping && /^\|/ { next }
    { skipping = 0; print }' README.md >README.md.new
mv README.md.new README.md
echo "$figures"
