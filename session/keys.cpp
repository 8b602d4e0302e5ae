#include "session/keys.h"

#include <cstdlib>

#include "session/session.h"

namespace kmap {

void getKey(Session& session) {
    session.key.text = session.console.pollKey();
    session.key.code = session.key.text.empty() ? 0 : static_cast<unsigned char>(session.key.text[0]);
}

void waitKey(Session& session) {
    for (;;) {
        getKey(session);
        if (session.key.code > 95 && session.key.code < 112) session.key.code -= 64;
        if (session.key.code != 0) return;
        session.console.waitForKey();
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
