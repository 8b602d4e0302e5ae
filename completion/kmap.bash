# bash completion for kmap: its options and the values they take.

# Adds to COMPREPLY the values of the option $1 that start with $2, each after
# $3 (the "--option=" of a word that bash did not split at "="); fails when
# the option takes no value it can offer.
_kmap_values() {
    local words value
    case "$1" in
        --grid-type | --fixed) words='0 1' ;;
        --grid-size) words='0 1 2 3 4 5 6 7 8 9 10 11' ;;
        --color) words='auto always never' ;;
        --layout) words='screen textbook' ;;
        --cells) words='marks values minterms' ;;
        --format) words='text json pla verilog vhdl blif svg tex minterms truth-table' ;;
        --notation) words='kmap prime overbar c verilog python' ;;
        --pla | --truth-table) _kmap_files "$2" "$3"; return 0 ;;
        *) return 1 ;;
    esac
    for value in $(compgen -W "$words" -- "$2"); do COMPREPLY+=("$3$value"); done
    return 0
}

# Adds to COMPREPLY the files and directories that start with $1, one name a
# reply however many blanks it holds.
_kmap_files() {
    local name
    if [ -z "$2" ]; then
        # A word of its own: bash quotes each name and ends a directory in "/".
        compopt -o filenames 2>/dev/null
        while IFS= read -r name; do COMPREPLY+=("$name"); done < <(compgen -f -- "$1")
        return
    fi
    # After "--pla=" in the same word bash cannot tell a file name, so the
    # names are quoted here and a directory waits for the rest of its path.
    while IFS= read -r name; do
        [ -d "$name" ] && name+=/
        COMPREPLY+=("$2$(printf %q "$name")")
    done < <(compgen -f -- "$1")
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == */ ]] && compopt -o nospace 2>/dev/null
}

_kmap() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local options='--print --minimize --pos --cover --caption --each --explain --all --check= --layout= --cells= --separate --formula
        --grid-type= --grid-size= --fixed= --dont-care= --dont-care-minterms= --minterms= --maxterms= --pla=
        --truth-table= --random= --seed= --dont-care-share= --color= --time-limit= --jobs= --format= --name= --notation=
        --names= --help --version --'
    local word
    COMPREPLY=()
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        [ "$word" = -- ] && return 0  # after "--" only EXPR
    done
    if [ "$cur" = = ]; then
        # "=" among the word breaks: "--grid-type=" arrives as "--grid-type" "=" "".
        _kmap_values "$prev" ""
    elif [ "$prev" = = ] && [ "$COMP_CWORD" -ge 2 ]; then
        _kmap_values "${COMP_WORDS[COMP_CWORD - 2]}" "$cur"
    elif [[ $cur == --*=[\"\']* ]]; then
        # After an open quote bash replaces only what follows the quote.
        _kmap_values "${cur%%=*}" "${cur#*=}"
    elif [[ $cur == --*=* ]]; then
        _kmap_values "${cur%%=*}" "${cur#*=}" "${cur%%=*}="
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        # An option that takes a value waits for it after the "=".
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    else
        _kmap_values "$prev" "$cur"  # the value as the next word
    fi
    return 0
}

complete -F _kmap kmap
