// The answerer that minimises the outputs of a group together: one time
// limit for the whole group, the terms shared where they can be, and each
// answer's cover the terms that feed its output.
#include <algorithm>
#include <chrono>

#include "batch/map_answer.h"

namespace kmap {

void answerTogether(AnswerGroup& group, const BatchOptions& options) {
    group.shared.reset();
    const bool printed = options.action == BatchAction::Print;
    for (Answer& answer : group.answers) takeOptions(answer, options);
    if ((printed && !options.cover) || group.answers.empty()) return;
    if (group.answers.size() == 1) {
        // One output: its own minimisation, with its choice among equally minimal covers.
        Answer& answer = group.answers[0];
        answerInPlace(answer, options, group.started);
        SharedCover shared{{}, answer.cover->proven, 0};
        for (const Cube& cube : answer.cover->cubes) shared.terms.push_back({cube, {0}});
        group.shared = std::move(shared);
        return;
    }
    const auto limit = std::chrono::duration<double>(options.timeLimitSeconds);
    // From when reading the file began: the reading is part of the limit.
    const auto deadline =
        group.started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
    std::vector<BooleanFunction> outputs;
    outputs.reserve(group.answers.size());
    for (const Answer& answer : group.answers) outputs.push_back(answer.mapped.function);
    SharedCover shared =
        options.productOfSums ? minimizeSharedProduct(outputs, deadline) : minimizeShared(outputs, deadline);
    // The terms in the order the expressions print them.
    const VariableLetters letters = mapLetters(group.answers[0].mapped.geometry);
    std::stable_sort(shared.terms.begin(), shared.terms.end(), [&](const SharedTerm& a, const SharedTerm& b) {
        return printKey(a.cube, letters, options.productOfSums) <
               printKey(b.cube, letters, options.productOfSums);
    });
    for (Answer& answer : group.answers) answer.cover = Cover{{}, shared.proven};
    for (const SharedTerm& term : shared.terms) {
        for (const int k : term.outputs)
            group.answers[static_cast<std::size_t>(k)].cover->cubes.push_back(term.cube);
    }
    group.shared = std::move(shared);
}

}  // namespace kmap
