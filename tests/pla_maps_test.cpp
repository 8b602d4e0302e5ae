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

namespace kmap {
namespace {

std::string printedMaps(const std::string& pla, bool separate) {
    BatchOptions options;
    options.action = BatchAction::Print;
    options.cover = true;
    options.source = SourceKind::Pla;
    options.separate = separate;
    std::string copy = pla;
    std::FILE* stream = fmemopen(copy.data(), copy.size(), "r");
    SourceResult source = readPlaStream(stream, "maps.pla", options);
    std::fclose(stream);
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

TEST(PlaMaps, EachOutputAloneHasItsOwnTags) {
    const std::string text = printedMaps(SHARING, true);
    EXPECT_EQ(legendLines(text), (std::vector<std::string>{"1 Ab", "2 AC", "1 aB", "2 BC"})) << text;
}

}  // namespace
}  // namespace kmap
