#include "batch/writer.h"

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

MapPicture answerPicture(const Answer& answer) {
    const MappedFunction& mapped = answer.mapped;
    MapPicture picture =
        mapPicture(mapped.text, mapped.geometry, mapped.function, gridLabels(mapped.gridType));
    if (answer.cover) {
        addCover(picture,
                 orderedTerms(*answer.cover, mapLetters(answer.mapped.geometry), answer.productOfSums),
                 answer.productOfSums);
    }
    return picture;
}

}  // namespace kmap
