// --check on a table of answers to the same functions: right and minimal,
// right with an extra term, right with a term that is not prime, wrong in
// one cell, wrong everywhere, and in the forms a formula allows; the exit
// statuses; the product of sums; and the answer's groups on the printed map
// with its wrong cells marked.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kmap
