#!/bin/sh
# An argument the program does not know: nothing on standard output, the
# usage on standard error (its first line checked) and exit status 2.
# Usage: unknown_argument_test.sh KMAP
kmap="$1"
out=$("$kmap" --bogus 2>/dev/null)
err=$("$kmap" --bogus 2>&1 >/dev/null)
"$kmap" --bogus 2>/dev/null
status=$?
[ "$status" -eq 2 ] || { echo "FAIL: status $status (want 2)"; exit 1; }
[ -z "$out" ] || { echo "FAIL: standard output: $out"; exit 1; }
first=$(echo "$err" | head -n 1)
[ "$first" = 'usage: kmap [-h | --help | --version]' ] || { echo "FAIL: first line of standard error: $first"; exit 1; }
