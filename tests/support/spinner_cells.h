// What the spinner cell shows for frames 0 to 10, written out once for the
// tests of the table and of the editor: a blank in black (frame 0, never
// shown; frame 1), then the pulse through the shades to a white full block
// and back.
#pragma once

#include "console/screen.h"

namespace kmap::test {

inline constexpr Cell SPINNER_CELLS[] = {
    {0, 0, 0},    {32, 0, 0},  {176, 8, 0}, {177, 8, 0}, {177, 7, 0}, {178, 7, 0},
    {219, 15, 0}, {178, 7, 0}, {177, 7, 0}, {177, 8, 0}, {176, 8, 0},
};

}  // namespace kmap::test
