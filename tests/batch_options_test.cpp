// The batch mode's command line: expressions checked as the editor would
// take them, option values refused (never clamped) when out of range.
#include "batch/batch_options.h"

#include <gtest/gtest.h>

#include "batch/expression_check.h"

namespace kmap {
namespace {

TEST(ExpressionCheck, NamesTheFirstCharacterThatIsNoVariableOrOperator) {
    struct Case {
        std::string text;
        std::string error;  // "" when accepted
    };
    const Case cases[] = {
        {"", ""},
        {"ABcD + efgHIJK = k", ""},
        {"  +  ", ""},
        {"Abx", "'x' at column 3 is not a variable or operator"},
        {"AL", "'L' at column 2 is not a variable or operator"},
        {"l", "'l' at column 1 is not a variable or operator"},
        {"A*B", "'*' at column 2 is not a variable or operator"},
        {"A\tB", "'\\x09' at column 2 is not a variable or operator"},
        {"(A)", "'(' at column 1 is not a variable or operator"},
        {"A1", "'1' at column 2 is not a variable or operator"},  // a menu command, not an operator
        {"A·B", "'·' at column 2 is not a variable or operator"},
        {"éA+x", "'é' at column 1 is not a variable or operator"},
        {"Aé+x", "'é' at column 2 is not a variable or operator"},
        {"A\xff", "'\\xFF' at column 2 is not a variable or operator"},
        {"A\xc3", "'\\xC3' at column 2 is not a variable or operator"},  // a cut UTF-8 sequence
    };
    for (const auto& c : cases) {
        const auto error = expressionError(c.text);
        EXPECT_EQ(error.value_or(""), c.error) << c.text;
    }
}

TEST(ExpressionCheck, EqualsSignReadsAsPlus) { EXPECT_EQ(normalizedExpression("A=b = C"), "A+b + C"); }

std::vector<std::string> words(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

TEST(BatchOptions, DefaultsAndEveryOption) {
    const auto defaults = parseBatchOptions(words({"--print", "Ab"}));
    ASSERT_TRUE(defaults.options) << defaults.error;
    EXPECT_EQ(defaults.options->action, BatchAction::Print);
    EXPECT_EQ(defaults.options->settings.gridType, 1);
    EXPECT_EQ(defaults.options->settings.gridSize, 11);
    EXPECT_EQ(defaults.options->settings.fixedFlag, 1);
    EXPECT_EQ(defaults.options->colour, ColourChoice::Auto);
    EXPECT_EQ(defaults.options->timeLimitSeconds, 10);
    EXPECT_EQ(defaults.options->jobs, 1);
    EXPECT_FALSE(defaults.options->dontCare);
    EXPECT_EQ(defaults.options->expression, "Ab");

    const auto all = parseBatchOptions(
        words({"--grid-type=0", "--minimize", "--grid-size", "4", "--fixed=0", "--pos", "--dont-care=a=B",
               "--color=never", "--time-limit=0.5", "--jobs", "12", "A = b"}));
    ASSERT_TRUE(all.options) << all.error;
    EXPECT_EQ(all.options->action, BatchAction::Minimize);
    EXPECT_TRUE(all.options->productOfSums);
    EXPECT_EQ(all.options->settings.gridType, 0);
    EXPECT_EQ(all.options->settings.gridSize, 4);
    EXPECT_EQ(all.options->settings.fixedFlag, 0);
    EXPECT_EQ(all.options->dontCare.value_or("?"), "a+B");
    EXPECT_EQ(all.options->colour, ColourChoice::Never);
    EXPECT_EQ(all.options->timeLimitSeconds, 0.5);
    EXPECT_EQ(all.options->jobs, 12);
    EXPECT_EQ(all.options->expression, "A + b");
}

TEST(BatchOptions, AutomaticSizeScansTheLettersUsed) {
    const auto parsed = parseBatchOptions(words({"--print", "--grid-size=0", "--fixed=1", "dB"}));
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->settings.gridSize, 0);
    EXPECT_EQ(parsed.options->settings.fixedFlag, 0);
}

TEST(BatchOptions, DashReadsStandardInput) {
    const auto parsed = parseBatchOptions(words({"--minimize", "-"}));
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->fromInput);
}

TEST(BatchOptions, RefusesWhatIsMalformedOrOutOfRange) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {words({"--print", "--grid-size=12", "A"}), "--grid-size: '12' is not a whole number from 0 to 11"},
        {words({"--print", "--grid-size=-1", "A"}), "--grid-size: '-1' is not a whole number from 0 to 11"},
        {words({"--print", "--grid-size=4.5", "A"}), "--grid-size: '4.5' is not a whole number from 0 to 11"},
        {words({"--print", "--grid-size=", "A"}), "--grid-size: '' is not a whole number from 0 to 11"},
        {words({"--print", "--grid-type=x", "A"}), "--grid-type: 'x' is not a whole number from 0 to 1"},
        {words({"--print", "--grid-type=2", "A"}), "--grid-type: '2' is not a whole number from 0 to 1"},
        {words({"--print", "--fixed=01x", "A"}), "--fixed: '01x' is not a whole number from 0 to 1"},
        {words({"--print", "--color=sometimes", "A"}), "--color: 'sometimes' is not auto, always or never"},
        {words({"--minimize", "--time-limit=0", "A"}),
         "--time-limit: '0' is not a number of seconds above 0"},
        {words({"--minimize", "--jobs=0", "-"}), "--jobs: '0' is not a whole number from 1 to 256"},
        {words({"--minimize", "--jobs=257", "-"}), "--jobs: '257' is not a whole number from 1 to 256"},
        {words({"--minimize", "--jobs=2x", "-"}), "--jobs: '2x' is not a whole number from 1 to 256"},
        {words({"--minimize", "--time-limit=1e999", "A"}),
         "--time-limit: '1e999' is not a number of seconds above 0"},
        {words({"--minimize", "--time-limit=nan", "A"}),
         "--time-limit: 'nan' is not a number of seconds above 0"},
        {words({"--minimize", "--time-limit=2s", "A"}),
         "--time-limit: '2s' is not a number of seconds above 0"},
        {words({"--print", "--dont-care=Ax", "A"}),
         "--dont-care: 'x' at column 2 is not a variable or operator"},
        {words({"--print", "Ax"}), "'x' at column 2 is not a variable or operator"},
        {words({"--print", "--bogus", "A"}), "unknown option '--bogus'"},
        {words({"--print", "A", "B"}), "more than one expression ('B')"},
        {words({"--print"}), "no expression given (use - to read them from standard input)"},
        {words({"--print", "--grid-size"}), "--grid-size needs a value"},
        {words({"--print", "--minimize", "A"}), "give one of --print and --minimize"},
        {words({"--print", "--pos", "A"}), "--pos goes with --minimize or --print --cover"},
        {words({"--minimize", "--cover", "A"}), "--cover goes with --print"},
        {words({"--print", "--format=png", "A"}), "--format: 'png' is not text, svg or tex"},
        {words({"--print", "--format=", "A"}), "--format: '' is not text, svg or tex"},
        {words({"--minimize", "--format=svg", "A"}), "--format=svg goes with --print"},
        {words({"--print", "--format=svg", "-"}), "--format=svg takes one EXPR, not -"},
        {words({"--print", "--cover", "--format", "tex", "-"}), "--format=tex takes one EXPR, not -"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseBatchOptions(c.arguments);
        EXPECT_FALSE(parsed.options) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(BatchOptions, TheCoverAndTheFormatOfThePrintedMap) {
    const struct {
        std::vector<std::string> arguments;
        bool cover;
        bool productOfSums;
        OutputFormat format;
    } cases[] = {
        {words({"--print", "A"}), false, false, OutputFormat::Text},
        {words({"--print", "--cover", "A"}), true, false, OutputFormat::Text},
        {words({"--cover", "--pos", "--print", "A"}), true, true, OutputFormat::Text},
        {words({"--print", "--format=svg", "A"}), false, false, OutputFormat::Svg},
        {words({"--print", "--cover", "--format", "tex", "A"}), true, false, OutputFormat::Tex},
        {words({"--print", "--format=text", "-"}), false, false, OutputFormat::Text},
    };
    for (const auto& c : cases) {
        const auto parsed = parseBatchOptions(c.arguments);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->cover, c.cover);
        EXPECT_EQ(parsed.options->productOfSums, c.productOfSums);
        EXPECT_EQ(parsed.options->format, c.format);
    }
}

TEST(BatchOptions, BatchModeIsChosenByItsActions) {
    EXPECT_TRUE(wantsBatchMode(words({"--grid-size=3", "--print", "A"})));
    EXPECT_TRUE(wantsBatchMode(words({"--minimize"})));
    EXPECT_FALSE(wantsBatchMode(words({"--help"})));
    EXPECT_FALSE(wantsBatchMode({}));
}

}  // namespace
}  // namespace kmap
