// The Boolean function a map shows, over the map's own variables: variable i
// is the map variable in slot i, so its letter is slot i of the map's letters.
#pragma once

#include <string_view>
#include <vector>

#include "batch/cover_text.h"
#include "map/map_geometry.h"
#include "minimize/boolean_function.h"
#include "session/constants.h"

namespace kmap {

// Every map variable is an input of the minimiser, and every input a map variable.
static_assert(MAX_INPUTS == MAX_VARIABLES);

// Minterm m has variable i true where bit i of m is 1: a cell's minterm is
// cellMinterm's. A don't-care cell is a don't-care whatever the expression
// covers there.
BooleanFunction mapFunction(const MapGeometry& geometry, const CellSet& covered, const CellSet& dontCare);
// The terms of `expression` as cubes over the map's variables, cut into
// terms as the map cuts them; contradictory terms are left out.
std::vector<Cube> termCubes(const MapGeometry& geometry, std::string_view expression);
// The letter of each of the map's variables.
VariableLetters mapLetters(const MapGeometry& geometry);

}  // namespace kmap
