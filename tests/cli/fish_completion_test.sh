#!/bin/sh
# The fish completion, where fish is installed (exit 77, skipped, elsewhere):
# the values of --grid-type= and --format= and the options by their start.
#
#   fish_completion_test.sh COMPLETION_FILE
command -v fish >/dev/null 2>&1 || { echo "fish is not installed"; exit 77; }
failures=0
# check WANT LINE: the completions fish offers for the command line LINE, without their descriptions.
check() {
    got=$(fish --no-config -c "source '$completion'; complete -C '$2'" | cut -f 1 | tr '\n' ' ')
    if [ "$got" != "$1" ]; then
        failures=$((failures + 1))
        echo "FAIL '$2': [$got], want [$1]"
    fi
}
completion="$1"
check "--grid-type=0 --grid-type=1 " "kmap --grid-type="
check "--format=blif --format=json --format=minterms --format=pla --format=svg --format=tex --format=text --format=truth-table --format=verilog --format=vhdl " "kmap --format="
check "--notation=c --notation=kmap --notation=overbar --notation=prime --notation=python --notation=verilog " "kmap --notation="
check "--color=always --color=auto --color=never " "kmap --color="
check "--format --formula " "kmap --for"
[ "$failures" = 0 ] && echo "fish completion: passed"
[ "$failures" = 0 ]
