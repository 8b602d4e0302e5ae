// The terminal's modes and the process's signals while the console runs: raw
// mode, the sequences sent on entry and exit, one restore that every way out
// runs, and the reads and writes of the terminal. Signal handlers only note
// what happened (and wake a waiting poll); a crash gets a minimal restore.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace kmap {

// What the signal handlers noted since the last look.
struct SignalEvents {
    bool resized = false;    // SIGWINCH
    bool stop = false;       // SIGTSTP: restore and stop
    bool continued = false;  // SIGCONT: back to raw mode and repaint
    int terminate = 0;       // SIGINT, SIGTERM, SIGHUP or SIGQUIT: restore and end by it
};

enum class InputState { Data, Nothing, Closed };

class TerminalSession {
public:
    TerminalSession() = default;
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession() { restore(); }

    // Saves the modes, installs the handlers, enters raw mode. Touches nothing
    // and gives a one-line reason when a descriptor is not a terminal.
    bool open(int inputFd, int outputFd, std::string& error);
    // Sends `farewell`, then puts everything back as it was. Idempotent.
    void restore(std::string_view farewell = {});

    bool isOpen() const { return open_; }

    // True when a signal arrived that takeEvents has not reported (one load).
    static bool signalled();
    SignalEvents takeEvents();
    // Restores the terminal (after `farewell`), stops the process, and on
    // resume enters raw mode again; the caller repaints.
    void suspend(std::string_view farewell);
    // Back to raw mode after the process was continued.
    void reenter();
    // Ends the process by `signal` with its default action.
    [[noreturn]] static void endBySignal(int signal);

    // Writes every byte, across interruptions and short writes; false when
    // the terminal is gone.
    bool write(std::string_view bytes);
    // Appends whatever input is available, without waiting.
    InputState read(std::string& into);
    // Waits up to `milliseconds` for input or a signal; true when input is ready.
    bool wait(int milliseconds);
    // The terminal's size; 0 for a dimension it does not report.
    void size(int& rows, int& columns) const;

private:
    bool enterRaw();

    int inputFd_ = -1;
    int outputFd_ = -1;
    bool open_ = false;
    bool separateOutput_ = false;  // output on another terminal than input
};

}  // namespace kmap
