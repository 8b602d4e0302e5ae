#include "batch/formula.h"

#include "batch/expression_check.h"
#include "console/utf8.h"

namespace kmap {

namespace {

// Parentheses nested deeper than this are refused rather than read by ever
// deeper recursion.
constexpr int MAX_NESTING = 256;

struct FormulaError {
    std::string message;
};

bool isVariableLetter(char ch) { return (ch >= 'A' && ch <= 'K') || (ch >= 'a' && ch <= 'k'); }

// Recursive descent, one function a precedence level.
class FormulaParser {
public:
    FormulaParser(std::string_view text, const LetterSlots& slots, int variableCount)
        : text_(text), slots_(slots), variableCount_(variableCount) {
        for (unsigned m = 0; m < (1U << variableCount); ++m) all_.set(m);
    }

    TruthTable parse() {
        if (peek() == '\0') throw FormulaError{"the formula is empty"};
        const TruthTable value = orLevel();
        if (peek() == ')') fail(at_, "has no '(' before it");
        if (peek() != '\0') notAnOperator(at_);
        return value;
    }

private:
    // The next character that is not a blank; '\0' at the end.
    char peek() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
        return at_ < text_.size() ? text_[at_] : '\0';
    }

    // Columns count characters from 1, a UTF-8 sequence being one.
    std::size_t column(std::size_t at) const {
        std::size_t count = 1;
        for (std::size_t i = 0; i < at; ++i)
            count += !isUtf8Continuation(static_cast<unsigned char>(text_[i]));
        return count;
    }

    // "'x' at column 4" and what follows it.
    [[noreturn]] void failWith(std::size_t at, std::string_view rest) const {
        throw FormulaError{characterAt(text_, at).name + " at column " + std::to_string(column(at)) +
                           std::string(rest)};
    }
    [[noreturn]] void fail(std::size_t at, const std::string& what) const { failWith(at, " " + what); }
    [[noreturn]] void notAnOperator(std::size_t at) const { failWith(at, refusalReason(text_[at])); }

    TruthTable orLevel() {
        TruthTable value = xorLevel();
        for (char ch = peek(); ch == '+' || ch == '|'; ch = peek()) {
            ++at_;
            value |= xorLevel();
        }
        return value;
    }

    TruthTable xorLevel() {
        TruthTable value = andLevel();
        while (peek() == '^') {
            ++at_;
            value ^= andLevel();
        }
        return value;
    }

    // Juxtaposed operands are ANDed: anything but the end, ")" and a
    // weaker operator starts the next one (and a stray character is named there).
    TruthTable andLevel() {
        TruthTable value = notLevel();
        for (char ch = peek(); ch != '\0' && ch != ')' && ch != '+' && ch != '|' && ch != '^'; ch = peek()) {
            if (ch == '*' || ch == '.' || ch == '&') ++at_;
            value &= notLevel();
        }
        return value;
    }

    TruthTable notLevel() {
        bool complement = false;
        for (char ch = peek(); ch == '!' || ch == '~'; ch = peek()) {
            ++at_;
            complement = !complement;
        }
        TruthTable value = operand();
        while (peek() == '\'') {
            ++at_;
            complement = !complement;
        }
        return complement ? value ^ all_ : value;
    }

    TruthTable operand() {
        const char ch = peek();
        const std::size_t start = at_;
        if (ch == '\0') throw FormulaError{"the formula ends where an operand should be"};
        if (ch == '(') return parenthesised();
        ++at_;
        if (ch == '0') return {};
        if (ch == '1') return all_;
        if (!isVariableLetter(ch)) {
            if (ch == '*' || ch == '.' || ch == '&' || ch == '+' || ch == '|' || ch == '^' || ch == '\'' ||
                ch == ')') {
                fail(start, "stands where an operand should be");
            }
            notAnOperator(start);
        }
        const bool isTrue = ch <= 'K';
        const int slot = slots_[(isTrue ? ch - 'A' : ch - 'a')];
        if (slot < 0) fail(start, "is not one of the map's variables");
        TruthTable value;
        for (unsigned m = 0; m < (1U << variableCount_); ++m)
            value.set(m, (((m >> slot) & 1U) != 0) == isTrue);
        return value;
    }

    TruthTable parenthesised() {
        const std::size_t open = at_++;
        if (++depth_ > MAX_NESTING) fail(open, "opens more than 256 nested parentheses");
        const TruthTable value = orLevel();
        if (peek() == '\0') fail(open, "is not closed");
        if (peek() != ')') notAnOperator(at_);
        ++at_;
        --depth_;
        return value;
    }

    std::string_view text_;
    const LetterSlots& slots_;
    int variableCount_;
    TruthTable all_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

}  // namespace

FormulaValue evaluateFormula(std::string_view text, const LetterSlots& slots, int variableCount) {
    try {
        return {FormulaParser(text, slots, variableCount).parse(), {}};
    } catch (const FormulaError& error) {
        return {{}, error.message};
    }
}

std::string formulaLetters(std::string_view text) {
    std::string letters;
    for (const char ch : text) {
        if (!isVariableLetter(ch)) continue;
        const char letter = ch <= 'K' ? ch : static_cast<char>(ch - 'a' + 'A');
        if (letters.find(letter) == std::string::npos) letters += letter;
    }
    return letters;
}

}  // namespace kmap
