// How long the program waits for the terminal to take the output that waits
// for it, decided on any output and any clock: the program's are the
// terminal and the steady clock (TerminalModes::drain), the tests' a scripted
// terminal on fake time.
//
// A terminal that keeps taking bytes, however slowly, is waited for until the
// deadline; one that takes nothing for STALL_LIMIT is taken as one that has
// stopped reading, so a stalled terminal costs the program that long at most.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace kmap {

using DrainTime = std::chrono::steady_clock::time_point;

// A terminal that takes nothing for this long is taken as one that has stopped reading.
inline constexpr std::chrono::milliseconds STALL_LIMIT{20};

// Writes what waits on `output` until all is sent (true), a write fails, the
// `deadline` passes, or the output has taken nothing for STALL_LIMIT (false).
// `clock()` tells the time; `output` offers
//   bool send()                      writes what the terminal takes now; false on an error
//   bool hasPending()                bytes still wait
//   std::size_t taken()              a count that grows with every byte the terminal takes
//   void waitForRoom(now, until)     returns when the terminal may take more, or by `until`
template <typename Output, typename Clock>
bool drainOutput(Output& output, Clock clock, DrainTime deadline) {
    DrainTime progress = clock();
    std::size_t taken = output.taken();
    for (;;) {
        if (!output.send()) return false;
        if (!output.hasPending()) return true;
        const DrainTime now = clock();
        if (output.taken() != taken) {
            taken = output.taken();
            progress = now;
        }
        const DrainTime until = std::min(deadline, progress + STALL_LIMIT);
        if (now >= until) return false;
        output.waitForRoom(now, until);
    }
}

}  // namespace kmap
