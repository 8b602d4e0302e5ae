#include "batch/writer.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "batch/canonical_form.h"
#include "picture/tex_text.h"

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
    const VariableNames& letters = letterNames();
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

namespace {

// The signs of the lists of minterms (Σ, Π, ·) from LaTeX's math font.
std::string texSigns(std::string text) {
    constexpr std::pair<std::string_view, std::string_view> SIGNS[] = {
        {"\xCE\xA3", "$\\Sigma$"}, {"\xCE\xA0", "$\\Pi$"}, {"\xC2\xB7", "$\\cdot$"}};
    for (const auto& [sign, math] : SIGNS) {
        for (std::size_t at = text.find(sign); at != std::string::npos;
             at = text.find(sign, at + math.size()))
            text.replace(at, sign.size(), math);
    }
    return text;
}

// The cover's expression as LaTeX: the variables' names, each complemented
// one under a bar of its own (names longer than a letter a thin space apart).
std::string texCover(const Answer& answer, const NotationStyle& style) {
    const std::vector<TermText> terms =
        orderedTerms(*answer.cover, mapLetters(answer.mapped.geometry), answer.productOfSums);
    if (terms.empty()) return answer.productOfSums ? "1" : "0";
    const bool longNames = !oneCharacterNames(style);
    std::string out;
    for (const TermText& term : terms) {
        if (!out.empty() && !answer.productOfSums) out += " + ";
        bool literal = false;  // the character before was a literal
        for (const char ch : term.text) {
            const bool upper = ch >= 'A' && ch <= 'K';
            const bool lower = ch >= 'a' && ch <= 'k';
            if (!upper && !lower) {
                out += texText(std::string_view(&ch, 1));
                literal = false;
                continue;
            }
            if (literal && longNames) out += "\\,";
            const std::string name =
                texText(style.names[static_cast<std::size_t>(upper ? ch - 'A' : ch - 'a')]);
            out += upper ? name : texBar(name);
            literal = true;
        }
    }
    return out;
}

// "F = aB + C" and "F(A, B, C) = Σm(3, 6, 7)", and the same as LaTeX.
void addCaption(MapPicture& picture, const Answer& answer, const NotationStyle& style) {
    const MappedFunction& mapped = answer.mapped;
    const std::string name = mapped.name.empty() ? "F" : mapped.name;
    const std::string canonical = canonicalForm(name, styledNames(style, mapped.geometry),
                                                textbookLists(mapped.function), answer.productOfSums);
    picture.caption = {name + " = " + coverExpression(answer, style), canonical};
    picture.texCaption = {texText(name) + " = " + texCover(answer, style), texSigns(texText(canonical))};
}

}  // namespace

MapPicture answerPicture(const Answer& answer, const NotationStyle& style, const AnswerGroup* group) {
    const MappedFunction& mapped = answer.mapped;
    MapPicture picture =
        mapPicture(mapped.text, mapped.geometry, mapped.function, gridLabels(mapped.gridType), answer.layout);
    picture.cellText = answer.cells;
    picture.termMaps = answer.each;
    picture.barEachCharacter = oneCharacterNames(style);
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
    if (answer.caption && answer.cover) addCaption(picture, answer, style);
    return picture;
}

}  // namespace kmap
