// The batch mode's answers against the interactive program: --print shows the
// rows the map screen shows, glyphs and colours alike, and --minimize gives an
// expression whose map is the same map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/pipeline.h"
#include "batch/writer.h"
#include "console/text_output.h"
#include "map/map_screen.h"
#include "tests/support/answer_cells.h"
#include "tests/support/batch_answers.h"
#include "tests/support/map_cells.h"
#include "tests/support/map_test_support.h"

namespace kmap {
namespace {

using test::fixedAt;
using test::MapRun;
using test::scanned;

struct MapCase {
    const char* expression;
    Settings settings;
};

// Both grid types, fixed and scanned letters, automatic sizing, letters
// outside the map, contradictory, repeated and empty terms.
const MapCase CASES[] = {
    {"Ab + cD", fixedAt(4)},
    {"Ab + cD", fixedAt(4, 0)},
    {"ABcDefgHIjkL + AbCd + EFgh + IjKl + Hi + J + F", fixedAt(11)},
    {"ABcDefgHIjk + AbCd + EFgh + IjK + Hi + J + F", fixedAt(11, 0)},
    {"dB + a", scanned(0)},
    {"dB + a", scanned(6, 0)},
    {"ABCD", scanned(2)},
    {"AE + EA + E", fixedAt(4)},
    {"Ab+aB+Aa", fixedAt(3, 0)},
    {"+AB++ + ", fixedAt(2)},
    {"  +  ", scanned(0)},
    {"  +  ", scanned(3, 0)},
    {"A", scanned(0, 0)},
    {"aB", scanned(0)},
    {"ABA + k", fixedAt(11)},
};

// The answer for an expression on its map, as the interactive map reads it
// (with the letters beyond K that the menu's sample has, which the batch
// mode's own check refuses).
PipelineOutput answerOf(const BatchOptions& options, std::string_view expression, bool colours) {
    BatchPipeline pipeline(options, {GlyphSet::Utf8, colours});
    return pipeline.answer({{{test::mappedExpression(options, expression)}}, {}});
}

BatchOptions printOptions(const Settings& settings) {
    BatchOptions options;
    options.settings = settings;
    return options;
}

TEST(BatchPrint, ShowsTheRowsOfTheFinishedMapScreen) {
    for (const auto& c : CASES) {
        MapRun run(c.expression, c.settings);
        ASSERT_EQ(run.draw(), MapOutcome::Completed);
        const MapGeometry& geometry = run.geometry;
        std::string expected;
        for (int row = 5; row <= geometry.frameTop + geometry.rowCount + 1; ++row) {
            expected += screenRowText(run.screen(), row, GlyphSet::Utf8, true) + "\n";
        }
        const BatchOptions options = printOptions(c.settings);
        EXPECT_EQ(answerOf(options, c.expression, true).text, expected) << c.expression;
    }
}

TEST(BatchPrint, MarksDontCareCellsWhateverTheExpressionCovers) {
    BatchOptions options = printOptions(fixedAt(2));
    options.dontCare = {"AB", "b"};  // ORed; b: the first map row
    BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
    EXPECT_EQ(pipeline.answerText("A").text,
              "  aA\n"
              " ┌──┐\n"
              "b│xx│\n"
              "B│·x│\n"
              " └──┘\n");
}

TEST(BatchMinimize, AnswersDrawTheSameMapOutsideTheDontCares) {
    const char* dontCares[] = {nullptr, "ABC", "d + Ef"};
    for (const auto& c : CASES) {
        for (const char* dontCare : dontCares) {
            for (const bool productOfSums : {false, true}) {
                BatchOptions options = printOptions(c.settings);
                options.action = BatchAction::Minimize;
                options.productOfSums = productOfSums;
                if (dontCare != nullptr) options.dontCare = {dontCare};
                const PipelineOutput answer = answerOf(options, c.expression, false);
                EXPECT_TRUE(answer.unproven.empty());
                const MapGeometry geometry = computeMapGeometry(c.settings, c.expression);
                const CellSet free = dontCare != nullptr ? coveredCells(geometry, dontCare) : CellSet{};
                const CellSet want = coveredCells(geometry, c.expression) & ~free;
                const CellSet got = test::answerCells(geometry, answer.text, productOfSums) & ~free;
                EXPECT_EQ(got, want) << c.expression << " / " << (dontCare ? dontCare : "-") << " -> "
                                     << answer.text;
            }
        }
    }
}

TEST(BatchMinimize, OfEquallyMinimalExpressionsTheOnePrintedFirst) {
    // Two cyclic functions of three variables, each with two minimal sums of
    // three terms; the order is the letters', whatever the map's slots hold.
    struct TieCase {
        const char* expression;
        Settings settings;
        bool productOfSums;
        const char* answer;
    };
    const TieCase cases[] = {
        {"ab + Bc + AC", fixedAt(3), false, "AB + ac + bC\n"},
        {"ac + bC + AB", fixedAt(3), false, "AB + ac + bC\n"},
        {"cB + CA + ba", scanned(0), false, "AB + ac + bC\n"},
        {"Cb + cA + aB", scanned(3), false, "Ab + aC + Bc\n"},
        {"aBC + Abc", fixedAt(3), true, "(A + B)(a + c)(b + C)\n"},
        {"cbA + CBa", scanned(0), true, "(A + B)(a + c)(b + C)\n"},
    };
    for (const TieCase& c : cases) {
        BatchOptions options = printOptions(c.settings);
        options.action = BatchAction::Minimize;
        options.productOfSums = c.productOfSums;
        EXPECT_EQ(answerOf(options, c.expression, false).text, c.answer) << c.expression;
    }
}

TEST(BatchMinimize, OutOfTimeGivesTheBestCoverFoundUnproven) {
    // Forty four-literal terms over eleven variables: the cover needs a search.
    const std::string expression =
        "HkeB + ciAd + aIEB + dijf + DKgj + ehKd + FKBD + jAhf + dHcg + gHKB + HcKf + KbiC + eDkj + afHG + "
        "iaHC + Jbia + BIAD + abhf + hIjk + EIDH + dgbK + kfCe + GHcD + dFjB + aGfe + BkEI + geKC + eACG + "
        "EBDj + gECA + acDE + kcEF + IKdh + kHIG + dcGf + Egca + EJDK + FkIJ + AfGb + AbEJ";
    BatchOptions options = printOptions(fixedAt(11));
    options.action = BatchAction::Minimize;
    options.timeLimitSeconds = 1e-9;
    BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
    const PipelineOutput answer = pipeline.answerText(expression);
    EXPECT_EQ(answer.unproven.size(), 1U);
    const MapGeometry geometry = computeMapGeometry(fixedAt(11), expression);
    EXPECT_EQ(test::answerCells(geometry, answer.text, false), coveredCells(geometry, expression));
}

// A function of several outputs travels as one group: the answerer makes
// every output's cover (each output alone, as its own group of one would
// get it), and the writer gets the group with the names of its inputs.
TEST(BatchGroup, AGroupOfOutputsIsAnsweredAndWrittenAsOne) {
    BatchOptions options = printOptions(fixedAt(3));
    options.action = BatchAction::Minimize;
    options.format = OutputFormat::Pla;
    FunctionGroup functions;
    const char* expressions[] = {"AB + aC", "aC", "Abc + ABc + c"};
    for (const char* expression : expressions) {
        functions.outputs.push_back(test::mappedExpression(options, expression));
        functions.outputs.back().name =
            std::string("f").append(1, static_cast<char>('0' + functions.outputs.size()));
    }
    functions.inputNames = {"x", "y", "z"};
    const AnswerGroup group = test::answeredGroup(functions, options);
    ASSERT_EQ(group.answers.size(), 3U);
    for (std::size_t k = 0; k < group.answers.size(); ++k) {
        const AnswerGroup alone = test::answeredGroup({{functions.outputs[k]}}, options);
        ASSERT_TRUE(group.answers[k].cover);
        EXPECT_EQ(coverExpression(group.answers[k]), coverExpression(alone.answers[0])) << expressions[k];
        EXPECT_EQ(group.answers[k].mapped.name, functions.outputs[k].name);
    }
    BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
    EXPECT_EQ(pipeline.answer({functions, {}}).text,
              ".i 3\n.o 3\n.ilb x y z\n.ob f1 f2 f3\n.type f\n.p 3\n0-1 110\n11- 100\n--0 001\n.e\n");
}

}  // namespace
}  // namespace kmap
