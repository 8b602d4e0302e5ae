// Every group of a cell readable in text: --each draws each term's group
// alone on a map of its own under its legend line, and with the cells'
// values shown the terms are tagged by letters, which no value is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cover_cases.h"

namespace kmap {
namespace {

std::string answerWith(const BatchOptions& options, const char* expression) {
    BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
    const PipelineOutput output = pipeline.answerText(expression);
    EXPECT_EQ(output.error, "");
    return output.text;
}

// The text cut at its empty lines.
std::vector<std::string> blocks(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t end = text.find("\n\n"); end != std::string::npos; end = text.find("\n\n", at)) {
        out.push_back(text.substr(at, end + 1 - at));
        at = end + 2;
    }
    out.push_back(text.substr(at));
    return out;
}

TEST(TermMaps, EachShowsOneGroupAloneUnderItsLegendLine) {
    for (const test::CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        BatchOptions options = test::coverOptions(c, OutputFormat::Text);
        const std::string plain = answerWith(options, c.expression);
        options.each = true;
        const std::string text = answerWith(options, c.expression);
        const std::vector<std::string> parts = blocks(text);
        const test::PrintedMap whole = test::readPrintedMap(plain);
        const test::PrintedMap bare = test::readPrintedMap(test::answerText(c, OutputFormat::Text, false));
        ASSERT_EQ(parts.size(), whole.legend.size() + 1);
        EXPECT_EQ(parts[0], plain);
        const MapGeometry geometry = test::coverGeometry(c);
        for (std::size_t term = 0; term < whole.legend.size(); ++term) {
            const std::string& legend = whole.legend[term];
            EXPECT_EQ(parts[term + 1].substr(0, parts[term + 1].find('\n')), legend);
            const std::string tag = legend.substr(0, legend.find(' '));
            const CellSet group =
                test::groupCells(geometry, legend.substr(legend.find(' ') + 1), c.productOfSums);
            const test::PrintedMap alone = test::readPrintedMap(parts[term + 1]);
            ASSERT_EQ(alone.cells.size(), whole.cells.size());
            for (std::size_t r = 0; r < alone.cells.size(); ++r) {
                for (std::size_t col = 0; col < alone.cells[r].size(); ++col) {
                    const bool in = group[cellIndex(static_cast<int>(r), static_cast<int>(col))];
                    EXPECT_EQ(alone.cells[r][col] == tag, in) << tag << " at " << r << "," << col;
                    // Outside the group, the cell as the map without a cover shows it.
                    if (!in) {
                        EXPECT_EQ(alone.cells[r][col], bare.cells[r][col]) << r << "," << col;
                    }
                }
            }
        }
    }
}

TEST(TermMaps, WithTheValuesShownTheTagsAreLetters) {
    for (const test::CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        BatchOptions options = test::coverOptions(c, OutputFormat::Text);
        options.cells = CellText::Values;
        const test::PrintedMap map = test::readPrintedMap(answerWith(options, c.expression));
        std::string tags;
        for (const std::string& line : map.legend) tags += line.substr(0, line.find(' '));
        EXPECT_EQ(tags, std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").substr(0, tags.size()));
        for (const auto& row : map.cells) {
            for (const std::string& cell : row) {
                const bool value = cell == "0" || cell == "1" || cell == "x";
                EXPECT_TRUE(value || tags.find(cell) != std::string::npos) << cell;
            }
        }
    }
}

}  // namespace
}  // namespace kmap
