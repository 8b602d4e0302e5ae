// The covering problem of a function's prime implicants, for the minimiser:
// each column a prime, costing a term and its literals.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "minimize/boolean_function.h"
#include "minimize/cover_solver.h"
#include "minimize/small_cover.h"
#include "minimize/table_words.h"

namespace kmap {

// A term costs more than all the literals of any cover (at most 2^11 terms
// of 11 literals), so the cheapest cover has the fewest terms, then literals.
inline constexpr CoverCost TERM_COST = CoverCost{1} << 15;

int literalCount(const Cube& cube);

// Each column's cost: a term and its literals.
std::vector<CoverCost> jointCosts(const std::vector<Cube>& columns);

// The rows of at most 64 primes: ON minterms that the same primes cover are
// one row, and a row whose primes include all of another's is dropped (it
// is covered whenever that one is); each row as the set of its primes, in
// the place of its first ON minterm. False when there are more primes.
bool smallRows(const std::vector<Cube>& primes, const TableWords& on, int variableCount,
               std::vector<std::uint64_t>& rows);
// The covering problem of those rows; `columns` gets the primes that are its columns.
SmallCover smallCover(const std::vector<Cube>& primes, const std::vector<std::uint64_t>& rows,
                      std::vector<Cube>& columns);
// The same problem for the general search.
CoverProblem problemOf(const SmallCover& cover);
// The problem with a row for each ON minterm. False when `stop` says so (it
// is asked now and then): the problem is then unfinished.
bool largeProblem(const std::vector<Cube>& primes, const TableWords& on, int variableCount,
                  CoverProblem& problem, std::vector<Cube>& columns, const std::function<bool()>& stop);

}  // namespace kmap
