#include "batch/writer.h"

namespace kmap {

std::string coverExpression(const Answer& answer) {
    const VariableLetters letters = mapLetters(answer.mapped.geometry);
    return answer.productOfSums ? productText(*answer.cover, letters) : sumText(*answer.cover, letters);
}

MapPicture answerPicture(const Answer& answer) {
    const MappedFunction& mapped = answer.mapped;
    MapPicture picture =
        mapPicture(mapped.text, mapped.geometry, mapped.function, gridLabels(mapped.gridType));
    if (answer.check) {
        // The answer's own groups instead, and the cells where it is wrong marked.
        const AnswerCheck& check = *answer.check;
        addCover(picture, orderedTerms(check.terms, mapLetters(mapped.geometry), answer.productOfSums),
                 answer.productOfSums);
        for (int r = 0; r < mapped.geometry.rowCount; ++r) {
            for (int c = 0; c < mapped.geometry.columnCount; ++c) {
                if (!check.wrong[cellMinterm(mapped.geometry, r, c)]) continue;
                picture.values[cellIndex(r, c)] = CELL_WRONG;
                picture.firstTerm[cellIndex(r, c)] = NO_TERM;
            }
        }
    } else if (answer.cover) {
        addCover(picture,
                 orderedTerms(*answer.cover, mapLetters(answer.mapped.geometry), answer.productOfSums),
                 answer.productOfSums);
    }
    return picture;
}

}  // namespace kmap
