// Covers written in every notation: the program's own notation exactly as
// before, fixed cases for each notation's spelling, and random covers read
// back by an evaluator of the test's own (and, where the notation is one it
// reads, by the formula reader) to the function of the cover.
#include "batch/notation.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/formula.h"
#include "picture/tex_text.h"

namespace kmap {
namespace {

const VariableLetters FIXED = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K'};
// Slot 0 is D, slot 1 B, slot 2 A, slot 3 C, as a map of the letters used.
const VariableLetters SCANNED = {'D', 'B', 'A', 'C', 'E', 'F', 'G', 'H', 'I', 'J', 'K'};

constexpr std::string_view OVERLINE = "\xCC\x85";

Cube cube(std::uint16_t mask, std::uint16_t value) { return {mask, value}; }

NotationStyle style(Notation notation, const VariableNames& names = letterNames()) {
    return {notation, names};
}

VariableNames named(std::vector<std::string> list) {
    VariableNames names = letterNames();
    for (std::size_t i = 0; i < list.size(); ++i) names[i] = list[i];
    return names;
}

TEST(Notation, EachNotationSpellsTheSameCover) {
    // C + aB, and read as the complement's cover the product (C)(a + B);
    // then the constants.
    const Cover cover{{cube(0b011, 0b010), cube(0b100, 0b100)}, true};
    const Cover none{{}, true};
    const Cover all{{cube(0, 0)}, true};
    struct Case {
        Notation notation;
        const char* sum;
        const char* product;
        const char* zero;  // the sum of no term
        const char* one;   // the sum of a term without literals
    };
    const Case cases[] = {
        {Notation::Kmap, "C + aB", "(c)(A + b)", "0", "1"},
        {Notation::Prime, "C + A'B", "(C')(A + B')", "0", "1"},
        {Notation::Overbar,
         "C + A\xCC\x85"
         "B",
         "(C\xCC\x85)(A + B\xCC\x85)", "0", "1"},
        {Notation::C, "C | !A & B", "(!C) & (A | !B)", "0", "1"},
        {Notation::Verilog, "C | ~A & B", "(~C) & (A | ~B)", "1'b0", "1'b1"},
        {Notation::Python, "C or not A and B", "(not C) and (A or not B)", "False", "True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(styledCover(cover, FIXED, false, style(c.notation)), c.sum);
        EXPECT_EQ(styledCover(cover, FIXED, true, style(c.notation)), c.product);
        EXPECT_EQ(styledCover(none, FIXED, false, style(c.notation)), c.zero);
        EXPECT_EQ(styledCover(all, FIXED, false, style(c.notation)), c.one);
        EXPECT_EQ(styledCover(none, FIXED, true, style(c.notation)), c.one);
        EXPECT_EQ(styledCover(all, FIXED, true, style(c.notation)), c.zero);
    }
    EXPECT_EQ(styledTerms(cover, FIXED, false, style(Notation::C)),
              (std::vector<std::string>{"C", "!A & B"}));
    EXPECT_EQ(styledTerms(cover, FIXED, true, style(Notation::Python)),
              (std::vector<std::string>{"(not C)", "(A or not B)"}));
}

TEST(Notation, NamesStandForTheLetters) {
    const Cover cover{{cube(0b011, 0b010), cube(0b100, 0b100)}, true};
    // Names of one character stand side by side; longer ones take a blank.
    EXPECT_EQ(styledCover(cover, FIXED, false, style(Notation::Prime, named({"x", "y", "z"}))), "z + x'y");
    EXPECT_EQ(styledCover(cover, FIXED, false, style(Notation::Prime, named({"x1", "x2", "x3"}))),
              "x3 + x1' x2");
    EXPECT_EQ(styledCover(cover, FIXED, true, style(Notation::Prime, named({"x1", "x2", "x3"}))),
              "(x3')(x1 + x2')");
    EXPECT_EQ(styledCover(cover, FIXED, false, style(Notation::Overbar, named({"ab", "y", "z"}))),
              "z + a" + std::string(OVERLINE) + "b" + std::string(OVERLINE) + " y");
    EXPECT_EQ(styledCover(cover, FIXED, false, style(Notation::Verilog, named({"req", "ack", "en"}))),
              "en | ~req & ack");
    // The names follow the letters, not the slots: on the scanned map slot 2 is A.
    const Cover scanned{{cube(0b101, 0b001)}, true};
    EXPECT_EQ(styledCover(scanned, SCANNED, false, style(Notation::C, named({"a0", "b0", "c0", "d0"}))),
              "!a0 & d0");
}

TEST(Notation, TexTextEscapesItsSpecialCharacters) {
    const Cover cover{{cube(0b011, 0b010), cube(0b100, 0b100)}, true};
    const auto tex = [&](Notation notation, const VariableNames& names = letterNames()) {
        return texText(styledCover(cover, FIXED, false, style(notation, names)));
    };
    EXPECT_EQ(tex(Notation::Kmap), "C + aB");
    EXPECT_EQ(tex(Notation::Overbar), "C + $\\overline{\\mbox{A}}$B");
    EXPECT_EQ(tex(Notation::Overbar, named({"x_1", "y", "z"})), "z + $\\overline{\\mbox{x\\_1}}$ y");
    EXPECT_EQ(tex(Notation::C), "C \\textbar{} !A \\& B");
    EXPECT_EQ(tex(Notation::Verilog), "C \\textbar{} \\textasciitilde{}A \\& B");
    EXPECT_EQ(tex(Notation::Prime, named({"x_1", "x_2", "x_3"})), "x\\_3 + x\\_1' x\\_2");
    EXPECT_EQ(texText("a{b}$c#d%e^f\\g<h>"),
              "a\\{b\\}\\$c\\#d\\%e\\textasciicircum{}f\\textbackslash{}g\\textless{}h\\textgreater{}");
    // An overline on a character of two bytes.
    EXPECT_EQ(texText("\xC3\xA9\xCC\x85x"), "$\\overline{\\mbox{\xC3\xA9}}$x");
}

// Every cube over the first n variables.
std::vector<Cube> allCubes(int n) {
    std::vector<Cube> cubes;
    for (unsigned mask = 0; mask < (1U << n); ++mask) {
        for (unsigned value = 0; value < (1U << n); ++value) {
            if ((value & ~mask) == 0) cubes.push_back(cube(std::uint16_t(mask), std::uint16_t(value)));
        }
    }
    return cubes;
}

// A text in primes written in the program's notation: "A'" as "a".
std::string primesAsCase(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        if (ch == '\'' && !out.empty()) {
            out.back() = static_cast<char>(std::tolower(static_cast<unsigned char>(out.back())));
        } else {
            out += ch;
        }
    }
    return out;
}

TEST(Notation, PrimesSpellTheProgramsNotationOtherwise) {
    // Terms, literals, separators and constants stand where the program's
    // own text has them: only the complements are spelled otherwise.
    std::mt19937 random(7);
    const auto cubes = allCubes(4);
    std::uniform_int_distribution<std::size_t> pick(0, cubes.size() - 1);
    for (int round = 0; round < 400; ++round) {
        Cover cover;
        for (int k = round % 6; k > 0; --k) cover.cubes.push_back(cubes[pick(random)]);
        for (const VariableLetters* letters : {&FIXED, &SCANNED}) {
            ASSERT_EQ(primesAsCase(styledCover(cover, *letters, false, style(Notation::Prime))),
                      sumText(cover, *letters));
            ASSERT_EQ(primesAsCase(styledCover(cover, *letters, true, style(Notation::Prime))),
                      productText(cover, *letters));
            for (const bool productOfSums : {false, true}) {
                std::vector<std::string> terms =
                    styledTerms(cover, *letters, productOfSums, style(Notation::Prime));
                for (std::string& term : terms) term = primesAsCase(term);
                ASSERT_EQ(terms, coverTerms(cover, *letters, productOfSums));
            }
        }
    }
}

// An evaluator of the test's own: names (a name with an overline on each of
// its characters is its complement; in the program's notation a lower-case
// letter is one), NOT as "!", "~", "not" or a postfix "'", AND as "&",
// "and" or side by side, OR as "+", "|" or "or", parentheses and the
// constants of every notation. Blanks only separate.
class Evaluator {
public:
    Evaluator(std::string_view text, const std::vector<std::string>& names, bool kmapLetters)
        : text_(text), names_(names), kmapLetters_(kmapLetters) {}

