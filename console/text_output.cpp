#include "console/text_output.h"

#include "console/ansi_colours.h"
#include "console/cp437.h"

namespace kmap {

namespace {

bool isBlank(const Cell& cell) { return cell.code == ' ' || cell.code == 0; }

}  // namespace

std::string screenRowText(const Screen& screen, int row, GlyphSet glyphs, bool colours) {
    int last = SCREEN_COLUMNS;
    while (last > 0 && isBlank(screen.cell(row, last))) --last;
    std::string out;
    const Cell* pen = nullptr;
    for (int column = 1; column <= last; ++column) {
        const Cell& cell = screen.cell(row, column);
        if (colours &&
            (pen == nullptr || pen->foreground != cell.foreground || pen->background != cell.background)) {
            appendPen(out, cell.foreground, cell.background);
            pen = &cell;
        }
        out += cp437Glyph(cell.code, glyphs);
    }
    if (colours && pen != nullptr) out += ANSI_RESET;
    return out;
}

}  // namespace kmap
