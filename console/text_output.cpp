#include "console/text_output.h"

#include <unistd.h>

#include "console/cp437.h"

namespace kmap {

namespace {

constexpr std::string_view RESET = "\x1b[0m";

bool isBlank(const Cell& cell) { return cell.code == ' ' || cell.code == 0; }

void appendPen(std::string& out, const Cell& cell) {
    out += "\x1b[";
    out += std::to_string(ansiForeground(cell.foreground));
    out += ';';
    out += std::to_string(ansiBackground(cell.background));
    out += 'm';
}

}  // namespace

bool isTerminal(int fd) { return isatty(fd) == 1; }

std::string screenRowText(const Screen& screen, int row, GlyphSet glyphs, bool colours) {
    int last = SCREEN_COLUMNS;
    while (last > 0 && isBlank(screen.cell(row, last))) --last;
    std::string out;
    const Cell* pen = nullptr;
    for (int column = 1; column <= last; ++column) {
        const Cell& cell = screen.cell(row, column);
        if (colours &&
            (pen == nullptr || pen->foreground != cell.foreground || pen->background != cell.background)) {
            appendPen(out, cell);
            pen = &cell;
        }
        if (glyphs == GlyphSet::Utf8) {
            out += cp437ToUtf8(cell.code);
        } else {
            out += cp437ToAscii(cell.code);
        }
    }
    if (colours && pen != nullptr) out += RESET;
    return out;
}

}  // namespace kmap
