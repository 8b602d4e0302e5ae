// The names and the notation the answers are written in: --notation, and the
// variables' names from --names or, in a notation other than the program's,
// from a PLA file's .ilb line; the letters otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/map_function.h"
#include "batch/notation.h"

namespace kmap {

struct Naming {
    Notation notation = Notation::Kmap;
    std::vector<std::string> names;  // --names: the name of A, of B and so on; empty when not given
};

// The name of each map variable, slot 0 first: --names, else the input
// names of a PLA file (a group's `fileNames`), else the letters; what a PLA
// file's .ilb line and a truth table's heading write.
std::vector<std::string> inputNames(const Naming& naming, const MapGeometry& geometry,
                                    const std::vector<std::string>& fileNames = {});
// The style the answers of one function are written in: the notation with
// inputNames, except that the program's notation keeps the letters.
NotationStyle answerStyle(const Naming& naming, const MapGeometry& geometry,
                          const std::vector<std::string>& fileNames = {});
// The name of each map variable in that style, slot 0 first.
std::vector<std::string> styledNames(const NotationStyle& style, const MapGeometry& geometry);
// When --names leaves a map variable without a name: "--names names A to C:
// the map has the variable D".
std::optional<std::string> namingError(const Naming& naming, const MapGeometry& geometry);

// What is wrong with the list of --names (names of letters, digits, "_",
// "." and brackets, not starting with a digit, no two alike, at most 11),
// or nullopt. `list` is the option's value, names separated by commas.
std::optional<std::string> namesError(std::string_view list);
// The names of the list, blanks around each cut.
std::vector<std::string> nameList(std::string_view list);

}  // namespace kmap