    bool value(unsigned assignment) {  // bit k: the value of names[k]
        assignment_ = assignment;
        at_ = 0;
        const bool result = sum();
        skipBlanks();
        if (at_ != text_.size()) throw std::runtime_error("trailing text at " + std::to_string(at_));
        return result;
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }
    bool take(std::string_view word) {
        skipBlanks();
        if (text_.substr(at_, word.size()) != word) return false;
        // A word of letters is not the start of a longer name.
        const std::size_t end = at_ + word.size();
        if (std::isalpha(static_cast<unsigned char>(word.back())) && end < text_.size() &&
            std::isalnum(static_cast<unsigned char>(text_[end])))
            return false;
        at_ = end;
        return true;
    }
    bool sum() {
        bool result = product();
        while (take("+") || take("|") || take("or")) result = product() || result;
        return result;
    }
    bool startsFactor() {
        skipBlanks();
        return at_ < text_.size() && text_[at_] != ')' && text_[at_] != '+' && text_[at_] != '|' &&
               text_.substr(at_, 2) != "or";
    }
    bool product() {
        bool result = unary();
        while (true) {
            if (take("&") || take("and")) {
                result = unary() && result;
            } else if (startsFactor()) {
                result = unary() && result;
            } else {
                return result;
            }
        }
    }
    bool unary() {
        if (take("!") || take("~") || take("not")) return !unary();
        bool result = primary();
        while (take("'")) result = !result;
        return result;
    }
    bool primary() {
        if (take("(")) {
            const bool result = sum();
            if (!take(")")) throw std::runtime_error("no closing parenthesis");
            return result;
        }
        for (const auto& [word, constant] : {std::pair<const char*, bool>{"1'b0", false},
                                             {"1'b1", true},
                                             {"False", false},
                                             {"True", true}}) {
            if (take(word)) return constant;
        }
        // The longest name that stands here, plain or overlined.
        skipBlanks();
        std::size_t best = 0;
        bool complemented = false;
        int found = -1;
        for (std::size_t k = 0; k < names_.size(); ++k) {
            std::string bar;
            std::string lower;
            for (const char ch : names_[k]) {
                bar += ch;
                bar += OVERLINE;
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            }
            const std::pair<std::string, bool> forms[] = {
                {names_[k], false}, {bar, true}, {kmapLetters_ ? lower : std::string(), true}};
            for (const auto& [form, complement] : forms) {
                if (!form.empty() && form.size() > best && text_.substr(at_, form.size()) == form) {
                    best = form.size();
                    complemented = complement;
                    found = static_cast<int>(k);
                }
            }
        }
        if (found < 0) {
            if (take("0")) return false;
            if (take("1")) return true;
            throw std::runtime_error("no name at " + std::to_string(at_) + " in " + std::string(text_));
        }
        at_ += best;
        return (((assignment_ >> found) & 1U) != 0) != complemented;
    }

