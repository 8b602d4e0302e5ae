// The answers in other notations and with named variables, and the sources
// and formats of canonical forms, through the whole batch pipeline from a
// command line: every notation read back by the formula source (after a
// spelling of the test's own for the two it does not read), names in every
// format, maxterm lists and truth-table columns against the equivalent
// minterm lists, the canonical forms against an enumeration of the test's
// own, and what the command line refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "batch/pipeline.h"
#include "batch/source_table.h"
#include "tests/support/batch_answers.h"

namespace kmap {
namespace {

using Arguments = std::vector<std::string>;

// What the batch mode writes for a command line (or the message it refuses
// the input with, after "error: ").
std::string answer(const Arguments& arguments) {
    const ParsedOptions parsed = parseBatchOptions(arguments);
    if (!parsed.options) return "refused: " + parsed.error;
    const BatchOptions options = *parsed.options;
    BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
    const PipelineOutput output = pipeline.answerText(options.*sourceDescriptor(options.source).text);
    return output.error.empty() ? output.text : "error: " + output.error;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A random sum of products over A to D.
std::string randomExpression(std::mt19937& random) {
    std::string text;
    for (int terms = static_cast<int>(random() % 5); terms >= 0; --terms) {
        if (!text.empty()) text += " + ";
        for (int i = 0; i < 4; ++i) {
            const unsigned pick = random() % 3;
            if (pick < 2) text += static_cast<char>((pick == 0 ? 'A' : 'a') + i);
        }
    }
    return text;
}

TEST(NotationAnswers, EveryNotationReadsBackToTheSameFunction) {
    std::mt19937 random(3);
    int compared = 0;
    for (int round = 0; round < 60; ++round) {
        const std::string expression = randomExpression(random);
        const std::string lists = answer({"--minimize", "--format=minterms", "--grid-size=4", expression});
        for (const char* notation : {"kmap", "prime", "overbar", "c", "verilog", "python"}) {
            for (const bool pos : {false, true}) {
                Arguments minimize = {"--minimize", "--grid-size=4", std::string("--notation=") + notation};
                if (pos) minimize.emplace_back("--pos");
                minimize.push_back(expression);
                std::string text = answer(minimize);
                ASSERT_EQ(text.back(), '\n') << text;
                text.pop_back();
                // The spellings the formula reader does not take, turned into ones it does.
                text = replaced(text, "\xCC\x85", "'");
                text = replaced(replaced(text, "not ", "!"), " and ", " & ");
                text = replaced(replaced(replaced(text, " or ", " | "), "False", "0"), "True", "1");
                text = replaced(replaced(text, "1'b0", "0"), "1'b1", "1");
                const std::string read =
                    answer({"--minimize", "--format=minterms", "--grid-size=4", "--formula", text});
                ASSERT_EQ(read, lists) << notation << ": " << expression << " as " << text;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 60 * 12);
}

TEST(NotationAnswers, NamesInEveryFormat) {
    const std::string names = "--names=req,ack,en";
    const Arguments map = {"--grid-size=3", names};
    const auto with = [&](Arguments more) {
        Arguments arguments = map;
        arguments.insert(arguments.end(), more.begin(), more.end());
        return answer(arguments);
    };
    EXPECT_EQ(with({"--minimize", "aB + C"}), "en + req' ack\n");
    EXPECT_EQ(with({"--minimize", "--notation=verilog", "aB + C"}), "en | ~req & ack\n");
    EXPECT_EQ(with({"--minimize", "--format=json", "aB + C"}),
              "{\"variables\":[\"req\",\"ack\",\"en\"],\"form\":\"sum\",\"expression\":\"en + req' ack\","
              "\"terms\":[\"en\",\"req' ack\"],\"term_count\":2,\"literal_count\":3,\"proven\":true}\n");
    EXPECT_EQ(
        with({"--print", "--format=json", "aB + C"}),
        "{\"variables\":[\"req\",\"ack\",\"en\"],\"columns\":[\"req\",\"en\"],\"rows\":[\"ack\"],"
        "\"column_labels\":[\"aAAa\",\"ccCC\"],\"row_labels\":[\"bB\"],\"cells\":[\"0011\",\"1011\"]}\n");
    EXPECT_EQ(with({"--minimize", "--format=pla", "aB + C"}),
              ".i 3\n.o 1\n.ilb req ack en\n.ob F0\n.type f\n.p 2\n--1 1\n01- 1\n.e\n");
    EXPECT_EQ(with({"--minimize", "--format=minterms", "aB + C"}),
              "F(req, ack, en) = \xCE\xA3m(1, 2, 3, 5, 7)\n");
    EXPECT_EQ(with({"--print", "--format=truth-table", "aB + C"}).substr(0, 30),
              "req ack en | F\n0   0   0  | 0\n");
    // Pictures: the legend in the notation, and a line naming the letters the axes show.
    const std::string text = with({"--print", "--cover", "--notation=python", "aB + C"});
    EXPECT_NE(text.find("\n1 en\n2 not req and ack\nA = req, B = ack, C = en\n"), std::string::npos) << text;
    const std::string svg = with({"--print", "--cover", "--format=svg", "aB + C"});
    EXPECT_NE(svg.find(">A = req, B = ack, C = en</text>"), std::string::npos);
    EXPECT_NE(svg.find("</tspan> req' ack</text>"), std::string::npos);
    const std::string tex = answer({"--print", "--cover", "--format=tex", "--grid-size=3", "--names=x_1,y,z",
                                    "--notation=overbar", "aB + C"});
    EXPECT_NE(tex.find("{A = x\\_1, B = y, C = z}"), std::string::npos) << tex;
    EXPECT_NE(tex.find("}} $\\overline{\\mbox{x\\_1}}$ y}"), std::string::npos) << tex;
    // Names of one letter side by side: each complemented one under a bar of
    // its own, as one bar over both would read NOT (A AND B).
    const std::string bar = "$\\mkern1.5mu\\overline{\\mkern-1.5mu\\mbox{";
    const std::string barEnd = "}\\mkern-1.5mu}\\mkern1.5mu$";
    const struct {
        Arguments names;
        std::string first, second;
    } letters[] = {{{}, "A", "B"}, {{"--names=x,y,z"}, "x", "y"}};
    for (const auto& c : letters) {
        Arguments arguments{"--print", "--cover", "--format=tex", "--grid-size=3", "--notation=overbar"};
        arguments.insert(arguments.end(), c.names.begin(), c.names.end());
        arguments.push_back("ab + C");
        const std::string legend = answer(arguments);
        EXPECT_NE(legend.find("}} " + bar + c.first + barEnd + bar + c.second + barEnd + "}"),
                  std::string::npos)
            << legend;
    }
    // Without names nothing changes: no line of names under the legend.
    EXPECT_EQ(answer({"--print", "--cover", "--grid-size=3", "--notation=c", "aB + C"}).find(" = "),
              std::string::npos);
    // The letters a name does not change stay out of the line.
    EXPECT_NE(answer({"--print", "--cover", "--grid-size=2", "--names=A,y", "aB"}).find("\nB = y\n"),
              std::string::npos);
}

std::string plaFile(const std::string& text) {
    char path[] = "/tmp/kmap-notation-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    return path;
}

TEST(NotationAnswers, APlaFilesNamesOutsideTheProgramsNotation) {
    const std::string path = plaFile(".i 3\n.o 2\n.ilb x y z\n.ob f g\n11- 10\n0-1 11\n.e\n");
    EXPECT_EQ(answer({"--minimize", "--pla=" + path}),
              "f = AB + aC\ng = aC\n2 product terms, 4 literals, 3 connections\n");  // as before
    EXPECT_EQ(answer({"--minimize", "--notation=c", "--pla=" + path}),
              "f = x & y | !x & z\ng = !x & z\n2 product terms, 4 literals, 3 connections\n");
    EXPECT_EQ(answer({"--minimize", "--names=p,q,r", "--pla=" + path}),
              "f = pq + p'r\ng = p'r\n2 product terms, 4 literals, 3 connections\n");
    // The outputs minimised together are one object: its variables, then each output's expression.
    const std::string json = answer({"--minimize", "--format=json", "--notation=prime", "--pla=" + path});
    EXPECT_NE(json.find("\"variables\":[\"x\",\"y\",\"z\"],\"form\":\"sum\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"output\":\"f\",\"expression\":\"xy + x'z\""), std::string::npos) << json;
    EXPECT_EQ(answer({"--minimize", "--format=json", "--pla=" + path}).find("\"x\""), std::string::npos);
    EXPECT_EQ(answer({"--minimize", "--format=minterms", "--pla=" + path}),
              "f(x, y, z) = \xCE\xA3m(1, 3, 6, 7)\ng(x, y, z) = \xCE\xA3m(1, 3)\n");
    EXPECT_EQ(answer({"--print", "--format=truth-table", "--names=p,q,r", "--pla=" + path}).substr(0, 24),
              "p q r | f g\n0 0 0 | 0 0\n");
    EXPECT_NE(answer({"--minimize", "--format=pla", "--names=p,q,r", "--pla=" + path}).find(".ilb p q r\n"),
              std::string::npos);
    std::remove(path.c_str());
}

TEST(NotationAnswers, TheFormatsOfTheFunctionWorkOutNoCover) {
    for (const char* file : {".i 2\n.o 1\n11 1\n.e\n", ".i 2\n.o 2\n11 10\n0- 01\n.e\n"}) {
        const std::string path = plaFile(file);
        for (const char* format : {"--format=minterms", "--format=truth-table"}) {
            const ParsedOptions parsed = parseBatchOptions({"--minimize", format, "--pla=" + path});
            ASSERT_TRUE(parsed.options) << parsed.error;
            const SourceResult read = test::readSource(*parsed.options);
            ASSERT_EQ(read.error, "");
            const AnswerGroup group = test::answeredGroup(read.group, *parsed.options);
            ASSERT_FALSE(group.answers.empty());
            for (const Answer& answer : group.answers) EXPECT_FALSE(answer.cover) << format << " " << file;
            EXPECT_FALSE(group.shared);
        }
        std::remove(path.c_str());
    }
}

// The textbook numbers of a random function over n variables: '1', '0' or 'x' each.
std::string randomColumn(std::mt19937& random, int n) {
    std::string column;
    for (int m = 0; m < (1 << n); ++m) column += "01x"[random() % (m % 5 == 0 ? 3 : 2)];
    return column;
}

std::string listOf(const std::string& column, char value) {
    std::string list;
    for (std::size_t m = 0; m < column.size(); ++m) {
        if (column[m] != value) continue;
        if (!list.empty()) list += ",";
        list += std::to_string(m);
    }
    return list;
}

std::string numbers(const std::string& column, char value) {
    std::string text(1, '(');
    text.append(replaced(listOf(column, value), ",", ", ")).append(1, ')');
    return text;
}

TEST(NotationAnswers, MaxtermsAndTruthTablesAreTheirMintermLists) {
    std::mt19937 random(17);
    for (int round = 0; round < 60; ++round) {
        const int n = 1 + round % 6;
        const std::string column = randomColumn(random, n);
        const std::string size = "--grid-size=" + std::to_string(n);
        const std::string dontCare = "--dont-care-minterms=" + listOf(column, 'x');
        const std::string path = plaFile("# a column\n" + replaced(column, "x", "x\n") + "\n");
        for (const Arguments& action : {Arguments{"--minimize"}, Arguments{"--minimize", "--pos"},
                                        Arguments{"--print", "--format=json"}, Arguments{"--print"},
                                        Arguments{"--minimize", "--format=minterms"},
                                        Arguments{"--minimize", "--pos", "--format=minterms"},
                                        Arguments{"--print", "--format=truth-table"}}) {
            Arguments minterms = action;
            minterms.insert(minterms.end(), {size, "--minterms=" + listOf(column, '1'), dontCare});
            Arguments maxterms = action;
            maxterms.insert(maxterms.end(), {size, "--maxterms=" + listOf(column, '0'), dontCare});
            Arguments table = action;
            table.push_back("--truth-table=" + column);
            Arguments file = action;
            file.push_back("--truth-table=" + path);
            const std::string expected = answer(minterms);
            ASSERT_EQ(answer(maxterms), expected) << column;
            ASSERT_EQ(answer(table), expected) << column;
            ASSERT_EQ(answer(file), expected) << column;
        }
        // The canonical forms against the column itself.
        std::string variables;
        for (int i = 0; i < n; ++i)
            variables += (i > 0 ? ", " : "") + std::string(1, static_cast<char>('A' + i));
        const std::string d = listOf(column, 'x').empty() ? "" : numbers(column, 'x');
        EXPECT_EQ(
            answer({"--minimize", "--format=minterms", "--truth-table=" + column}),
            "F(" + variables + ") = \xCE\xA3m" + numbers(column, '1') + (d.empty() ? "" : " + d" + d) + "\n");
        for (const char* action : {"--minimize", "--print"}) {
            EXPECT_EQ(answer({action, "--pos", "--format=minterms", "--truth-table=" + column}),
                      "F(" + variables + ") = \xCE\xA0M" + numbers(column, '0') +
                          (d.empty() ? "" : " \xC2\xB7 d" + d) + "\n")
                << action;
        }
        std::remove(path.c_str());
    }
}

TEST(NotationAnswers, WhatTheCommandLineRefuses) {
    struct Case {
        Arguments arguments;
        const char* answer;
    };
    const Case cases[] = {
        {{"--minimize", "--notation=latex", "A"},
         "refused: --notation: 'latex' is not one of kmap, prime, overbar, c, verilog or python"},
        {{"--minimize", "--notation=kmap", "--names=x", "A"},
         "refused: --notation=kmap writes the letters A to K: it does not go with --names"},
        {{"--minimize", "--names=x,x", "A"}, "refused: --names: 'x' names two variables"},
        {{"--minimize", "--grid-size=3", "--names=x,y", "A"},
         "error: --names names A to B: the map has the variable C"},
        {{"--minimize", "--grid-size=0", "--names=x,y", "B + A"}, "x + y\n"},
        {{"--minimize", "--grid-size=2", "--minterms=1", "--maxterms=2"},
         "refused: give one of --minterms, --maxterms, --pla, --truth-table and --random"},
        {{"--minimize", "--grid-size=0", "--maxterms=1"},
         "refused: --maxterms needs --grid-size from 1 to 11"},
        {{"--minimize", "--grid-size=2", "--maxterms=1", "--dont-care-minterms=1"},
         "error: maxterm 1 is both in --maxterms and in --dont-care-minterms"},
        {{"--minimize", "--grid-size=2", "--maxterms=4"},
         "error: --maxterms: 4 is not a minterm of 2 variables (0 to 3)"},
        {{"--minimize", "--grid-size=2", "--truth-table=0110"},
         "refused: --truth-table sizes the map to its length: it does not go with --grid-size or --fixed"},
        {{"--minimize", "--truth-table=0110", "--dont-care-minterms=1"},
         "refused: --dont-care-minterms goes with --minterms or --maxterms"},
        {{"--minimize", "--truth-table=01 1"},
         "error: --truth-table: 3 values: a truth table of 1 to 11 variables has 2, 4, 8 and so on up to "
         "2048"},
        {{"--minimize", "--truth-table=/nonexistent/table"},
         "error: /nonexistent/table: cannot open: No such file or directory"},
        // A column with a stray character that names no file either: the column's fault.
        {{"--minimize", "--truth-table=01-1"},
         "error: --truth-table: '-' at column 3 is not 0, 1 or x (nor is it a file that opens: No such file "
         "or directory)"},
        {{"--minimize", "--truth-table=01 # a comment"},
         "error: 01 # a comment: cannot open: No such file or directory"},
        {{"--minimize", "--pos", "--format=truth-table", "A"},
         "refused: --format=truth-table writes every value: it does not go with --pos"},
        {{"--print", "--pos", "--format=truth-table", "A"},
         "refused: --format=truth-table writes every value: it does not go with --pos"},
        {{"--print", "--cover", "--format=minterms", "A"},
         "refused: --cover draws on a map: it goes with --format=text, svg or tex"},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(c.arguments), c.answer) << c.arguments.back();
}

}  // namespace
}  // namespace kmap
