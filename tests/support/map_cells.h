// The cells of a map as the tests and benchmarks work them out on their
// own, the program having no use for them: the cells an expression covers
// (on the plotter's own walk, without polling or painting), the function of
// covered cells, the line and cell of a minterm, and whether a rectangle
// holds a cell.
#pragma once

#include <array>
#include <string_view>

#include "map/map_geometry.h"
#include "map/terms.h"
#include "minimize/boolean_function.h"
#include "picture/map_rectangles.h"
#include "session/constants.h"

namespace kmap {

// The cells a whole expression covers on that geometry, the same way the
// plotter decides a covered cell.
inline CellSet coveredCells(const MapGeometry& geometry, std::string_view expression) {
    struct CoverCollector {
        const MapGeometry& geometry;
        AxisMatchCounts counts{};
        CellSet cells{};

        void showTerm(const TermState&) {}
        bool plotTerm(const TermState& term) {
            countTermLines(geometry, term, counts, [] { return false; });
            walkTermCells(geometry, term, counts, [this](int r, int c, bool covered) {
                if (covered) cells.set(cellIndex(r, c));
                return false;
            });
            return false;
        }
    };
    TermState term;
    CoverCollector collector{geometry};
    cutTerms(geometry, expression, term, collector);
    return collector.cells;
}

// The function of the covered cells: minterm m has variable i true where
// bit i of m is 1, a cell's minterm is cellMinterm's, and a don't-care cell
// is a don't-care whatever the expression covers there.
inline BooleanFunction mapFunction(const MapGeometry& geometry, const CellSet& covered,
                                   const CellSet& dontCare) {
    BooleanFunction function;
    function.variableCount = geometry.variableCount;
    if (covered.none() && dontCare.none()) return function;
    std::array<unsigned, MAX_MAP_COLUMNS> columnBits{};
    for (int c = 0; c < geometry.columnCount; ++c) columnBits[c] = lineMinterm(geometry, MapAxis::Columns, c);
    for (int r = 0; r < geometry.rowCount; ++r) {
        const unsigned rowBits = lineMinterm(geometry, MapAxis::Rows, r);
        for (int c = 0; c < geometry.columnCount; ++c) {
            const unsigned minterm = rowBits | columnBits[c];
            const int cell = cellIndex(r, c);
            if (dontCare[cell]) {
                function.dontCare.set(minterm);
            } else if (covered[cell]) {
                function.on.set(minterm);
            }
        }
    }
    function.on &= ~function.dontCare;
    return function;
}

// The map line where the variables of the axis have their values in
// `minterm`: on a grid larger than its variables, the one whose other digits
// are 0. The inverse of lineMinterm for the axis's bits: the Gray code of a
// line has the axis's variables as its low digits, and the line is the
// code's inverse, the XOR of all its right shifts.
inline int mintermLine(const MapGeometry& geometry, MapAxis axis, unsigned minterm) {
    unsigned gray = 0;
    for (int k = 0; k < axisVariableCount(geometry, axis); ++k) {
        if ((minterm >> axisSlot(axis, k)) & 1U) gray |= 1U << k;
    }
    unsigned line = 0;
    for (; gray != 0; gray >>= 1) line ^= gray;
    return static_cast<int>(line);
}

struct MapCell {
    int row = 0;
    int column = 0;
    friend bool operator==(const MapCell&, const MapCell&) = default;
};

// The cell of `minterm`, on the lines mintermLine gives.
inline MapCell mintermCell(const MapGeometry& geometry, unsigned minterm) {
    return {mintermLine(geometry, MapAxis::Rows, minterm), mintermLine(geometry, MapAxis::Columns, minterm)};
}

// True when map row r, map column c lies in the rectangle.
inline bool containsCell(const MapGeometry& geometry, const MapRectangle& rectangle, int mapRow,
                         int mapColumn) {
    const auto runContains = [](const LineRun& run, int line, int lineCount) {
        return (line - run.first + lineCount) % lineCount < run.count;
    };
    return runContains(rectangle.rows, mapRow, geometry.rowCount) &&
           runContains(rectangle.columns, mapColumn, geometry.columnCount);
}

}  // namespace kmap
