#include "batch/writer.h"

namespace kmap {

std::string coverExpression(const Answer& answer, const Naming& naming) {
    const VariableLetters letters = mapLetters(answer.mapped.geometry);
    return styledCover(*answer.cover, letters, answer.productOfSums, answerStyle(naming, answer.mapped));
}

std::vector<std::string> coverTermTexts(const Answer& answer, const Naming& naming) {
    const VariableLetters letters = mapLetters(answer.mapped.geometry);
    return styledTerms(*answer.cover, letters, answer.productOfSums, answerStyle(naming, answer.mapped));
}

MapPicture answerPicture(const Answer& answer, const Naming& naming) {
    const MappedFunction& mapped = answer.mapped;
    MapPicture picture =
        mapPicture(mapped.text, mapped.geometry, mapped.function, gridLabels(mapped.gridType));
    if (answer.cover) {
        std::vector<TermText> terms =
            orderedTerms(*answer.cover, mapLetters(mapped.geometry), answer.productOfSums);
        if (naming.notation != Notation::Kmap) {
            const std::vector<std::string> texts = coverTermTexts(answer, naming);
            for (std::size_t i = 0; i < terms.size(); ++i) terms[i].text = texts[i];
        }
        addCover(picture, terms, answer.productOfSums);
    }
    return picture;
}

}  // namespace kmap
