// The maps of a PLA file's outputs minimised together (--print --cover):
// one map per output, a term shared by several outputs drawn with the same
// tag on each of their maps, and each legend line naming the outputs its
// term feeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "batch/pipeline.h"
#include "batch/source.h"
#include "tests/support/batch_answers.h"
#include "tests/support/xml_reader.h"

namespace kmap {
namespace {

std::string printedMaps(const std::string& pla, bool separate, OutputFormat format = OutputFormat::Text) {
    BatchOptions options;
    options.format = format;
    options.action = BatchAction::Print;
    options.cover = true;
    options.source = SourceKind::Pla;
    options.separate = separate;
    SourceResult source = test::readPlaText(pla, options, "maps.pla");
    BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
    const PipelineOutput output = pipeline.answer(std::move(source));
    EXPECT_EQ(output.error, "");
    return output.text;
}

// The legend lines ("TAG TERM..." after each map), in order.
std::vector<std::string> legendLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 2 && line[0] != ' ' && line[1] == ' ' && line.find("\xE2\x94") == std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// f = Ab + ABC and g = aB + ABC: ABC is the third of the three terms.
const char* const SHARING = ".i 3\n.o 2\n.ob f g\n10- 10\n1-1 10\n01- 01\n-11 01\n.e\n";

TEST(PlaMaps, ASharedTermKeepsItsTagOnEveryMap) {
    const std::string text = printedMaps(SHARING, false);
    EXPECT_EQ(legendLines(text),
              (std::vector<std::string>{"1 Ab: f", "3 ABC: f, g", "2 aB: g", "3 ABC: f, g"}))
        << text;
    // On g's map ABC's cell (A, B and C true: the row of B, the column of A and C) shows 3.
    const std::size_t g = text.find("g:\n");
    ASSERT_NE(g, std::string::npos);
    EXPECT_NE(text.find("B\xE2\x94\x82"
                        "2\xC2\xB7"
                        "32\xE2\x94\x82",
                        g),
              std::string::npos)
        << text;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// SVG: one document, each map in a viewport of its own under its name, the
// clipping paths named apart, the shared term in the same colour on both.
TEST(PlaMaps, OneSvgDocumentHoldsEveryMap) {
    const std::string svg = printedMaps(SHARING, false, OutputFormat::Svg);
    const auto root = test::XmlReader(svg).document();
    ASSERT_NE(root, nullptr);
    std::vector<const test::XmlElement*> maps;
    std::vector<std::string> names, clips;
    for (const auto& child : root->children) {
        if (child->name == "svg") maps.push_back(child.get());
        if (child->name == "text") names.push_back(child->text);
    }
    ASSERT_EQ(maps.size(), 2U) << svg;
    EXPECT_EQ(names, (std::vector<std::string>{"f", "g"}));
    std::vector<std::string> sharedClasses;
    root->forEach([&](const test::XmlElement& e) {
        if (e.name == "clipPath") clips.push_back(e.at("id"));
        if (e.name == "rect" && e.has("data-term") && e.at("data-term") == "ABC: f, g" &&
            e.at("class").rfind("tag", 0) != 0)
            sharedClasses.push_back(e.at("class"));
    });
    EXPECT_EQ(clips, (std::vector<std::string>{"grid0", "grid1"}));
    ASSERT_EQ(sharedClasses.size(), 2U) << svg;
    EXPECT_EQ(sharedClasses[0], sharedClasses[1]);
    EXPECT_EQ(occurrences(svg, "url(#grid1)"), 1U);
}

// TeX: one document, each map's picture under its name, each defining the
// colours its terms use.
TEST(PlaMaps, OneTexDocumentHoldsEveryMap) {
    const std::string tex = printedMaps(SHARING, false, OutputFormat::Tex);
    EXPECT_EQ(occurrences(tex, "\\documentclass"), 1U);
    EXPECT_EQ(occurrences(tex, "\\begin{tikzpicture}"), 2U);
    EXPECT_EQ(occurrences(tex, "\\end{document}"), 1U);
    EXPECT_NE(tex.find("\\noindent f\\par"), std::string::npos);
    EXPECT_NE(tex.find("\\noindent g\\par"), std::string::npos);
    // ABC is the group's third term: the third colour, defined in both pictures.
    const std::string third = "\\definecolor{" + std::string(TERM_PALETTE[2].name) + "}";
    EXPECT_EQ(occurrences(tex, third), 2U) << tex;
}

TEST(PlaMaps, EachOutputAloneHasItsOwnTags) {
    const std::string text = printedMaps(SHARING, true);
    EXPECT_EQ(legendLines(text), (std::vector<std::string>{"1 Ab", "2 AC", "1 aB", "2 BC"})) << text;
}

}  // namespace
}  // namespace kmap
