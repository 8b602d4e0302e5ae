#include "batch/writer.h"

#include <algorithm>
#include <bit>

namespace kmap {

namespace {

std::string counted(long count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

SharedCounts sharedCounts(const SharedCover& shared) {
    SharedCounts counts;
    for (const SharedTerm& term : shared.terms) {
        ++counts.terms;
        counts.literals += std::popcount(static_cast<unsigned>(term.cube.mask));
        counts.connections += static_cast<long>(term.outputs.size());
    }
    return counts;
}

std::string sharedCountsText(const SharedCover& shared, bool productOfSums) {
    const SharedCounts counts = sharedCounts(shared);
    return counted(counts.terms, productOfSums ? "sum term" : "product term") + ", " +
           counted(counts.literals, "literal") + ", " + counted(counts.connections, "connection");
}

std::string coverExpression(const Answer& answer) {
    const VariableLetters letters = mapLetters(answer.mapped.geometry);
    return answer.productOfSums ? productText(*answer.cover, letters) : sumText(*answer.cover, letters);
}

MapPicture answerPicture(const Answer& answer, const AnswerGroup* group) {
    const MappedFunction& mapped = answer.mapped;
    MapPicture picture =
        mapPicture(mapped.text, mapped.geometry, mapped.function, gridLabels(mapped.gridType));
    if (!answer.cover) return picture;
    std::vector<TermText> terms =
        orderedTerms(*answer.cover, mapLetters(answer.mapped.geometry), answer.productOfSums);
    std::vector<int> marks;
    if (group != nullptr && group->shared && group->answers.size() > 1) {
        const std::vector<SharedTerm>& shared = group->shared->terms;
        for (TermText& term : terms) {
            const auto found = std::find_if(shared.begin(), shared.end(), [&](const SharedTerm& s) {
                return s.cube.mask == term.cube.mask && s.cube.value == term.cube.value;
            });
            marks.push_back(static_cast<int>(found - shared.begin()));
            if (found == shared.end()) continue;
            term.text += ":";
            for (std::size_t i = 0; i < found->outputs.size(); ++i) {
                term.text += i == 0 ? " " : ", ";
                term.text += group->answers[static_cast<std::size_t>(found->outputs[i])].mapped.name;
            }
        }
    }
    addCover(picture, terms, answer.productOfSums, marks);
    return picture;
}

}  // namespace kmap
