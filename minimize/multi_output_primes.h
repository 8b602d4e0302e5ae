// The prime implicants of several functions over the same variables taken
// together: a cube and the set of outputs it is an implicant of, where no
// larger cube is an implicant of all of them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "minimize/boolean_function.h"
#include "minimize/table_words.h"

namespace kmap {

struct MultiOutputPrime {
    Cube cube;
    std::vector<int> outputs;  // increasing
};

// Every multi-output prime of the outputs whose ON and don't-care cells
// together are allowed[k]: every cube over the first variableCount
// variables is visited (3^n of them), each with the set of outputs it lies
// in, so the memory is 3^n sets of allowed.size() bits (1.4 MB for each 64
// outputs at 11 variables). Nothing when `stop` (asked now and then) says so.
std::optional<std::vector<MultiOutputPrime>> multiOutputPrimes(const std::vector<TableWords>& allowed,
                                                               int variableCount,
                                                               const std::function<bool()>& stop);

}  // namespace kmap
