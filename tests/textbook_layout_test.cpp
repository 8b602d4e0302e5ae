// --layout=textbook against the maps a textbook prints: where each minterm
// stands on the 3-, 4- and 5-variable maps and the headings above and beside
// them, in text and JSON; and every loop of a cover, in SVG and in text,
// holding exactly its term's cells on the textbook's map.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cover_cases.h"
#include "tests/support/svg_map.h"

namespace kmap {
namespace {

// The minterm of each cell of a classic textbook map, row by row (A the most
// significant digit of a minterm's number), with its headings.
struct TextbookMap {
    int variables;
    const char* heading;                // the first line of the text map
    std::vector<std::string> rowCodes;  // before each row
    std::vector<std::vector<int>> minterms;
};

const std::vector<TextbookMap>& textbookMaps() {
    static const std::vector<TextbookMap> maps = {
        {3, "A\\BC 00 01 11 10", {"0", "1"}, {{0, 1, 3, 2}, {4, 5, 7, 6}}},
        {4,
         "AB\\CD 00 01 11 10",
         {"00", "01", "11", "10"},
         {{0, 1, 3, 2}, {4, 5, 7, 6}, {12, 13, 15, 14}, {8, 9, 11, 10}}},
        {5,
         "AB\\CDE 000 001 011 010 110 111 101 100",
         {"00", "01", "11", "10"},
         {{0, 1, 3, 2, 6, 7, 5, 4},
          {8, 9, 11, 10, 14, 15, 13, 12},
          {24, 25, 27, 26, 30, 31, 29, 28},
          {16, 17, 19, 18, 22, 23, 21, 20}}},
    };
    return maps;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

PipelineOutput run(BatchOptions options, std::string_view text) {
    options.layout = MapLayout::Textbook;
    options.settings.fixedFlag = 1;
    BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
    return pipeline.answerText(text);
}

BatchOptions mintermOptions(int variables, OutputFormat format) {
    BatchOptions options;
    options.settings.gridSize = static_cast<float>(variables);
    options.source = SourceKind::Minterms;
    options.format = format;
    return options;
}

TEST(TextbookLayout, EachMintermStandsWhereTheTextbookPutsIt) {
    for (const TextbookMap& map : textbookMaps()) {
        SCOPED_TRACE(map.variables);
        for (std::size_t r = 0; r < map.minterms.size(); ++r) {
            for (std::size_t c = 0; c < map.minterms[r].size(); ++c) {
                const std::string minterm = std::to_string(map.minterms[r][c]);
                const PipelineOutput json = run(mintermOptions(map.variables, OutputFormat::Json), minterm);
                ASSERT_EQ(json.error, "");
                const auto cells = nlohmann::json::parse(json.text).at("cells");
                ASSERT_EQ(cells.size(), map.minterms.size());
                for (std::size_t row = 0; row < cells.size(); ++row) {
                    const std::string cellsOfRow = cells[row];
                    ASSERT_EQ(cellsOfRow.size(), map.minterms[r].size());
                    for (std::size_t column = 0; column < cellsOfRow.size(); ++column) {
                        EXPECT_EQ(cellsOfRow[column], row == r && column == c ? '1' : '0')
                            << "minterm " << minterm << " at " << row << "," << column;
                    }
                }
            }
        }
    }
}

TEST(TextbookLayout, TheHeadingsAreTheTextbooks) {
    for (const TextbookMap& map : textbookMaps()) {
        SCOPED_TRACE(map.variables);
        const PipelineOutput text = run(mintermOptions(map.variables, OutputFormat::Text), "0");
        ASSERT_EQ(text.error, "");
        const std::vector<std::string> printed = lines(text.text);
        ASSERT_EQ(printed.size(), map.rowCodes.size() + 1);
        EXPECT_EQ(printed[0], map.heading);
        const std::string heading = map.heading;
        const std::size_t left = heading.find(' ');
        for (std::size_t r = 0; r < map.rowCodes.size(); ++r) {
            // The row's code ends where the heading's letters do.
            EXPECT_EQ(printed[r + 1].substr(0, left),
                      std::string(left - map.rowCodes[r].size(), ' ') + map.rowCodes[r]);
        }
        // Minterm 0's block stands under the last digit of the first column's code.
        const std::size_t firstCode = heading.find(' ') + 1;
        const std::size_t codeLength = heading.find(' ', firstCode) - firstCode;
        EXPECT_EQ(printed[1].substr(firstCode + codeLength - 1, 3), "█");

        const PipelineOutput json = run(mintermOptions(map.variables, OutputFormat::Json), "0");
        const auto object = nlohmann::json::parse(json.text);
        const std::string letters = heading.substr(0, left);
        const std::string rowLetters = letters.substr(0, letters.find('\\'));
        const std::string columnLetters = letters.substr(letters.find('\\') + 1);
        ASSERT_EQ(object.at("rows").size(), rowLetters.size());
        ASSERT_EQ(object.at("columns").size(), columnLetters.size());
        for (std::size_t i = 0; i < rowLetters.size(); ++i) {
            EXPECT_EQ(object["rows"][i], std::string(1, rowLetters[i]));
            // The labels of a row variable: its digit of each row's code.
            std::string digits;
            for (const std::string& code : map.rowCodes) digits += code[i];
            EXPECT_EQ(object["row_labels"][i], digits);
        }
        for (std::size_t i = 0; i < columnLetters.size(); ++i) {
            EXPECT_EQ(object["columns"][i], std::string(1, columnLetters[i]));
        }
    }
}

// --cells=minterms: each cell's number as the textbook gives it, in text
// (instead of the value), in SVG and in TeX (in the cell's corner).
TEST(TextbookLayout, TheCellsCarryTheTextbooksMintermNumbers) {
    for (const TextbookMap& map : textbookMaps()) {
        SCOPED_TRACE(map.variables);
        BatchOptions options = mintermOptions(map.variables, OutputFormat::Text);
        options.cells = CellText::Minterms;
        const PipelineOutput text = run(options, "0");
        ASSERT_EQ(text.error, "");
        const std::vector<std::string> printed = lines(text.text);
        ASSERT_EQ(printed.size(), map.minterms.size() + 1);
        for (std::size_t r = 0; r < map.minterms.size(); ++r) {
            std::istringstream row(printed[r + 1]);
            std::string code;
            row >> code;
            EXPECT_EQ(code, map.rowCodes[r]);
            for (const int minterm : map.minterms[r]) {
                int number = -1;
                row >> number;
                EXPECT_EQ(number, minterm) << printed[r + 1];
            }
        }
        for (const OutputFormat format : {OutputFormat::Svg, OutputFormat::Tex}) {
            options.format = format;
            const PipelineOutput picture = run(options, "0");
            ASSERT_EQ(picture.error, "");
            // Every number once, in the order of the cells, row by row.
            std::size_t at = 0;
            for (const auto& row : map.minterms) {
                for (const int minterm : row) {
                    const std::string digits = std::to_string(minterm);
                    if (format == OutputFormat::Svg) {
                        std::string number = "class=\"n\">";
                        number += digits;
                        number += '<';
                        at = picture.text.find(number, at);
                    } else {
                        // "\node[...text=kmapNumber...] at (x,y) {7};"
                        std::string number(1, '{');
                        number += digits;
                        number += "};";
                        at = picture.text.find(number, picture.text.find("kmapNumber,", at));
                    }
                    ASSERT_NE(at, std::string::npos) << minterm;
                    ++at;
                }
            }
        }
    }
}

// --cells=values writes 1 and 0 where the marks are a block and a dot.
TEST(CellValues, AreThePrintedMarksAsDigits) {
    for (const test::CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        BatchOptions options = test::coverOptions(c, OutputFormat::Text, false);
        const std::string marks = test::answerText(c, OutputFormat::Text, false);
        options.cells = CellText::Values;
        BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
        const test::PrintedMap values = test::readPrintedMap(pipeline.answerText(c.expression).text);
        const test::PrintedMap printed = test::readPrintedMap(marks);
        ASSERT_EQ(values.cells.size(), printed.cells.size());
        for (std::size_t r = 0; r < printed.cells.size(); ++r) {
            for (std::size_t col = 0; col < printed.cells[r].size(); ++col) {
                const std::string& mark = printed.cells[r][col];
                EXPECT_EQ(values.cells[r][col], mark == "█"   ? "1"
                                                : mark == "·" ? "0"
                                                              : mark)
                    << r << "," << col;
            }
        }
    }
}

// The value of a variable at a textbook cell, worked out here from the
// reflected Gray code: on an axis of `count` variables, the one at `index`
// (0 the most significant) is digit count - 1 - index of line ^ (line >> 1).
bool variableAt(int variables, int slot, int row, int column) {
    const int rows = variables / 2;
    const bool onRows = slot < rows;
    const int count = onRows ? rows : variables - rows;
    const int index = onRows ? slot : slot - rows;
    const int line = onRows ? row : column;
    const int gray = line ^ (line >> 1);
    return ((gray >> (count - 1 - index)) & 1) != 0;
}

// The cells of a product term ("AbC") on the textbook map.
CellSet termCells(int variables, const std::string& term) {
    CellSet cells;
    const int rows = 1 << (variables / 2);
    const int columns = 1 << (variables - variables / 2);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            bool holds = true;
            for (const char letter : term) {
                const bool upper = letter >= 'A' && letter <= 'Z';
                const int slot = (upper ? letter - 'A' : letter - 'a');
                holds = holds && variableAt(variables, slot, r, c) == upper;
            }
            if (holds) cells.set(cellIndex(r, c));
        }
    }
    return cells;
}

// Random sums of products of 1 to 4 literals on maps of 2 to 8 variables.
std::vector<test::CoverCase> randomCases(std::vector<std::string>& texts) {
    std::mt19937 random(27);
    texts.clear();
    for (int variables = 2; variables <= 8; ++variables) {
        for (int round = 0; round < 4; ++round) {
            std::string expression;
            for (int t = 0; t < 5; ++t) {
                if (!expression.empty()) expression += " + ";
                const int literals = 1 + static_cast<int>(random() % 4);
                for (int l = 0; l < literals; ++l) {
                    const auto letter = static_cast<char>('A' + random() % variables);
                    expression += random() % 2 == 0 ? letter : static_cast<char>(letter - 'A' + 'a');
                }
            }
            texts.push_back(expression);
        }
    }
    std::vector<test::CoverCase> cases;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int variables = 2 + static_cast<int>(i / 4);
        cases.push_back({"random", texts[i].c_str(), variables, nullptr, false, ""});
    }
    return cases;
}

