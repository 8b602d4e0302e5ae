// What output that is not the interactive screen can show: whether it is a
// terminal (colours), and which glyphs the user's locale can show (UTF-8 for
// code page 437's box and shade characters, or their ASCII stand-ins).
#pragma once

#include "console/cp437.h"

namespace kmap {

// UTF-8 when the locale (LC_ALL, LC_CTYPE, LANG) encodes characters so, else ASCII.
GlyphSet localeGlyphs();
// True when the descriptor is a terminal.
bool isTerminal(int fd);
// True when the descriptor is a terminal that shows colours: TERM is set and
// is not "dumb", the name of a terminal that takes plain text only.
bool showsColour(int fd);

}  // namespace kmap
