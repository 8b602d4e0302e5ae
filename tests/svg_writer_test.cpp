// The SVG picture read back as XML: a standalone SVG 1.1 document, one cell
// <rect> per map cell with the printed map's value, and loops that hold the
// cells of their term and no others, wrapping pieces at both edges.
#include "picture/svg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/cover_cases.h"
#include "tests/support/svg_map.h"

namespace kmap {
namespace {

using test::CoverCase;
using test::readSvg;
using test::Rect;
using test::rectOf;
using test::SvgMap;
using test::XmlElement;

// The value each cell of the printed map shows, as data-value writes it.
std::string cellValue(const std::string& printed) {
    // Only the two drawn glyphs need translating; whatever else the printed map shows must appear
    // unchanged in data-value.
    if (printed == "█") return "1";
    if (printed == "·") return "0";
    return printed;
}

TEST(SvgWriter, IsAStandaloneSvgDocument) {
    for (const CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        const std::string text = test::answerText(c, OutputFormat::Svg);
        const SvgMap map = readSvg(text);
        // The root is checked here by itself because forEach below visits only its descendants.
        // at() throws when an attribute is absent, which also fails the test.
        EXPECT_EQ(map.root->name, "svg");
        EXPECT_EQ(map.root->at("xmlns"), "http://www.w3.org/2000/svg");
        EXPECT_EQ(map.root->at("version"), "1.1");
        EXPECT_TRUE(map.root->has("viewBox"));
        map.root->forEach([](const XmlElement& element) {
            EXPECT_NE(element.name, "script");
            EXPECT_NE(element.name, "image");
            EXPECT_NE(element.name, "foreignObject");
            for (const auto& [name, value] : element.attributes) {
                EXPECT_EQ(name.find("href"), std::string::npos);
                // rfind from position 0 matches only a prefix: "onclick" gives 0 and is refused,
                // while a name like "version", with "on" further in, gives npos.
                EXPECT_EQ(name.rfind("on", 0), std::string::npos) << name;  // no event handlers
                if (value.find("url(") != std::string::npos) {
                    // The one reference allowed is to the clip path inside the same document, so
                    // the picture needs no other resource.
                    EXPECT_EQ(value, "url(#grid)");
                }
            }
        });
        // The raw text is searched because a stylesheet import would sit in element text, which
        // the attribute checks above do not look at.
        EXPECT_EQ(text.find("@import"), std::string::npos);
    }
}

TEST(SvgWriter, HasOneCellRectPerMapCellWithThePrintedValue) {
    for (const CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        const SvgMap map = readSvg(test::answerText(c, OutputFormat::Svg, false));
        const test::PrintedMap printed = test::readPrintedMap(test::answerText(c, OutputFormat::Text, false));
        const MapGeometry geometry = test::coverGeometry(c);
        // The right number of rects, each in range and none seen twice, together prove that every
        // map cell has exactly one. The range check is fatal because r and col index the printed
        // cells next.
        ASSERT_EQ(map.cells.size(), static_cast<std::size_t>(geometry.rowCount * geometry.columnCount));
        EXPECT_TRUE(map.loops.empty());
        CellSet seen;
        for (const XmlElement* cell : map.cells) {
            const int r = std::stoi(cell->at("data-row"));
            const int col = std::stoi(cell->at("data-column"));
            ASSERT_TRUE(r >= 0 && r < geometry.rowCount && col >= 0 && col < geometry.columnCount);
            EXPECT_FALSE(seen[cellIndex(r, col)]) << "cell " << r << "," << col << " twice";
            seen.set(cellIndex(r, col));
            EXPECT_EQ(cell->at("data-value"), cellValue(printed.cells[r][col])) << r << "," << col;
            // Cells stand in map order: column by column, row by row, the same size.
            const Rect box = rectOf(*cell);
            // The first rect serves as the origin. It is compared with itself too, so it has to be
            // row 0, column 0: at column 1 it would be expected one width to the right of where it
            // stands.
            const Rect first = rectOf(*map.cells.front());
            EXPECT_DOUBLE_EQ(box.x, first.x + col * first.width);
            EXPECT_DOUBLE_EQ(box.y, first.y + r * first.height);
        }
    }
}

// The centre of the cell rect at map row r, column c.
std::pair<double, double> cellCentre(const SvgMap& map, int r, int c) {
    // The rects are searched by their data attributes, so callers do not depend on the order in
    // which the cells were written.
    for (const XmlElement* cell : map.cells) {
        if (std::stoi(cell->at("data-row")) == r && std::stoi(cell->at("data-column")) == c) {
            const Rect box = rectOf(*cell);
            return {box.x + box.width / 2, box.y + box.height / 2};
        }
    }
    // A fatal assertion cannot be used in a function that returns a value, so a missing cell
    // records a failure and the caller carries on with the point 0,0.
    ADD_FAILURE() << "no cell " << r << "," << c;
    return {};
}

TEST(SvgWriter, LoopsHoldTheCellsOfTheirTermAndNoOthers) {
    for (const CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        const SvgMap map = readSvg(test::answerText(c, OutputFormat::Svg));
        const test::PrintedMap printed = test::readPrintedMap(test::answerText(c, OutputFormat::Text));
        const MapGeometry geometry = test::coverGeometry(c);
        for (const std::string& line : printed.legend) {
            // A legend line is a label, a space and the term, so the term is what follows the
            // first space. It must match data-term exactly.
            const std::string term = line.substr(line.find(' ') + 1);
            const CellSet group = test::groupCells(geometry, term, c.productOfSums);
            // One term may be drawn as several rects, so all pieces with its data-term are
            // gathered and judged together.
            std::vector<Rect> loops;
            for (const XmlElement* loop : map.loops) {
                if (loop->at("data-term") == term) loops.push_back(rectOf(*loop));
                EXPECT_TRUE(loop->has("rx"));
            }
            // This is fatal because without a loop each cell of the group would report its own
            // failure below.
            ASSERT_FALSE(loops.empty()) << term;
            for (int r = 0; r < geometry.rowCount; ++r) {
                for (int col = 0; col < geometry.columnCount; ++col) {
                    const auto [x, y] = cellCentre(map, r, col);
                    bool inside = false;
                    for (const Rect& loop : loops) inside = inside || loop.holds(x, y);
                    // A cell counts as held when its centre lies strictly inside at least one
                    // piece. Comparing both ways catches a loop that misses a cell of its group as
                    // well as one that reaches into a neighbour.
                    EXPECT_EQ(inside, group[cellIndex(r, col)]) << term << " at " << r << "," << col;
                }
            }
            // A piece carried past one edge of the grid has its other end at the opposite edge.
            for (const Rect& loop : loops) {
                const auto beyond = [&](auto past) {
                    bool found = false;
                    for (const Rect& other : loops) found = found || past(other);
                    return found;
                };
                // With a grid from x 40 to 200, a piece starting at 36 requires some piece of the
                // same term to end beyond 200. The search includes the piece itself, so one that
                // overhangs both sides also passes.
                if (loop.x < map.grid.x) {
                    EXPECT_TRUE(
                        beyond([&](const Rect& o) { return o.x + o.width > map.grid.x + map.grid.width; }));
                }
                if (loop.y < map.grid.y) {
                    EXPECT_TRUE(
                        beyond([&](const Rect& o) { return o.y + o.height > map.grid.y + map.grid.height; }));
                }
            }
        }
    }
}

TEST(SvgWriter, AWrappingGroupIsDrawnAsPiecesOpenAtBothEdges) {
    // This relies on the order of coverCases(): its first entry has to be the case whose group
    // lies in the four corners.
    const CoverCase corners = test::coverCases().front();  // "ab": the four corners
    const SvgMap map = readSvg(test::answerText(corners, OutputFormat::Svg));
    ASSERT_EQ(map.loops.size(), 4U);
    for (const XmlElement* loop : map.loops) {
        const Rect box = rectOf(*loop);
        const bool left = box.x < map.grid.x;
        const bool right = box.x + box.width > map.grid.x + map.grid.width;
        const bool top = box.y < map.grid.y;
        const bool bottom = box.y + box.height > map.grid.y + map.grid.height;
        // Each flag pair must differ, so a piece passes exactly one vertical and one horizontal
        // edge, as a corner piece does.
        EXPECT_NE(left, right);
        EXPECT_NE(top, bottom);
        // The clip path on the parent group cuts off the part beyond the grid, which is what makes
        // the outline look open at the edge.
        EXPECT_EQ(loop->parent->at("clip-path"), "url(#grid)");
    }
}

// An expression of random terms of 3 to 8 literals over A to K.
std::string randomExpression(unsigned seed, int terms) {
    // The standard fixes the output of mt19937 for a given seed, and the draws below are reduced
    // with % instead of a library distribution, whose results may differ between implementations.
    // The same seed therefore gives the same expression everywhere.
    std::mt19937 random(seed);
    std::string expression;
    for (int t = 0; t < terms; ++t) {
        if (!expression.empty()) expression += " + ";
        // random() % 6 is 0 to 5, which gives 3 to 8 literals. A letter may be drawn more than
        // once in a term, in either case.
        const int literals = 3 + static_cast<int>(random() % 6);
        for (int l = 0; l < literals; ++l) {
            const auto letter = static_cast<char>('A' + random() % 11);
            // The second draw picks the case: for 'C' an even number keeps 'C', an odd one gives
            // 'C' - 'A' + 'a', which is 'c'.
            expression += random() % 2 == 0 ? letter : static_cast<char>(letter - 'A' + 'a');
        }
    }
    return expression;
}

TEST(SvgWriter, TheElevenVariableMapStaysUnder300Kilobytes) {
    // This string is a named local because the cases below are built from its c_str() pointer,
    // which is valid only while it lives and is unchanged.
    const std::string heavy = randomExpression(16, 60);
    const std::vector<CoverCase> cases = {
        test::coverCases().back(),
        {"random", heavy.c_str(), 11, nullptr, false, ""},
        {"random-product", heavy.c_str(), 11, nullptr, true, ""},
    };
    for (const CoverCase& c : cases) {
        const std::string text = test::answerText(c, OutputFormat::Svg);
        EXPECT_LT(text.size(), 300U * 1024U) << c.name;
        // Eleven variables make 2 to the 11th, or 2048, cells. The count shows that the size limit
        // was met by a full map; it also requires the last cover case to have eleven variables.
        EXPECT_EQ(readSvg(text).cells.size(), 2048U);
    }
}

// A formula's "&" (and any text the writer copies) is escaped: the document
// still reads as XML, and its title gives the formula back as written.
TEST(SvgWriter, TheTitleGivesAFormulaWithMarkupCharactersBack) {
    for (const std::string formula : {"A&B", "!(A & b) | C&D"}) {
        SCOPED_TRACE(formula);
        const CoverCase c{"formula", formula.c_str(), 4, nullptr, false, ""};
        BatchOptions options = test::coverOptions(c, OutputFormat::Svg, false);
        options.source = SourceKind::Formula;
        BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
        const PipelineOutput answer = pipeline.answerText(formula);
        // An error stops the test here, before an answer without a picture is read as XML.
        ASSERT_EQ(answer.error, "");
        const SvgMap map = readSvg(answer.text);
        std::string title;
        map.root->forEach([&](const XmlElement& element) {
            // The reader has already resolved the entities, so "A&amp;B" in the file is compared
            // as "A&B". An unescaped "&" would make readSvg throw before this point.
            if (element.name == "title") title = element.text;
        });
        EXPECT_EQ(title, "Karnaugh map of " + formula);
    }
}

// Every don't-care cell, and no other, carries an "x" at its centre: in
// the middle of the cell, its baseline below the middle by less than half
// the font's size.
TEST(SvgWriter, EachDontCareCellCarriesItsX) {
    for (const CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        const SvgMap map = readSvg(test::answerText(c, OutputFormat::Svg, false));
        std::multiset<std::pair<double, double>> wanted;
        for (const XmlElement* cell : map.cells) {
            if (cell->at("data-value") == "x") {
                wanted.insert(
                    cellCentre(map, std::stoi(cell->at("data-row")), std::stoi(cell->at("data-column"))));
            }
        }
        std::multiset<std::pair<double, double>> marks;
        map.root->forEach([&](const XmlElement& element) {
            if (element.name == "text" && element.has("class") && element.at("class") == "dc") {
                EXPECT_EQ(element.text, "x");
                const double y = std::stod(element.at("y"));
                // The centre of the cell whose upper half holds the baseline's drop.
                const double cell = rectOf(*map.cells.front()).height;
                const double middle = map.grid.y + cell * (std::floor((y - map.grid.y) / cell) + 0.5);
                EXPECT_GT(y, middle);
                EXPECT_LT(y, middle + 6);
                marks.insert({std::stod(element.at("x")), middle});
            }
        });
        EXPECT_EQ(marks, wanted);
    }
}

}  // namespace
}  // namespace kmap
