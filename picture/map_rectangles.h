// Where a product term lies on the map: the rectangles its cells form, found
// from the Gray-code labels of the map's lines alone, and how a rectangle
// that wraps around an edge is cut into pieces that end open at that edge.
#pragma once

#include <vector>

#include "map/map_geometry.h"
#include "minimize/boolean_function.h"
#include "picture/map_layout.h"

namespace kmap {

// A run of map lines on one axis: `count` lines from `first`, going on from
// line 0 again past the last line when first + count exceeds the axis.
struct LineRun {
    int first = 0;
    int count = 0;
    friend bool operator==(const LineRun&, const LineRun&) = default;
};

// A rectangle of cells on the map, wrap-around included.
struct MapRectangle {
    LineRun rows;
    LineRun columns;
    friend bool operator==(const MapRectangle&, const MapRectangle&) = default;
};

// A part of a rectangle that lies within the map. An open side is where the
// rectangle goes on across the map's edge to the opposite edge.
struct RectanglePiece {
    int row = 0;  // map row and column of the top-left cell
    int column = 0;
    int rowCount = 0;
    int columnCount = 0;
    bool openTop = false;
    bool openBottom = false;
    bool openLeft = false;
    bool openRight = false;
};

// The lines of one axis (0: columns, 1: rows) on which every literal of
// `cube` that belongs to that axis holds: variable i sits in slot i and
// takes digit i / 2 of its axis's Gray code.
std::vector<bool> matchingLines(const MapGeometry& geometry, const Cube& cube, int axis);
// The same on the axes of a drawing: each variable on its axis and digit there.
std::vector<bool> matchingLines(const DrawnAxes& axes, const Cube& cube, int axis);
// The maximal runs of true entries of `lines`, the run through the last and
// the first line joined into one that wraps; one run of every line when all are true.
std::vector<LineRun> lineRuns(const std::vector<bool>& lines);
// The rectangles of the cells of `cube`, each run of rows with each run of columns.
std::vector<MapRectangle> cubeRectangles(const MapGeometry& geometry, const Cube& cube);
std::vector<MapRectangle> cubeRectangles(const DrawnAxes& axes, const Cube& cube);
// One piece for a rectangle within the map, two when it wraps on one axis,
// four when it wraps on both.
std::vector<RectanglePiece> rectanglePieces(const MapGeometry& geometry, const MapRectangle& rectangle);

}  // namespace kmap
