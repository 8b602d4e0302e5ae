// --check on a table of answers to the same functions: right and minimal,
// right with an extra term, right with a term that is not prime, wrong in
// one cell, wrong everywhere, and in the forms a formula allows; the exit
// statuses; the product of sums; the answer's groups on the printed map
// with its wrong cells marked; and random spellings of sums and products
// read as the terms they are written with.
#include "batch/answer_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "batch/format_table.h"
#include "batch/pipeline.h"
#include "tests/support/batch_answers.h"

namespace kmap {
namespace {

BatchOptions checkOptions(std::string check, bool productOfSums = false) {
    BatchOptions options;
    options.action = BatchAction::Minimize;
    options.settings.gridSize = 4;
    options.check = std::move(check);
    options.productOfSums = productOfSums;
    return options;
}

// The text and status of the whole pipeline for an expression.
struct Checked {
    std::string text;
    int status = -1;
    std::string error;
};

Checked run(const BatchOptions& options, const std::string& expression) {
    BatchPipeline pipeline(options, WriterContext{GlyphSet::Utf8, false});
    const PipelineOutput output = pipeline.answerText(expression, 0);
    return {output.text, output.checkStatus, output.error};
}

TEST(AnswerCheck, ATableOfAnswers) {
    // The function: Σm(1, 3, 7-11, 15) with don't-cares 0, 2 and 5, whose
    // minimal sum is b + CD.
    const std::string function = "abcD + abCD + aBCD + Abcd + AbcD + AbCd + AbCD + ABCD";
    const struct {
        const char* answer;
        int status;
        const char* report;
    } cases[] = {
        {"b + CD", 0, "the answer is the function, and minimal: 2 terms, 3 literals\n"},
        {"CD + b", 0, "the answer is the function, and minimal: 2 terms, 3 literals\n"},
        {"B' + C&D", 0, "the answer is the function, and minimal: 2 terms, 3 literals\n"},
        // An extra term.
        {"b + CD + aD", 3,
         "the answer is the function, not minimal: 3 terms, 5 literals, the minimum 2 terms, 3 literals\n"
         "  redundant: aD\n"},
        // A term that is not prime, and one that is neither prime nor needed.
        {"b + BCD", 3,
         "the answer is the function, not minimal: 2 terms, 4 literals, the minimum 2 terms, 3 literals\n"
         "  not prime: BCD, inside the prime CD\n"},
        {"b + CD + abcD", 3,
         "the answer is the function, not minimal: 3 terms, 7 literals, the minimum 2 terms, 3 literals\n"
         "  not prime: abcD, inside the prime b\n"
         "  redundant: abcD\n"},
        // Wrong in one cell, and everywhere.
        {"b + aCD", 4,
         "the answer is not the function: 1 cell differs\n"
         "  ABCD (minterm 15): the answer is 0, the function 1\n"},
        {"B", 4,
         "the answer is not the function: 11 cells differ\n"
         "  abcD (minterm 1): the answer is 0, the function 1\n"
         "  abCD (minterm 3): the answer is 0, the function 1\n"
         "  aBcd (minterm 4): the answer is 1, the function 0\n"
         "  aBCd (minterm 6): the answer is 1, the function 0\n"
         "  Abcd (minterm 8): the answer is 0, the function 1\n"
         "  AbcD (minterm 9): the answer is 0, the function 1\n"
         "  AbCd (minterm 10): the answer is 0, the function 1\n"
         "  AbCD (minterm 11): the answer is 0, the function 1\n"
         "  ABcd (minterm 12): the answer is 1, the function 0\n"
         "  ABcD (minterm 13): the answer is 1, the function 0\n"
         "  ABCd (minterm 14): the answer is 1, the function 0\n"},
        // The function, but not written as a sum of products.
        {"!(B & !(C & D))", 3,
         "the answer is the function, but not written as a sum of products: it is not weighed against the "
         "minimum\n"},
    };
    BatchOptions options = checkOptions("");
    options.dontCare = {"abcd + abCd + aBcD"};
    for (const auto& c : cases) {
        options.check = c.answer;
        const Checked got = run(options, function);
        EXPECT_EQ(got.error, "") << c.answer;
        EXPECT_EQ(got.text, "b + CD\n" + std::string(c.report)) << c.answer;
        EXPECT_EQ(got.status, c.status) << c.answer;
    }
}

TEST(AnswerCheck, ATermOfDontCaresOnlyIsNotPrimeInsideAPrimeOfDontCares) {
    // No prime that covers an ON minterm contains abcD: the prime abc
    // around it covers the two don't-cares only.
    BatchOptions options = checkOptions("ABCD + abcD");
    options.dontCare = {"abcd + abcD"};
    const Checked got = run(options, "ABCD");
    EXPECT_EQ(got.text,
              "ABCD\nthe answer is the function, not minimal: 2 terms, 8 literals, the minimum 1 term, 4 "
              "literals\n"
              "  not prime: abcD, inside the prime abc\n"
              "  redundant: abcD\n");
    EXPECT_EQ(got.status, 3);
}

TEST(AnswerCheck, AtMostTwentyCellsThenACount) {
    BatchOptions options = checkOptions("0");
    options.settings.gridSize = 6;
    const Checked got = run(options, "A");
    EXPECT_EQ(got.status, 4);
    EXPECT_NE(got.text.find("the answer is not the function: 32 cells differ\n"), std::string::npos);
    EXPECT_NE(got.text.find("  Abcdef (minterm 32): the answer is 0, the function 1\n"), std::string::npos);
    EXPECT_NE(got.text.find("  AbCdEF (minterm 43)"), std::string::npos);  // the twelfth
    EXPECT_EQ(got.text.find("(minterm 52)"), std::string::npos);           // the twenty-first
    EXPECT_NE(got.text.find("(minterm 51)"), std::string::npos);           // the twentieth
    EXPECT_NE(got.text.find("\n  and 12 more\n"), std::string::npos);
}

TEST(AnswerCheck, AProductOfSums) {
    // aC + bC + cD is (C + D)(a + b + c).
    const std::string function = "AbC + aC + abcD + cD";
    const struct {
        const char* answer;
        int status;
        const char* report;
    } cases[] = {
        {"(C + D)(a + b + c)", 0, "the answer is the function, and minimal: 2 factors, 5 literals\n"},
        {"(a+b+c)*(D+C)", 0, "the answer is the function, and minimal: 2 factors, 5 literals\n"},
        {"(C + D)(a + b + c)(a + b + D)", 3,
         "the answer is the function, not minimal: 3 factors, 8 literals, the minimum 2 factors, 5 literals\n"
         "  redundant: (a + b + D)\n"},
        {"(A + C + D)(a + C + D)(a + b + c)", 3,
         "the answer is the function, not minimal: 3 factors, 9 literals, the minimum 2 factors, 5 literals\n"
         "  not prime: (A + C + D), inside the prime (C + D)\n"
         "  not prime: (a + C + D), inside the prime (C + D)\n"},
        {"(a + C + D)(a + b + c)", 4,
         "the answer is not the function: 2 cells differ\n"
         "  abcd (minterm 0): the answer is 1, the function 0\n"
         "  aBcd (minterm 4): the answer is 1, the function 0\n"},
        // A sum of products is the function, but not weighed as a product.
        {"aC + bC + cD", 3,
         "the answer is the function, but not written as a product of sums: it is not weighed against the "
         "minimum\n"},
        {"(C + D)", 4,
         "the answer is not the function: 2 cells differ\n"
         "  ABCd (minterm 14): the answer is 1, the function 0\n"
         "  ABCD (minterm 15): the answer is 1, the function 0\n"},
    };
    for (const auto& c : cases) {
        const Checked got = run(checkOptions(c.answer, true), function);
        EXPECT_EQ(got.text, "(C + D)(a + b + c)\n" + std::string(c.report)) << c.answer;
        EXPECT_EQ(got.status, c.status) << c.answer;
    }
}

TEST(AnswerCheck, AnAnswerThatCannotBeReadOrHasNoPlace) {
    EXPECT_EQ(run(checkOptions("A + E"), "AB").error,
              "--check: 'E' at column 5 is not one of the map's variables");
    EXPECT_EQ(run(checkOptions("A +"), "AB").error.substr(0, 9), "--check: ");
    // The constants are answers too.
    EXPECT_EQ(run(checkOptions("0"), "Aa").status, 0);
    EXPECT_EQ(run(checkOptions("1"), "A + a").status, 0);
    EXPECT_EQ(run(checkOptions("A + 1"), "A + a").status, 3);
}

TEST(AnswerCheck, ThePrintedMapDrawsTheAnswersGroupsAndMarksItsWrongCells) {
    BatchOptions options = checkOptions("Ab + B");
    options.action = BatchAction::Print;
    options.cover = true;
    options.settings.gridSize = 2;
    const Checked got = run(options, "Ab + aB");
    EXPECT_EQ(got.text,
              "  aA\n"
              " ┌──┐\n"
              "b│·2│\n"
              "B│1!│\n"
              " └──┘\n"
              "1 B\n"
              "2 Ab\n"
              "the answer is not the function: 1 cell differs\n"
              "  AB (minterm 3): the answer is 1, the function 0\n");
    EXPECT_EQ(got.status, 4);
}

// A random literal of one of the four variables in one of the spellings a
// formula takes, and its variable and form.
std::string randomLiteral(std::mt19937& random, int& variable, bool& isTrue) {
    variable = static_cast<int>(random() % 4);
    isTrue = random() % 2 == 0;
    const char upper = static_cast<char>('A' + variable);
    const char lower = static_cast<char>('a' + variable);
    switch (random() % 4) {
        case 0:
            return std::string(1, isTrue ? upper : lower);
        case 1:
            return std::string(1, isTrue ? lower : upper) + "'";
        case 2:
            return std::string(random() % 2 == 0 ? "!" : "~") + (isTrue ? lower : upper);
        default:
            return std::string("!!") + (isTrue ? upper : lower);
    }
}

// `count` random literals joined by `joins`, and their cube (with `sum`, the
// complement's cube of the sum); false in `vanishes` for a product that is 0
// (a sum that is 1).
std::string randomJoin(std::mt19937& random, const std::vector<std::string>& joins, bool sum, Cube& cube,
                       bool& vanishes) {
    std::string text;
    cube = {};
    vanishes = false;
    const int count = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += joins[random() % joins.size()];
        int variable = 0;
        bool isTrue = false;
        text += randomLiteral(random, variable, isTrue);
        const bool value = sum ? !isTrue : isTrue;
        const auto bit = static_cast<std::uint16_t>(1U << variable);
        if ((cube.mask & bit) != 0 && ((cube.value & bit) != 0) != value) vanishes = true;
        cube.mask |= bit;
        if (value) cube.value |= bit;
    }
    return text;
}

TEST(AnswerCheck, EverySpellingOfASumOrAProductIsWeighedAsItsTerms) {
    std::mt19937 random(2029);
    BatchOptions options = checkOptions("");
    const MappedFunction mapped = test::mappedExpression(options, "AB + c");
    for (int trial = 0; trial < 2000; ++trial) {
        const bool pos = trial % 2 == 1;
        std::string text;
        std::vector<Cube> want;
        const int terms = 1 + static_cast<int>(random() % 4);
        for (int t = 0; t < terms; ++t) {
            Cube cube;
            bool vanishes = false;
            if (pos) {
                const std::string factor = randomJoin(random, {"+", " + ", "|"}, true, cube, vanishes);
                text += (t > 0 ? std::string(random() % 2 == 0 ? "" : "*") : "") + "(" + factor + ")";
            } else {
                text += (t > 0 ? std::string(random() % 2 == 0 ? " + " : "|") : "") +
                        randomJoin(random, {"", " ", "*", "&", "."}, false, cube, vanishes);
            }
            if (!vanishes) want.push_back(cube);
        }
        const CheckedAnswer got = checkAnswer(text, mapped, pos, Cover{});
        ASSERT_EQ(got.error, "") << text;
        ASSERT_TRUE(got.check->weighed) << text;
        ASSERT_EQ(got.check->terms.cubes.size(), want.size()) << text;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got.check->terms.cubes[i].mask, want[i].mask) << text;
            EXPECT_EQ(got.check->terms.cubes[i].value, want[i].value) << text;
        }
    }
    // Shapes that are neither are compared only.
    for (const char* text : {"A ^ B", "(A + B)C + D", "!(AB)", "((A))", "(AB)'"}) {
        EXPECT_FALSE(checkAnswer(text, mapped, false, Cover{}).check->weighed) << text;
    }
    for (const char* text : {"A ^ B", "(A + B)' (C)", "AB + C", "((A + B))"}) {
        EXPECT_FALSE(checkAnswer(text, mapped, true, Cover{}).check->weighed) << text;
    }
}

TEST(AnswerCheck, AMinimumCutShortIsTheBestCoverFound) {
    BatchOptions options;
    options.action = BatchAction::Minimize;
    options.source = SourceKind::Random;
    options.random = "11";
    options.seed = 3;
    options.timeLimitSeconds = 0.01;
    const PipelineOutput minimal = BatchPipeline(options, WriterContext{}).answerText(options.random, 0);
    ASSERT_FALSE(minimal.unproven.empty());  // far too hard for the limit
    options.check = minimal.text.substr(0, minimal.text.size() - 1);
    const PipelineOutput checked = BatchPipeline(options, WriterContext{}).answerText(options.random, 0);
    ASSERT_EQ(checked.error, "");
    EXPECT_NE(checked.text.find("\nthe answer is the function, "), std::string::npos);
    EXPECT_NE(checked.text.find("the best cover found"), std::string::npos) << checked.text;
    EXPECT_NE(checked.checkStatus, EXIT_NOT_EQUAL);
}

}  // namespace
}  // namespace kmap
