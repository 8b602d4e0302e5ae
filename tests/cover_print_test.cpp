// The printed map with its minimal cover: tags in every cell a term takes by
// the first-covering rule, the other cells as --print shows them, one legend
// line per term, the colours of the palette, and ASCII alike.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/ansi_colours.h"
#include "console/cp437.h"
#include "picture/cover_map.h"
#include "picture/term_marks.h"
#include "tests/support/cover_cases.h"

namespace kmap {
namespace {

using test::CoverCase;
using test::coverCases;

// "1 aC" into its tag and its term.
std::pair<std::string, std::string> legendEntry(const std::string& line) {
    const auto space = line.find(' ');
    return {line.substr(0, space), line.substr(space + 1)};
}

std::string joinedTerms(const std::vector<std::string>& legend, bool productOfSums) {
    std::string text;
    for (const auto& line : legend) {
        if (!text.empty() && !productOfSums) text += " + ";
        text += legendEntry(line).second;
    }
    return text;
}

// The tag a cell must show: that of the first legend term whose group holds it.
std::string expectedTag(const CoverCase& c, const test::PrintedMap& printed, int r, int col) {
    const MapGeometry geometry = test::coverGeometry(c);
    for (const auto& line : printed.legend) {
        const auto [tag, term] = legendEntry(line);
        if (test::groupCells(geometry, term, c.productOfSums)[cellIndex(r, col)]) return tag;
    }
    return "";
}

void checkCoverText(const CoverCase& c, const std::string& covered, const std::string& plainText,
                    const std::string& dot, const std::string& block) {
    const test::PrintedMap printed = test::readPrintedMap(covered);
    const test::PrintedMap plain = test::readPrintedMap(plainText);
    ASSERT_EQ(printed.cells.size(), plain.cells.size());
    EXPECT_TRUE(plain.legend.empty());
    EXPECT_EQ(joinedTerms(printed.legend, c.productOfSums), c.minimal);
    for (std::size_t i = 0; i < printed.legend.size(); ++i) {
        EXPECT_EQ(legendEntry(printed.legend[i]).first, std::string(1, termTag(static_cast<int>(i))));
    }
    // The groups are of covered cells, or with --pos of empty ones.
    const std::string grouped = c.productOfSums ? dot : block;
    for (std::size_t r = 0; r < plain.cells.size(); ++r) {
        ASSERT_EQ(printed.cells[r].size(), plain.cells[r].size());
        for (std::size_t col = 0; col < plain.cells[r].size(); ++col) {
            const std::string& was = plain.cells[r][col];
            const std::string& shown = printed.cells[r][col];
            const std::string tag = expectedTag(c, printed, static_cast<int>(r), static_cast<int>(col));
            if (was == grouped) {
                EXPECT_FALSE(tag.empty()) << "a cell outside every group at " << r << "," << col;
            }
            if (was == grouped || (was == "x" && !tag.empty())) {
                EXPECT_EQ(shown, tag) << "at " << r << "," << col;
            } else {
                EXPECT_EQ(shown, was) << "at " << r << "," << col;
            }
        }
    }
}

TEST(CoverPrint, TagsEveryCellOfAGroupByTheFirstTermThatTakesIt) {
    for (const CoverCase& c : coverCases()) {
        SCOPED_TRACE(c.name);
        checkCoverText(c, test::answerText(c, OutputFormat::Text),
                       test::answerText(c, OutputFormat::Text, false), "·", "█");
    }
}

TEST(CoverPrint, ReadsTheSameInAscii) {
    for (const CoverCase& c : coverCases()) {
        SCOPED_TRACE(c.name);
        const std::string text = test::answerText(c, OutputFormat::Text, true, false, GlyphSet::Ascii);
        const std::string plainText = test::answerText(c, OutputFormat::Text, false, false, GlyphSet::Ascii);
        const test::PrintedMap printed = test::readPrintedMap(text, "|", "+");
        const test::PrintedMap plain = test::readPrintedMap(plainText, "|", "+");
        ASSERT_EQ(printed.cells.size(), plain.cells.size());
        EXPECT_EQ(joinedTerms(printed.legend, c.productOfSums), c.minimal);
        for (std::size_t r = 0; r < plain.cells.size(); ++r) {
            for (std::size_t col = 0; col < plain.cells[r].size(); ++col) {
                const std::string tag = expectedTag(c, printed, static_cast<int>(r), static_cast<int>(col));
                EXPECT_EQ(printed.cells[r][col], tag.empty() ? plain.cells[r][col] : tag);
            }
        }
    }
}

TEST(CoverPrint, TheMapAboveTheLegendIsThePrintedMap) {
    const CoverCase c{"frame", "AbC + aC + abcD + cD", 4, nullptr, false, "aC + bC + cD"};
    EXPECT_EQ(test::answerText(c, OutputFormat::Text),
              "   aAAa\n"
              "   ccCC\n"
              "  ┌────┐\n"
              "bd│··21│\n"
              "Bd│···1│\n"
              "BD│33·1│\n"
              "bD│3321│\n"
              "  └────┘\n"
              "1 aC\n"
              "2 bC\n"
              "3 cD\n");
}

TEST(CoverPrint, ColoursEachTagFromThePalette) {
    const CoverCase c{"colours", "AbC + aC + abcD + cD", 4, nullptr, false, "aC + bC + cD"};
    const std::string text = test::answerText(c, OutputFormat::Text, true, true);
    for (int term = 0; term < 3; ++term) {
        const std::string pen = "\x1b[" + std::to_string(ansiForeground(termColour(term).console)) + ";40m";
        EXPECT_NE(text.find(pen + termTag(term)), std::string::npos) << "term " << term;
        // Only legend lines start with a tag.
        EXPECT_NE(text.find("\n" + pen + termTag(term)), std::string::npos) << "the legend of term " << term;
    }
}

TEST(TermMarks, TagTheTermsInOrderThenShareOneMark) {
    std::string tags;
    for (int term = 0; term < 40; ++term) tags += termTag(term);
    // No "x": it marks a don't-care cell.
    EXPECT_EQ(tags, "123456789abcdefghijklmnopqrstuvwyz******");
    EXPECT_EQ(&termColour(0), &termColour(static_cast<int>(TERM_PALETTE.size())));
    for (std::size_t i = 0; i < TERM_PALETTE.size(); ++i) {
        for (std::size_t j = i + 1; j < TERM_PALETTE.size(); ++j) {
            EXPECT_NE(TERM_PALETTE[i].console, TERM_PALETTE[j].console);
            EXPECT_NE(TERM_PALETTE[i].rgb, TERM_PALETTE[j].rgb);
        }
    }
}

// Parity of seven variables: 64 terms of one cell each, so tags run out.
TEST(CoverPrint, TermsPastTheLastTagShareOneMark) {
    std::string expression;
    for (int m = 0; m < 128; ++m) {
        if (__builtin_popcount(static_cast<unsigned>(m)) % 2 == 0) continue;
        if (!expression.empty()) expression += " + ";
        for (int v = 0; v < 7; ++v) expression += static_cast<char>(((m >> v) & 1) != 0 ? 'A' + v : 'a' + v);
    }
    const CoverCase c{"parity", expression.c_str(), 7, nullptr, false, ""};
    const test::PrintedMap printed = test::readPrintedMap(test::answerText(c, OutputFormat::Text));
    ASSERT_EQ(printed.legend.size(), 64U);
    EXPECT_EQ(printed.legend[33].substr(0, 2), "z ");
    int shared = 0;
    for (const auto& row : printed.cells) {
        for (const auto& cell : row) shared += cell == "*" ? 1 : 0;
    }
    EXPECT_EQ(shared, 64 - TAGGED_TERMS);
}

}  // namespace
}  // namespace kmap

namespace kmap {
namespace {

// Half the cells of the 11-variable map, at random: far too hard to prove
// within a millisecond, so the drawn cover says it is not proven.
TEST(CoverPrint, ACoverCutShortByTheTimeLimitIsNotProven) {
    std::mt19937 random(18);
    std::string expression;
    for (int m = 0; m < 2048; ++m) {
        if (random() % 2 == 0) continue;
        if (!expression.empty()) expression += '+';
        for (int v = 0; v < 11; ++v) expression += static_cast<char>(((m >> v) & 1) != 0 ? 'A' + v : 'a' + v);
    }
    for (const OutputFormat format : {OutputFormat::Text, OutputFormat::Svg}) {
        BatchOptions options;
        options.cover = true;
        options.format = format;
        options.timeLimitSeconds = 0.001;
        BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
        const PipelineOutput answer = pipeline.answerText(expression);
        EXPECT_FALSE(answer.unproven.empty());
        EXPECT_FALSE(answer.text.empty());
    }
}

}  // namespace
}  // namespace kmap
