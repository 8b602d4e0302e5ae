// How the text and JSON formats write what --explain, --all and --check
// add to an answer, its terms in the notation of the run.
#pragma once

#include <string>

#include "batch/map_answer.h"
#include "batch/notation.h"

namespace kmap {

// The lines of the explanation, before the answer's expression.
std::string explanationText(const Answer& answer, const NotationStyle& style);
// The minimal expressions, one a line after `prefix`, and a line counting
// those not listed.
std::string allText(const Answer& answer, const NotationStyle& style, const std::string& prefix);
// The lines of the check, after the answer.
std::string checkText(const Answer& answer, const NotationStyle& style);
// The JSON keys of all three (each with a comma before it), for the object
// of the answer; "" when it has none.
std::string stepsJson(const Answer& answer, const NotationStyle& style);
// The cell of a minterm as the map's letters label it: "AbcD".
std::string cellLabel(const MapGeometry& geometry, unsigned textbook);

}  // namespace kmap
