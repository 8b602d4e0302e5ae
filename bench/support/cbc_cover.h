// The covering step solved by the mixed-integer solver CBC instead of the
// program's branch and bound, for the solver comparison in the benchmark.
// Built only where CBC's development files are installed.
#pragma once

#include "minimize/boolean_function.h"

namespace kmap::bench {

struct CbcResult {
    int terms = 0;
    int literals = 0;
    bool proven = false;
};

// Whether this build has CBC.
bool cbcAvailable();

// The minimal sum of products by the program's prime implicants and CBC's
// cover, stopping after `seconds`.
CbcResult cbcMinimizeSum(const BooleanFunction& f, double seconds);

}  // namespace kmap::bench
