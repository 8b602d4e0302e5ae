#include "picture/map_layout.h"

namespace kmap {

DrawnAxes drawnAxes(const MapGeometry& geometry, MapLayout layout) {
    DrawnAxes axes;
    axes.layout = layout;
    axes.variableCount = geometry.variableCount;
    const int n = geometry.variableCount;
    if (layout == MapLayout::Screen) {
        for (int slot = 0; slot < n; ++slot) {
            axes.axis[slot] = slotAxis(slot);
            axes.position[slot] = axisPosition(slot);
            axes.headingSlots[static_cast<int>(slotAxis(slot))].push_back(slot);
        }
        axes.lineCount = {geometry.columnCount, geometry.rowCount};
        return axes;
    }
    const int rows = n / 2;
    const int columns = n - rows;
    for (int slot = 0; slot < n; ++slot) {
        const bool row = slot < rows;
        axes.axis[slot] = row ? MapAxis::Rows : MapAxis::Columns;
        axes.position[slot] = row ? rows - 1 - slot : columns - 1 - (slot - rows);
        axes.headingSlots[row ? 1 : 0].push_back(slot);
    }
    axes.lineCount = {1 << columns, 1 << rows};
    return axes;
}

MapGeometry drawnGeometry(const MapGeometry& geometry, const DrawnAxes& axes) {
    if (axes.layout == MapLayout::Screen) return geometry;
    MapGeometry drawn = geometry;
    drawn.columnVariableCount = static_cast<int>(axes.headingSlots[0].size());
    drawn.rowVariableCount = static_cast<int>(axes.headingSlots[1].size());
    drawn.columnBits = drawn.columnVariableCount;
    drawn.rowBits = drawn.rowVariableCount;
    drawn.gridVariableCount = drawn.variableCount;
    drawn.columnCount = axes.lineCount[0];
    drawn.rowCount = axes.lineCount[1];
    return drawn;
}

char drawnDigit(const DrawnAxes& axes, int slot, int line) { return labelDigit(line, axes.position[slot]); }

unsigned drawnMinterm(const DrawnAxes& axes, int row, int column) {
    unsigned minterm = 0;
    for (int slot = 0; slot < axes.variableCount; ++slot) {
        const int line = axes.axis[slot] == MapAxis::Rows ? row : column;
        if (drawnDigit(axes, slot, line) == '1') minterm |= 1U << slot;
    }
    return minterm;
}

unsigned textbookNumber(unsigned minterm, int variableCount) {
    unsigned number = 0;
    for (int slot = 0; slot < variableCount; ++slot) {
        if (((minterm >> slot) & 1U) != 0) number |= 1U << (variableCount - 1 - slot);
    }
    return number;
}

std::string lineCode(const DrawnAxes& axes, MapAxis axis, int line) {
    std::string code;
    for (const int slot : axes.headingSlots[static_cast<int>(axis)]) code += drawnDigit(axes, slot, line);
    return code;
}

std::string axisLetters(const MapGeometry& geometry, const DrawnAxes& axes, MapAxis axis) {
    std::string letters;
    for (const int slot : axes.headingSlots[static_cast<int>(axis)]) letters += slotLetter(geometry, slot);
    return letters;
}

}  // namespace kmap
