#!/usr/bin/env bash
# Plants the faults of scripts/mutation-faults.txt one at a time in a copy of
# the working tree, builds, runs the whole test suite, and reports each fault
# the tests caught ("killed") or missed ("SURVIVED"). Not part of CI: it
# takes a build and a test run per fault.
#
#   scripts/mutation-check.sh [-j JOBS] [-k] [-n] [-f FAULTS] [NUMBER...]
#
# -j: build and test jobs (default 6); -k: keep the copy and its logs;
# -n: only check that every fault's sed changes its file, without building;
# -f: another list of faults; NUMBERs: only those faults (counted from 1).
# Exit status: 0 when every fault was killed, 1 when some survived or did not
# apply, 2 when the unchanged tree does not pass. A test that runs past 120 s
# (a fault that makes it hang) counts as failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=6 keep=0 check=0 faults="$root/scripts/mutation-faults.txt"
while getopts "j:knf:" option; do
    case "$option" in
        j) jobs=$OPTARG ;;
        k) keep=1 ;;
        n) check=1 ;;
        f) faults=$OPTARG ;;
        *) sed -n '7,11p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
only=" $* "

if [ "$check" = 1 ]; then
    number=0 stale=0
    while IFS=$'\t' read -r file script why; do
        case "$file" in '#'* | '') continue ;; esac
        number=$((number + 1))
        if [ ! -f "$root/$file" ]; then
            printf '%3d NO SUCH FILE %s: %s\n' "$number" "$file" "$why"
            stale=$((stale + 1))
        elif sed -e "$script" "$root/$file" | cmp -s - "$root/$file"; then
            printf '%3d NOT APPLIED  %s: %s\n' "$number" "$file" "$why"
            stale=$((stale + 1))
        fi
    done <"$faults"
    echo "$number faults, $stale not applying"
    [ "$stale" = 0 ]
    exit
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kmap-mutation.XXXXXX")
if [ "$keep" = 0 ]; then trap 'rm -rf "$work"' EXIT; else echo "working in $work"; fi
mkdir -p "$work/src" "$work/logs"
cp "$faults" "$work/faults.txt"  # the list as it stood at the start
# Tracked files as they stand in the working tree, uncommitted edits included.
(cd "$root" && git ls-files -z | xargs -0 tar -cf -) | tar -xf - -C "$work/src"

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
build() { cmake --build "$work/build" -j "$jobs" >"$1" 2>&1; }
tests() { (cd "$work/build" && ctest -j "$jobs" --timeout 120 --output-on-failure) >"$1" 2>&1; }

cmake -S "$work/src" -B "$work/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DKMAP_TESTS=ON \
    >"$work/logs/configure.log" 2>&1 || { echo "configure failed: $work/logs/configure.log"; exit 2; }
if ! build "$work/logs/base-build.log" || ! tests "$work/logs/base-test.log"; then
    echo "the unchanged tree does not build or pass its tests; see $work/logs"
    trap - EXIT  # the logs stay for reading
    exit 2
fi

number=0 killed=0 survived=0 broken=0
survivors=""
while IFS=$'\t' read -r file script why; do
    case "$file" in '#'* | '') continue ;; esac
    number=$((number + 1))
    case "$only" in "  ") ;; *" $number "*) ;; *) continue ;; esac
    target="$work/src/$file"
    log="$work/logs/fault-$number"
    if [ ! -f "$target" ]; then
        printf '%3d %-16s %s: %s\n' "$number" "NO SUCH FILE" "$file" "$why"
        broken=$((broken + 1))
        continue
    fi
    cp "$target" "$log.orig"
    if ! sed -e "$script" "$log.orig" >"$target" || cmp -s "$target" "$log.orig"; then
        result="NOT APPLIED"
        broken=$((broken + 1))
    elif ! build "$log.build.log"; then
        result="does not build"
        broken=$((broken + 1))
    elif tests "$log.test.log"; then
        result="SURVIVED"
        survived=$((survived + 1))
        survivors="$survivors  $number. $file: $why"$'\n'
    else
        failed=$(grep -c '(Failed)\|(Timeout)\|(SEGFAULT)\|(Subprocess aborted)' "$log.test.log")
        result="killed by $failed tests"
        killed=$((killed + 1))
    fi
    # Back to the original, newer than the objects built from the fault.
    cat "$log.orig" >"$target"
    touch "$target"
    printf '%3d %-16s %s: %s\n' "$number" "$result" "$file" "$why"
done <"$work/faults.txt"
build "$work/logs/final-build.log"

echo "$killed killed, $survived survived, $broken not applied or not building"
[ -n "$survivors" ] && printf 'survivors:\n%s' "$survivors"
[ "$survived" = 0 ] && [ "$broken" = 0 ]
