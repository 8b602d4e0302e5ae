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
        {"Abx", "'x' at column 3: the map has the variables A to K"},
        {"AL", "'L' at column 2: the map has the variables A to K"},
        {"l", "'l' at column 1: the map has the variables A to K"},
        {"ABcDefgHIjkL + AbCd", "'L' at column 12: the map has the variables A to K"},  // the menu's sample
        {"Z@", "'Z' at column 1: the map has the variables A to K"},
        {"A@z", "'@' at column 2 is not a variable or operator"},  // not a letter: next to A and Z
        {"A[", "'[' at column 2 is not a variable or operator"},
        {"A*B", "'*' at column 2 is not a variable or operator"},
        {"A\tB", ""},  // a tab is a blank
        {"A\x01", "U+0001 at column 2 is not a variable or operator"},
        {"A\x7f", "U+007F at column 2 is not a variable or operator"},
        {"(A)", "'(' at column 1 is not a variable or operator"},
        {"A1", "'1' at column 2 is not a variable or operator"},  // a menu command, not an operator
        {"A·B", "'·' (U+00B7) at column 2 is not a variable or operator"},
        {"éA+x", "'é' (U+00E9) at column 1 is not a variable or operator"},
        {"Aé+x", "'é' (U+00E9) at column 2 is not a variable or operator"},
        {"A\u200bB", "U+200B at column 2 is not a variable or operator"},  // invisible: the code point only
        {"\u00a0A", "U+00A0 at column 1 is not a variable or operator"},
        {"A\ufeff", "U+FEFF at column 2 is not a variable or operator"},
        {"A\U0001F600", "'\U0001F600' (U+1F600) at column 2 is not a variable or operator"},
        {"A\xff", "byte 0xFF at column 2 is not a variable or operator"},
        {"A\xc3", "byte 0xC3 at column 2 is not a variable or operator"},  // a cut UTF-8 sequence
        {"0", ""},  // the constants the minimiser answers
        {" 1\t", ""},
        {"A + 1", "'1' at column 5 is not a variable or operator"},
        {"10", "'1' at column 1 is not a variable or operator"},
    };
    for (const auto& c : cases) {
        const auto error = expressionError(c.text);
        EXPECT_EQ(error.value_or(""), c.error) << c.text;
    }
}

