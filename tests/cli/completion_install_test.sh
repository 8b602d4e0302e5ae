#!/bin/sh
# The completions as `make install PREFIX=$HOME/.local` leaves them, found by
# each shell as the README says: bash through the bash-completion package by
# itself, or by the one `source` line; zsh with the README's ~/.zshrc lines;
# fish by itself, with ~/.local/bin on PATH. A shell that is not installed is
# skipped with a note.
#
#   completion_install_test.sh CMAKE BUILD_DIR README
cmake="$1" build="$2" readme="$3"
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
"$cmake" --install "$build" --prefix "$home/.local" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DATA_DIRS BASH_COMPLETION_USER_DIR ZDOTDIR
export HOME="$home"
failures=0
# check WHAT WANT GOT
check() {
    if [ "$3" = "$2" ]; then
        echo "ok: $1"
    else
        failures=$((failures + 1))
        echo "FAIL $1: [$3], want [$2]"
    fi
}

check "bash, sourced" "complete -F _kmap kmap" \
    "$(bash --norc --noprofile -c '. ~/.local/share/bash-completion/completions/kmap && complete -p kmap' 2>&1)"

loader=""
for file in /usr/share/bash-completion/bash_completion /usr/local/share/bash-completion/bash_completion \
    /opt/homebrew/share/bash-completion/bash_completion; do
    [ -f "$file" ] && loader="$file" && break
done
if [ -n "$loader" ]; then
    # What Tab does on "kmap ": the package's default completion loads kmap's.
    check "bash, bash-completion" "complete -F _kmap kmap" "$(bash --norc --noprofile -c '
        . "$1" || exit 1
        load=$(complete -p -D | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
        COMP_WORDS=(kmap "") COMP_CWORD=1
        "$load" kmap "" kmap
        complete -p kmap' completion_install_test "$loader" 2>&1)"
else
    echo "skipped: bash-completion is not installed"
fi

if command -v zsh >/dev/null 2>&1; then
    # The README's lines for ~/.zshrc, as it shows them.
    sed -n '/^ *```zsh$/,/^ *```$/p' "$readme" | sed '1d;$d' >"$home/.zshrc"
    grep -q compinit "$home/.zshrc" || { failures=$((failures + 1)); echo "FAIL: no zsh lines in $readme"; }
    check "zsh, ~/.zshrc" "_kmap" "$(zsh -f -c '. ~/.zshrc && print -r -- ${_comps[kmap]}' 2>&1)"
else
    echo "skipped: zsh is not installed"
fi

if command -v fish >/dev/null 2>&1; then
    check "fish" "--grid-type" \
        "$(PATH="$home/.local/bin:$PATH" fish -c 'complete -C "kmap --grid-t"' 2>&1 | cut -f 1)"
else
    echo "skipped: fish is not installed"
fi

echo "$failures failed"
[ "$failures" = 0 ]
