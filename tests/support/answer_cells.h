// Reads a batch-mode answer back as cells of the same map: a sum of
// products is an expression the map reads as it is; a product of sums is
// the cells where every factor, read as a sum, holds.
#pragma once

#include <sstream>
#include <string>

#include "map/map_geometry.h"
#include "map/terms.h"
#include "tests/support/map_cells.h"

namespace kmap::test {

// Cells where every factor of the product of sums "(a + b)(A + c)" holds:
// each factor read as a sum on the same map.
inline CellSet productCells(const MapGeometry& geometry, const std::string& product, CellSet all) {
    std::istringstream in(product);
    std::string factor;
    while (std::getline(in, factor, ')')) {
        all &= coveredCells(geometry, factor.substr(1));
    }
    return all;
}

// Cells of the map that the answer covers, read as an expression on the same map.
inline CellSet answerCells(const MapGeometry& geometry, std::string text, bool productOfSums) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    CellSet all;
    for (int r = 0; r < geometry.rowCount; ++r) {
        for (int c = 0; c < geometry.columnCount; ++c) all.set(cellIndex(r, c));
    }
    if (text == "0") return {};
    if (text == "1") return all;
    return productOfSums ? productCells(geometry, text, all) : coveredCells(geometry, text);
}

}  // namespace kmap::test
