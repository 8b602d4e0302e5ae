"""Minimiser peer for the benchmark: SymPy's SOPform or POSform.

Reads lines "n|ON minterms|don't-care minterms" (minterm bit i is variable i)
and answers "terms literals microseconds" for each, timing only the call.
"""
import sys
import time

from sympy import symbols
from sympy.logic import POSform, SOPform
from sympy.logic.boolalg import And, BooleanFalse, BooleanTrue, Or

NAMES = symbols("A B C D E F G H I J K")


def size(expression, inner, outer):
    """(terms, literals) of a sum of products (or product of sums)."""
    if isinstance(expression, BooleanTrue):
        return (1, 0) if inner is And else (0, 0)
    if isinstance(expression, BooleanFalse):
        return (0, 0) if inner is And else (1, 0)
    terms = expression.args if isinstance(expression, outer) else (expression,)
    return len(terms), sum(len(t.args) if isinstance(t, inner) else 1 for t in terms)


def main():
    form = POSform if "--pos" in sys.argv else SOPform
    inner, outer = (Or, And) if form is POSform else (And, Or)
    for line in sys.stdin:
        count, on, dc = line.rstrip("\n").split("|")
        n = int(count)
        def bits(m):
            return [(m >> i) & 1 for i in range(n)]
        on_bits = [bits(int(m)) for m in on.split()]
        dc_bits = [bits(int(m)) for m in dc.split()]
        start = time.perf_counter()
        result = form(list(NAMES[:n]), on_bits, dc_bits)
        elapsed = (time.perf_counter() - start) * 1e6
        terms, literals = size(result, inner, outer)
        print(terms, literals, int(elapsed), flush=True)


main()
