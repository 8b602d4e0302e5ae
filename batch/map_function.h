// The function a source hands on: a map's layout and the Boolean function it
// shows, over the map's own variables (variable i is the map variable in
// slot i, so its letter is slot i of the map's letters); and the group of a
// function's outputs over one map.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "map/map_geometry.h"
#include "minimize/boolean_function.h"
#include "picture/cover_text.h"
#include "session/constants.h"
#include "session/settings.h"

namespace kmap {

// Every map variable is an input of the minimiser, and every input a map variable.
static_assert(MAX_INPUTS == MAX_VARIABLES);

struct MappedFunction {
    std::string name;    // the output's name in a PLA file; empty otherwise
    float gridType = 1;  // the labels, as gridLabels reads it
    MapGeometry geometry;
    BooleanFunction function;
    std::string text;  // what the map is drawn for: the expression or formula, or what names the function
    // The expression's own terms as cubes, a valid cover when there is no
    // time for a better one; empty for other sources.
    std::vector<Cube> ownTerms;
};

// What a source reads from one text: one function with its outputs, all on
// the same map (one output for an expression, a formula or a minterm list;
// one a PLA file's output), in the source's order.
struct FunctionGroup {
    std::vector<MappedFunction> outputs;
    std::vector<std::string> inputNames = {};  // a PLA file's input names; empty otherwise
};

// A function without ON or don't-care minterms on the map that `settings`
// give the letters of `expression`.
MappedFunction emptyFunction(const Settings& settings, std::string_view expression);
// The minterms of `cube` among the first variableCount variables' (variable
// i in bit i); its literals must be on those variables.
TruthTable cubeMinterms(const Cube& cube, int variableCount);
// The function whose ON set is the union of `terms` and whose don't-cares
// are `dontCare`'s, over the map's variables: the function of the cells the
// terms cover, without going through the cells.
BooleanFunction termsFunction(int variableCount, const std::vector<Cube>& terms, const TruthTable& dontCare);
// The terms of `expression` as cubes over the map's variables, cut into
// terms as the map cuts them; contradictory terms are left out.
std::vector<Cube> termCubes(const MapGeometry& geometry, std::string_view expression);
// The letter of each of the map's variables.
VariableLetters mapLetters(const MapGeometry& geometry);
// The minterm (variable i in bit i) that textbooks number `index`: the
// number reads the map's variables with the first as its most significant bit.
unsigned textbookMinterm(unsigned index, int variableCount);
// A table of textbook numbers as a table of the map's minterms, as a
// minterm list or a truth table's rows number them.
TruthTable textbookTable(const TruthTable& textbook, int variableCount);

}  // namespace kmap
