// The batch mode's sources: minterm lists against the equivalent
// expression, PLA files against an evaluator of the test's own (every type,
// several outputs), the messages for malformed lists and files, and the
// round trip of a minimal cover through the PLA writer and back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "batch/format_table.h"
#include "tests/support/batch_answers.h"

namespace kmap {
namespace {

BatchOptions mintermOptions(int n, std::string on, std::string dontCare) {
    BatchOptions options;
    options.action = BatchAction::Minimize;
    options.settings.gridSize = static_cast<float>(n);
    options.source = SourceKind::Minterms;
    options.minterms = std::move(on);
    options.dontCareMinterms = std::move(dontCare);
    return options;
}

// The product term of textbook minterm m over n letters, A the most significant bit.
std::string mintermTerm(unsigned m, int n) {
    std::string term;
    for (int i = 0; i < n; ++i) {
        const bool isTrue = ((m >> (n - 1 - i)) & 1U) != 0;
        term += static_cast<char>((isTrue ? 'A' : 'a') + i);
    }
    return term;
}

// The set written as a list: runs of three or more as ranges, with blanks here and there.
std::string listText(const std::vector<bool>& set, std::mt19937& random) {
    std::string text;
    for (std::size_t m = 0; m < set.size();) {
        if (!set[m]) {
            ++m;
            continue;
        }
        std::size_t end = m;
        while (end + 1 < set.size() && set[end + 1]) ++end;
        if (!text.empty()) text += random() % 3 == 0 ? ", " : ",";
        text += std::to_string(m);
        if (end >= m + 2) text += (random() % 2 == 0 ? "-" : " - ") + std::to_string(end);
        if (end < m + 2) end = m;
        m = end + 1;
    }
    return text;
}

TEST(MintermSource, ListsMeanTheSumOfTheirMinterms) {
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + round % 6;
        std::vector<bool> on(1U << n), dontCare(1U << n);
        std::string onExpression, dontCareExpression;
        for (unsigned m = 0; m < on.size(); ++m) {
            const int pick = static_cast<int>(random() % 4);
            if (pick == 0) on[m] = true;
            if (pick == 1) dontCare[m] = true;
            std::string& sum = pick == 0 ? onExpression : dontCareExpression;
            if (pick <= 1) sum += (sum.empty() ? "" : " + ") + mintermTerm(m, n);
        }
        const BatchOptions options = mintermOptions(n, listText(on, random), listText(dontCare, random));
        const SourceResult read = test::readSource(options);
        ASSERT_EQ(read.error, "") << options.minterms << " / " << options.dontCareMinterms;
        ASSERT_EQ(read.group.outputs.size(), 1U);

        BatchOptions expressionOptions;
        expressionOptions.settings.gridSize = static_cast<float>(n);
        if (!dontCareExpression.empty()) expressionOptions.dontCare = {dontCareExpression};
        const MappedFunction want =
            test::mappedExpression(expressionOptions, onExpression.empty() ? "0" : onExpression);
        EXPECT_EQ(read.group.outputs[0].function.on, want.function.on) << options.minterms;
        EXPECT_EQ(read.group.outputs[0].function.dontCare, want.function.dontCare)
            << options.dontCareMinterms;
        EXPECT_EQ(read.group.outputs[0].geometry, want.geometry);
    }
}

TEST(MintermSource, NamesWhatIsWrongWithAList) {
    struct Case {
        int n;
        const char* on;
        const char* dontCare;
        const char* error;
    };
    const Case cases[] = {
        {4, "1, 3 ,7 - 11", "", ""},
        {4, "", "", ""},
        {4, "16", "", "--minterms: 16 is not a minterm of 4 variables (0 to 15)"},
        {11, "2048", "", "--minterms: 2048 is not a minterm of 11 variables (0 to 2047)"},
        {4, "99999999999999999999", "",
         "--minterms: 99999999999999999999 is not a minterm of 4 variables (0 to 15)"},
        {4, "1-20", "", "--minterms: 20 is not a minterm of 4 variables (0 to 15)"},
        {4, "9-7", "", "--minterms: '9-7' is a backward range"},
        {4, "1,,2", "", "--minterms: '' is not a number or a range"},
        {4, "1,", "", "--minterms: '' is not a number or a range"},
        {4, "1-2-3", "", "--minterms: '1-2-3' is not a number or a range"},
        {4, "x", "", "--minterms: 'x' is not a number or a range"},
        {4, "-3", "", "--minterms: '-3' is not a number or a range"},
        {4, "1", "0x2", "--dont-care-minterms: '0x2' is not a number or a range"},
        {4, "1-6", "8,5", "minterm 5 is both in --minterms and in --dont-care-minterms"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::readSource(mintermOptions(c.n, c.on, c.dontCare)).error, c.error) << c.on;
    }
}

// A PLA text in a file of its own for the time of the test.
class PlaFileTest : public ::testing::Test {
protected:
    void TearDown() override { std::remove(path_.c_str()); }

