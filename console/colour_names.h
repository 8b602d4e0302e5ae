// The sixteen console colours by number.
#pragma once

namespace kmap {

namespace colour {
inline constexpr int BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6,
                     LIGHT_GREY = 7, DARK_GREY = 8, LIGHT_BLUE = 9, LIGHT_GREEN = 10, LIGHT_CYAN = 11,
                     LIGHT_RED = 12, LIGHT_MAGENTA = 13, YELLOW = 14, WHITE = 15;
// A foreground is any of the sixteen, a background one of the first eight.
inline constexpr int LAST_FOREGROUND = WHITE;
inline constexpr int LAST_BACKGROUND = LIGHT_GREY;
// The colours of a blank screen: light grey on black.
inline constexpr int DEFAULT_FOREGROUND = LIGHT_GREY;
inline constexpr int DEFAULT_BACKGROUND = BLACK;
}  // namespace colour

}  // namespace kmap
