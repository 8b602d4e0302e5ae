#include "picture/map_rectangles.h"

namespace kmap {

namespace {

// The parts of a run within the axis: one, or two when it wraps past the last line.
std::vector<LineRun> runParts(const LineRun& run, int lineCount) {
    const int end = run.first + run.count;
    if (end <= lineCount) return {run};
    return {{run.first, lineCount - run.first}, {0, end - lineCount}};
}

}  // namespace

std::vector<bool> matchingLines(const MapGeometry& geometry, const Cube& cube, int axis) {
    return matchingLines(drawnAxes(geometry, MapLayout::Screen), cube, axis);
}

std::vector<bool> matchingLines(const DrawnAxes& axes, const Cube& cube, int axis) {
    const int lineCount = axes.lineCount[axis];
    std::vector<bool> lines(static_cast<std::size_t>(lineCount), true);
    for (const int slot : axes.headingSlots[axis]) {
        if (((cube.mask >> slot) & 1) == 0) continue;
        const char wanted = ((cube.value >> slot) & 1) != 0 ? '1' : '0';
        for (int line = 0; line < lineCount; ++line) {
            if (drawnDigit(axes, slot, line) != wanted) lines[line] = false;
        }
    }
    return lines;
}

std::vector<LineRun> lineRuns(const std::vector<bool>& lines) {
    const int lineCount = static_cast<int>(lines.size());
    std::vector<LineRun> runs;
    for (int line = 0; line < lineCount; ++line) {
        if (!lines[line]) continue;
        if (line > 0 && lines[line - 1]) {
            ++runs.back().count;
        } else {
            runs.push_back({line, 1});
        }
    }
    // A run that ends on the last line goes on into the one that starts on line 0.
    if (runs.size() > 1 && runs.front().first == 0 && runs.back().first + runs.back().count == lineCount) {
        runs.back().count += runs.front().count;
        runs.erase(runs.begin());
    }
    return runs;
}

std::vector<MapRectangle> cubeRectangles(const MapGeometry& geometry, const Cube& cube) {
    return cubeRectangles(drawnAxes(geometry, MapLayout::Screen), cube);
}

std::vector<MapRectangle> cubeRectangles(const DrawnAxes& axes, const Cube& cube) {
    const auto rowRuns = lineRuns(matchingLines(axes, cube, 1));
    const auto columnRuns = lineRuns(matchingLines(axes, cube, 0));
    std::vector<MapRectangle> rectangles;
    rectangles.reserve(rowRuns.size() * columnRuns.size());
    for (const LineRun& rows : rowRuns) {
        for (const LineRun& columns : columnRuns) rectangles.push_back({rows, columns});
    }
    return rectangles;
}

std::vector<RectanglePiece> rectanglePieces(const MapGeometry& geometry, const MapRectangle& rectangle) {
    const auto rowParts = runParts(rectangle.rows, geometry.rowCount);
    const auto columnParts = runParts(rectangle.columns, geometry.columnCount);
    std::vector<RectanglePiece> pieces;
    for (std::size_t i = 0; i < rowParts.size(); ++i) {
        for (std::size_t j = 0; j < columnParts.size(); ++j) {
            RectanglePiece piece;
            piece.row = rowParts[i].first;
            piece.rowCount = rowParts[i].count;
            piece.column = columnParts[j].first;
            piece.columnCount = columnParts[j].count;
            // The first part runs on past the last line, the second comes in before line 0.
            piece.openBottom = rowParts.size() == 2 && i == 0;
            piece.openTop = rowParts.size() == 2 && i == 1;
            piece.openRight = columnParts.size() == 2 && j == 0;
            piece.openLeft = columnParts.size() == 2 && j == 1;
            pieces.push_back(piece);
        }
    }
    return pieces;
}

}  // namespace kmap
