#include "batch/writer.h"

#include <algorithm>
#include <bit>

namespace kmap {

namespace {

std::string counted(long count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// For a group minimised together: each term's place among the group's terms,
// and the outputs it feeds added to its text.
std::vector<int> sharedMarks(std::vector<TermText>& terms, const AnswerGroup* group) {
    std::vector<int> marks;
    if (group == nullptr || !group->shared || group->answers.size() < 2) return marks;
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
    return marks;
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

NotationStyle groupStyle(const AnswerGroup& group, const Naming& naming) {
    if (group.answers.empty()) return {naming.notation, letterNames()};
    return answerStyle(naming, group.answers.front().mapped.geometry, group.inputNames);
}

std::vector<std::string> groupInputNames(const AnswerGroup& group, const Naming& naming) {
    if (group.answers.empty()) return {};
    return inputNames(naming, group.answers.front().mapped.geometry, group.inputNames);
}

std::string nameKey(const NotationStyle& style, const MapGeometry& geometry) {
    const VariableNames letters = letterNames();
    std::string key;
    for (std::size_t letter = 0; letter < letters.size(); ++letter) {
        if (style.names[letter] == letters[letter]) continue;
        for (int slot = 0; slot < geometry.variableCount; ++slot) {
            if (geometry.letters[slot] != letters[letter]) continue;
            key.append(key.empty() ? "" : ", ")
                .append(letters[letter])
                .append(" = ")
                .append(style.names[letter]);
        }
    }
    return key;
}

std::string coverExpression(const Answer& answer, const NotationStyle& style) {
    return styledCover(*answer.cover, mapLetters(answer.mapped.geometry), answer.productOfSums, style);
}

std::vector<std::string> coverTermTexts(const Answer& answer, const NotationStyle& style) {
    return styledTerms(*answer.cover, mapLetters(answer.mapped.geometry), answer.productOfSums, style);
}

MapPicture answerPicture(const Answer& answer, const NotationStyle& style, const AnswerGroup* group) {
    const MappedFunction& mapped = answer.mapped;
    MapPicture picture =
        mapPicture(mapped.text, mapped.geometry, mapped.function, gridLabels(mapped.gridType), answer.layout);
    picture.cellText = answer.cells;
    // With --check the answer's own groups instead of the minimal cover's,
    // and the cells where it is wrong marked.
    const Cover* drawn = answer.check ? &answer.check->terms : answer.cover ? &*answer.cover : nullptr;
    if (drawn != nullptr) {
        std::vector<TermText> terms = orderedTerms(*drawn, mapLetters(mapped.geometry), answer.productOfSums);
        if (style.notation != Notation::Kmap) {
            const std::vector<std::string> texts =
                styledTerms(*drawn, mapLetters(mapped.geometry), answer.productOfSums, style);
            for (std::size_t i = 0; i < terms.size(); ++i) terms[i].text = texts[i];
        }
        addCover(picture, terms, answer.productOfSums, sharedMarks(terms, group));
    }
    if (answer.check) {
        for (int r = 0; r < picture.geometry.rowCount; ++r) {
            for (int c = 0; c < picture.geometry.columnCount; ++c) {
                if (!answer.check->wrong[drawnMinterm(picture.axes, r, c)]) continue;
                picture.values[cellIndex(r, c)] = CELL_WRONG;
                picture.firstTerm[cellIndex(r, c)] = NO_TERM;
            }
        }
    }
    picture.key = nameKey(style, mapped.geometry);
    return picture;
}

}  // namespace kmap
