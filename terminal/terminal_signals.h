// The process's signals while the console runs. The handlers only note what
// happened and wake a waiting poll through a pipe; the console acts on the
// notes at its next poll. A crash signal, or a second ending signal while the
// first is still unhandled, cannot wait for that: it runs the emergency
// restore (async-signal-safe) and ends the process at once.
#pragma once

#include <string>

namespace kmap {

// What the signal handlers noted since the last look.
struct SignalEvents {
    bool resized = false;    // SIGWINCH
    bool stop = false;       // SIGTSTP: restore and stop
    bool continued = false;  // SIGCONT: back to raw mode and repaint
    int terminate = 0;       // a signal whose default action ends the process
};

// Opens the wake-up pipe and installs the handlers. A signal whose default
// action ends the process and that was ignored when the program started stays
// ignored. False, with a one-line reason, when the pipe cannot be made.
bool installSignalHandlers(void (*emergencyRestore)(), std::string& error);
// Puts back the handlers found at installation and closes the pipe.
void removeSignalHandlers();

// True when a signal arrived that takeSignalEvents has not reported (one load).
bool signalPending();
SignalEvents takeSignalEvents();
// The descriptor that becomes readable when a signal arrives, and the drain
// of what it holds.
int signalWakeDescriptor();
void clearSignalWake();

// Stops the process by SIGTSTP with its default action; returns once the
// process is continued, with the handler back.
void stopBySignal();
// Ends the process by `signal` with its default action.
[[noreturn]] void endBySignal(int signal);

}  // namespace kmap
