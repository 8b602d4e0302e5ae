// The terminal's modes while the console runs: raw mode, the sequences sent
// on entry, the way out through the one restore (safe_restore.h), and the
// reads and writes of the terminal.
// Output never blocks: it goes through a descriptor of the terminal of its
// own, non-blocking while the program runs, and what the terminal does not
// take yet waits here.
#pragma once

#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal_signals.h"

namespace kmap {

enum class InputState { Data, Nothing, Closed };

// What a wait found.
struct Readiness {
    bool input = false;   // input (or a hang-up) to read
    bool output = false;  // room for the bytes still waiting
};

class TerminalModes {
public:
    using Clock = std::chrono::steady_clock;

    TerminalModes() = default;
    TerminalModes(const TerminalModes&) = delete;
    TerminalModes& operator=(const TerminalModes&) = delete;
    ~TerminalModes() { restore(); }

    // Saves the modes, installs the handlers, enters raw mode and asks the
    // terminal what it supports. Touches nothing and gives a one-line reason
    // when a descriptor is not a terminal.
    bool open(int inputFd, int outputFd, std::string& error);
    // Sends `farewell`, then puts everything back as it was. Idempotent.
    void restore(std::string_view farewell = {});

    bool isOpen() const { return open_; }

    // Restores the terminal (after `farewell`), stops the process by
    // `signal` (SIGTSTP, SIGTTIN or SIGTTOU), and on resume enters raw mode
    // again; the caller repaints.
    void suspend(std::string_view farewell, int signal);
    // Back to raw mode after the process was continued.
    void reenter();

    // Queues `bytes` (a frame wrapped in the synchronized-output pair when
    // `synchronized`) and writes what the terminal takes now. False when the
    // terminal is gone.
    bool send(std::string_view bytes, bool synchronized = false);
    // Writes more of what waits; false when the terminal is gone.
    bool sendPending();
    bool hasPending() const { return pendingStart_ < pending_.size(); }
    // Writes what waits until all is sent, `deadline` passes, or the terminal
    // has taken nothing for a while; true when all is sent.
    bool drain(Clock::time_point deadline);

    // Turns on the keyboard protocol's unambiguous Escape (and off again on
    // every way out, on again on resume and after a stop the program did not
    // see), each push followed by a device attributes request.
    bool pushKeyboardProtocol();
    // Notes that the terminal speaks the protocol without pushing now: the
    // next entry pushes.
    void wantKeyboardProtocol() { keyboardWanted_ = true; }
    // The number of the device attributes request sent right after the last
    // push (counting every request since open, from 1): its answer says the
    // terminal has taken the push. 0 when nothing was pushed since the
    // program last gave the terminal back.
    unsigned pushQuestion() const { return pushQuestion_; }

    // Every question sent ends with a device attributes request, which every
    // terminal answers, after the answers to the questions before it. The
    // requests queued so far (the last one's number), and those whose bytes
    // have all gone out (those the terminal can answer).
    unsigned questionsAsked() const { return questionsSent_ + static_cast<unsigned>(questionEnds_.size()); }
    unsigned questionsSent() const { return questionsSent_; }

    // Appends whatever input is available, without waiting.
    InputState read(std::string& into);
    // Waits up to `timeout` (for ever without one) for input, a signal, or
    // room for the bytes that wait.
    Readiness wait(std::optional<std::chrono::microseconds> timeout);
    // The terminal's size; 0 for a dimension it does not report.
    void size(int& rows, int& columns) const;

private:
    // Raw mode, non-blocking output, the entry sequence, and with
    // `pushKeyboard` the keyboard flag again if it was on.
    bool enterRaw(bool pushKeyboard);
    bool sendPush();
    // Queues `questions` and a device attributes request after them.
    bool ask(std::string_view questions);
    void closeOwnOutput(int fd);
    void dropPending();
    void startAfresh();

    int inputFd_ = -1;
    int outputFd_ = -1;
    bool open_ = false;
    bool separateOutput_ = false;  // output on another terminal than input
    bool ownOutput_ = false;       // outputFd_ was opened here, not given
    std::string pending_;          // bytes the terminal has not taken yet, from pendingStart_
    std::size_t pendingStart_ = 0;
    bool pendingSynchronized_ = false;
    std::size_t pushEnd_ = 0;      // where in pending_ the keyboard flag's push ends, 0 for none
    bool keyboardWanted_ = false;  // the terminal answered: push the flag on every entry
    bool keyboardPushed_ = false;  // all of the last push went out, and no restore popped it
    unsigned pushQuestion_ = 0;
    // Where in pending_ each device attributes request still queued ends, and
    // how many have gone out whole.
    std::vector<std::size_t> questionEnds_;
    unsigned questionsSent_ = 0;
};

}  // namespace kmap
