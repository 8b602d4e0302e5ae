// Writes a minimal cover in the program's notation: upper case for a true
// literal, lower case for a complemented one, each term's letters in the
// order A to K.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "minimize/boolean_function.h"

namespace kmap {

// The letter ("A" to "K") of each input variable of the function.
using VariableLetters = std::array<char, MAX_INPUTS>;

// A sum of products: terms joined by " + ", "0" for no term, "1" for a term
// without literals. Terms with fewer literals come first; terms of the same
// length are ordered letter by letter, A before a before B and so on.
std::string sumText(const Cover& cover, const VariableLetters& letters);
// A product of sums from the cover of the complement: each cube becomes a
// factor of the complemented literals, "(A + c)", factors side by side, in
// the order of sumText; "1" for no factor, "0" for a factor without literals.
std::string productText(const Cover& complementCover, const VariableLetters& letters);
// The terms of sumText ("1" for a term without literals) or, with
// `productOfSums`, the factors of productText ("(A + c)", "0" for a factor
// without literals), one string each, in their order.
std::vector<std::string> coverTerms(const Cover& cover, const VariableLetters& letters, bool productOfSums);

// A cube's place in the order of sumText or, with `productOfSums`, of
// productText for the cubes of the complement: a cube printed before
// another has the lower key.
std::uint64_t printKey(const Cube& cube, const VariableLetters& letters, bool productOfSums);

// One term of a cover and how it is written: a product "AbC" ("1" without
// literals) or, for the cover of the complement, a factor "(a + B + c)"
// ("0" without literals).
struct TermText {
    Cube cube;
    std::string text;
};
// The cover's terms in the order sumText or productText prints them.
std::vector<TermText> orderedTerms(const Cover& cover, const VariableLetters& letters, bool productOfSums);

}  // namespace kmap
