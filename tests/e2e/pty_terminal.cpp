#include "pty_terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cstring>

#include "tests/support/pseudo_terminal.h"

namespace kmap::e2e {

namespace {

constexpr std::string_view KEYBOARD_QUESTION = "\x1b[?u";
constexpr std::string_view SYNC_QUESTION = "\x1b[?2026$p";
constexpr std::string_view DEVICE_ATTRIBUTES_QUESTION = "\x1b[c";
constexpr std::string_view KEYBOARD_PUSH = "\x1b[>1u";
constexpr std::string_view KEYBOARD_POP = "\x1b[<u";
// The sequences of the program the terminal acts on.
constexpr std::string_view TOKENS[] = {KEYBOARD_QUESTION, SYNC_QUESTION, DEVICE_ATTRIBUTES_QUESTION,
                                       KEYBOARD_PUSH, KEYBOARD_POP};
// What xterm answers to device attributes: longer than any key's sequence.
constexpr std::string_view DEVICE_ATTRIBUTES_ANSWER = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
constexpr std::string_view PROTOCOL_ESCAPE = "\x1b[27u";
constexpr int DISAMBIGUATE_FLAG = 1;

bool startsToken(std::string_view bytes) {
    return std::any_of(std::begin(TOKENS), std::end(TOKENS),
                       [&](std::string_view token) { return token.starts_with(bytes); });
}

}  // namespace

struct PtyCallbacks {
    static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE)
            static_cast<PtyTerminal*>(user)->cursorVisible_ = value->boolean;
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<PtyTerminal*>(user)->bells_;
        return 1;
    }
    // Sends libvterm's answers to the program's queries back through the
    // terminal, but for those the terminal answers itself (device attributes
    // and the scripted ones).
    static void output(const char* bytes, size_t length, void* user) {
        const PtyTerminal& term = *static_cast<PtyTerminal*>(user);
        const std::string_view answer(bytes, length);
        const bool ours =
            term.answers_.mute ||
            (term.answers_.synchronizedOutput && answer.find("?2026;") != std::string_view::npos) ||
            (answer.starts_with("\x1b[?") && answer.ends_with('c'));
        if (term.master_ >= 0 && !ours) {
            ssize_t ignored = ::write(term.master_, bytes, length);
            (void)ignored;
        }
    }
};

namespace {

VTermScreenCallbacks screenCallbacks() {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = PtyCallbacks::setTermProp;
    callbacks.bell = PtyCallbacks::bell;
    return callbacks;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

CellColour toColour(const VTermColor& colour, bool foreground) {
    CellColour result;
    result.isDefault = foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour);
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        result.indexed = true;
        result.index = colour.indexed.idx;
    } else {
        result.red = colour.rgb.red;
        result.green = colour.rgb.green;
        result.blue = colour.rgb.blue;
    }
    return result;
}