    SourceResult read(const std::string& text) {
        std::ofstream(path_) << text;
        BatchOptions options;
        options.action = BatchAction::Minimize;
        options.source = SourceKind::Pla;
        options.plaPath = path_;
        return test::readSource(options);
    }

    const std::string path_ = ::testing::TempDir() + "kmap_test_" + std::to_string(::getpid()) + ".pla";
};

struct PlaCube {
    std::string inputs, outputs;
};

// What output k of the cubes says of minterm m (input j in bit j), as the
// type reads it: 1 ON, 0 OFF, 2 don't-care, 3 both ON and OFF.
int plaValue(const std::vector<PlaCube>& cubes, const std::string& type, int k, unsigned m) {
    bool on = false, off = false, dontCare = false;
    for (const auto& cube : cubes) {
        bool matches = true;
        for (std::size_t j = 0; j < cube.inputs.size(); ++j) {
            const char want = ((m >> j) & 1U) != 0 ? '1' : '0';
            matches = matches && (cube.inputs[j] == '-' || cube.inputs[j] == '2' || cube.inputs[j] == want);
        }
        if (!matches) continue;
        // 4 is 1, 2 is -, 3 is ~ (nothing).
        on = on || cube.outputs[k] == '1' || cube.outputs[k] == '4';
        off = off || cube.outputs[k] == '0';
        dontCare = dontCare || cube.outputs[k] == '-' || cube.outputs[k] == '2';
    }
    const bool readsD = type == "fd" || type == "fdr";
    const bool readsR = type == "fr" || type == "fdr";
    if (readsD && dontCare) return 2;
    if (readsR && on && off) return 3;
    if (on) return 1;
    if (readsR) return off ? 0 : 2;
    return 0;
}

TEST_F(PlaFileTest, EveryTypeAndOutputAgainstTheCubes) {
    std::mt19937 random(11);
    const char* types[] = {"f", "fd", "fr", "fdr"};
    for (int round = 0; round < 300; ++round) {
        const int inputs = 1 + static_cast<int>(random() % 6);
        const int outputs = 1 + static_cast<int>(random() % 3);
        const std::string type = types[round % 4];
        std::vector<PlaCube> cubes(random() % 8);
        std::string text =
            "# random\n.i " + std::to_string(inputs) + "\n.o " + std::to_string(outputs) + "\n";
        if (round % 5 != 1) text += ".type " + type + "\n";
        text += ".p " + std::to_string(cubes.size()) + "\n";
        for (auto& cube : cubes) {
            for (int j = 0; j < inputs; ++j) cube.inputs += "01--2"[random() % 5];
            for (int k = 0; k < outputs; ++k) cube.outputs += "0111--~423"[random() % 10];
            // Blanks and "|" anywhere in the cube, the line ended by CRLF now and then.
            std::string line = cube.inputs + "|" + cube.outputs;
            for (int blanks = static_cast<int>(random() % 3); blanks > 0; --blanks)
                line.insert(line.begin() + static_cast<long>(random() % (line.size() + 1)),
                            random() % 2 == 0 ? ' ' : '\t');
            text += line + (random() % 4 == 0 ? "\r\n" : "\n");
        }
        text += ".e\n";
        const std::string readType = round % 5 == 1 ? "fd" : type;  // fd when no .type is given
        bool conflict = false;
        for (int k = 0; k < outputs; ++k) {
            for (unsigned m = 0; m < (1U << inputs); ++m)
                conflict = conflict || plaValue(cubes, readType, k, m) == 3;
        }
        const SourceResult result = read(text);
        if (conflict) {
            EXPECT_NE(result.error.find(" cube covers a minterm that is "), std::string::npos) << text;
            continue;
        }
        ASSERT_EQ(result.error, "") << text;
        ASSERT_EQ(result.group.outputs.size(), static_cast<std::size_t>(outputs));
        for (int k = 0; k < outputs; ++k) {
            const BooleanFunction& f = result.group.outputs[k].function;
            EXPECT_EQ(f.variableCount, inputs);
            // Unnamed outputs: F0, F1, ..., never a map letter.
            EXPECT_EQ(result.group.outputs[k].name, std::string("F").append(std::to_string(k)));
            for (unsigned m = 0; m < (1U << inputs); ++m) {
                const int want = plaValue(cubes, readType, k, m);
                const int got = f.dontCare[m] ? 2 : f.on[m] ? 1 : 0;
                ASSERT_EQ(got, want) << text << "output " << k << ", minterm " << m;
            }
        }
    }
}

TEST_F(PlaFileTest, NamesAndTheMapOfTheInputs) {
    const SourceResult result =
        read(".i 3\n.o 2\n.ilb x y z\n.ob f g\n1-0 10\n-11 01 # a comment\n.e\n111 11\n");
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.group.outputs.size(), 2U);
    EXPECT_EQ(result.group.outputs[0].name, "f");
    EXPECT_EQ(result.group.outputs[1].name, "g");
    EXPECT_EQ(result.group.inputNames, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(result.group.outputs[0].geometry.variableCount, 3);
    EXPECT_EQ(result.group.outputs[0].geometry.letters[2], "C");
    // Input j is bit j: "1-0" is minterms 1 and 3, "-11" 6 and 7; the cube after .e is not read.
    EXPECT_EQ(result.group.outputs[0].function.on.to_ulong(), 0b00001010UL);
    EXPECT_EQ(result.group.outputs[1].function.on.to_ulong(), 0b11000000UL);
}

TEST_F(PlaFileTest, NamesTheLineOfWhatIsMalformed) {
    struct Case {
        const char* text;
        const char* error;  // after "FILE:"
    };
    const Case cases[] = {
        {".i 12\n.o 1\n", "1: .i 12: a map has at most 11 inputs"},
        {".i 0\n", "1: .i: '0' is below 1"},
        {".i x\n", "1: .i: 'x' is not a number"},
        {".i 2 3\n", "1: .i takes one number"},
        {".i 2\n11 1\n", "2: a cube before .i and .o"},
        {".i 2\n.o 1\n1 1\n", "3: the cube has 2 characters, .i and .o make 3"},
        {".i 2\n.o 1\n1x 1\n", "3: 'x' in the inputs is not 0, 1, - or 2"},
        {".i 2\n.o 1\n13 1\n", "3: '3' in the inputs is not 0, 1, - or 2"},
        {".i 2\n.o 1\n11 x\n", "3: 'x' in the outputs is not 0, 1, -, ~, 2, 3 or 4"},
        {".i 2\n.o 1\n.ilb a b c\n", "3: .ilb names 3, .i says 2"},
        {".ob f\n", "1: .ob before .o"},
        {".i 2\n.o 1\n.type frd\n", "3: .type takes f, fd, fr or fdr"},
        {".i 2\n.o 1\n.mv 3 0\n", "3: .mv is not supported (binary-valued files only)"},
        {".i 2\n.o 1\n.model x\n", "3: '.model' is not a keyword kmap reads"},
        {".i 2\n.o 1\n11 1\n.i 3\n", "4: .i after the first cube"},
        {".i 2\n.o 2\n.ob f g\n.o 3\n", "4: a second .o"},
        {".i 2\n.i 3\n", "2: a second .i"},
        {".i 2\n.o 4097\n", "2: .o 4097: kmap reads at most 4096 outputs"},
        {".i 2\n.o 1\n.p 2\n11 1\n.e\n", "3: .p says 2 cubes, the file has 1"},
        {".i 2\n.o 1\n.type fr\n11 1\n1- 0\n", "5: output F0: an OFF cube covers a minterm that is ON"},
        {".i 2\n.o 2\n.type fr\n1- 00\n11 01\n", "5: output F1: an ON cube covers a minterm that is OFF"},
        {"# nothing\n", " no .i and .o lines"},
        // The file's own bytes are named, never written raw into the message.
        {".i \x01\n", "1: .i: U+0001 is not a number"},
        {".i 2\n.o 1\n.\x01x\n", "3: '.' U+0001 'x' is not a keyword kmap reads"},
        {".i 2\n.o 1\n\xff"
         "1 1\n",
         "3: byte 0xFF in the inputs is not 0, 1, - or 2"},
        {".i 2\n.o 2\n11 \xc3\xa9\n", "3: '\xc3\xa9' (U+00E9) in the outputs is not 0, 1, -, ~, 2, 3 or 4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(c.text).error, path_ + ":" + c.error) << c.text;
    }
    BatchOptions missing;
    missing.source = SourceKind::Pla;
    missing.plaPath = path_ + ".none";
    // A file that cannot be opened is a failed read (exit 1), not bad input.
    const SourceResult result = test::readSource(missing);
    EXPECT_EQ(result.error, path_ + ".none: cannot open: No such file or directory");
    EXPECT_TRUE(result.readFailed);
}

TEST_F(PlaFileTest, MinimalCoversWrittenAsPlaReadBackAsTheSameFunctions) {
    std::mt19937 random(3);
    for (int round = 0; round < 100; ++round) {
        const int inputs = 2 + static_cast<int>(random() % 5);
        std::string text = ".i " + std::to_string(inputs) + "\n.o 3\n.ob p q r\n";
        for (int cube = 0; cube < 6; ++cube) {
            for (int j = 0; j < inputs; ++j) text += "01-"[random() % 3];
            text += ' ';
            for (int k = 0; k < 3; ++k) text += "01-"[random() % 3];
            text += '\n';
        }
        const SourceResult original = read(text);
        ASSERT_EQ(original.error, "") << text;
        BatchOptions options;
        options.action = BatchAction::Minimize;
        const AnswerGroup group = test::answeredGroup(original.group, options);
        const std::string written = makeWriter(OutputFormat::Pla, {})->write(group);
        const SourceResult back = read(written);
        ASSERT_EQ(back.error, "") << written;
        ASSERT_EQ(back.group.outputs.size(), 3U);
        for (int k = 0; k < 3; ++k) {
            const BooleanFunction& f = original.group.outputs[k].function;
            const TruthTable got = back.group.outputs[k].function.on;
            EXPECT_EQ(back.group.outputs[k].name, original.group.outputs[k].name);
            EXPECT_EQ((f.on & ~f.dontCare) & ~got, TruthTable{})
                << text << written;  // every ON minterm covered
            EXPECT_EQ(got & ~(f.on | f.dontCare), TruthTable{}) << text << written;  // no OFF minterm
        }
        // A cube shared by outputs is one line: .i, .o, .ilb, .ob, .type, .p, .e and a line a distinct cube.
        std::vector<std::pair<int, int>> distinct;
        for (const auto& answer : group.answers) {
            for (const Cube& cube : answer.cover->cubes) distinct.emplace_back(cube.mask, cube.value);
        }
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        std::size_t lines = 0;
        for (const char ch : written) lines += ch == '\n';
        EXPECT_EQ(lines, distinct.size() + 7) << written;
    }
}

}  // namespace
}  // namespace kmap
