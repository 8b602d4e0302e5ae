#!/bin/sh
# Without a terminal the interactive program refuses to start: nothing on
# standard output and exit status 1. Usage: not_a_terminal_test.sh KMAP
kmap="$1"
out=$("$kmap" </dev/null 2>/dev/null)
"$kmap" </dev/null >/dev/null 2>&1
status=$?
[ "$status" -eq 1 ] || { echo "FAIL: status $status (want 1)"; exit 1; }
[ -z "$out" ] || { echo "FAIL: standard output: $out"; exit 1; }
