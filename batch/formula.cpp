#include "batch/formula.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "batch/expression_check.h"
#include "console/utf8.h"
#include "minimize/table_words.h"

namespace kmap {

namespace {

// Parentheses nested deeper than this are refused rather than read by ever
// deeper recursion.
constexpr int MAX_NESTING = 256;

struct FormulaError {
    std::string message;
};

bool isVariableLetter(char ch) { return (ch >= 'A' && ch <= 'K') || (ch >= 'a' && ch <= 'k'); }

// Recursive descent, one function a precedence level. Values are truth
// tables as words (only the map's tableWordCount words), kept on a stack:
// each operator works on the words of its operands in place, so a formula
// costs its length times the table's words.
class FormulaParser {
public:
    FormulaParser(std::string_view text, const LetterSlots& slots, int variableCount)
        : text_(text),
          slots_(slots),
          variableCount_(variableCount),
          words_(static_cast<std::size_t>(tableWordCount(variableCount))) {
        for (int slot = 0; slot < variableCount; ++slot) {
            const TableWords cells = cubeWords(
                Cube{static_cast<std::uint16_t>(1U << slot), static_cast<std::uint16_t>(1U << slot)},
                variableCount);
            letters_.insert(letters_.end(), cells.begin(), cells.begin() + words_);
        }
        all_ = cubeWords(Cube{}, variableCount);
    }

    TruthTable parse() {
        if (peek() == END) throw FormulaError{"the formula is empty"};
        orLevel();
        if (peek() == ')') fail(at_, "has no '(' before it");
        if (peek() != END) notAnOperator(at_);
        TableWords value{};
        std::copy(stack_.begin(), stack_.begin() + words_, value.begin());
        return tableOf(value, variableCount_);
    }

private:
    static constexpr int END = -1;

    // The next character that is not a blank, END at the end of the text (a
    // NUL byte is a character like any other).
    int peek() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
        return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : END;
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

    // The value on top of the stack, and the one below it.
    std::uint64_t* top() { return stack_.data() + stack_.size() - words_; }
    void push(const std::uint64_t* words) { stack_.insert(stack_.end(), words, words + words_); }
    // Pops the top value into the one below it with `join`.
    template <typename Join>
    void joinTop(Join join) {
        const std::uint64_t* right = top();
        std::uint64_t* left = stack_.data() + stack_.size() - 2 * words_;
        for (std::size_t w = 0; w < words_; ++w) left[w] = join(left[w], right[w]);
        stack_.resize(stack_.size() - words_);
    }
    void complementTop() {
        std::uint64_t* value = top();
        for (std::size_t w = 0; w < words_; ++w) value[w] = ~value[w] & all_[w];
    }

    void orLevel() {
        xorLevel();
        for (int ch = peek(); ch == '+' || ch == '|'; ch = peek()) {
            ++at_;
            xorLevel();
            joinTop([](std::uint64_t a, std::uint64_t b) { return a | b; });
        }
    }

    void xorLevel() {
        andLevel();
        while (peek() == '^') {
            ++at_;
            andLevel();
            joinTop([](std::uint64_t a, std::uint64_t b) { return a ^ b; });
        }
    }

    // Juxtaposed operands are ANDed: anything but the end, ")" and a
    // weaker operator starts the next one (and a stray character is named there).
    void andLevel() {
        notLevel();
        for (int ch = peek(); ch != END && ch != ')' && ch != '+' && ch != '|' && ch != '^'; ch = peek()) {
            if (ch == '*' || ch == '.' || ch == '&') ++at_;
            notLevel();
            joinTop([](std::uint64_t a, std::uint64_t b) { return a & b; });
        }
    }

    void notLevel() {
        bool complement = false;
        for (int ch = peek(); ch == '!' || ch == '~'; ch = peek()) {
            ++at_;
            complement = !complement;
        }
        operand();
        while (peek() == '\'') {
            ++at_;
            complement = !complement;
        }
        if (complement) complementTop();
    }

    void operand() {
        const int ch = peek();
        const std::size_t start = at_;
        if (ch == END) throw FormulaError{"the formula ends where an operand should be"};
        if (ch == '(') return parenthesised();
        ++at_;
        if (ch == '0' || ch == '1') {
            stack_.resize(stack_.size() + words_);
            std::copy(all_.begin(), all_.begin() + words_, top());
            if (ch == '0') complementTop();
            return;
        }
        if (!isVariableLetter(static_cast<char>(ch))) {
            if (ch == '*' || ch == '.' || ch == '&' || ch == '+' || ch == '|' || ch == '^' || ch == '\'' ||
                ch == ')') {
                fail(start, "stands where an operand should be");
            }
            notAnOperator(start);
        }
        const bool isTrue = ch <= 'K';
        const int slot = slots_[(isTrue ? ch - 'A' : ch - 'a')];
        if (slot < 0) fail(start, "is not one of the map's variables");
        push(letters_.data() + static_cast<std::size_t>(slot) * words_);
        if (!isTrue) complementTop();
    }

    void parenthesised() {
        const std::size_t open = at_++;
        if (++depth_ > MAX_NESTING) fail(open, "opens more than 256 nested parentheses");
        orLevel();
        if (peek() == END) fail(open, "is not closed");
        if (peek() != ')') notAnOperator(at_);
        ++at_;
        --depth_;
    }

    std::string_view text_;
    const LetterSlots& slots_;
    int variableCount_;
    std::size_t words_;
    std::vector<std::uint64_t> letters_;  // the table of each slot's variable, words_ words each
    TableWords all_{};                    // every cell of the map
    std::vector<std::uint64_t> stack_;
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

LetterSlots letterSlots(const MapGeometry& geometry) {
    LetterSlots slots;
    slots.fill(-1);
    for (int slot = 0; slot < geometry.variableCount; ++slot) slots[geometry.letters[slot][0] - 'A'] = slot;
    return slots;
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
