// --caption: under the printed map, "F = " and the minimal expression that
// --minimize prints, then the canonical form that --format=minterms prints,
// in text, in SVG (cut into lines, the words all there) and in TeX (each
// complemented variable under its own bar).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cover_cases.h"
#include "tests/support/svg_map.h"

namespace kmap {
namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string answerWith(BatchOptions options, const char* expression) {
    BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
    const PipelineOutput output = pipeline.answerText(expression);
    EXPECT_EQ(output.error, "");
    return output.text;
}

// The two lines of the caption of a case, as the other formats write them.
std::vector<std::string> expectedCaption(const test::CoverCase& c) {
    BatchOptions minimize = test::coverOptions(c, OutputFormat::Text);
    minimize.cover = false;
    minimize.action = BatchAction::Minimize;
    BatchOptions canonical = test::coverOptions(c, OutputFormat::Minterms, false);
    canonical.productOfSums = c.productOfSums;
    return {"F = " + lines(answerWith(minimize, c.expression)).at(0),
            lines(answerWith(canonical, c.expression)).at(0)};
}

BatchOptions captioned(const test::CoverCase& c, OutputFormat format) {
    BatchOptions options = test::coverOptions(c, format);
    options.caption = true;
    return options;
}

TEST(Caption, TextEndsWithTheMinimalExpressionAndTheCanonicalForm) {
    for (const test::CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> wanted = expectedCaption(c);
        EXPECT_NE(wanted[1].find(c.productOfSums ? "ΠM(" : "Σm("), std::string::npos) << wanted[1];
        const std::vector<std::string> printed =
            lines(answerWith(captioned(c, OutputFormat::Text), c.expression));
        ASSERT_GE(printed.size(), 2U);
        EXPECT_EQ(printed[printed.size() - 2], wanted[0]);
        EXPECT_EQ(printed.back(), wanted[1]);
        // Without --caption the map ends with its legend.
        const std::string plain = test::answerText(c, OutputFormat::Text);
        EXPECT_EQ(plain.find("F = "), std::string::npos);
    }
}

TEST(Caption, SvgCutsTheCaptionIntoLinesThatHoldEveryWord) {
    for (const test::CoverCase& c : test::coverCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> wanted = expectedCaption(c);
        const test::SvgMap map = test::readSvg(answerWith(captioned(c, OutputFormat::Svg), c.expression));
        std::vector<std::string> texts;
        map.root->forEach([&](const test::XmlElement& element) {
            if (element.name == "text" && element.has("class") && element.at("class") == "legend" &&
                element.children.empty())
                texts.push_back(element.text);
        });
        // The last lines, joined by spaces, are the two lines of the caption.
        std::string joined;
        std::size_t used = 0;
        const std::string both = wanted[0] + " " + wanted[1];
        for (std::size_t i = texts.size(); i-- > 0 && joined.size() < both.size(); ++used) {
            joined = texts[i] + (joined.empty() ? "" : " ") + joined;
        }
        EXPECT_EQ(joined, both);
        EXPECT_GE(used, 2U);
    }
}

TEST(Caption, TexPutsEachComplementedVariableUnderItsOwnBar) {
    const struct {
        const char* expression;
        bool productOfSums;
        const char* line;
    } cases[] = {
        {"bd + BD", false,
         "F = BD + $\\mkern1.5mu\\overline{\\mkern-1.5mu\\mbox{B}\\mkern-1.5mu}\\mkern1.5mu$"
         "$\\mkern1.5mu\\overline{\\mkern-1.5mu\\mbox{D}\\mkern-1.5mu}\\mkern1.5mu$"},
        {"AB", true, "F = (A)(B)"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.expression);
        const test::CoverCase c{"tex", t.expression, 4, nullptr, t.productOfSums, ""};
        const std::string tex = answerWith(captioned(c, OutputFormat::Tex), c.expression);
        EXPECT_NE(tex.find(std::string("{") + t.line + "\\\\ F(A, B, C, D) = $" +
                           (t.productOfSums ? "\\Pi$M(" : "\\Sigma$m(")),
                  std::string::npos)
            << tex;
    }
}

}  // namespace
}  // namespace kmap