TEST(ExpressionCheck, EqualsSignReadsAsPlusAndTabAsBlank) {
    EXPECT_EQ(normalizedExpression("A=b =\tC"), "A+b + C");
}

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
    EXPECT_TRUE(defaults.options->dontCare.empty());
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
    EXPECT_EQ(all.options->dontCare, std::vector<std::string>{"a+B"});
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
         "--time-limit: '0' is not a number of seconds above 0 and at most 1000000"},
        {words({"--minimize", "--jobs=0", "-"}), "--jobs: '0' is not a whole number from 1 to 256"},
        {words({"--minimize", "--jobs=257", "-"}), "--jobs: '257' is not a whole number from 1 to 256"},
        {words({"--minimize", "--jobs=2x", "-"}), "--jobs: '2x' is not a whole number from 1 to 256"},
        {words({"--minimize", "--time-limit=1e999", "A"}),
         "--time-limit: '1e999' is not a number of seconds above 0 and at most 1000000"},
        {words({"--minimize", "--time-limit=nan", "A"}),
         "--time-limit: 'nan' is not a number of seconds above 0 and at most 1000000"},
        {words({"--minimize", "--time-limit=2s", "A"}),
         "--time-limit: '2s' is not a number of seconds above 0 and at most 1000000"},
        {words({"--print", "--dont-care=Ax", "A"}),
         "--dont-care: 'x' at column 2: the map has the variables A to K"},
        {words({"--print", "Ax"}), "'x' at column 2: the map has the variables A to K"},
        {words({"--print", "--bogus", "A"}), "unknown option '--bogus'"},
        {words({"--print", "A", "B"}), "more than one expression ('B')"},
        {words({"--print"}), "no expression given (use - to read them from standard input)"},
        {words({"--print", "--grid-size"}), "--grid-size needs a value"},
        {words({"--print", "--minimize", "A"}), "give one of --print and --minimize"},
        {words({"--print", "--pos", "A"}), "--pos goes with --minimize or --print --cover"},
        {words({"--minimize", "--cover", "A"}), "--cover goes with --print"},
        {words({"--minimize", "--layout=textbook", "A"}), "--layout goes with --print"},
        {words({"--print", "--layout=book", "A"}), "--layout: 'book' is not screen or textbook"},
        {words({"--minimize", "--cells=values", "A"}), "--cells goes with --print"},
        {words({"--print", "--caption", "A"}), "--caption goes with --print --cover"},
        {words({"--print", "--each", "A"}), "--each goes with --print --cover in text"},
        {words({"--print", "--cover", "--each", "--format=svg", "A"}),
         "--each goes with --print --cover in text"},
        {words({"--print", "--cells=numbers", "A"}), "--cells: 'numbers' is not marks, values or minterms"},
        {words({"--print", "--cells=minterms", "A"}),
         "--cells=minterms in text goes with --layout=textbook: the map screen's cells hold one character"},
        {words({"--print", "--format=png", "A"}),
         "--format: 'png' is not one of text, json, pla, verilog, vhdl, blif, svg, tex, minterms, "
         "truth-table"},
        {words({"--print", "--format=", "A"}),
         "--format: '' is not one of text, json, pla, verilog, vhdl, blif, svg, tex, minterms, truth-table"},
        {words({"--minimize", "--format=svg", "A"}), "--format=svg goes with --print"},
        {words({"--print", "--format=svg", "-"}), "--format=svg takes one EXPR, not -"},
        {words({"--print", "--cover", "--format", "tex", "-"}), "--format=tex takes one EXPR, not -"},
        {words({"--print", "--pos", "A"}), "--pos goes with --minimize or --print --cover"},
        {words({"--minimize", "--pos=1", "A"}), "--pos takes no value"},
        {words({"--print=yes", "A"}), "--print takes no value"},
        {words({"--minimize", "-p", "A"}), "unknown option '-p'"},
        {words({"--minimize", "-x"}), "unknown option '-x'"},
        {words({"--minimize", "--", "-x"}), "'-' at column 1 is not a variable or operator"},
        {words({"--minimize", "--time-limit=0x10", "A"}),
         "--time-limit: '0x10' is not a number of seconds above 0 and at most 1000000"},
        {words({"--minimize", "--time-limit=+1", "A"}),
         "--time-limit: '+1' is not a number of seconds above 0 and at most 1000000"},
        {words({"--minimize", "--time-limit=inf", "A"}),
         "--time-limit: 'inf' is not a number of seconds above 0 and at most 1000000"},
        {words({"--minimize", "--time-limit=1000001", "A"}),
         "--time-limit: '1000001' is not a number of seconds above 0 and at most 1000000"},
        {words({"--minimize", "--time-limit=.", "A"}),
         "--time-limit: '.' is not a number of seconds above 0 and at most 1000000"},
        {words({"--minimize", "--time-limit=1e", "A"}),
         "--time-limit: '1e' is not a number of seconds above 0 and at most 1000000"},
        {words({"--minimize", "--format=svgz", "A"}),
         "--format: 'svgz' is not one of text, json, pla, verilog, vhdl, blif, svg, tex, minterms, "
         "truth-table"},
        {words({"--print", "--format=pla", "A"}), "--format=pla goes with --minimize"},
        {words({"--print", "--format=verilog", "A"}), "--format=verilog goes with --minimize"},
        {words({"--print", "--format=blif", "--pla=f.pla"}), "--format=blif goes with --minimize"},
        {words({"--minimize", "--format=vhdl", "--name=", "A"}), "--name: the name is empty"},
        {words({"--minimize", "--format=verilog", "--name", "", "A"}), "--name: the name is empty"},
        {words({"--minimize", "--format=vhdl", "--name=__", "A"}),
         "--name: '__' has no letter or digit, which a VHDL name needs"},
        {words({"--minimize", "--format=vhdl", "--name=\xC3\xA4", "A"}),
         "--name: '\xC3\xA4' has no letter or digit, which a VHDL name needs"},
        {words({"--minimize", "--name=top", "A"}),
         "--name names a circuit: it goes with --format=verilog, vhdl or blif"},
        {words({"--minimize", "--format=pla", "--name=top", "A"}),
         "--name names a circuit: it goes with --format=verilog, vhdl or blif"},
        {words({"--minimize", "--pos", "--format=pla", "A"}),
         "--format=pla writes a sum of products: it does not go with --pos"},
        {words({"--minimize", "--minterms=1", "A"}),
         "EXPR ('A') does not go with --minterms, --maxterms, --pla, --truth-table or --random"},
        {words({"--minimize", "--minterms=1", "--pla=f.pla"}),
         "give one of --minterms, --maxterms, --pla, --truth-table and --random"},
        {words({"--minimize", "--minterms=1", "--grid-size=0"}), "--minterms needs --grid-size from 1 to 11"},
        {words({"--minimize", "--minterms=1", "--fixed=0"}),
         "--minterms numbers the first letters: it does not go with --fixed=0"},
        {words({"--minimize", "--minterms=1", "--dont-care=A"}),
         "--dont-care goes with EXPR (use --dont-care-minterms with --minterms)"},
        {words({"--minimize", "--dont-care-minterms=1", "A"}),
         "--dont-care-minterms goes with --minterms or --maxterms"},
        {words({"--minimize", "--formula", "--pla=f.pla"}),
         "--formula reads EXPR: it does not go with --minterms, --maxterms, --pla, --truth-table or "
         "--random"},
        {words({"--minimize", "--pla=f.pla", "--grid-size=3"}),
         "--pla sizes the map to its inputs: it does not go with --grid-size or --fixed"},
        // One PLA file a run: a second is never dropped silently.
        {words({"--minimize", "--pla=f.pla", "--pla", "g.pla"}), "more than one --pla ('g.pla')"},
        {words({"--minimize", "--pla=-", "--pla=-"}), "more than one --pla ('-')"},
        {words({"--minimize", "--random=4", "--grid-size=4"}),
         "--random sizes the map to N: it does not go with --grid-size or --fixed"},
        {words({"--minimize", "--random=4", "A"}),
         "EXPR ('A') does not go with --minterms, --maxterms, --pla, --truth-table or --random"},
        {words({"--minimize", "--seed=3", "A"}), "--seed goes with --random"},
        {words({"--minimize", "--dont-care-share=3", "A"}), "--dont-care-share goes with --random"},
        {words({"--minimize", "--random=4", "--seed=18446744073709551616"}),
         "--seed: '18446744073709551616' is not a whole number from 0 to 18446744073709551615"},
        {words({"--minimize", "--random=4", "--seed=+1"}),
         "--seed: '+1' is not a whole number from 0 to 18446744073709551615"},
        {words({"--print", "--explain", "A"}), "--explain goes with --minimize"},
        {words({"--print", "--cover", "--all", "A"}), "--all goes with --minimize"},
        {words({"--print", "--check=A", "A"}), "--check goes with --minimize or --print --cover"},
        {words({"--minimize", "--check=A", "-"}), "--check takes one EXPR, not -"},
        {words({"--minimize", "--explain", "--format=pla", "A"}),
         "--format=pla does not write the steps or the check: it does not go with --explain"},
        {words({"--minimize", "--check", "A", "--format=pla", "A"}),
         "--format=pla does not write the steps or the check: it does not go with --check"},
        {words({"--minimize", "--all", "--format=truth-table", "A"}),
         "--format=truth-table does not write the steps or the check: it does not go with --all"},
        {words({"--print", "--cover", "--check=A", "--format=svg", "A"}),
         "--format=svg does not draw the answer of --check: it goes with --format=text"},
        {words({"--minimize", "--random=4", "--dont-care-share=101"}),
         "--dont-care-share: '101' is not a whole number from 0 to 100"},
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