TEST(TextbookLayout, EveryLoopHoldsItsTermsCellsAndNoOthers) {
    std::vector<std::string> texts;
    for (const test::CoverCase& c : randomCases(texts)) {
        SCOPED_TRACE(std::string(c.expression) + " on " + std::to_string(c.gridSize));
        BatchOptions options = test::coverOptions(c, OutputFormat::Svg);
        const PipelineOutput svg = run(options, c.expression);
        ASSERT_EQ(svg.error, "");
        options.format = OutputFormat::Text;
        const PipelineOutput text = run(options, c.expression);
        const test::SvgMap map = test::readSvg(svg.text);
        const int rows = 1 << (c.gridSize / 2);
        const int columns = 1 << (c.gridSize - c.gridSize / 2);
        ASSERT_EQ(map.cells.size(), static_cast<std::size_t>(rows * columns));
        const double cell = test::rectOf(*map.cells.front()).width;
        // The terms in printed order, as the loops name them.
        std::vector<std::string> terms;
        for (const auto* loop : map.loops) {
            if (terms.empty() || terms.back() != loop->at("data-term"))
                terms.push_back(loop->at("data-term"));
        }
        ASSERT_FALSE(terms.empty());
        std::vector<CellSet> groups;
        for (const std::string& term : terms) {
            groups.push_back(term == "1" ? ~CellSet{} : termCells(c.gridSize, term));
            for (int r = 0; r < rows; ++r) {
                for (int col = 0; col < columns; ++col) {
                    const double x = map.grid.x + (col + 0.5) * cell;
                    const double y = map.grid.y + (r + 0.5) * cell;
                    bool inside = false;
                    for (const auto* loop : map.loops) {
                        inside = inside || (loop->at("data-term") == term && test::rectOf(*loop).holds(x, y));
                    }
                    EXPECT_EQ(inside, groups.back()[cellIndex(r, col)]) << term << " at " << r << "," << col;
                }
            }
        }
        // The text map: each cell's tag is that of a term holding it, a dot where none does.
        ASSERT_EQ(text.error, "");
        const std::vector<std::string> printed = lines(text.text);
        ASSERT_GT(printed.size(), static_cast<std::size_t>(rows) + terms.size());
        const std::size_t first = printed.size() - terms.size() - static_cast<std::size_t>(rows);
        const int rowDigits = c.gridSize / 2;
        const int columnDigits = c.gridSize - rowDigits;
        const auto headingWidth = static_cast<int>(printed[0].find(' '));
        const bool beside = first == 1;  // the codes on the heading's line
        for (int r = 0; r < rows; ++r) {
            const std::vector<std::string> marks = test::characters(printed[first + r]);
            for (int col = 0; col < columns; ++col) {
                const int at =
                    beside ? headingWidth + columnDigits + col * (columnDigits + 1) : rowDigits + 1 + col;
                ASSERT_LT(at, static_cast<int>(marks.size())) << printed[first + r];
                const std::string& mark = marks[at];
                bool covered = false;
                for (const CellSet& group : groups) covered = covered || group[cellIndex(r, col)];
                if (mark == "·") {
                    EXPECT_FALSE(covered) << r << "," << col;
                    continue;
                }
                ASSERT_EQ(mark.size(), 1U) << r << "," << col;
                const char tag = mark[0];
                const int term = tag <= '9' ? tag - '1' : 9 + (tag - 'a') - (tag > 'x' ? 1 : 0);
                ASSERT_TRUE(term >= 0 && term < static_cast<int>(terms.size())) << mark;
                EXPECT_TRUE(groups[term][cellIndex(r, col)])
                    << terms[term] << " tagged at " << r << "," << col;
            }
        }
    }
}

}  // namespace
}  // namespace kmap
