// The batch mode's answers against the interactive program: --print shows the
// rows the map screen shows, glyphs and colours alike, and --minimize gives an
// expression whose map is the same map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/pipeline.h"
#include "console/text_output.h"
#include "map/map_screen.h"
#include "tests/support/answer_cells.h"
#include "tests/support/batch_answers.h"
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
    return pipeline.answer({{test::mappedExpression(options, expression)}, {}});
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

}  // namespace
}  // namespace kmap
