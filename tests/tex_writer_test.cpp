// The TeX document without running TeX: only the article class, Latin Modern and TikZ,
// one tikzpicture that defines every colour it uses, and as many loop
// pieces drawn as the SVG picture has.
#include "picture/tex_writer.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "tests/support/cover_cases.h"
#include "tests/support/svg_map.h"

namespace kmap {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(TexWriter, NeedsOnlyArticleLatinModernAndTikz) {
    for (const test::CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        const std::string tex = test::answerText(c, OutputFormat::Tex);
        EXPECT_EQ(occurrences(tex, "\\documentclass"), 1U);
        EXPECT_EQ(tex.rfind("\\documentclass{article}\n", 0), 0U);
        EXPECT_EQ(occurrences(tex, "\\usepackage"), 2U);
        EXPECT_NE(tex.find("\\usepackage{lmodern}"), std::string::npos);
        EXPECT_NE(tex.find("\\usepackage{tikz}"), std::string::npos);
        EXPECT_EQ(occurrences(tex, "\\begin{tikzpicture}"), 1U);
        EXPECT_EQ(occurrences(tex, "\\end{tikzpicture}"), 1U);
        EXPECT_EQ(tex.substr(tex.size() - 15), "\\end{document}\n");
    }
}

TEST(TexWriter, ThePictureDefinesEveryColourItUses) {
    const std::regex defined(R"(\\definecolor\{(\w+)\})");
    const std::regex used(R"((?:draw=|text=|\\fill\[|\\draw\[|\\textcolor\{)(kmap\w+))");
    for (const test::CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        const std::string tex = test::answerText(c, OutputFormat::Tex);
        const auto begin = tex.find("\\begin{tikzpicture}");
        const std::string picture = tex.substr(begin, tex.find("\\end{tikzpicture}") - begin);
        std::set<std::string> names;
        for (auto it = std::sregex_iterator(picture.begin(), picture.end(), defined);
             it != std::sregex_iterator(); ++it) {
            names.insert((*it)[1]);
        }
        for (auto it = std::sregex_iterator(picture.begin(), picture.end(), used);
             it != std::sregex_iterator(); ++it) {
            EXPECT_EQ(names.count((*it)[1]), 1U) << (*it)[1];
        }
    }
}

TEST(TexWriter, DrawsAsManyLoopPiecesAsTheSvg) {
    for (const test::CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        const std::string tex = test::answerText(c, OutputFormat::Tex);
        const test::SvgMap svg = test::readSvg(test::answerText(c, OutputFormat::Svg));
        // Inside the clipped scope every "\draw (" is one loop piece.
        const auto clip = tex.find("\\clip ");
        ASSERT_NE(clip, std::string::npos);
        const std::string loops = tex.substr(clip, tex.find("\\end{scope}\n\\end{scope}") - clip);
        EXPECT_EQ(occurrences(loops, "\\draw ("), svg.loops.size());
        EXPECT_EQ(occurrences(tex, "{x};"), occurrences(test::answerText(c, OutputFormat::Text, false), "x"));
    }
}

// One fill per ON cell and per don't-care cell, each in its own colour, as
// the printed map shows them.
TEST(TexWriter, FillsEachCellAsThePrintedMapShowsIt) {
    for (const test::CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        const std::string tex = test::answerText(c, OutputFormat::Tex, false);
        const test::PrintedMap printed = test::readPrintedMap(test::answerText(c, OutputFormat::Text, false));
        std::size_t on = 0;
        std::size_t dontCare = 0;
        for (const auto& row : printed.cells) {
            for (const std::string& cell : row) {
                on += cell == "█" ? 1 : 0;
                dontCare += cell == "x" ? 1 : 0;
            }
        }
        EXPECT_EQ(occurrences(tex, "\\fill[kmapOn]"), on);
        EXPECT_EQ(occurrences(tex, "\\fill[kmapDontCare]"), dontCare);
    }
}

}  // namespace
}  // namespace kmap
