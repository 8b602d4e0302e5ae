// The one way the end-to-end tests and the benchmarks make a pseudo-terminal
// and put a child process on it as its controlling terminal.
#pragma once

#include <string>

namespace kmap {

struct PseudoTerminal {
    int master = -1;
    std::string slavePath;
};

// A new pseudo-terminal of `rows` by `columns`. False when the system refuses
// one (errno tells why); nothing is left open then.
bool openPseudoTerminal(int rows, int columns, PseudoTerminal& terminal);

// A pseudo-terminal with its terminal side open in this process too, as a
// program's terminal would be: both sides closed at the end. Either is -1
// when the system refused it.
struct OpenPseudoTerminal {
    OpenPseudoTerminal();
    ~OpenPseudoTerminal();
    OpenPseudoTerminal(const OpenPseudoTerminal&) = delete;
    OpenPseudoTerminal& operator=(const OpenPseudoTerminal&) = delete;

    int master = -1;
    int slave = -1;
};

// In a child just forked (async-signal-safe): starts a new session whose
// controlling terminal is `slavePath`; its descriptor, or -1.
int takeControllingTerminal(const char* slavePath);
// Makes `terminal` the standard input and output, and with `standardError`
// the standard error too; closes `terminal` itself when it is none of them.
void useAsStandardStreams(int terminal, bool standardError);

}  // namespace kmap
