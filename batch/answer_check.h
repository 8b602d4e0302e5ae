// --check=ANSWER: whether an answer (a formula over the map's letters, so
// the program's own notation too) is the function, and when it is, how it
// weighs against the minimum: its terms and literals, the terms that are
// not prime (with a prime that contains each) and the redundant ones. With
// --pos the answer is weighed as a product of sums.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/map_function.h"
#include "batch/prime_terms.h"

namespace kmap {

// The exit statuses of --check.
inline constexpr int EXIT_NOT_MINIMAL = 3;  // the answer is the function, not minimal
inline constexpr int EXIT_NOT_EQUAL = 4;    // the answer is not the function

inline constexpr std::size_t CHECK_DIFFERENCES_LISTED = 20;

struct CellDifference {
    unsigned textbook = 0;  // the minterm's textbook number
    bool answerOn = false;  // the answer's value there (the function's is the other)
};

struct NotPrimeTerm {
    Cube term;
    Cube prime;  // a prime that contains it: of those, the first in the printed order
};

struct AnswerCheck {
    bool equal = false;
    std::vector<CellDifference> differences;  // the first CHECK_DIFFERENCES_LISTED, in textbook order
    std::size_t differenceCount = 0;
    TruthTable wrong;  // every cell where it differs (variable i in bit i)
    // Whether the answer is written as a sum of products (with --pos a
    // product of sums); only then are its terms weighed and drawn.
    bool weighed = false;
    Cover terms;  // its terms as written (with --pos the complement's cubes of its factors)
    TermCost cost;
    TermCost minimum;  // of the minimal cover
    std::vector<NotPrimeTerm> notPrime;
    std::vector<Cube> redundant;  // terms whose minterms the others cover
    bool minimal = false;         // equal, weighed and no dearer than the minimal cover
    int status() const { return !equal ? EXIT_NOT_EQUAL : minimal ? 0 : EXIT_NOT_MINIMAL; }
};

struct CheckedAnswer {
    std::optional<AnswerCheck> check;
    std::string error;  // what is wrong with ANSWER, when it cannot be read
};

// Checks `answer` against the function of `mapped`, whose minimal cover
// (of the complement with `productOfSums`) is `minimum`.
CheckedAnswer checkAnswer(std::string_view answer, const MappedFunction& mapped, bool productOfSums,
                          const Cover& minimum);

}  // namespace kmap
