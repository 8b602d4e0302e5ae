// The key routines shared by the editor, the plotter and the end of a map.
#pragma once

namespace kmap {

struct Session;

// One poll of the keyboard; never waits. Leaves the key text and key code.
void getKey(Session& session);
// Waits for a key with a character. Codes 96 to 111 are lowered by 64, so the
// key that closes a map blocks a different first character in the editor.
void waitKey(Session& session);
// Writes an empty line and ends the program with status 0.
[[noreturn]] void quit(Session& session);

}  // namespace kmap