ExitStatus decodeStatus(int status) {
    ExitStatus result;
    if (WIFEXITED(status)) {
        result.exited = true;
        result.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace

PtyTerminal::PtyTerminal(int rows, int columns) : rows_(rows), columns_(columns) {
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, PtyCallbacks::output, this);
    screen_ = vterm_obtain_screen(vterm_);
    static const VTermScreenCallbacks callbacks = screenCallbacks();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
    if (child_ > 0 && !status_) {
        if (program_ > 0 && program_ != child_) kill(program_, SIGKILL);
        kill(child_, SIGKILL);
        int status = 0;
        waitpid(child_, &status, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    vterm_free(vterm_);
}

bool PtyTerminal::start(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& environment) {
    return launch(program, args, environment, false);
}

bool PtyTerminal::startAsJob(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& environment) {
    return launch(program, args, environment, true);
}

bool PtyTerminal::launch(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, bool asJob) {
    PseudoTerminal pty;
    if (!openPseudoTerminal(rows_, columns_, pty)) return false;
    master_ = pty.master;
    const std::string& slaveName = pty.slavePath;
    slave_ = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (slave_ < 0) return false;
    tcgetattr(slave_, &modesBefore_);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    int pidPipe[2] = {-1, -1};  // the stand-in tells the job's pid through it
    if (asJob && pipe(pidPipe) != 0) return false;

    std::vector<std::string> argvStrings{program};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    child_ = fork();
    if (child_ < 0) return false;
    if (child_ == 0) {
        const int terminal = takeControllingTerminal(slaveName.c_str());
        if (terminal < 0) _exit(127);
        if (asJob) {
            // The stand-in does not exec: it drops the copies of our ends itself,
            // or the terminal could never close under the job.
            close(master_);
            close(slave_);
            close(pidPipe[0]);
            const pid_t job = fork();
            if (job < 0) _exit(127);
            if (job > 0) {
                // The stand-in: it outlives the job (so the job's group is not
                // orphaned and can stop) and ends as the job ended.
                setpgid(job, job);
                ssize_t ignored = ::write(pidPipe[1], &job, sizeof job);
                (void)ignored;
                close(pidPipe[1]);
                close(terminal);
                ::signal(SIGHUP, SIG_IGN);  // a hang-up is the job's business
                int status = 0;
                while (waitpid(job, &status, 0) < 0) {
                    if (errno != EINTR) _exit(127);
                }
                if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
                ::signal(WTERMSIG(status), SIG_DFL);
                kill(getpid(), WTERMSIG(status));
                _exit(128 + WTERMSIG(status));
            }
            close(pidPipe[1]);
            setpgid(0, 0);
            ::signal(SIGTTOU, SIG_IGN);  // a group not yet in the foreground may take it so
            tcsetpgrp(terminal, getpid());
            ::signal(SIGTTOU, SIG_DFL);
        }
        // As a shell starts a foreground job: signals at their defaults, none
        // blocked, whatever the test runner ignores.
        for (const int ignored : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE, SIGTSTP, SIGTTOU, SIGTTIN})
            ::signal(ignored, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        useAsStandardStreams(terminal, true);
        setenv("LANG", "C.UTF-8", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("TERM", "xterm-256color", 1);
        for (const std::string& entry : environment) putenv(strdup(entry.c_str()));
        std::vector<char*> argv;
        for (std::string& arg : argvStrings) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    program_ = child_;
    if (asJob) {
        close(pidPipe[1]);
        pid_t job = -1;
        ssize_t got = -1;
        do {
            got = ::read(pidPipe[0], &job, sizeof job);
        } while (got < 0 && errno == EINTR);
        close(pidPipe[0]);
        if (got != static_cast<ssize_t>(sizeof job)) return false;
        program_ = job;
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    return true;
}

void PtyTerminal::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(master_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
        } else if (written < 0 && errno != EINTR && errno != EAGAIN) {
            return;
        } else {
            readOnce(1);  // the program may be waiting for us to read its output
        }
    }
}

// Reads what is there (waiting up to the timeout for the first byte, or for
// output the lag holds back); true when anything came.
bool PtyTerminal::readOnce(int timeoutMilliseconds) {
    if (!lagged_.empty()) {
        const auto due = std::chrono::ceil<std::chrono::milliseconds>(lagged_.front().first -
                                                                      std::chrono::steady_clock::now());
        timeoutMilliseconds = std::clamp(static_cast<int>(due.count()), 0, std::max(timeoutMilliseconds, 0));
    }
    pollfd input{master_, POLLIN, 0};
    const bool ready = poll(&input, 1, timeoutMilliseconds) > 0;
    takeDue();
    if (!ready) return false;
    char buffer[8192];
    bool any = false;
    for (;;) {
        const ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count <= 0) break;
        take(buffer, static_cast<size_t>(count));
        any = true;
    }
    return any;
}

std::size_t PtyTerminal::readAtMost(std::size_t count) {
    char buffer[8192];
    std::size_t total = 0;
    while (total < count && master_ >= 0) {
        const ssize_t got = ::read(master_, buffer, std::min(sizeof buffer, count - total));
        if (got <= 0) break;
        take(buffer, static_cast<size_t>(got));
        total += static_cast<std::size_t>(got);
    }
    return total;
}

void PtyTerminal::take(const char* bytes, std::size_t count) {
    received_.append(bytes, count);
    if (answers_.lag.count() == 0 && lagged_.empty()) return process({bytes, count});
    lagged_.emplace_back(std::chrono::steady_clock::now() + answers_.lag, std::string(bytes, count));
}

void PtyTerminal::takeDue() {
    while (!lagged_.empty() && lagged_.front().first <= std::chrono::steady_clock::now()) {
        const std::string bytes = std::move(lagged_.front().second);
        lagged_.pop_front();
        process(bytes);
    }
}

// Each sequence the terminal acts on is acted on once the emulator has taken
// everything before it, so that answers go back in the order of the questions.
void PtyTerminal::process(std::string_view fresh) {
    const std::string bytes = std::exchange(partialToken_, {}) + std::string(fresh);
    std::size_t shown = 0;  // bytes given to the emulator
    auto show = [&](std::size_t end) {
        output_.append(bytes, shown, end - shown);
        feedEmulator(std::string_view(bytes).substr(shown, end - shown));
        shown = end;
    };
    for (std::size_t at = bytes.find('\x1b'); at != std::string::npos; at = bytes.find('\x1b', at + 1)) {
        const std::string_view rest = std::string_view(bytes).substr(at);
        const auto token = std::find_if(std::begin(TOKENS), std::end(TOKENS),
                                        [&](std::string_view t) { return rest.starts_with(t); });
        if (token != std::end(TOKENS)) {
            show(at + token->size());
            actOn(*token);
            at += token->size() - 1;
        } else if (startsToken(rest)) {  // cut by the read: looked at with the next bytes
            show(at);
            partialToken_ = std::string(rest);
            break;
        }
    }
    if (partialToken_.empty()) show(bytes.size());
    // Sent once all is taken: sending may read more output, which is taken after this.
    if (!answersDue_.empty()) send(std::exchange(pressedFirst_, {}) + std::exchange(answersDue_, {}));
}

// A character cut short (as the kernel's flush of the output on Ctrl-Z can
// leave one) is dropped at the next byte that does not continue it, as
// terminals do; libvterm would keep it and spoil a character shown later.
void PtyTerminal::feedEmulator(std::string_view bytes) {
    std::string whole;
    whole.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte & 0xC0) == 0x80 && utf8Missing_ > 0) {
            utf8Partial_ += ch;
            if (--utf8Missing_ == 0) whole += std::exchange(utf8Partial_, {});
            continue;
        }
        utf8Partial_.clear();
        utf8Missing_ = 0;
        if (byte >= 0xC0 && byte < 0xF8) {
            utf8Missing_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
            utf8Partial_ = ch;
            continue;
        }
        whole += ch;
    }
    vterm_input_write(vterm_, whole.data(), whole.size());
}

