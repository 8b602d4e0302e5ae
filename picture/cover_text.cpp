#include "picture/cover_text.h"

#include <algorithm>
#include <array>

#include "session/letter_case.h"

namespace kmap {

namespace {

// A cube's literals in the order A to K; `complement` writes each one the other way round.
std::string literals(const Cube& cube, const VariableLetters& letters, bool complement) {
    // The cube's variables of each letter, as bits of their slots.
    std::array<unsigned, MAX_INPUTS> slots{};
    for (int i = 0; i < MAX_INPUTS; ++i) {
        if (letters[i] >= 'A' && letters[i] < 'A' + MAX_INPUTS && ((cube.mask >> i) & 1) != 0)
            slots[static_cast<std::size_t>(letters[i] - 'A')] |= 1U << i;
    }
    std::string text;
    for (int k = 0; k < MAX_INPUTS; ++k) {
        const char letter = static_cast<char>('A' + k);
        for (unsigned bits = slots[static_cast<std::size_t>(k)]; bits != 0; bits &= bits - 1) {
            const bool isTrue = (cube.value & bits & -bits) != 0;
            text += isTrue != complement ? letter : lowerCase(letter);
        }
    }
    return text;
}

// Rank of a literal in the printing order: A, a, B, b, ...
int rank(char literal) { return literal >= 'a' ? 2 * (literal - 'a') + 1 : 2 * (literal - 'A'); }

bool textBefore(const std::string& left, const std::string& right) {
    if (left.size() != right.size()) return left.size() < right.size();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        [](char a, char b) { return rank(a) < rank(b); });
}

// The cover's cubes with their literals, in printing order.
std::vector<TermText> sortedTerms(const Cover& cover, const VariableLetters& letters, bool complement) {
    std::vector<TermText> terms;
    terms.reserve(cover.cubes.size());
    for (const Cube& cube : cover.cubes) terms.push_back({cube, literals(cube, letters, complement)});
    std::stable_sort(terms.begin(), terms.end(),
                     [](const TermText& a, const TermText& b) { return textBefore(a.text, b.text); });
    return terms;
}

// "(A + b + C)" from the literals "AbC".
std::string factorText(const std::string& literalText) {
    std::string text = "(";
    for (std::size_t i = 0; i < literalText.size(); ++i) {
        if (i > 0) text += " + ";
        text += literalText[i];
    }
    return text + ')';
}

}  // namespace

std::uint64_t printKey(const Cube& cube, const VariableLetters& letters, bool productOfSums) {
    // The number of literals, then their ranks as five-bit digits from the
    // top: keys of as many literals compare as the ranks do, letter by letter.
    constexpr int DIGIT_BITS = 5;
    constexpr int DIGITS_BITS = DIGIT_BITS * MAX_INPUTS;
    const std::string text = literals(cube, letters, productOfSums);
    std::uint64_t key = static_cast<std::uint64_t>(text.size()) << DIGITS_BITS;
    for (std::size_t i = 0; i < text.size(); ++i)
        key |= static_cast<std::uint64_t>(rank(text[i])) << (DIGITS_BITS - DIGIT_BITS * (i + 1));
    return key;
}

std::vector<TermText> orderedTerms(const Cover& cover, const VariableLetters& letters, bool productOfSums) {
    auto terms = sortedTerms(cover, letters, productOfSums);
    for (TermText& term : terms) {
        if (term.text.empty()) {
            term.text.assign(1, productOfSums ? '0' : '1');
        } else if (productOfSums) {
            term.text = factorText(term.text);
        }
    }
    return terms;
}

std::vector<std::string> coverTerms(const Cover& cover, const VariableLetters& letters, bool productOfSums) {
    std::vector<std::string> texts;
    for (TermText& term : orderedTerms(cover, letters, productOfSums)) texts.push_back(std::move(term.text));
    return texts;
}

std::string sumText(const Cover& cover, const VariableLetters& letters) {
    const auto terms = orderedTerms(cover, letters, false);
    if (terms.empty()) return "0";
    std::string text;
    for (const auto& term : terms) {
        if (term.text == "1") return "1";
        if (!text.empty()) text += " + ";
        text += term.text;
    }
    return text;
}

std::string productText(const Cover& complementCover, const VariableLetters& letters) {
    const auto factors = orderedTerms(complementCover, letters, true);
    if (factors.empty()) return "1";
    std::string text;
    for (const auto& factor : factors) {
        if (factor.text == "0") return "0";
        text += factor.text;
    }
    return text;
}

}  // namespace kmap
