// The one way the end-to-end tests and the benchmarks make a pseudo-terminal
// and put a child process on it as its controlling terminal.
#pragma once

#include <string>
#include <string_view>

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

// Finds the device attributes requests (CSI c) in a program's output read
// piece by piece, however the reads cut them, so that the one reading can
// answer each as every terminal does.
class DeviceAttributesRequests {
public:
    static constexpr std::string_view ANSWER = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";  // as xterm answers
    // The requests in `fresh`, the output read since the last call.
    int count(std::string_view fresh);

private:
    std::string tail_;  // the end of the last piece, which may start a request
};

// In a child just forked (async-signal-safe): starts a new session whose
// controlling terminal is `slavePath`; its descriptor, or -1.
int takeControllingTerminal(const char* slavePath);
// Makes `terminal` the standard input and output, and with `standardError`
// the standard error too; closes `terminal` itself when it is none of them.
void useAsStandardStreams(int terminal, bool standardError);

}  // namespace kmap
