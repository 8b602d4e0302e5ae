// What the console costs while nothing happens and when the terminal is slow
// or stalled, measured on the program in a pseudo-terminal:
//  - wake-ups per second and CPU share over 20 s in the editor, at the
//    any-key prompt and in a settings question, and in the editor on a
//    terminal that has stopped reading with output pending (each against a
//    run without the idle time, so start-up and quitting cancel out);
//  - terminal bytes of a typed key and of 10 s of idle editor, against the
//    lower bound of bench/support/lower_bound.h;
//  - Escape after an 8 MB paste: its delay and the peak resident memory;
//  - Escape while the terminal reads nothing: the time to exit;
//  - the longest map with a terminal that reads 960 bytes a second.
#pragma once

#include <vector>

#include "bench/support/bench_table.h"

namespace kmap::bench {

// Appends the rows; the 20 s runs go side by side.
void measureConsoleCosts(std::vector<Row>& rows);

}  // namespace kmap::bench
