// The prime implicants of a truth table.
#pragma once

#include <vector>

#include "minimize/boolean_function.h"

namespace kmap {

// Every prime implicant of `table` over the first variableCount variables,
// ordered by the set of eliminated variables, then by value.
std::vector<Cube> primeImplicants(const TruthTable& table, int variableCount);

}  // namespace kmap
