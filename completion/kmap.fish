# fish completion for kmap: its options and the values they take.
complete -c kmap -f
complete -c kmap -s h -l help -d 'print the help'
complete -c kmap -l version -d 'print the version'
complete -c kmap -l print -d 'print the finished map'
complete -c kmap -l minimize -d 'print a minimal sum of products'
complete -c kmap -l pos -d 'with --minimize or --cover: a minimal product of sums'
complete -c kmap -l separate -d 'with --pla: each output minimised on its own'
complete -c kmap -l cover -d 'with --print: the minimal cover drawn on the map'
complete -c kmap -l formula -d 'EXPR is a Boolean formula'
complete -c kmap -l grid-type -x -a '0\t"digit labels" 1\t"letter labels"' -d 'the axis labels'
complete -c kmap -l grid-size -x -a '0 1 2 3 4 5 6 7 8 9 10 11' -d 'the variables of the grid'
complete -c kmap -l fixed -x -a '0\t"the letters used" 1\t"the first letters"' -d 'which letters the map shows'
complete -c kmap -l dont-care -x -d 'cells that may be either'
complete -c kmap -l minterms -x -d 'the minterms, as 1,3,7-11'
complete -c kmap -l dont-care-minterms -x -d "the don't-care minterms"
complete -c kmap -l pla -r -F -d 'every output of a PLA file'
complete -c kmap -l random -x -d 'a random function of N variables'
complete -c kmap -l seed -x -d 'with --random: the seed'
complete -c kmap -l dont-care-share -x -d "with --random: the percentage of don't-care cells"
complete -c kmap -l color -x -a 'auto always never' -d 'colours'
complete -c kmap -l time-limit -x -d 'seconds to prove minimality'
complete -c kmap -l jobs -x -d 'threads answering the lines of -'
complete -c kmap -l format -x -a 'text json pla svg tex' -d 'the output format'