TEST(BatchOptions, ConventionsOfTheCommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        std::string expression;
        std::vector<std::string> dontCare;
        double timeLimit;
    };
    const Case cases[] = {
        {words({"--minimize", "--", "A"}), "A", {}, 10},
        {words({"--minimize", "--dont-care=A", "--dont-care", "b", "C"}), "C", {"A", "b"}, 10},
        {words({"--minimize", "--time-limit=.5", "1"}), "1", {}, 0.5},
        {words({"--minimize", "--time-limit=2.5", "0"}), "0", {}, 2.5},
        {words({"--minimize", "--time-limit=1e3", "A\tB"}), "A B", {}, 1000},
        {words({"--minimize", "--time-limit=1000000", "A"}), "A", {}, 1e6},
        {words({"--minimize", "--time-limit=25E-1", "A"}), "A", {}, 2.5},
    };
    for (const auto& c : cases) {
        const auto parsed = parseBatchOptions(c.arguments);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->expression, c.expression);
        EXPECT_EQ(parsed.options->dontCare, c.dontCare);
        EXPECT_EQ(parsed.options->timeLimitSeconds, c.timeLimit);
    }
}

TEST(BatchOptions, SourcesAndFormats) {
    const auto minterms = parseBatchOptions(
        words({"--minimize", "--grid-size=4", "--minterms=1,3", "--dont-care-minterms=0", "--format=json"}));
    ASSERT_TRUE(minterms.options) << minterms.error;
    EXPECT_EQ(minterms.options->source, SourceKind::Minterms);
    EXPECT_EQ(minterms.options->minterms, "1,3");
    EXPECT_EQ(minterms.options->dontCareMinterms, "0");
    EXPECT_EQ(minterms.options->format, OutputFormat::Json);
    const auto repeated =
        parseBatchOptions(words({"--minimize", "--minterms=1", "--minterms=", "--minterms", "4-5"}));
    ASSERT_TRUE(repeated.options) << repeated.error;
    EXPECT_EQ(repeated.options->minterms, "1,4-5");

    const auto pla = parseBatchOptions(words({"--minimize", "--pla", "-", "--format=pla"}));
    ASSERT_TRUE(pla.options) << pla.error;
    EXPECT_EQ(pla.options->source, SourceKind::Pla);
    EXPECT_EQ(pla.options->plaPath, "-");
    EXPECT_EQ(pla.options->format, OutputFormat::Pla);

    // A formula is kept as given: its map decides which letters it may use.
    const auto formula = parseBatchOptions(words({"--print", "--formula", "--dont-care=A^b", "!(A+L)"}));
    ASSERT_TRUE(formula.options) << formula.error;
    EXPECT_EQ(formula.options->source, SourceKind::Formula);
    EXPECT_EQ(formula.options->expression, "!(A+L)");
    EXPECT_EQ(formula.options->dontCare, std::vector<std::string>{"A^b"});
}

