// A random Boolean function for the minimiser's tests and benchmark: each
// minterm is a don't-care with the first chance, ON with the second, OFF
// otherwise, drawn from the given generator so a seed fixes the function.
#pragma once

#include <random>

#include "minimize/boolean_function.h"

namespace kmap::test {

inline BooleanFunction randomFunction(std::mt19937& random, int n, int onPercent, int dcPercent) {
    BooleanFunction f{n, {}, {}};
    std::uniform_int_distribution<int> percent(0, 99);
    for (int m = 0; m < (1 << n); ++m) {
        const int p = percent(random);
        if (p < dcPercent) {
            f.dontCare.set(m);
        } else if (p < dcPercent + onPercent) {
            f.on.set(m);
        }
    }
    return f;
}

}  // namespace kmap::test
