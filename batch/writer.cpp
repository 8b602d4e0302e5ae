#include "batch/writer.h"

namespace kmap {

std::string coverExpression(const Answer& answer) {
    const VariableLetters letters = mapLetters(answer.mapped.geometry);
    return answer.productOfSums ? productText(*answer.cover, letters) : sumText(*answer.cover, letters);
}

MapPicture answerPicture(const Answer& answer) {
    const MappedFunction& mapped = answer.mapped;
    MapPicture picture =
        mapPicture(mapped.text, mapped.geometry, mapped.function, gridLabels(mapped.gridType), answer.layout);
    if (answer.cover) {
        addCover(picture,
                 orderedTerms(*answer.cover, mapLetters(answer.mapped.geometry), answer.productOfSums),
                 answer.productOfSums);
    }
    return picture;
}

}  // namespace kmap