void PtyTerminal::actOn(std::string_view token) {
    const bool protocol = answers_.keyboardFlags.has_value();
    if (token == KEYBOARD_PUSH && protocol) {
        keyboardStack_.push_back(DISAMBIGUATE_FLAG);
    } else if (token == KEYBOARD_POP && protocol) {
        if (!keyboardStack_.empty()) keyboardStack_.pop_back();
    } else if (token == KEYBOARD_QUESTION && protocol) {
        const int flags = keyboardStack_.empty() ? *answers_.keyboardFlags : keyboardStack_.back();
        answer("\x1b[?" + std::to_string(flags) + "u");
    } else if (token == SYNC_QUESTION && answers_.synchronizedOutput) {
        answer("\x1b[?2026;" + std::to_string(*answers_.synchronizedOutput) + "$y");
    } else if (token == DEVICE_ATTRIBUTES_QUESTION && !answers_.mute) {
        answer(std::string(DEVICE_ATTRIBUTES_ANSWER));
    }
}

void PtyTerminal::answer(const std::string& bytes) { answersDue_ += bytes; }

std::string PtyTerminal::escapeKey() const {
    const int flags = keyboardStack_.empty() ? answers_.keyboardFlags.value_or(0) : keyboardStack_.back();
    return answers_.keyboardFlags && (flags & DISAMBIGUATE_FLAG) != 0 ? std::string(PROTOCOL_ESCAPE)
                                                                      : std::string(keys::ESCAPE);
}

std::string PtyTerminal::pressEscape() {
    std::string key = escapeKey();
    send(key);
    return key;
}

std::string PtyTerminal::takeLeftInput() {
    termios modes{};
    if (slave_ < 0 || tcgetattr(slave_, &modes) != 0) return {};
    termios raw = modes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(slave_, TCSANOW, &raw);
    std::string left;
    char buffer[256];
    for (ssize_t count = 0; (count = ::read(slave_, buffer, sizeof buffer)) > 0;)
        left.append(buffer, static_cast<std::size_t>(count));
    tcsetattr(slave_, TCSANOW, &modes);
    return left;
}

int PtyTerminal::keyboardFlagsPushed() const {
    return occurrences(output_, KEYBOARD_PUSH) - occurrences(output_, KEYBOARD_POP);
}

int PtyTerminal::unreadOutput() const {
    int count = 0;
    if (master_ < 0 || ioctl(master_, FIONREAD, &count) != 0) return -1;
    return count;
}

int PtyTerminal::unreadInput() const {
    int count = 0;
    if (slave_ < 0 || ioctl(slave_, FIONREAD, &count) != 0) return -1;
    return count;
}

void PtyTerminal::inject(std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

void PtyTerminal::closeTerminal() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    master_ = slave_ = -1;
}

bool PtyTerminal::waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        readOnce(10);
    }
}

bool PtyTerminal::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
    return waitFor([&] { return screenContains(text); }, timeout);
}

void PtyTerminal::pump(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline) readOnce(5);
    takeDue();
}

std::string PtyTerminal::cellText(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    if (cell.chars[0] == 0) return " ";
    std::string text;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) appendUtf8(text, cell.chars[i]);
    return text;
}

std::string PtyTerminal::rowText(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) text += cellText(row, column);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool PtyTerminal::screenContains(std::string_view text) const {
    for (int row = 1; row <= rows_; ++row) {
        if (rowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

CellColour PtyTerminal::foreground(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return toColour(cell.fg, true);
}

CellColour PtyTerminal::background(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return toColour(cell.bg, false);
}

int PtyTerminal::cursorRow() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.row + 1;
}

int PtyTerminal::cursorColumn() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.col + 1;
}

void PtyTerminal::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the foreground group
    if (program_ > 0 && !status_) kill(program_, SIGWINCH);
}

void PtyTerminal::signal(int signal) {
    if (program_ > 0 && !status_) kill(program_, signal);
}

std::optional<ExitStatus> PtyTerminal::waitForExit(std::chrono::milliseconds timeout, bool readOutput) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int status = 0;
        if (child_ <= 0) return std::nullopt;
        if (waitpid(child_, &status, WNOHANG) == child_) {
            status_ = decodeStatus(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        if (readOutput) {
            readOnce(5);
        } else {
            usleep(1000);
        }
    }
    if (!readOutput) return status_;
    // The rest of the output, also what the lag still holds back.
    while (readOnce(20) || !lagged_.empty()) {
    }
    return status_;
}

termios PtyTerminal::modes() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
}

}  // namespace kmap::e2e
