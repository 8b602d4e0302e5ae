#include "batch/map_answer.h"

#include <chrono>

#include "batch/format_table.h"
#include "minimize/minimizer.h"

namespace kmap {

void takeOptions(Answer& answer, const BatchOptions& options) {
    answer.productOfSums = options.productOfSums;
    answer.printed = options.action == BatchAction::Print;
    answer.layout = options.layout;
    answer.cells = options.cells;
    answer.caption = options.caption;
    answer.each = options.each;
    answer.cover.reset();
}

void answerInPlace(Answer& answer, const BatchOptions& options, std::chrono::steady_clock::time_point start) {
    takeOptions(answer, options);
    if ((answer.printed && !options.cover) || formatDescriptor(options.format).function) return;
    const auto limit = std::chrono::duration<double>(options.timeLimitSeconds);
    const auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
    const BooleanFunction& function = answer.mapped.function;
    // Of equally minimal covers, the one printed first.
    const VariableLetters letters = mapLetters(answer.mapped.geometry);
    const bool productOfSums = options.productOfSums;
    const TermOrder order = [&letters, productOfSums](const Cube& cube) {
        return printKey(cube, letters, productOfSums);
    };
    // The expression's own terms are the answer when there is no time for more.
    answer.cover = productOfSums ? minimizeProduct(function, deadline, order)
                                 : minimizeSum(function, deadline, answer.mapped.ownTerms, order);
}

void answerEachAlone(AnswerGroup& group, const BatchOptions& options) {
    group.shared.reset();
    for (std::size_t i = 0; i < group.answers.size(); ++i) {
        answerInPlace(group.answers[i], options, i == 0 ? group.started : std::chrono::steady_clock::now());
    }
}

GroupAnswerer groupAnswerer(const BatchOptions& options) {
    // A format that writes the function itself needs no cover, joint or not.
    const bool covers = !formatDescriptor(options.format).function;
    // The steps of --explain, --all and --check are those of each output alone.
    const bool steps = options.explain || options.all || options.check;
    return options.source == SourceKind::Pla && !options.separate && covers && !steps ? answerTogether
                                                                                      : answerEachAlone;
}

}  // namespace kmap
