// Arbitrary bytes as a class's request: the first byte picks the grid size
// (1 to 6) and the form, the rest is the expression, then after a zero byte
// an answer to check. The steps are made without a crash; the minimal
// expression itself always checks as the function and minimal; a weighed
// answer's terms draw exactly the answer's cells; the first of --all is the
// minimal expression.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "batch/answer_check.h"
#include "batch/expression_check.h"
#include "batch/formula.h"
#include "batch/pipeline.h"
#include "tests/support/batch_answers.h"

namespace {

constexpr double TIME_LIMIT_SECONDS = 0.05;

kmap::TruthTable termCells(const std::vector<kmap::Cube>& cubes, int variableCount) {
    kmap::TruthTable cells;
    for (const kmap::Cube& cube : cubes) cells |= kmap::cubeMinterms(cube, variableCount);
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t zero = bytes.find('\0');
    const std::string_view expression = bytes.substr(0, zero);
    const std::string_view answer =
        zero == std::string_view::npos ? std::string_view() : bytes.substr(zero + 1);
    if (kmap::expressionError(expression)) return 0;
    kmap::BatchOptions options;
    options.action = kmap::BatchAction::Minimize;
    options.settings.gridSize = static_cast<float>(1 + data[0] % 6);
    options.productOfSums = ((data[0] >> 3) & 1) != 0;
    options.timeLimitSeconds = TIME_LIMIT_SECONDS;
    options.explain = true;
    options.all = true;
    const std::string normalized = kmap::normalizedExpression(expression);
    kmap::BatchPipeline minimizer(options, {});
    const kmap::PipelineOutput minimal = minimizer.answerText(normalized);
    if (!minimal.error.empty() || !minimal.unproven.empty()) return 0;
    // The expression's line: after the explanation, the first of --all.
    const std::size_t cover = minimal.text.find("\ncover: ");
    if (cover == std::string::npos) std::abort();
    const std::size_t first = minimal.text.find('\n', cover + 1) + 1;
    const std::string expressionLine = minimal.text.substr(first, minimal.text.find('\n', first) - first);
    options.explain = false;
    options.all = false;
    options.check = expressionLine;
    const kmap::PipelineOutput itself = kmap::BatchPipeline(options, {}).answerText(normalized);
    if (!itself.error.empty() || itself.checkStatus != 0) std::abort();
    // The answer's own terms, when it is read as terms, are its cells.
    const kmap::MappedFunction mapped = kmap::test::mappedExpression(options, normalized);
    const kmap::CheckedAnswer checked =
        kmap::checkAnswer(answer, mapped, options.productOfSums, kmap::Cover{});
    if (!checked.check || !checked.check->weighed) return 0;
    const int n = mapped.geometry.variableCount;
    const kmap::FormulaValue value = kmap::evaluateFormula(answer, kmap::letterSlots(mapped.geometry), n);
    const kmap::TruthTable used = ~kmap::TruthTable() >> (kmap::TRUTH_TABLE_SIZE - (1 << n));
    const kmap::TruthTable cells = termCells(checked.check->terms.cubes, n);
    if ((options.productOfSums ? used & ~cells : cells) != (value.table & used)) std::abort();
    return 0;
}
