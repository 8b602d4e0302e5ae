# bash completion for kmap: its options and the values they take.

# The values of the option $1, starting with $2.
_kmap_values() {
    case "$1" in
        --grid-type | --fixed) compgen -W '0 1' -- "$2" ;;
        --grid-size) compgen -W '0 1 2 3 4 5 6 7 8 9 10 11' -- "$2" ;;
        --color) compgen -W 'auto always never' -- "$2" ;;
        --format) compgen -W 'text json pla svg tex' -- "$2" ;;
        --pla) compgen -f -- "$2" ;;
    esac
}

_kmap() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local options='--print --minimize --pos --cover --formula --grid-type= --grid-size= --fixed= --dont-care=
        --dont-care-minterms= --minterms= --pla= --color= --time-limit= --jobs= --format= --help --version --'
    local word
    COMPREPLY=()
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        [ "$word" = -- ] && return 0  # after "--" only EXPR
    done
    if [ "$cur" = = ]; then
        # "=" among the word breaks: "--grid-type=" arrives as "--grid-type" "=" "".
        COMPREPLY=($(_kmap_values "$prev" ""))
    elif [ "$prev" = = ] && [ "$COMP_CWORD" -ge 2 ]; then
        COMPREPLY=($(_kmap_values "${COMP_WORDS[COMP_CWORD - 2]}" "$cur"))
    elif [[ $cur == --*=* ]]; then
        local value
        for value in $(_kmap_values "${cur%%=*}" "${cur#*=}"); do COMPREPLY+=("${cur%%=*}=$value"); done
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        # An option that takes a value waits for it after the "=".
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    elif [ -n "$(_kmap_values "$prev" "")" ]; then
        COMPREPLY=($(_kmap_values "$prev" "$cur"))  # the value as the next word
    fi
    return 0
}

complete -F _kmap kmap
