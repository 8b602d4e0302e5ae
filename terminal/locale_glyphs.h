// Which glyphs the user's locale can show: UTF-8 for code page 437's box and
// shade characters, or their ASCII stand-ins.
#pragma once

#include "console/renderer.h"

namespace kmap {

// UTF-8 when the locale (LC_ALL, LC_CTYPE, LANG) encodes characters so, else ASCII.
GlyphSet localeGlyphs();

}  // namespace kmap
