// The term scanner: writes the expression under the map, cuts it into product
// terms at every "+" and at the end, and hands each usable term to the plotter.
#include <string_view>

#include "app/program.h"
#include "console/console.h"
#include "map/map.h"

namespace kmap {

namespace {

constexpr std::string_view EXPRESSION_PROMPT = "K-MAP FOR: ";
constexpr std::string_view WORKING_ON = "WORKING ON: ";
constexpr std::string_view COMPILING = "NOW COMPILING...";

// Clears the flags of the map variables, the text and the literal count;
// the text keeps its capacity.
void resetTerm(TermState& term, int variableCount) {
    for (int j = 0; j < variableCount; ++j) {
        term.trueFlags[j] = 0;
        term.complementFlags[j] = 0;
    }
    term.text.clear();
    term.literalCount = 0;
}

// Index of the map variable whose letter is `letter`, or -1.
int variableIndex(const MapGeometry& geometry, char letter) {
    for (int j = 0; j < geometry.variableCount; ++j) {
        if (geometry.letters[j][0] == letter) return j;
    }
    return -1;
}

// Records one letter of the term. A letter outside the map is shown only
// once the term holds a literal, and records nothing.
void readLetter(Program& program, char ch) {
    TermState& term = program.term;
    const bool lower = ch >= 'a' && ch <= 'z';
    const int j = variableIndex(program.geometry, lower ? static_cast<char>(ch - 32) : ch);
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

// Shows the term on rows 52 on and "NOW COMPILING..." on the status row.
void showTerm(Program& program) {
    Console& console = program.console;
    blankRows(console, TERM_ROW, TERM_AREA_CELLS);
    console.setColour(colour::BROWN);
    console.moveCursor(TERM_ROW, 1);
    console.writeText(WORKING_ON);
    console.setColour(colour::YELLOW);
    console.writeLine(program.term.text);
    blankRows(console, STATUS_ROW, STATUS_CELLS);
    console.setColour(colour::GREEN);
    console.moveCursor(STATUS_ROW, 1);
    console.writeLine(COMPILING);
}

// True when some variable occurs in both forms.
bool contradictory(const TermState& term, int variableCount) {
    for (int j = 0; j < variableCount; ++j) {
        if (term.trueFlags[j] == 1 && term.complementFlags[j] == 1) return true;
    }
    return false;
}

// The end of a term: show it and plot it unless it is empty or
// contradictory. True when Escape stopped the plotting; the interrupted term
// then stays in the state.
bool endTerm(Program& program) {
    TermState& term = program.term;
    const int n = program.geometry.variableCount;
    if (!term.text.empty()) {
        showTerm(program);
        if (!contradictory(term, n) && plotTerm(program)) return true;
    }
    resetTerm(term, n);
    return false;
}

}  // namespace

MapOutcome scanTerms(Program& program) {
    Console& console = program.console;
    console.writeText(EXPRESSION_PROMPT);
    console.setColour(colour::WHITE);
    console.writeText(program.expression);

    TermState& term = program.term;
    resetTerm(term, program.geometry.variableCount);
    term.textEnded = 0;
    for (const char ch : program.expression) {
        if (ch == ' ') continue;
        if (ch == '+') {
            if (endTerm(program)) return MapOutcome::Aborted;
            continue;
        }
        const auto code = static_cast<unsigned char>(ch);
        if (code < 'A' || code > 'z') continue;
        readLetter(program, ch);
    }
    term.textEnded = 1;
    return endTerm(program) ? MapOutcome::Aborted : MapOutcome::Completed;
}

}  // namespace kmap
