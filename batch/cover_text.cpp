#include "batch/cover_text.h"

#include <algorithm>
#include <vector>

#include "session/letter_case.h"

namespace kmap {

namespace {

// A cube's literals in the order A to K; `complement` writes each one the other way round.
std::string literals(const Cube& cube, const VariableLetters& letters, bool complement) {
    std::string text;
    for (char letter = 'A'; letter < 'A' + MAX_INPUTS; ++letter) {
        for (int i = 0; i < MAX_INPUTS; ++i) {
            if (letters[i] != letter || ((cube.mask >> i) & 1) == 0) continue;
            const bool isTrue = ((cube.value >> i) & 1) != 0;
            text += isTrue != complement ? letter : lowerCase(letter);
        }
    }
    return text;
}

// Rank of a literal in the printing order: A, a, B, b, ...
int rank(char literal) { return literal >= 'a' ? 2 * (literal - 'a') + 1 : 2 * (literal - 'A'); }

bool printedBefore(const std::string& left, const std::string& right) {
    if (left.size() != right.size()) return left.size() < right.size();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        [](char a, char b) { return rank(a) < rank(b); });
}

std::vector<std::string> sortedTerms(const Cover& cover, const VariableLetters& letters, bool complement) {
    std::vector<std::string> terms;
    terms.reserve(cover.cubes.size());
    for (const Cube& cube : cover.cubes) terms.push_back(literals(cube, letters, complement));
    std::sort(terms.begin(), terms.end(), printedBefore);
    return terms;
}

std::string factorText(const std::string& literals) {
    if (literals.empty()) return "0";
    std::string text;
    text += '(';
    for (std::size_t i = 0; i < literals.size(); ++i) {
        if (i > 0) text += " + ";
        text += literals[i];
    }
    text += ')';
    return text;
}

}  // namespace

std::vector<std::string> coverTerms(const Cover& cover, const VariableLetters& letters, bool productOfSums) {
    auto terms = sortedTerms(cover, letters, productOfSums);
    for (auto& term : terms) {
        if (productOfSums) {
            term = factorText(term);
        } else if (term.empty()) {
            term.push_back('1');
        }
    }
    return terms;
}

std::string sumText(const Cover& cover, const VariableLetters& letters) {
    const auto terms = coverTerms(cover, letters, false);
    if (terms.empty()) return "0";
    std::string text;
    for (const auto& term : terms) {
        if (term == "1") return "1";
        if (!text.empty()) text += " + ";
        text += term;
    }
    return text;
}

std::string productText(const Cover& complementCover, const VariableLetters& letters) {
    const auto factors = coverTerms(complementCover, letters, true);
    if (factors.empty()) return "1";
    std::string text;
    for (const auto& factor : factors) {
        if (factor == "0") return "0";
        text += factor;
    }
    return text;
}

}  // namespace kmap
