// Text for the body of a LaTeX document: the characters LaTeX reads as
// commands escaped, and a run of characters each followed by a combining
// overline (U+0305) set as one \overline.
#pragma once

#include <string>
#include <string_view>

namespace kmap {

std::string texText(std::string_view text);

}  // namespace kmap
