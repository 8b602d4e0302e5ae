#include "batch/map_answer.h"

#include <chrono>

#include "minimize/minimizer.h"

namespace kmap {

Answer answerFunction(MappedFunction mapped, const BatchOptions& options) {
    Answer answer;
    answer.mapped = std::move(mapped);
    answerInPlace(answer, options);
    return answer;
}

void answerInPlace(Answer& answer, const BatchOptions& options) {
    answer.productOfSums = options.productOfSums;
    answer.printed = options.action == BatchAction::Print;
    answer.cover.reset();
    if (answer.printed && !options.cover) return;
    const auto limit = std::chrono::duration<double>(options.timeLimitSeconds);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
    const BooleanFunction& function = answer.mapped.function;
    // The expression's own terms are the answer when there is no time for more.
    answer.cover = options.productOfSums ? minimizeProduct(function, deadline)
                                         : minimizeSum(function, deadline, answer.mapped.ownTerms);
}

CellMark cellMark(const MappedFunction& mapped, int mapRow, int mapColumn) {
    const unsigned minterm = cellMinterm(mapped.geometry, mapRow, mapColumn);
    if (mapped.function.dontCare[minterm]) return CellMark::DontCare;
    return mapped.function.on[minterm] ? CellMark::Covered : CellMark::Empty;
}

}  // namespace kmap
