// The PLA reader's rules, one small file each: the synonyms, separators,
// comments, line ends and keywords the binary-valued format allows, the
// meaning of each value in each type, names over several lines, the
// warnings, and each malformed line with its message.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "batch/source.h"
#include "tests/support/batch_answers.h"

namespace kmap {
namespace {

SourceResult readText(const std::string& text) {
    BatchOptions options;
    options.action = BatchAction::Minimize;
    options.source = SourceKind::Pla;
    return test::readPlaText(text, options, "f.pla");
}

// Each minterm of an output (input j in bit j): 1 ON, 0 OFF, - don't-care.
std::string values(const BooleanFunction& f) {
    std::string text;
    for (unsigned m = 0; m < (1U << f.variableCount); ++m) text += f.dontCare[m] ? '-' : f.on[m] ? '1' : '0';
    return text;
}

struct ReadCase {
    const char* what;
    const char* text;
    std::vector<std::string> outputs;  // values() of each output
    std::vector<std::string> warnings = {};
};

TEST(PlaReader, ReadsWhatTheFormatAllows) {
    const ReadCase cases[] = {
        {"2 is - in the inputs", ".i 2\n.o 1\n12 1\n", {"0101"}},
        {"4 is 1 in the outputs", ".i 2\n.o 1\n11 4\n", {"0001"}},
        {"2 is - in the outputs", ".i 1\n.o 1\n1 2\n", {"0-"}},
        {"3 is ~: nothing, even in fr", ".i 1\n.o 1\n.type fr\n1 3\n0 1\n", {"1-"}},
        {"0 is OFF in fr", ".i 1\n.o 1\n.type fr\n1 0\n", {"-0"}},
        {"~ says nothing", ".i 1\n.o 2\n1 ~1\n", {"00", "01"}},
        {"| between the planes", ".i 2\n.o 2\n1-|10\n", {"0101", "0000"}},
        {"blanks inside a cube", ".i 3\n.o 2\n1 - 1\t1 0\n", {"00000101", "00000000"}},
        {"a cube over two words", ".i 2\n.o 1\n1 -1\n", {"0101"}},
        {".end ends the file", ".i 1\n.o 1\n1 1\n.end\n0 1\n", {"01"}},
        {".e ends the file", ".i 1\n.o 1\n1 1\n.e\nnot read\n", {"01"}},
        {"# comments anywhere", "# head\n.i 1 # one\n.o 1#out\n1 1 # a cube\n#.e\n0 1\n", {"11"}},
        {"CRLF line ends", ".i 1\r\n.o 1\r\n.p 1\r\n1 1\r\n.e\r\n", {"01"}},
        {"f: - and 0 say nothing", ".i 2\n.o 1\n.type f\n1- 1\n11 -\n00 0\n", {"0101"}},
        {"fd: - is a don't-care, over ON", ".i 2\n.o 1\n1- 1\n11 -\n00 0\n", {"010-"}},
        {"fd is the default", ".i 1\n.o 1\n.type fd\n1 -\n", {"0-"}},
        {"fr: what no cube names is a don't-care", ".i 2\n.o 1\n.type fr\n1- 1\n00 0\n11 -\n", {"01-1"}},
        {"fdr: a don't-care wins over ON and OFF", ".i 2\n.o 1\n.type fdr\n1- 1\n0- 0\n-1 -\n", {"01--"}},
        {"fdr: ON and OFF taken by a later don't-care",
         ".i 1\n.o 1\n.type fdr\n1 1\n1 0\n1 -\n0 0\n",
         {"0-"}},
        {".p may follow the cubes", ".i 1\n.o 1\n1 1\n.p 1\n", {"01"}},
        {"the largest map: .i 11",
         ".i 11\n.o 1\n----------1 1\n",
         {std::string(1024, '0') + std::string(1024, '1')}},
        {"an empty file of cubes", ".i 2\n.o 1\n.e\n", {"0000"}},
        {"a title before .i",
         "my title\n.i 1\n.o 1\n1 1\n",
         {"01"},
         {"f.pla:1: warning: a line of text before .i and .o, skipped as a title"}},
        {"a repeated .type: the last counts",
         ".i 1\n.o 1\n.type f\n.type fr\n1 1\n",
         {"-1"},
         {"f.pla:4: warning: a second .type: the last one counts"}},
        {"a repeated .p: the last counts",
         ".i 1\n.o 1\n.p 3\n1 1\n.p 1\n",
         {"01"},
         {"f.pla:5: warning: a second .p: the last one counts"}},
    };
    for (const auto& c : cases) {
        const SourceResult result = readText(c.text);
        ASSERT_EQ(result.error, "") << c.what;
        EXPECT_EQ(result.warnings, c.warnings) << c.what;
        std::vector<std::string> got;
        for (const auto& mapped : result.group.outputs) got.push_back(values(mapped.function));
        EXPECT_EQ(got, c.outputs) << c.what;
    }
}

struct NamesCase {
    const char* what;
    const char* text;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    std::vector<std::string> warnings = {};
};

TEST(PlaReader, NamesGoOnOverLinesUntilACubeOrAKeyword) {
    const NamesCase cases[] = {
        {"no names", ".i 2\n.o 1\n", {}, {"F0"}},
        {"no names, several outputs", ".i 2\n.o 3\n", {}, {"F0", "F1", "F2"}},
        {"on one line", ".i 2\n.o 2\n.ilb x y\n.ob f g\n", {"x", "y"}, {"f", "g"}},
        {"over lines", ".i 3\n.o 2\n.ilb a\nb c\n.ob\nf\ng\n11- 10\n", {"a", "b", "c"}, {"f", "g"}},
        {"cut by a keyword",
         ".i 2\n.o 4\n.ob f g\n.p 1\n11 1111\n",
         {},
         {"f", "g", "F2", "F3"},
         {"f.pla:3: warning: .ob names 2 of the 4 outputs: the others are F2 to F3"}},
        {"cut by a cube",
         ".i 3\n.o 2\n.ilb x\n101 11\n",
         {"x", "B", "C"},
         {"F0", "F1"},
         {"f.pla:3: warning: .ilb names 1 of the 3 inputs: the others are B to C"}},
        {"one missing",
         ".i 1\n.o 2\n.ob f\n1 11\n",
         {},
         {"f", "F1"},
         {"f.pla:3: warning: .ob names 1 of the 2 outputs: the others are F1"}},
        {"cut by the end",
         ".i 2\n.o 2\n.ob f\n",
         {},
         {"f", "F1"},
         {"f.pla:3: warning: .ob names 1 of the 2 outputs: the others are F1"}},
        {"a repeated .ob: the last counts",
         ".i 1\n.o 1\n.ob f\n.ob g\n",
         {},
         {"g"},
         {"f.pla:4: warning: a second .ob: the last one counts"}},
        {"names with a backslash and a quote",
         ".i 1\n.o 2\n.ilb a\\b\n.ob \"q\" x\\\n",
         {"a\\b"},
         {"\"q\"", "x\\"}},
    };
    for (const auto& c : cases) {
        const SourceResult result = readText(c.text);
        ASSERT_EQ(result.error, "") << c.what;
        EXPECT_EQ(result.warnings, c.warnings) << c.what;
        std::vector<std::string> outputs;
        for (const auto& mapped : result.group.outputs) outputs.push_back(mapped.name);
        EXPECT_EQ(result.group.inputNames, c.inputs) << c.what;
        EXPECT_EQ(outputs, c.outputs) << c.what;
    }
}

TEST(PlaReader, NamesTheLineOfWhatIsMalformed) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {".i -2\n", "f.pla:1: .i: '-2' is below 1"},
        {".o -1\n", "f.pla:1: .o: '-1' is below 1"},
        {".i 2\n.o 1\n.p -1\n", "f.pla:3: .p: '-1' is below 0"},
        {".i 2-\n", "f.pla:1: .i: '2-' is not a number"},
        {".i 99999999999999999999\n", "f.pla:1: .i 99999999999999999999: a map has at most 11 inputs"},
        {".i 2\n.o 1\n.p 1\n11 1\n00 1\n", "f.pla:3: .p says 1 cube, the file has 2"},
        {".i 2\n.o 1\n.p 3\n11 1\n", "f.pla:3: .p says 3 cubes, the file has 1"},
        {"101 1\n.i 3\n.o 1\n", "f.pla:1: a cube before .i and .o"},
        {".i 2\n.o 2\n.ob f\ng h\n", "f.pla:4: .ob names 3, .o says 2"},
        {".i 2\n.o 1\n1|1\n", "f.pla:3: the cube has 2 characters, .i and .o make 3"},
        {".i 2\n.o 1\n1 11 1\n", "f.pla:3: the cube has 4 characters, .i and .o make 3"},
        {".i 1\n.o 1\n.type fdr\n1 1\n1 0\n", "f.pla:5: output F0: an OFF cube covers a minterm that is ON"},
        {".i 1\n.o 1\n.type fdr\n1 0\n0 0\n1 1\n0 -\n",
         "f.pla:6: output F0: an ON cube covers a minterm that is OFF"},
        {".i 1\n.o 1\n.type r\n", "f.pla:3: .type takes f, fd, fr or fdr"},
        {".i 1\n.o 1\n1 1\n.ob f\n", "f.pla:4: .ob after the first cube"},
    };
    for (const auto& c : cases) EXPECT_EQ(readText(c.text).error, c.error) << c.text;
    for (const char* key : {".mv", ".label", ".symbolic", ".symbolic-output", ".kiss", ".pair", ".phase"}) {
        const SourceResult result = readText(std::string(".i 2\n.o 1\n") + key + " 1 2\n11 1\n");
        EXPECT_EQ(result.error,
                  std::string("f.pla:3: ") + key + " is not supported (binary-valued files only)");
        EXPECT_FALSE(result.readFailed);
        EXPECT_TRUE(result.group.outputs.empty());
    }
}

}  // namespace
}  // namespace kmap
