// Terminal sequences that more than one part of the backend sends. Plain
// arrays, so the async-signal-safe restore can write them too.
#pragma once

namespace kmap {

// Synchronized output (mode 2026): the terminal shows what comes between the
// pair as one update.
inline constexpr char SYNC_BEGIN[] = "\x1b[?2026h";
inline constexpr char SYNC_END[] = "\x1b[?2026l";
// Pops the keyboard protocol's flags pushed last.
inline constexpr char POP_KEYBOARD[] = "\x1b[<u";

}  // namespace kmap