TEST(BatchOptions, HelpAnywhereBeforeTheEndOfOptions) {
    EXPECT_TRUE(wantsHelp(words({"--minimize", "--help"})));
    EXPECT_TRUE(wantsHelp(words({"--print", "A", "-h"})));
    EXPECT_TRUE(wantsHelp(words({"-h"})));
    EXPECT_FALSE(wantsHelp(words({"--print", "--", "-h"})));
    EXPECT_FALSE(wantsBatchMode(words({"--", "--print"})));
}

TEST(BatchOptions, VersionAnywhereBeforeTheEndOfOptionsUnlessHelpComesFirst) {
    EXPECT_TRUE(wantsVersion(words({"--version"})));
    EXPECT_TRUE(wantsVersion(words({"--minimize", "--version"})));
    EXPECT_TRUE(wantsVersion(words({"--version", "extra"})));
    EXPECT_TRUE(wantsVersion(words({"--version", "--help"})));
    EXPECT_FALSE(wantsHelp(words({"--version", "--help"})));
    EXPECT_TRUE(wantsHelp(words({"--help", "--version"})));
    EXPECT_FALSE(wantsVersion(words({"--help", "--version"})));
    EXPECT_FALSE(wantsVersion(words({"--print", "--", "--version"})));
}

TEST(BatchOptions, TopLevelMistakesNameTheWord) {
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {words({"AB"}), "'AB': give --print or --minimize before an expression"},
        {words({"--min", "AB"}), "unknown option '--min'"},
        {words({"-p", "A"}), "unknown option '-p'"},
        {words({"--bogus"}), "unknown option '--bogus'"},
        {words({"--grid-size=2", "AB"}), "'--grid-size=2': give --print or --minimize with this option"},
        {words({"--pla=f.pla"}), "'--pla=f.pla': give --print or --minimize with this option"},
        {words({"--print=1"}), "--print takes no value"},
        {words({"--", "--print"}), "'--print': give --print or --minimize before an expression"},
        {words({"--"}), "give --print or --minimize and an expression after the options"},
    };
    for (const auto& c : cases) EXPECT_EQ(topLevelError(c.arguments), c.error);
}

TEST(BatchOptions, JobsWithoutTheStreamIsSaidToBeIgnored) {
    const std::string ignored = "--jobs is ignored: it answers the lines of standard input (EXPR -)";
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> warnings;
    } cases[] = {
        {words({"--minimize", "--jobs=2", "A"}), {ignored}},
        {words({"--minimize", "--jobs=2", "--pla=-"}), {ignored}},
        {words({"--minimize", "--jobs=2", "-"}), {}},
        {words({"--minimize", "A"}), {}},
    };
    for (const auto& c : cases) {
        const auto parsed = parseBatchOptions(c.arguments);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.warnings, c.warnings);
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
