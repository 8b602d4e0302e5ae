// The answer stage of the batch mode: a function on its map becomes what
// --print shows (the map itself, with --cover its minimal cover drawn on it)
// or what --minimize finds (a minimal cover).
#pragma once

#include <optional>

#include "batch/batch_options.h"
#include "batch/map_function.h"
#include "minimize/boolean_function.h"

namespace kmap {

struct Answer {
    MappedFunction mapped;
    // --minimize and --print --cover: the minimal cover of the function, or
    // with --pos of its complement (each cube a factor of the product of sums).
    std::optional<Cover> cover;
    bool productOfSums = false;
    bool printed = false;  // --print: the map is the answer (with the cover drawn on it, if any)
    // False when the time limit cut the minimisation short.
    bool proven() const { return !cover || cover->proven; }
};

// The answer the options ask for, in place, for an answer that holds only
// its function on its map; a minimisation stops at the time limit.
void answerInPlace(Answer& answer, const BatchOptions& options);

}  // namespace kmap
