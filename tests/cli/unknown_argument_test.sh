#!/bin/sh
# Arguments the program cannot take without --print or --minimize: nothing
# on standard output, first a line saying what is wrong, then the usage on
# standard error (its first line checked), and exit status 2. --version, like
# --help, is taken anywhere before "--".
# Usage: unknown_argument_test.sh KMAP
kmap="$1"
failures=0
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# check MESSAGE ARGUMENTS...: the first line of standard error is MESSAGE.
check() {
    message=$1
    shift
    "$kmap" "$@" >"$out" 2>"$err"
    status=$?
    first=$(sed -n 1p "$err") second=$(sed -n 2p "$err")
    if [ "$status" -ne 2 ] || [ -s "$out" ] || [ "$first" != "$message" ] ||
        [ "$second" != 'usage: kmap [-h | --help | --version]' ]; then
        echo "FAIL $*: status $status, standard error:"; cat "$err"; failures=$((failures + 1))
    fi
}
check "kmap: unknown option '--bogus'" --bogus
check "kmap: unknown option '--min'" --min AB
check "kmap: unknown option '-p'" -p A
check "kmap: 'AB': give --print or --minimize before an expression" AB
check "kmap: '--grid-size=2': give --print or --minimize with this option" --grid-size=2 AB

# version ARGUMENTS...: the version on standard output, nothing on standard error, status 0.
version() {
    "$kmap" "$@" >"$out" 2>"$err"
    status=$?
    if [ "$status" -ne 0 ] || [ -s "$err" ] || ! head -n 1 "$out" | grep -q '^kmap [0-9]'; then
        echo "FAIL $*: status $status"; cat "$out" "$err"; failures=$((failures + 1))
    fi
}
version --version
version --minimize --version
version --version extra
version --print --grid-size=2 A --version
[ "$failures" = 0 ] && echo "top-level arguments: passed"
[ "$failures" = 0 ]
