// A random function for exercises: the same seed gives the same function on
// every machine and in every version, as the generator is written out here
// (splitmix64) and each cell takes its draw in a fixed order, not through
// the standard library's distributions, whose results may differ.
#pragma once

#include <cstdint>

#include "minimize/boolean_function.h"

namespace kmap {

// splitmix64: a 64-bit state stepped by a fixed odd constant, each output
// the state mixed by two multiply-xorshift rounds.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

inline constexpr int MAX_DONT_CARE_SHARE = 100;

// The function of `variableCount` variables (1 to 11) that `seed` gives:
// the cells are drawn in the textbook order of their minterms (0, 1, 2, ...,
// the first map variable the most significant bit), one draw each; a draw's
// upper 32 bits times 100, shifted down by 32, below `dontCareShare` makes
// the cell a don't-care, and otherwise its lowest bit says ON (1) or OFF (0).
// The bits are on the map's minterms (variable i in bit i).
BooleanFunction randomFunction(int variableCount, std::uint64_t seed, int dontCareShare);

}  // namespace kmap
