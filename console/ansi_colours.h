// The ANSI colour sequences (SGR) of the PC colours, shared by the terminal's
// renderer and the screen written as text.
#pragma once

#include <string>
#include <string_view>

namespace kmap {

// Back to the terminal's normal colours and attributes.
inline constexpr std::string_view ANSI_RESET = "\x1b[0m";
// A colour appendPen leaves as it is.
inline constexpr int KEEP_COLOUR = -1;

// The ANSI colour parameter of a PC foreground (0-15) or background (0-7) colour.
int ansiForeground(int colour);
int ansiBackground(int colour);
// Appends one SGR sequence that sets `foreground` and `background` (either
// may be KEEP_COLOUR, not both); with `reset` it resets everything first.
void appendPen(std::string& out, int foreground, int background, bool reset = false);

}  // namespace kmap
