// Joint minimisation of several outputs over the same variables: product
// terms that any outputs they are implicants of may share, the cost being
// the fewest distinct terms, then the fewest literals over those terms, then
// the fewest output connections.
#pragma once

#include <chrono>
#include <vector>

#include "minimize/boolean_function.h"

namespace kmap {

struct SharedTerm {
    Cube cube;
    std::vector<int> outputs;  // the outputs it feeds, increasing, at least one
};

// The terms of a cover of every output. proven is false when the deadline
// stopped the search before the terms, the literals and the connections were
// shown minimal (a proven cover is the same at every deadline); then
// termBound, when above 0, is a number of terms every cover has at least.
struct SharedCover {
    std::vector<SharedTerm> terms;
    bool proven = true;
    int termBound = 0;
};

// Each output k is outputs[k] (all of the same variableCount); a term feeds
// output k only where it covers no OFF minterm of k, and every ON minterm
// of each output is in a term that feeds it. The terms are the multi-output
// primes, chosen by the cover search on the problem whose rows are the
// pairs (ON minterm, output); the fewest connections are then chosen for
// those terms, output by output. Identical outputs are minimised once. The
// deadline is watched from the start; when it passes before the search has
// a cover, the answer is a cover by primes chosen greedily.
SharedCover minimizeShared(const std::vector<BooleanFunction>& outputs,
                           std::chrono::steady_clock::time_point deadline);
// The same for the complements (the OFF set as ON, the same don't-cares):
// each term is a sum factor of the outputs it feeds, printed complemented.
SharedCover minimizeSharedProduct(const std::vector<BooleanFunction>& outputs,
                                  std::chrono::steady_clock::time_point deadline);

}  // namespace kmap
