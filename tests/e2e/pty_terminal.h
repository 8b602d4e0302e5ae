// Runs a program in a pseudo-terminal and reads its screen back through a
// real terminal emulator (libvterm), for end-to-end tests.
//
//     PtyTerminal term(25, 80);                 // rows, columns
//     ASSERT_TRUE(term.start(KMAP_BINARY));     // LANG and LC_ALL are C.UTF-8
//     ASSERT_TRUE(term.waitForText("ENTER EXPRESSION"));
//     term.send("AB\r");
//     EXPECT_EQ(term.cellText(1, 1), "╔");
//     EXPECT_EQ(term.foreground(1, 1).index, 12);  // ANSI colour index
//
// Rows and columns count from 1, as on the console. Every wait reads the
// program's output into the emulator while it waits.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace kmap::e2e {

using namespace std::chrono_literals;

// How many times `what` starts in `text` (overlapping starts counted).
inline int occurrences(std::string_view text, std::string_view what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The ceiling of every wait for a state: reached only when the program hangs
// or the state never comes, never by a machine that is merely busy.
inline constexpr std::chrono::milliseconds STATE_CEILING = 60s;

// A cell colour as the emulator holds it.
struct CellColour {
    bool isDefault = false;  // the terminal's default colour (no SGR colour set)
    bool indexed = false;    // one of the palette colours; then `index` is 0-255
    int index = -1;          // ANSI index: 0-7 normal, 8-15 bright
    int red = 0, green = 0, blue = 0;
};

// How the program ended.
struct ExitStatus {
    bool exited = false;  // ended by exit(); then `code` holds its status
    int code = -1;
    int signal = 0;  // ended by this signal
};

// How the terminal answers the program's questions, in the order they
// come. Unset, a question gets what libvterm answers (or nothing); a device
// attributes request (CSI c) is answered as every terminal answers it.
struct TerminalAnswers {
    // CSI ? u: answered with CSI ? flags u, the flags being this value until
    // the program pushes its own (CSI > flags u) and again once it pops them
    // (CSI < u). Set, the terminal speaks the keyboard protocol: see escapeKey().
    std::optional<int> keyboardFlags{};
    std::optional<int> synchronizedOutput{};  // CSI ? 2026 $ p: answered with this mode state
    // The time the terminal takes to see what the program wrote, as over a
    // slow link: the output is shown, answered and acted on that much after
    // it was read.
    std::chrono::milliseconds lag{0};
    bool mute = false;  // answers nothing at all, not even device attributes
};

class PtyTerminal {
public:
    PtyTerminal(int rows, int columns);
    ~PtyTerminal();  // kills the program if it still runs
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Starts `program` with `args` on the pseudo-terminal as its controlling
    // terminal, with `environment` ("NAME=value") added to LANG=C.UTF-8,
    // LC_ALL=C.UTF-8 and TERM=xterm-256color. False when it cannot start.
    bool start(const std::string& program, const std::vector<std::string>& args = {},
               const std::vector<std::string>& environment = {});
    // Like start, but runs the program as a shell runs a job: a stand-in
    // session leader starts it in its own foreground process group, so that
    // Ctrl-Z really stops it. waitForExit reports the program's own status.
    bool startAsJob(const std::string& program, const std::vector<std::string>& args = {},
                    const std::vector<std::string>& environment = {});
    // Scripts the answers to the program's questions; call before start.
    void answerWith(const TerminalAnswers& answers) { answers_ = answers; }
    // Sends `bytes` once, just before the first answers: a key pressed as they came.
    void pressBeforeAnswers(std::string bytes) { pressedFirst_ = std::move(bytes); }
    // The keyboard protocol's flags pushed and not popped, in all output so far.
    int keyboardFlagsPushed() const;
    // The bytes the Esc key sends now: CSI 27 u once the terminal has taken a
    // push of the flag that asks for it (and not its pop), else ESC.
    std::string escapeKey() const;
    // Sends escapeKey(); returns what it sent.
    std::string pressEscape();
    // Forgets the flags pushed, as a terminal reset does.
    void forgetKeyboardFlags() { keyboardStack_.clear(); }
    // The program's process id (-1 before start).
    pid_t programPid() const { return program_; }

    // Sends bytes as if typed (e.g. "\x1b[A" for the Up key).
    void send(std::string_view bytes);
    // Reads output until `done` holds or `timeout` passes; true when it held.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = STATE_CEILING);
    // Waits until some row of the screen contains `text` (UTF-8).
    bool waitForText(std::string_view text, std::chrono::milliseconds timeout = STATE_CEILING);
    // Reads output for `duration`, whatever it is.
    void pump(std::chrono::milliseconds duration);
    // Reads output until none is waiting (the program may still write more later).
    void readAvailable() { readAtMost(static_cast<std::size_t>(-1)); }
    // Reads at most `count` bytes of output that are already there, without
    // waiting; returns how many came.
    std::size_t readAtMost(std::size_t count);
    // Bytes typed that the program has not read yet.
    int unreadInput() const;
    // Bytes the program wrote that have not been read here yet.
    int unreadOutput() const;
    // Feeds bytes to the emulator as if another program had written them.
    void inject(std::string_view bytes);
    // Closes the terminal under the program: the master side and the copy of
    // the slave side kept here.
    void closeTerminal();

    // The glyph of a cell as UTF-8 (a blank cell gives " ").
    std::string cellText(int row, int column) const;
    // A row as UTF-8 with trailing blanks removed.
    std::string rowText(int row) const;
    // True when some row contains `text`.
    bool screenContains(std::string_view text) const;
    CellColour foreground(int row, int column) const;
    CellColour background(int row, int column) const;
    int cursorRow() const;
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }
    int bells() const { return bells_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // Every byte the program wrote that the terminal has taken so far (all
    // that was read but for the lag).
    const std::string& output() const { return output_; }
    // Every byte read from the program so far, taken or still in the lag.
    const std::string& received() const { return received_; }
    // Takes what waits in the terminal's input queue, unread by anyone: bytes
    // typed or answered that nobody read (the terminal's modes are kept).
    std::string takeLeftInput();

    // Changes the terminal's size (the program gets SIGWINCH).
    void resize(int rows, int columns);
    // Sends a signal to the program.
    void signal(int signal);
    // Waits for the program to end, reading its output meanwhile unless
    // `readOutput` is false (a terminal that has stopped reading).
    std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout = STATE_CEILING,
                                          bool readOutput = true);
    // The pseudo-terminal's modes now (also after the program ended), and as
    // they were before the program started.
    termios modes() const;
    const termios& modesBefore() const { return modesBefore_; }

private:
    bool launch(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& environment, bool asJob);
    bool readOnce(int timeoutMilliseconds);
    // Takes bytes the program wrote, at once or after the lag.
    void take(const char* bytes, std::size_t count);
    // Takes what the lag held back until now.
    void takeDue();
    // Into the emulator, answering each question as it comes.
    void process(std::string_view bytes);
    void feedEmulator(std::string_view bytes);
    // Acts on `token`, a sequence of the program just taken: answers a
    // question, follows a push or a pop.
    void actOn(std::string_view token);
    void answer(const std::string& bytes);
    friend struct PtyCallbacks;

    int rows_;
    int columns_;
    int master_ = -1;
    int slave_ = -1;  // kept open so the terminal outlives the program
    pid_t child_ = -1;
    pid_t program_ = -1;  // child_ itself, or the job that a stand-in started
    std::optional<ExitStatus> status_;
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool cursorVisible_ = true;
    int bells_ = 0;
    std::string output_;
    std::string received_;
    // Output held back by the lag, with the time it is taken.
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> lagged_;
    // The start of a sequence that may be a question, cut by a read.
    std::string partialToken_;
    std::string answersDue_;   // answers to the questions of what is being taken
    std::string utf8Partial_;  // the start of a character whose rest has not come
    int utf8Missing_ = 0;
    std::vector<int> keyboardStack_;
    TerminalAnswers answers_;
    std::string pressedFirst_;
    termios modesBefore_{};
};

// Byte sequences of common keys as an xterm sends them.
namespace keys {
inline constexpr std::string_view ESCAPE = "\x1b";
inline constexpr std::string_view ENTER = "\r";
inline constexpr std::string_view BACKSPACE = "\x7f";
inline constexpr std::string_view UP = "\x1b[A";
inline constexpr std::string_view DOWN = "\x1b[B";
inline constexpr std::string_view RIGHT = "\x1b[C";
inline constexpr std::string_view LEFT = "\x1b[D";
inline constexpr std::string_view PAGE_UP = "\x1b[5~";
inline constexpr std::string_view PAGE_DOWN = "\x1b[6~";
}  // namespace keys

}  // namespace kmap::e2e
