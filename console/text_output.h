// Screen rows as plain lines for output that is not the interactive screen
// (a pipe, a file, or a terminal the program does not take over): glyphs in
// UTF-8 or the ASCII stand-ins, colours as ANSI sequences or none.
#pragma once

#include <string>

#include "console/cp437.h"
#include "console/screen.h"

namespace kmap {

// Row `row` of the screen without its trailing blanks. With `colours`, each
// run of one colour is preceded by its foreground and background and the line
// ends with a reset.
std::string screenRowText(const Screen& screen, int row, GlyphSet glyphs, bool colours);

}  // namespace kmap