    std::string_view text_;
    const std::vector<std::string>& names_;
    bool kmapLetters_;
    unsigned assignment_ = 0;
    std::size_t at_ = 0;
};

// The value of a cover at an assignment of the map variables (slot i in bit i).
bool coverValue(const Cover& cover, unsigned minterm, bool productOfSums) {
    bool any = false;
    for (const Cube& c : cover.cubes) any = any || (minterm & c.mask) == c.value;
    return any != productOfSums;
}

TEST(Notation, EveryNotationReadsBackToTheFunction) {
    std::mt19937 random(11);
    const std::vector<std::vector<std::string>> namings = {{"A", "B", "C", "D"},
                                                           {"w", "x", "y", "z"},
                                                           {"req", "ack", "d0", "d1"},
                                                           {"in_1", "in_2", "in_3", "q"}};
    const auto cubes = allCubes(4);
    std::uniform_int_distribution<std::size_t> pick(0, cubes.size() - 1);
    int formulasRead = 0;
    for (int round = 0; round < 300; ++round) {
        Cover cover;
        for (int k = round % 7; k > 0; --k) cover.cubes.push_back(cubes[pick(random)]);
        const VariableLetters& letters = round % 2 == 0 ? FIXED : SCANNED;
        const bool productOfSums = round % 3 == 0;
        for (const auto& naming : namings) {
            for (const auto& entry : NOTATIONS) {
                const bool letterNames = naming.front() == "A";
                if (entry.notation == Notation::Kmap && !letterNames) continue;
                const std::string text =
                    styledCover(cover, letters, productOfSums, style(entry.notation, named(naming)));
                SCOPED_TRACE(text);
                Evaluator evaluator(text, naming, entry.notation == Notation::Kmap);
                // Letter k of the text takes its value from slot letters^-1(k).
                for (unsigned minterm = 0; minterm < 16; ++minterm) {
                    unsigned byLetter = 0;
                    for (int slot = 0; slot < 4; ++slot) {
                        if ((minterm >> slot) & 1U) byLetter |= 1U << (letters[slot] - 'A');
                    }
                    ASSERT_EQ(evaluator.value(byLetter), coverValue(cover, minterm, productOfSums));
                }
                // The formula reader reads the letters in the program's notation, with primes, C's and
                // Verilog's operators.
                const bool readable = entry.notation == Notation::Kmap || entry.notation == Notation::Prime ||
                                      entry.notation == Notation::C || entry.notation == Notation::Verilog;
                if (!letterNames || !readable || text.find("1'b") != std::string::npos) continue;
                LetterSlots slots;
                slots.fill(-1);
                for (int slot = 0; slot < 4; ++slot) slots[letters[slot] - 'A'] = slot;
                const FormulaValue read = evaluateFormula(text, slots, 4);
                ASSERT_EQ(read.error, "");
                for (unsigned minterm = 0; minterm < 16; ++minterm)
                    ASSERT_EQ(read.table[minterm], coverValue(cover, minterm, productOfSums)) << minterm;
                ++formulasRead;
            }
        }
    }
    EXPECT_GT(formulasRead, 900);
}

}  // namespace
}  // namespace kmap
