#include "console/ansi_colours.h"

#include <array>

namespace kmap {

namespace {

// PC colour order (blue before green, red after cyan) to ANSI colour order.
constexpr std::array<int, 8> ANSI_ORDER = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int BRIGHT = 8;  // the PC colours from 8 up are the bright ones

}  // namespace

int ansiForeground(int colour) {
    const int base = ANSI_ORDER[colour & 7];
    return colour >= BRIGHT ? 90 + base : 30 + base;
}

int ansiBackground(int colour) { return 40 + ANSI_ORDER[colour & 7]; }

void appendPen(std::string& out, int foreground, int background, bool reset) {
    out += reset ? "\x1b[0;" : "\x1b[";
    if (foreground != KEEP_COLOUR) out += std::to_string(ansiForeground(foreground));
    if (foreground != KEEP_COLOUR && background != KEEP_COLOUR) out += ';';
    if (background != KEEP_COLOUR) out += std::to_string(ansiBackground(background));
    out += 'm';
}

}  // namespace kmap
