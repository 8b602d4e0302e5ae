// The text format: maps as the map screen shows them, expressions in the
// program's notation. The outputs of a PLA file are named when there are
// several: "NAME = EXPR", or a line "NAME:" above each map.
#include <string>

#include "batch/writer.h"
#include "console/console.h"
#include "console/screen_console.h"
#include "console/text_output.h"
#include "map/map_geometry.h"
#include "map/map_screen.h"

namespace kmap {

namespace {

// How a don't-care cell is drawn.
constexpr char DONT_CARE_MARK = 'x';

// Marks a don't-care cell where the plotter would paint its block.
void markDontCare(Console& console, const MapGeometry& geometry, int r, int c) {
    const ScreenPosition cell = cellPosition(geometry, r, c);
    console.moveCursor(cell.row, cell.column);
    console.setColour(colour::LIGHT_CYAN);
    console.writeText(std::string_view(&DONT_CARE_MARK, 1));
}

class TextWriter : public Writer {
public:
    explicit TextWriter(const WriterContext& context) : context_(context) {}

    std::string write(const std::vector<Answer>& answers) override {
        std::string text;
        const bool named = answers.size() > 1;
        for (const Answer& answer : answers) {
            if (answer.cover) {
                if (named) text += answer.mapped.name + " = ";
                text += coverExpression(answer) + "\n";
                continue;
            }
            if (!first_) text += '\n';  // maps are separated by an empty line
            if (named) text += answer.mapped.name + ":\n";
            text += printedMap(answer.mapped);
            first_ = false;
        }
        return text;
    }

private:
    std::string printedMap(const MappedFunction& mapped) {
        const MapGeometry& geometry = mapped.geometry;
        drawMapScreen(console_, mapped.gridType, geometry);
        for (int r = 0; r < geometry.rowCount; ++r) {
            for (int c = 0; c < geometry.columnCount; ++c) {
                const CellMark mark = cellMark(mapped, r, c);
                if (mark == CellMark::DontCare) markDontCare(console_, geometry, r, c);
                if (mark == CellMark::Covered) paintCell(console_, geometry, r, c);
            }
        }
        // From the top row of column labels (or the frame's top when the map
        // has no variables) to the frame's bottom.
        std::string text;
        for (int row = FIRST_LABEL_ROW; row <= frameBottom(geometry); ++row) {
            text += screenRowText(console_.screen(), row, context_.glyphs, context_.colours);
            text += '\n';
        }
        return text;
    }

    WriterContext context_;
    bool first_ = true;
    ScreenConsole console_;  // the map is drawn here, then read back
};

}  // namespace

std::unique_ptr<Writer> makeTextWriter(const WriterContext& context) {
    return std::make_unique<TextWriter>(context);
}

}  // namespace kmap
