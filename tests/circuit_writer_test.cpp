// The circuits' own rules, apart from the tools that read them: each
// language's legal names (characters, keywords, case, duplicates, what is
// left of a name), --name, a term shared by outputs written once whichever
// answerer made the covers, an output named like an input, the design of a
// line of standard input, the header's don't-cares and an unproven cover,
// and constant outputs in each language.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "batch/circuit_names.h"
#include "batch/format_table.h"
#include "tests/support/batch_answers.h"

namespace kmap {
namespace {

struct NamesCase {
    CircuitLanguage language;
    std::vector<std::string> given;  // claimed in this order
    std::vector<std::string> legal;
};

TEST(CircuitNames, EachLanguageMakesEveryNameLegalAndDistinct) {
    const NamesCase cases[] = {
        {CircuitLanguage::Verilog,
         {"a[0]", "2nd", "module", "a", "A", "$x", "x y", "a.b", "a_b", "logic", "Module", "a_"},
         {"a_0_", "n2nd", "module_1", "a", "A", "n$x", "x_y", "a_b", "a_b_1", "logic_1", "Module", "a_"}},
        {CircuitLanguage::Vhdl,
         {"a[0]", "__", "in", "a", "A", "Signal", "x__y", "std_logic", "9", "a_", "IEEE", "kmap", "KMAP"},
         {"a_0", "n", "in_1", "a", "A_1", "Signal_1", "x_y", "std_logic_1", "n9", "a_2", "IEEE_1", "kmap",
          "KMAP_1"}},
        {CircuitLanguage::Blif,
         {"a[0]", "a#b", "a\\b", "\xC3\xA4", "a\tb", "module", "a", "A", "a"},
         {"a[0]", "a_b", "a_b_1", "__", "a_b_2", "module", "a", "A", "a_1"}},
    };
    for (const NamesCase& c : cases) {
        CircuitNames names(c.language);
        std::vector<std::string> legal;
        for (const std::string& name : c.given) legal.push_back(names.claim(name));
        EXPECT_EQ(legal, c.legal) << static_cast<int>(c.language);
    }
}

TEST(CircuitNames, TheChangesListEachChangedNameWithItsOriginalInPrintableText) {
    CircuitNames names(CircuitLanguage::Verilog);
    names.claim("A");
    names.claim("in\xFF");
    names.claim("t1", "t", false);  // the file's own
    names.claim("t1", "t", false);
    EXPECT_EQ(names.changes(), std::vector<std::string>{"in_ is in\\xFF"});
}

TEST(CircuitNames, ANameIsRefusedWhenEmptyOrWithNothingLeft) {
    EXPECT_EQ(designNameError(CircuitLanguage::Verilog, ""), "--name: the name is empty");
    EXPECT_EQ(designNameError(CircuitLanguage::Vhdl, "_-_"),
              "--name: '_-_' has no letter or digit, which a VHDL name needs");
    EXPECT_EQ(designNameError(CircuitLanguage::Verilog, "_-_"), std::nullopt);
    EXPECT_EQ(designNameError(CircuitLanguage::Blif, "my model"), std::nullopt);
}

std::vector<std::string> words(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

BatchOptions parsed(std::initializer_list<const char*> list) {
    const ParsedOptions options = parseBatchOptions(words(list));
    EXPECT_TRUE(options.options) << options.error;
    return *options.options;
}

// The group of a PLA file's text, answered as the options ask.
AnswerGroup plaGroup(const std::string& text, const BatchOptions& options) {
    const SourceResult read = test::readPlaText(text, options);
    EXPECT_EQ(read.error, "");
    return test::answeredGroup(read.group, options);
}

std::string written(OutputFormat format, const AnswerGroup& group, const BatchOptions& options) {
    WriterContext context;
    context.designName = options.designName;
    context.source = options.source;
    context.origin = sourceWords(options);
    return makeWriter(format, context)->write(group);
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// f = ab + a'c and g = a'c + bcd: each minimised alone, the term a'c is still one.
constexpr const char* SHARED = ".i 4\n.o 2\n.ilb a b c d\n.ob f g\n11-- 10\n0-1- 11\n-111 01\n.e\n";

TEST(CircuitWriters, ATermOfSeveralOutputsIsWrittenOnceWhicheverAnswererMadeTheCovers) {
    for (const char* how : {"--separate", "--time-limit=10"}) {
        const BatchOptions options = parsed({"--minimize", how, "--pla=f.pla"});
        const AnswerGroup group = plaGroup(SHARED, options);
        const std::string verilog = written(OutputFormat::Verilog, group, options);
        EXPECT_EQ(count(verilog, "  wire t1;\n"), 1U) << verilog;
        EXPECT_EQ(count(verilog, "  assign t1 = ~a & c;\n"), 1U) << verilog;
        EXPECT_EQ(count(verilog, "t1"), 4U) << verilog;  // declared, assigned, used by f and by g
        EXPECT_EQ(count(verilog, "wire"), 1U) << verilog;
        const std::string vhdl = written(OutputFormat::Vhdl, group, options);
        EXPECT_EQ(count(vhdl, "  signal t1 : std_logic;\n"), 1U) << vhdl;
        EXPECT_EQ(count(vhdl, "  t1 <= not a and c;\n"), 1U) << vhdl;
        const std::string blif = written(OutputFormat::Blif, group, options);
        EXPECT_EQ(count(blif, ".names a c "), 1U) << blif;
        // Three terms of two literals or more and two outputs.
        EXPECT_EQ(count(blif, "\n.names "), 5U) << blif;
        EXPECT_NE(verilog.find("// 3 distinct product terms, 1 of them used by several outputs"),
                  std::string::npos)
            << verilog;
    }
}

TEST(CircuitWriters, AnOutputNamedLikeAnInputIsRenamedAndTheHeaderSaysSo) {
    const BatchOptions options = parsed({"--minimize", "--pla=f.pla"});
    const AnswerGroup group = plaGroup(".i 2\n.o 1\n.ilb a b\n.ob a\n11 1\n.e\n", options);
    const std::string verilog = written(OutputFormat::Verilog, group, options);
    EXPECT_NE(verilog.find("  output a_1\n"), std::string::npos) << verilog;
    EXPECT_NE(verilog.find("//   a_1 is a\n"), std::string::npos) << verilog;
    EXPECT_NE(verilog.find("  assign a_1 = a & b;\n"), std::string::npos) << verilog;
    const std::string blif = written(OutputFormat::Blif, group, options);
    EXPECT_NE(blif.find(".inputs a b\n.outputs a_1\n"), std::string::npos) << blif;
    EXPECT_NE(blif.find("#   a_1 is a\n"), std::string::npos) << blif;
}

TEST(CircuitWriters, ALineOfStandardInputNamesItsDesignWithItsNumber) {
    const BatchOptions options =
        parsed({"--minimize", "--grid-size=2", "--format=verilog", "--name=top.v", "-"});
    AnswerGroup group;
    group.answers.emplace_back().mapped = test::mappedExpression(options, "Ab");
    group.line = 4;
    groupAnswerer(options)(group, options);
    const std::string verilog = written(OutputFormat::Verilog, group, options);
    EXPECT_NE(verilog.find("\nmodule top_v_4 (\n"), std::string::npos) << verilog;
    EXPECT_NE(verilog.find("// expression: Ab (line 4 of standard input)\n"), std::string::npos) << verilog;
    EXPECT_NE(written(OutputFormat::Vhdl, group, options).find("\nentity top_v_4 is\n"), std::string::npos);
    EXPECT_NE(written(OutputFormat::Blif, group, options).find("\n.model top.v_4\n"), std::string::npos);
}

TEST(CircuitWriters, TheHeaderListsTheDontCaresAsRangesAndSaysWhenACoverIsNotProven) {
    const BatchOptions options =
        parsed({"--minimize", "--grid-size=4", "--minterms=7", "--dont-care-minterms=0,1,3-5,9"});
    AnswerGroup group = test::answeredGroup(test::readSource(options).group, options);
    group.answers[0].cover->proven = false;
    const std::string vhdl = written(OutputFormat::Vhdl, group, options);
    EXPECT_NE(vhdl.find("-- source: --minterms=7 --dont-care-minterms=0,1,3-5,9\n"), std::string::npos)
        << vhdl;
    EXPECT_NE(vhdl.find("-- don't-care minterms (A the most significant bit), set as the cover chose:\n"
                        "--   F0: 0,1,3-5,9\n"),
              std::string::npos)
        << vhdl;
    EXPECT_NE(vhdl.find("-- F0: 1 product term, 2 literals, not proven minimal"), std::string::npos) << vhdl;
}

TEST(CircuitWriters, ConstantOutputsInEachLanguage) {
    struct Constant {
        const char* expression;
        bool productOfSums;
        const char* verilog;
        const char* vhdl;
        const char* blif;
    };
    const Constant constants[] = {
        {"0", false, "  assign F0 = 1'b0;\n", "  F0 <= '0';\n", ".names F0\n.end\n"},
        {"1", false, "  assign F0 = 1'b1;\n", "  F0 <= '1';\n", ".names F0\n1\n.end\n"},
        {"0", true, "  assign F0 = 1'b0;\n", "  F0 <= '0';\n", ".names F0\n.end\n"},
        {"1", true, "  assign F0 = 1'b1;\n", "  F0 <= '1';\n", ".names F0\n1\n.end\n"},
    };
    for (const Constant& c : constants) {
        const BatchOptions options = c.productOfSums
                                         ? parsed({"--minimize", "--pos", "--grid-size=2", c.expression})
                                         : parsed({"--minimize", "--grid-size=2", c.expression});
        AnswerGroup group;
        group.answers.emplace_back().mapped = test::mappedExpression(options, c.expression);
        groupAnswerer(options)(group, options);
        EXPECT_NE(written(OutputFormat::Verilog, group, options).find(c.verilog), std::string::npos)
            << c.verilog;
        EXPECT_NE(written(OutputFormat::Vhdl, group, options).find(c.vhdl), std::string::npos) << c.vhdl;
        const std::string blif = written(OutputFormat::Blif, group, options);
        EXPECT_NE(blif.find(".inputs A B\n.outputs F0\n" + std::string(c.blif)), std::string::npos) << blif;
    }
}

}  // namespace
}  // namespace kmap
