// The function a source hands on: a map's layout and the Boolean function it
// shows, over the map's own variables (variable i is the map variable in
// slot i, so its letter is slot i of the map's letters).
#pragma once

#include <string>
#include <vector>

#include "batch/cover_text.h"
#include "map/map.h"
#include "minimize/boolean_function.h"
#include "session/session.h"

namespace kmap {

struct MappedFunction {
    std::string name;                     // the output's name in a PLA file; empty otherwise
    std::vector<std::string> inputNames;  // a PLA file's input names; empty otherwise
    // The map is drawn from these two: computeMapGeometry(settings, layout) is `geometry`.
    Settings settings;
    std::string layout;
    MapGeometry geometry;
    BooleanFunction function;
};

// A function without ON or don't-care minterms on the map of `layout`.
MappedFunction emptyFunction(const Settings& settings, std::string_view layout);
// The minterm of map row r, map column c: variable i is true where the
// Gray-code labels of the cell's line on the variable's axis say so; the
// digits of a grid larger than its variables carry no variable.
unsigned cellMinterm(const MapGeometry& geometry, int mapRow, int mapColumn);
// The function whose ON minterms are the covered cells'; a don't-care cell is a
// don't-care whatever the expression covers there.
BooleanFunction mapFunction(const MapGeometry& geometry, const CellSet& covered, const CellSet& dontCare);
// The letter of each of the map's variables.
VariableLetters mapLetters(const MapGeometry& geometry);
// The minterm (variable i in bit i) that textbooks number `index`: the
// number reads the map's variables with the first as its most significant bit.
unsigned textbookMinterm(unsigned index, int variableCount);

}  // namespace kmap
