// Code page 437 codes of the glyphs the program draws.
#pragma once

namespace kmap {

namespace glyph {
// These codes lie above 127, so where char is signed the constants are negative: 176 becomes -80.
// Convert one to an unsigned byte before using it as a number or a table index, which gives 176
// again. Comparing it directly with the plain integer 176 would fail there, while comparing it
// with another char works.
inline constexpr char LIGHT_SHADE = static_cast<char>(176);
inline constexpr char MEDIUM_SHADE = static_cast<char>(177);
inline constexpr char DARK_SHADE = static_cast<char>(178);
inline constexpr char VERTICAL = static_cast<char>(179);
inline constexpr char DOUBLE_VERTICAL = static_cast<char>(186);
inline constexpr char DOUBLE_TOP_RIGHT = static_cast<char>(187);
inline constexpr char DOUBLE_BOTTOM_RIGHT = static_cast<char>(188);
inline constexpr char TOP_RIGHT = static_cast<char>(191);
inline constexpr char BOTTOM_LEFT = static_cast<char>(192);
inline constexpr char HORIZONTAL = static_cast<char>(196);
inline constexpr char DOUBLE_BOTTOM_LEFT = static_cast<char>(200);
inline constexpr char DOUBLE_TOP_LEFT = static_cast<char>(201);
inline constexpr char DOUBLE_HORIZONTAL = static_cast<char>(205);
inline constexpr char BOTTOM_RIGHT = static_cast<char>(217);
inline constexpr char TOP_LEFT = static_cast<char>(218);
inline constexpr char FULL_BLOCK = static_cast<char>(219);
inline constexpr char MIDDLE_DOT = static_cast<char>(250);
}  // namespace glyph

}  // namespace kmap
