// Text for the body of a LaTeX document: the characters LaTeX reads as
// commands escaped, and a run of characters each followed by a combining
// overline (U+0305) set as one \overline, or with `barEachCharacter` (the
// text's names are one character each, standing side by side) each such
// character under a bar of its own.
#pragma once

#include <string>
#include <string_view>

namespace kmap {

std::string texText(std::string_view text, bool barEachCharacter = false);
// LaTeX text under a bar a little shorter than it, so that the bars of two
// complemented literals side by side stay apart.
std::string texBar(const std::string& latex);

}  // namespace kmap
