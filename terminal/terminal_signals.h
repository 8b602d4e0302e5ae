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
    int stop = 0;            // SIGTSTP, SIGTTIN or SIGTTOU: restore and stop by it
    bool continued = false;  // SIGCONT: back to raw mode and repaint
    int terminate = 0;       // a signal whose default action ends the process
};

// Opens the wake-up pipe and installs the handlers. A signal whose default
// action ends the process and that was ignored when the program started stays
// ignored. SIGTTIN and SIGTTOU are noted as a stop only while the program's
// process group is in the foreground of `terminalFd`; from the background
// (the kernel's job control) they stop the process at once, as by default.
// A SIGCONT cancels a stop noted and not yet taken. False, with a one-line
// reason, when the pipe cannot be made.
bool installSignalHandlers(void (*emergencyRestore)(), int terminalFd, std::string& error);
// Puts back the handlers found at installation and closes the pipe.
void removeSignalHandlers();

// True when a signal arrived that takeSignalEvents has not reported (one load).
bool signalPending();
SignalEvents takeSignalEvents();
// The descriptor that becomes readable when a signal arrives, and the drain
// of what it holds.
int signalWakeDescriptor();
void clearSignalWake();

// Stops the process by `signal` (a stop signal) with its default action;
// returns once the process is continued, with the handler back and that
// continue not reported. A SIGCONT that came since the stop was taken
// cancels it: then it returns at once.
void stopBySignal(int signal);
// Ends the process by `signal` with its default action.
[[noreturn]] void endBySignal(int signal);

}  // namespace kmap
