// Writes a cover in the notations people write, with the variables named
// (UTF-8 text; picture/tex_text.h turns it into LaTeX):
// the program's own letters ("aB + C"), primes ("A'B + C"), overbars, and the
// operators of C ("!A & B | C"), Verilog ("~A & B | C") and Python
// ("not A and B or C"). Terms and literals stand in the order the program's
// notation gives them, whatever the notation and the names.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "picture/cover_text.h"

namespace kmap {

enum class Notation { Kmap, Prime, Overbar, C, Verilog, Python };

// The values of --notation.
struct NotationName {
    std::string_view name;
    Notation notation;
};
inline constexpr NotationName NOTATIONS[] = {
    {"kmap", Notation::Kmap}, {"prime", Notation::Prime},     {"overbar", Notation::Overbar},
    {"c", Notation::C},       {"verilog", Notation::Verilog}, {"python", Notation::Python},
};

// The name of the variable each letter stands for: index 0 is A.
using VariableNames = std::array<std::string, MAX_INPUTS>;
// "A" to "K": the letters themselves, made once.
const VariableNames& letterNames();

struct NotationStyle {
    Notation notation = Notation::Kmap;
    VariableNames names = letterNames();
};

// True when every name is one character: the literals of a product then
// stand side by side in the algebraic notations, with no blank between.
bool oneCharacterNames(const NotationStyle& style);

// The terms of a cover (or, with `productOfSums`, the factors of the cover
// of the complement) written in the style, in the order orderedTerms gives.
// The program's notation writes the letters, whatever the names.
// A term without literals is the constant 1, a factor without literals 0.
std::vector<std::string> styledTerms(const Cover& cover, const VariableLetters& letters, bool productOfSums,
                                     const NotationStyle& style);
// The expression of the cover in the style: a sum ("0" without terms), or a
// product of parenthesised sums ("1" without factors).
std::string styledCover(const Cover& cover, const VariableLetters& letters, bool productOfSums,
                        const NotationStyle& style);

}  // namespace kmap
