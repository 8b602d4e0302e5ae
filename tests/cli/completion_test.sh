#!/bin/sh
# The bash completion: sourced, it completes kmap; options by their start,
# and the values of --grid-type=, --format=, --color and the others, whether
# bash splits the word at "=" (its default) or not, and nothing after "--";
# a file name after --pla is one reply however many blanks it holds (the
# end-to-end test BashCompletion sees bash quote it on a real command line).
#
#   completion_test.sh COMPLETION_FILE
exec bash --norc --noprofile -c '
source "$1" || exit 1
failures=0 cases=0
[ "$(complete -p kmap)" = "complete -F _kmap kmap" ] || { failures=1; echo "FAIL complete -p kmap: $(complete -p kmap)"; }
# check WANT CWORD WORDS...: the completions of word CWORD of the command line WORDS.
check() {
    local want=$1 cword=$2
    shift 2
    cases=$((cases + 1))
    COMP_WORDS=("$@") COMP_CWORD=$cword COMPREPLY=()
    _kmap
    local IFS="|"
    if [ "${COMPREPLY[*]}" != "$want" ]; then
        failures=$((failures + 1)); echo "FAIL $*: [${COMPREPLY[*]}], want [$want]"
    fi
}
check "0|1" 2 kmap --grid-type =
check "1" 3 kmap --grid-type = 1
check "--grid-type=0|--grid-type=1" 1 kmap --grid-type=
check "--grid-size=1|--grid-size=10|--grid-size=11" 1 kmap --grid-size=1
check "json" 4 kmap --print --format = j
check "text|json|pla|verilog|vhdl|blif|svg|tex|minterms|truth-table" 2 kmap --format =
check "--format=truth-table" 1 kmap --format=tr
check "prime|python" 3 kmap --notation = p
check "--name=|--notation=|--names=" 1 kmap --n
check "--maxterms=" 1 kmap --max
check "--format=svg" 2 kmap --print --format=s
check "--cover|--color=" 1 kmap --co
check "auto|always" 2 kmap --color a
check "never" 3 kmap --minimize --color n
check "--grid-type=|--grid-size=" 1 kmap --grid-
check "--minimize|--minterms=" 1 kmap --mi
check "--dont-care=|--dont-care-minterms=|--dont-care-share=" 2 kmap --print --dont
check "" 3 kmap --print -- --g
check "" 2 kmap --print Ab
files=$(mktemp -d) || exit 1
trap "rm -rf \"\$files\"" EXIT
mkdir "$files/sub" && : >"$files/my file.pla" && cd "$files" || exit 1
check "my file.pla" 3 kmap --pla = my
check "my file.pla" 2 kmap --pla "my f"
check "--pla=my\\ file.pla" 1 kmap --pla=my
check "my file.pla" 3 kmap --truth-table = my
check "--pla=sub/" 1 kmap --pla=s
echo "$((cases - failures)) passed, $failures failed"
[ "$failures" = 0 ]
' completion_test "$1"
