#include "terminal/terminal_modes.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "terminal/output_drain.h"
#include "terminal/safe_restore.h"
#include "terminal/sequences.h"

namespace kmap {

namespace {

// Entry: autowrap off (writing the last cell never scrolls), bracketed paste
// on, cursor hidden.
constexpr std::string_view ENTER_SEQUENCE = "\x1b[?7l\x1b[?2004h\x1b[?25l";
// Asked once at start-up, never waited for but on the way out: does the
// terminal speak the keyboard protocol, and does it know synchronized output
// (mode 2026)?
constexpr std::string_view QUERIES = "\x1b[?u\x1b[?2026$p";
// The device attributes request that follows every question.
constexpr std::string_view DEVICE_ATTRIBUTES = "\x1b[c";
// The keyboard protocol's "disambiguate escape codes" flag (popped by the restore).
constexpr std::string_view PUSH_KEYBOARD = "\x1b[>1u";

bool sameDevice(int a, int b) {
    struct stat first {};
    struct stat second {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
}

// A descriptor of the terminal behind `fd` on an open file description of
// its own, so that making it non-blocking touches no other descriptor of the
// terminal (the shell's, and those of whatever runs beside the program). On
// Linux /proc/self/fd/N opens the terminal afresh; elsewhere its name does.
// -1 where neither opens the same terminal.
int openOwnOutput(int fd) {
    const char* name = ttyname(fd);
    const std::string paths[] = {"/proc/self/fd/" + std::to_string(fd), name != nullptr ? name : ""};
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        const int own = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (own < 0) continue;
        if (isatty(own) && sameDevice(own, fd)) return own;
        ::close(own);
    }
    return -1;
}

}  // namespace

bool TerminalModes::open(int inputFd, int outputFd, std::string& error) {
    if (open_ || terminalHeld()) {
        error = "the terminal is already in use";
        return false;
    }
    if (!isatty(inputFd)) {
        error = "standard input is not a terminal";
        return false;
    }
    if (!isatty(outputFd)) {
        error = "standard output is not a terminal";
        return false;
    }
    separateOutput_ = !sameDevice(inputFd, outputFd);
    // Where no descriptor of its own opens, the shared one is made
    // non-blocking, and every way out puts its flags back.
    const int own = openOwnOutput(outputFd);
    ownOutput_ = own >= 0;
    if (ownOutput_) outputFd = own;
    SavedTerminal& saved = savedTerminal();
    saved.inputFlags = fcntl(inputFd, F_GETFL);
    saved.outputFlags = fcntl(outputFd, F_GETFL);
    if (tcgetattr(inputFd, &saved.input) != 0 ||
        (separateOutput_ && tcgetattr(outputFd, &saved.output) != 0) || saved.inputFlags < 0 ||
        saved.outputFlags < 0) {
        error = "cannot read the terminal's settings";
        closeOwnOutput(outputFd);
        return false;
    }
    if (!installSignalHandlers(emergencyRestore, inputFd, error)) {
        closeOwnOutput(outputFd);
        return false;
    }
    inputFd_ = inputFd;
    outputFd_ = outputFd;
    saved.separateOutput = separateOutput_;
    holdTerminal(inputFd, outputFd);
    keyboardWanted_ = false;
    keyboardPushed_ = false;
    pushQuestion_ = 0;
    questionsSent_ = 0;
    open_ = true;
    if (!enterRaw(false) || !ask(QUERIES)) {
        restore();
        error = "cannot set the terminal's modes";
        return false;
    }
    return true;
}

// Raw input without discarding typed-ahead keys, signals kept (Ctrl-C,
// Ctrl-Z), no output processing so a line feed only moves down, and output
// that never blocks.
bool TerminalModes::enterRaw(bool pushKeyboard) {
    termios raw = savedTerminal().input;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (!separateOutput_) raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    if (tcsetattr(inputFd_, TCSANOW, &raw) != 0) return false;
    noteRawMode();  // from here on a failure is put back by the restore
    if (separateOutput_) {
        termios output = savedTerminal().output;
        output.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        if (tcsetattr(outputFd_, TCSANOW, &output) != 0) return false;
    }
    if (fcntl(outputFd_, F_SETFL, savedTerminal().outputFlags | O_NONBLOCK) != 0) return false;
    if (!send(ENTER_SEQUENCE)) return false;
    return !pushKeyboard || !keyboardWanted_ || sendPush();
}

void TerminalModes::restore(std::string_view farewell) {
    if (!open_) return;
    restoreTerminal(farewell);
    dropPending();
    keyboardPushed_ = false;
    pushQuestion_ = 0;
    removeSignalHandlers();
    releaseTerminal();
    closeOwnOutput(outputFd_);
    open_ = false;
}

void TerminalModes::closeOwnOutput(int fd) {
    if (ownOutput_) ::close(fd);
    ownOutput_ = false;
}

void TerminalModes::suspend(std::string_view farewell, int signal) {
    if (!open_) return;
    restoreTerminal(farewell);
    dropPending();
    keyboardPushed_ = false;
    pushQuestion_ = 0;
    stopBySignal(signal);
    enterRaw(true);
}

// A stop the program did not see (SIGSTOP) leaves the terminal to whoever
// ran meanwhile, who may have reset it: the modes are set again, and the
// keyboard flag is popped and pushed again, so that it is pushed once
// whether it stayed or not.
void TerminalModes::reenter() {
    if (!open_ || !enterRaw(false) || !keyboardWanted_) return;
    if (keyboardPushed_) send(POP_KEYBOARD);
    sendPush();
}

bool TerminalModes::send(std::string_view bytes, bool synchronized) {
    if (!hasPending()) startAfresh();
    pending_.append(bytes);
    pendingSynchronized_ = pendingSynchronized_ || synchronized;
    return sendPending();
}

bool TerminalModes::sendPending() {
    while (hasPending()) {
        const ssize_t written =
            ::write(outputFd_, pending_.data() + pendingStart_, pending_.size() - pendingStart_);
        if (written > 0) {
            pendingStart_ += static_cast<std::size_t>(written);
            if (pendingSynchronized_) noteFrameOpen(true);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno != EAGAIN) {
            return false;
        } else {
            break;  // the terminal takes no more for now
        }
    }
    if (pushEnd_ > 0 && pendingStart_ >= pushEnd_) {
        noteKeyboardPushed(true);
        keyboardPushed_ = true;
        pushEnd_ = 0;
    }
    const auto sent = std::find_if(questionEnds_.begin(), questionEnds_.end(),
                                   [this](std::size_t end) { return end > pendingStart_; });
    questionsSent_ += static_cast<unsigned>(sent - questionEnds_.begin());
    questionEnds_.erase(questionEnds_.begin(), sent);
    noteOutputCut(hasPending());
    if (!hasPending()) {
        noteFrameOpen(false);
        dropPending();
    }
    return true;
}

bool TerminalModes::drain(Clock::time_point deadline) {
    // The terminal as the drain sees it: what it has taken so far, and a
    // wait for room on its descriptor.
    struct Output {
        TerminalModes& modes;
        bool send() { return modes.sendPending(); }
        bool hasPending() const { return modes.hasPending(); }
        std::size_t taken() const { return modes.pendingStart_; }
        void waitForRoom(Clock::time_point now, Clock::time_point until) const {
            pollfd output{modes.outputFd_, POLLOUT, 0};
            poll(&output, 1,
                 static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
        }
    };
    Output output{*this};
    return drainOutput(output, Clock::now, deadline);
}

void TerminalModes::dropPending() {
    startAfresh();
    pushEnd_ = 0;
    questionEnds_.clear();  // never asked: no answer comes
}

// With nothing waiting, the buffer starts again from its beginning.
void TerminalModes::startAfresh() {
    pending_.clear();
    pendingStart_ = 0;
    pendingSynchronized_ = false;
}

bool TerminalModes::pushKeyboardProtocol() {
    keyboardWanted_ = true;
    return sendPush();
}

// The flag counts as pushed once all of its bytes are written: a push cut
// short and dropped is never popped.
bool TerminalModes::sendPush() {
    if (!hasPending()) startAfresh();
    pushEnd_ = pending_.size() + PUSH_KEYBOARD.size();
    const bool sent = ask(PUSH_KEYBOARD);
    pushQuestion_ = questionsAsked();
    return sent;
}

bool TerminalModes::ask(std::string_view questions) {
    if (!hasPending()) startAfresh();
    questionEnds_.push_back(pending_.size() + questions.size() + DEVICE_ATTRIBUTES.size());
    std::string bytes(questions);
    bytes += DEVICE_ATTRIBUTES;
    return send(bytes);
}

InputState TerminalModes::read(std::string& into) {
    InputState state = InputState::Nothing;
    for (int chunk = 0; chunk < 16; ++chunk) {  // a bounded drain: a paste may keep coming
        pollfd input{inputFd_, POLLIN, 0};
        if (poll(&input, 1, 0) <= 0) return state;
        if ((input.revents & POLLIN) == 0) return InputState::Closed;  // hang-up or error
        char buffer[4096];
        const ssize_t count = ::read(inputFd_, buffer, sizeof buffer);
        if (count == 0) return InputState::Closed;
        if (count < 0) return errno == EINTR || errno == EAGAIN ? state : InputState::Closed;
        into.append(buffer, static_cast<std::size_t>(count));
        state = InputState::Data;
        if (static_cast<std::size_t>(count) < sizeof buffer) return state;
    }
    return state;
}

Readiness TerminalModes::wait(std::optional<std::chrono::microseconds> timeout) {
    const bool output = hasPending();
    std::array<pollfd, 3> fds{
        {{inputFd_, POLLIN, 0}, {signalWakeDescriptor(), POLLIN, 0}, {outputFd_, POLLOUT, 0}}};
    int milliseconds = -1;
    if (timeout)
        milliseconds =
            static_cast<int>((std::max<std::chrono::microseconds::rep>(timeout->count(), 0) + 999) / 1000);
    Readiness ready;
    if (poll(fds.data(), output ? 3 : 2, milliseconds) <= 0) return ready;
    if (fds[1].revents & POLLIN) clearSignalWake();
    ready.input = fds[0].revents != 0;
    ready.output = output && fds[2].revents != 0;
    return ready;
}

void TerminalModes::size(int& rows, int& columns) const {
    winsize size{};
    if (ioctl(outputFd_, TIOCGWINSZ, &size) != 0 && ioctl(inputFd_, TIOCGWINSZ, &size) != 0) size = {};
    rows = size.ws_row;
    columns = size.ws_col;
}

}  // namespace kmap
