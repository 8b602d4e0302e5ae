// Arbitrary bytes as a batch-mode request: the first byte picks the settings
// and the kind of answer, the rest is the expression, then after a zero byte
// the don't-care expression. A text the check refuses is never answered; any
// other is answered without a crash, its printed map has the map's frame
// rows, and its minimal expression draws the same map outside the
// don't-care cells. With bit 3 of the first byte the cover is drawn as well:
// the printed map gains one legend line per term of the minimal answer, and
// the SVG has one cell rect per map cell.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "batch/expression_check.h"
#include "batch/pipeline.h"
#include "map/map_geometry.h"
#include "map/terms.h"
#include "tests/support/answer_cells.h"
#include "tests/support/map_cells.h"

namespace {

constexpr double TIME_LIMIT_SECONDS = 0.05;

kmap::BatchOptions optionsFrom(std::uint8_t choice) {
    kmap::BatchOptions options;
    options.settings.gridType = static_cast<float>(choice & 1);
    options.settings.fixedFlag = static_cast<float>((choice >> 1) & 1);
    options.settings.gridSize = static_cast<float>((choice >> 4) % 12);
    if (options.settings.gridSize == 0) options.settings.fixedFlag = 0;
    options.productOfSums = ((choice >> 2) & 1) != 0;
    options.timeLimitSeconds = TIME_LIMIT_SECONDS;
    return options;
}

void checkPrinted(const kmap::BatchOptions& options, const kmap::MapGeometry& geometry,
                  std::string_view expression) {
    kmap::BatchOptions print = options;
    print.action = kmap::BatchAction::Print;
    kmap::BatchPipeline pipeline(print, {kmap::GlyphSet::Ascii, options.settings.gridType == 1});
    const std::string text = pipeline.answerText(expression).text;
    std::size_t lines = 0;
    for (const char ch : text) lines += ch == '\n' ? 1 : 0;
    if (static_cast<int>(lines) != geometry.frameTop + geometry.rowCount + 2 - 5) std::abort();
}

// The terms of a minimal answer: "0" has none in a sum, "1" none in a product.
std::size_t termCount(const std::string& answer, bool productOfSums) {
    if (answer == (productOfSums ? "1\n" : "0\n")) return 0;
    std::size_t terms = 1;
    if (productOfSums) {
        terms = 0;
        for (const char ch : answer) terms += ch == '(' ? 1 : 0;
        return terms == 0 ? 1 : terms;
    }
    for (std::size_t at = answer.find(" + "); at != std::string::npos; at = answer.find(" + ", at + 3))
        ++terms;
    return terms;
}

void checkCover(const kmap::BatchOptions& options, const kmap::MapGeometry& geometry,
                std::string_view expression, const std::string& minimal) {
    kmap::BatchOptions print = options;
    print.action = kmap::BatchAction::Print;
    print.cover = true;
    kmap::BatchPipeline answerer(print, {kmap::GlyphSet::Utf8, (options.settings.gridType == 1)});
    const kmap::PipelineOutput text = answerer.answerText(expression);
    std::size_t lines = 0;
    for (const char ch : text.text) lines += ch == '\n' ? 1 : 0;
    const auto frameLines = static_cast<std::size_t>(geometry.frameTop + geometry.rowCount + 2 - 5);
    // A cover cut short may differ from the one --minimize found.
    if (text.unproven.empty() && lines != frameLines + termCount(minimal, options.productOfSums))
        std::abort();
    print.format = kmap::OutputFormat::Svg;
    const std::string svg =
        kmap::BatchPipeline(print, {kmap::GlyphSet::Utf8, false}).answerText(expression).text;
    std::size_t cells = 0;
    for (std::size_t at = svg.find("data-row="); at != std::string::npos; at = svg.find("data-row=", at + 1))
        ++cells;
    if (cells != static_cast<std::size_t>(geometry.rowCount * geometry.columnCount)) std::abort();
    print.format = kmap::OutputFormat::Tex;
    if (kmap::BatchPipeline(print, {kmap::GlyphSet::Utf8, false})
            .answerText(expression)
            .text.find("\\end{document}") == std::string::npos) {
        std::abort();
    }
}

// The cells an accepted expression covers: the constants 0 and 1 are no
// cell and every cell, any other expression covers what the map says.
kmap::CellSet cellsOf(const kmap::MapGeometry& geometry, std::string_view expression) {
    if (const auto constant = kmap::expressionConstant(expression)) {
        return kmap::test::answerCells(geometry, *constant ? "1" : "0", false);
    }
    return kmap::coveredCells(geometry, expression);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = rest.find('\0');
    const std::string_view expressionText = rest.substr(0, split);
    const std::string_view dontCareText = split == std::string_view::npos ? "" : rest.substr(split + 1);
    if (kmap::expressionError(expressionText) || kmap::expressionError(dontCareText)) return 0;

    kmap::BatchOptions options = optionsFrom(data[0]);
    const std::string expression = kmap::normalizedExpression(expressionText);
    if (!dontCareText.empty()) options.dontCare = {kmap::normalizedExpression(dontCareText)};
    const kmap::MapGeometry geometry = kmap::computeMapGeometry(options.settings, expression);
    checkPrinted(options, geometry, expression);

    options.action = kmap::BatchAction::Minimize;
    kmap::BatchPipeline pipeline(options, {kmap::GlyphSet::Utf8, false});
    const kmap::PipelineOutput answer = pipeline.answerText(expression);
    const kmap::CellSet free =
        !options.dontCare.empty() ? cellsOf(geometry, options.dontCare[0]) : kmap::CellSet{};
    const kmap::CellSet want = cellsOf(geometry, expression) & ~free;
    const kmap::CellSet got = kmap::test::answerCells(geometry, answer.text, options.productOfSums) & ~free;
    if (got != want) std::abort();
    if (((data[0] >> 3) & 1) != 0 && answer.unproven.empty())
        checkCover(options, geometry, expression, answer.text);
    return 0;
}
