#include "batch/answer_check.h"

#include <algorithm>

#include "batch/formula.h"

namespace kmap {

namespace {

// The answer read token by token for its shape; the formula reader has
// already refused what is malformed.
struct Token {
    enum Kind { Literal, Constant, Or, And, Open, Close, Other } kind = Other;
    int slot = 0;        // a literal's variable
    bool value = false;  // a literal's form (true: the variable), a constant's value
};

std::vector<Token> tokens(std::string_view text, const LetterSlots& slots) {
    std::vector<Token> list;
    int negations = 0;
    for (const char ch : text) {
        if (ch == ' ' || ch == '\t') continue;
        if (ch == '!' || ch == '~') {
            ++negations;
            continue;
        }
        if (ch == '\'') {
            if (list.empty() || list.back().kind != Token::Literal) return {{Token::Other}};
            list.back().value = !list.back().value;
            continue;
        }
        const bool letter = (ch >= 'A' && ch <= 'K') || (ch >= 'a' && ch <= 'k');
        if (negations > 0 && !letter) return {{Token::Other}};
        Token token;
        if (letter) {
            const bool upper = ch <= 'K';
            token = {Token::Literal, slots[upper ? ch - 'A' : ch - 'a'], (upper != (negations % 2 == 1))};
        } else if (ch == '0' || ch == '1') {
            token = {Token::Constant, 0, ch == '1'};
        } else if (ch == '+' || ch == '|') {
            token.kind = Token::Or;
        } else if (ch == '*' || ch == '.' || ch == '&') {
            token.kind = Token::And;
        } else if (ch == '(') {
            token.kind = Token::Open;
        } else if (ch == ')') {
            token.kind = Token::Close;
        }
        negations = 0;
        // Side by side is AND.
        const auto ends = [](Token::Kind kind) {
            return kind == Token::Literal || kind == Token::Constant || kind == Token::Close;
        };
        const bool starts =
            token.kind == Token::Literal || token.kind == Token::Constant || token.kind == Token::Open;
        if (starts && !list.empty() && ends(list.back().kind)) list.push_back({Token::And});
        list.push_back(token);
    }
    return list;
}

// A product of literals (with `sum`, a sum of literals; the operators
// between them are skipped) as a cube: the
// product's own, or the complement's cube of the sum. Nothing for a
// product that is 0 (a sum that is 1); a cube without literals for a
// product that is 1 (a sum that is 0).
std::optional<Cube> literalCube(const std::vector<Token>& list, bool sum) {
    Cube cube;
    bool vanishes = false;
    for (const Token& token : list) {
        if (token.kind == Token::Constant) vanishes = vanishes || token.value == sum;
        if (token.kind != Token::Literal) continue;
        const auto bit = static_cast<std::uint16_t>(1U << token.slot);
        // The complement's cube of a sum has each literal complemented.
        const bool value = sum ? !token.value : token.value;
        if ((cube.mask & bit) != 0 && ((cube.value & bit) != 0) != value) vanishes = true;
        cube.mask |= bit;
        if (value) cube.value |= bit;
    }
    if (vanishes) return std::nullopt;
    return cube;
}

// The parts of `list` between the tokens of kind `separator`, skipping
// those of kind `inner` (none when it is the separator); false when a part
// holds anything else but literals and constants, or is empty.
bool split(const std::vector<Token>& list, Token::Kind separator, Token::Kind inner,
           std::vector<std::vector<Token>>& parts) {
    parts.assign(1, {});
    for (const Token& token : list) {
        if (token.kind == separator) {
            if (parts.back().empty()) return false;
            parts.emplace_back();
        } else if (token.kind == Token::Literal || token.kind == Token::Constant) {
            parts.back().push_back(token);
        } else if (token.kind != inner) {
            return false;
        }
    }
    return !parts.back().empty();
}

// The terms of a sum of products.
std::optional<std::vector<Cube>> sumTerms(const std::vector<Token>& list) {
    std::vector<std::vector<Token>> parts;
    if (!split(list, Token::Or, Token::And, parts)) return std::nullopt;
    std::vector<Cube> cubes;
    for (const auto& part : parts) {
        if (const auto cube = literalCube(part, false)) cubes.push_back(*cube);
    }
    return cubes;
}

// The complement's cubes of a product of sums: factors side by side (or
// joined by an AND), each a literal, a constant or a parenthesised sum; or
// one sum without parentheses.
std::optional<std::vector<Cube>> productFactors(const std::vector<Token>& list) {
    std::vector<std::vector<Token>> factors;
    const bool parenthesised =
        std::any_of(list.begin(), list.end(), [](const Token& t) { return t.kind == Token::Open; });
    if (!parenthesised) {
        // One sum, or literals side by side, each a factor of its own.
        if (std::any_of(list.begin(), list.end(), [](const Token& t) { return t.kind == Token::Or; })) {
            factors.push_back(list);
        } else {
            for (const Token& token : list) {
                if (token.kind == Token::Literal || token.kind == Token::Constant) {
                    factors.push_back({token});
                } else if (token.kind != Token::And) {
                    return std::nullopt;
                }
            }
        }
    } else {
        for (std::size_t at = 0; at < list.size(); ++at) {
            const Token& token = list[at];
            if (token.kind == Token::And) continue;
            if (token.kind == Token::Literal || token.kind == Token::Constant) {
                factors.push_back({token});
                continue;
            }
            if (token.kind != Token::Open) return std::nullopt;
            std::vector<Token> inside;
            for (++at; at < list.size() && list[at].kind != Token::Close; ++at) inside.push_back(list[at]);
            if (at == list.size()) return std::nullopt;
            factors.push_back(std::move(inside));
        }
    }
    std::vector<Cube> cubes;
    for (const auto& factor : factors) {
        std::vector<std::vector<Token>> parts;
        if (!split(factor, Token::Or, Token::Or, parts)) return std::nullopt;
        if (const auto cube = literalCube(factor, true)) cubes.push_back(*cube);
    }
    return cubes;
}

// The term with each literal dropped that can be while it stays inside
// `allowed`: a prime (a literal that cannot be dropped from the term cannot
// be dropped from a wider one either).
Cube widened(Cube term, const TruthTable& allowed, int n) {
    for (unsigned bits = term.mask; bits != 0; bits &= bits - 1) {
        const auto drop = static_cast<std::uint16_t>(bits & (~bits + 1));
        const Cube wider{static_cast<std::uint16_t>(term.mask & ~drop),
                         static_cast<std::uint16_t>(term.value & ~drop)};
        if (cubeInside(wider, allowed, n)) term = wider;
    }
    return term;
}

// Weighs the terms of an answer that is the function.
void weigh(AnswerCheck& check, const BooleanFunction& covered, const VariableLetters& letters,
           bool productOfSums, const Cover& minimum) {
    const int n = covered.variableCount;
    const std::vector<Cube>& terms = check.terms.cubes;
    const TruthTable allowed = covered.on | covered.dontCare;
    check.cost = termCost(terms);
    check.minimum = termCost(minimum.cubes);
    std::vector<Cube> primes;
    for (const Cube& term : terms) {
        const Cube wider = widened(term, allowed, n);
        if (wider.mask == term.mask) continue;
        if (primes.empty()) primes = coveringPrimes(covered, letters, productOfSums);
        // The primes are in the printed order: the first that contains the term.
        // A term of don't-cares only may lie in none of them (they cover an
        // ON minterm each), and is then inside the prime it widens to.
        const auto containing = std::find_if(primes.begin(), primes.end(), [&](const Cube& p) {
            return (term.mask & p.mask) == p.mask && (term.value & p.mask) == p.value;
        });
        check.notPrime.push_back({term, containing != primes.end() ? *containing : wider});
    }
    for (std::size_t i = 0; i < terms.size(); ++i) {
        TruthTable others;
        for (std::size_t j = 0; j < terms.size(); ++j) {
            if (j != i) others |= cubeMinterms(terms[j], n);
        }
        if ((cubeMinterms(terms[i], n) & covered.on & ~others).none()) check.redundant.push_back(terms[i]);
    }
    check.minimal = !(check.minimum < check.cost);
}

}  // namespace

CheckedAnswer checkAnswer(std::string_view answer, const MappedFunction& mapped, bool productOfSums,
                          const Cover& minimum) {
    const BooleanFunction& f = mapped.function;
    const int n = f.variableCount;
    const LetterSlots slots = letterSlots(mapped.geometry);
    const FormulaValue value = evaluateFormula(answer, slots, n);
    if (!value.error.empty()) return {std::nullopt, "--check: " + value.error};
    AnswerCheck check;
    for (unsigned index = 0; index < (1U << n); ++index) {
        const unsigned m = textbookMinterm(index, n);
        if (f.dontCare[m] || value.table[m] == f.on[m]) continue;
        check.wrong.set(m);
        if (check.differences.size() < CHECK_DIFFERENCES_LISTED)
            check.differences.push_back({index, value.table[m]});
        ++check.differenceCount;
    }
    check.equal = check.differenceCount == 0;
    const std::vector<Token> list = tokens(answer, slots);
    const auto cubes = productOfSums ? productFactors(list) : sumTerms(list);
    check.weighed = cubes.has_value();
    if (cubes) check.terms.cubes = *cubes;
    const VariableLetters letters = mapLetters(mapped.geometry);
    if (check.equal && check.weighed)
        weigh(check, coveredFunction(f, productOfSums), letters, productOfSums, minimum);
    return {std::move(check), {}};
}

}  // namespace kmap
