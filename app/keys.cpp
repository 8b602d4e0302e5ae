/*
 * Polls the console for keys and waits for them, keeping each key's text and first byte in
 * program.key, and ends the program.
 */
#include "app/keys.h"

#include <cstdlib>

#include "app/program.h"

namespace kmap {

void getKey(Program& program) {
    program.key.text = program.console.pollKey();
    program.key.code = program.key.text.empty() ? 0 : static_cast<unsigned char>(program.key.text[0]);
}

void waitKey(Program& program) {
    for (;;) {
        getKey(program);
        // Codes 96 to 111 move down by 64, so 97 becomes 33.
        if (program.key.code > 95 && program.key.code < 112) program.key.code -= 64;
        if (program.key.code != 0) return;
        program.console.waitForKeyIndefinitely();
    }
}

void quit(Program& program) {
    program.console.writeLine("");
    program.console.endProgram();
    std::abort();  // endProgram does not return; this only tells the compiler so
}

}  // namespace kmap
