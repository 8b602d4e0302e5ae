// Cutting an expression into terms.
#include "map/terms.h"

#include "map/map_geometry.h"
#include "session/letter_case.h"

namespace kmap {

namespace {

// Index of the map variable whose letter is `letter`, or -1.
int variableIndex(const MapGeometry& geometry, char letter) {
    for (int j = 0; j < geometry.variableCount; ++j) {
        if (slotLetter(geometry, j) == letter) return j;
    }
    return -1;
}

// Records one letter of the term. A letter outside the map is shown only
// once the term holds a literal, and records nothing.
void readLetter(const MapGeometry& geometry, TermState& term, char ch) {
    const char upper = upperCase(ch);
    const bool lower = upper != ch;
    const int j = variableIndex(geometry, upper);
    if (j < 0) {
        if (term.literalCount != 0) term.text.push_back(ch);
        return;
    }
    int& flag = lower ? term.complementFlags[j] : term.trueFlags[j];
    if (flag == 0) {
        flag = 1;
        ++term.literalCount;
    }
    term.text.push_back(ch);
}

}  // namespace

void resetTerm(TermState& term, int variableCount) {
    for (int j = 0; j < variableCount; ++j) {
        term.trueFlags[j] = 0;
        term.complementFlags[j] = 0;
    }
    term.text.clear();
    term.literalCount = 0;
}

void readCharacter(const MapGeometry& geometry, TermState& term, char ch) {
    if (ch == ' ') return;
    const auto code = static_cast<unsigned char>(ch);
    if (code < 'A' || code > 'z') return;
    readLetter(geometry, term, ch);
}

bool contradictory(const TermState& term, int variableCount) {
    for (int j = 0; j < variableCount; ++j) {
        if (term.trueFlags[j] == 1 && term.complementFlags[j] == 1) return true;
    }
    return false;
}

}  // namespace kmap
