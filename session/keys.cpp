#include "session/keys.h"

#include <cstdlib>

#include "session/session.h"

namespace kmap {

namespace {

// The wait lowers the codes of the grave accent and "a" to "o" into the
// range of the blank to "/".
constexpr int LOWERED_FIRST = '`';
constexpr int LOWERED_LAST = 'o';
constexpr int LOWERING = '`' - ' ';

}  // namespace

void getKey(Session& session) {
    session.key.text = session.console.pollKey();
    session.key.code = session.key.text.empty() ? 0 : static_cast<unsigned char>(session.key.text[0]);
    session.key.paste = session.key.text.empty() ? 0 : session.console.lastKeyPaste();
}

void waitKey(Session& session) {
    for (;;) {
        getKey(session);
        int& code = session.key.code;
        if (code >= LOWERED_FIRST && code <= LOWERED_LAST) code -= LOWERING;
        if (code != 0) return;
        session.console.waitForKeyIndefinitely();
    }
}

void quit(Session& session) {
    session.console.writeLine("");
    session.console.endProgram();
    // Never reached: g++ does not see [[noreturn]] through the virtual call
    // and would warn that quit returns.
    std::abort();
}

}  // namespace kmap
