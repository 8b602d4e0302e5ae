// The steps a class asks for beside the answer: --explain, --all and
// --check, made after the answerer has made the group's covers.
#include <string>

#include "batch/map_answer.h"

namespace kmap {

namespace {

std::chrono::steady_clock::time_point deadlineFrom(const BatchOptions& options) {
    const auto limit = std::chrono::duration<double>(options.timeLimitSeconds);
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
}

}  // namespace

std::string addSteps(AnswerGroup& group, const BatchOptions& options) {
    if (!options.explain && !options.all && !options.check) return {};
    if (options.check && group.answers.size() != 1) {
        return "--check weighs an answer for one function: this input has " +
               std::to_string(group.answers.size()) + " outputs";
    }
    for (Answer& answer : group.answers) {
        answer.explanation.reset();
        answer.all.reset();
        answer.check.reset();
        if (!answer.cover) continue;
        const BooleanFunction& function = answer.mapped.function;
        const VariableLetters letters = mapLetters(answer.mapped.geometry);
        const bool pos = answer.productOfSums;
        if (options.explain)
            answer.explanation = explainMinimization(function, pos, letters, deadlineFrom(options));
        if (options.all) {
            answer.all = allMinimalCovers(function, pos, letters, *answer.cover, deadlineFrom(options));
            if (answer.all->primeCount > ALL_PRIME_LIMIT) {
                return "--all lists the minimal expressions of functions of at most 64 prime " +
                       std::string(pos ? "implicates" : "implicants") + "; this one has " +
                       std::to_string(answer.all->primeCount);
            }
        }
        if (options.check) {
            CheckedAnswer checked = checkAnswer(*options.check, answer.mapped, pos, *answer.cover);
            if (!checked.error.empty()) return checked.error;
            answer.check = std::move(checked.check);
        }
    }
    return {};
}

}  // namespace kmap
