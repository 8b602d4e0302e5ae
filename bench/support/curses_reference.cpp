/*
 * Paints screens through curses on a pseudo-terminal and captures the exact bytes each refresh
 * sends. The constructor opens the terminal, starts a thread that drains its master side and sends
 * a first blank refresh, kept apart from later paints. A paint fills curses's window with draw()
 * and then calls refresh(), which writes a mark behind the output and waits until the thread has
 * received it. The thread and the painting side share only the received bytes and the closed flag,
 * under one mutex. Because curses works on a current screen for the whole process, the paint
 * methods select their own before they do anything else.
 */
#include "bench/support/curses_reference.h"

// The wide-character curses interface, whatever feature macros the build sets.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "tests/support/pseudo_terminal.h"

namespace kmap::bench {

namespace {

// Code page 437 as Unicode; 0 is shown as a blank, like the program does.
constexpr std::array<char32_t, 256> CP437 = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022', U'\u25D8',
    U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C', U'\u25BA', U'\u25C4',
    U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8', U'\u2191', U'\u2193', U'\u2192',
    U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC', U' ',      U'!',      U'"',      U'#',
    U'$',      U'%',      U'&',      U'\'',     U'(',      U')',      U'*',      U'+',      U',',
    U'-',      U'.',      U'/',      U'0',      U'1',      U'2',      U'3',      U'4',      U'5',
    U'6',      U'7',      U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',
    U'?',      U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',      U'P',
    U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',      U'X',      U'Y',
    U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',      U'`',      U'a',      U'b',
    U'c',      U'd',      U'e',      U'f',      U'g',      U'h',      U'i',      U'j',      U'k',
    U'l',      U'm',      U'n',      U'o',      U'p',      U'q',      U'r',      U's',      U't',
    U'u',      U'v',      U'w',      U'x',      U'y',      U'z',      U'{',      U'|',      U'}',
    U'~',      U'\u2302', U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5',
    U'\u00E7', U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9', U'\u00FF',
    U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192', U'\u00E1', U'\u00ED',
    U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA', U'\u00BF', U'\u2310', U'\u00AC',
    U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB', U'\u2591', U'\u2592', U'\u2593', U'\u2502',
    U'\u2524', U'\u2561', U'\u2562', U'\u2556', U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D',
    U'\u255C', U'\u255B', U'\u2510', U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C',
    U'\u255E', U'\u255F', U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C',
    U'\u2567', U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580', U'\u03B1',
    U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4', U'\u03A6', U'\u0398',
    U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229', U'\u2261', U'\u00B1', U'\u2265',
    U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248', U'\u00B0', U'\u2219', U'\u00B7', U'\u221A',
    U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in
// curses colour numbers; 8-15 are the bright ones of a 256-colour terminal.
constexpr std::array<short, 8> PC_TO_CURSES = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pair 0 is reserved by curses, so numbering starts at 1: light grey on black (7, 0) is pair 8,
// and white on grey (15, 7) is pair 128. The constructor and draw() must both number pairs through
// this function.
short pairFor(int foreground, int background) {
    return static_cast<short>(1 + std::min(foreground, 15) + 16 * std::min(background, 7));
}

// Written after each refresh to find its end in the stream: bytes that never
// occur in UTF-8 text or in the terminal's control strings.
constexpr std::string_view END_MARK = "\xFF\xFE\xFD\xFC";

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("curses reference: " + what); }

[[noreturn]] void failSystem(const std::string& what) { fail(what + ": " + std::strerror(errno)); }

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) { return CP437[code]; }

// Owns the descriptors, the streams, the curses screen and the thread. The initial values mean
// "not opened yet", which lets the destructor clean up correctly when the constructor throws
// halfway.
struct CursesReference::State {
    int master = -1;
    int slave = -1;
    FILE* out = nullptr;
    FILE* in = nullptr;
    SCREEN* screen = nullptr;

    std::mutex mutex;
    std::condition_variable arrived;
    std::string received;  // guarded by mutex
    bool closed = false;   // guarded by mutex
    std::thread reader;

    // Drains the master side, so that curses never blocks on a full terminal.
    void readLoop() {
        std::array<char, 8192> buffer{};
        for (;;) {
            // Blocks outside the lock, so refresh() can search the received bytes while the thread
            // waits for more.
            const ssize_t got = ::read(master, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) continue;
            std::lock_guard lock(mutex);
            if (got <= 0) {  // EIO once the last slave descriptor is closed
                // Wakes a refresh() that is waiting for its mark, which would otherwise never
                // return once the terminal is gone.
                closed = true;
                arrived.notify_all();
                return;
            }
            received.append(buffer.data(), static_cast<std::size_t>(got));
            arrived.notify_all();
        }
    }

    // The order matters. Curses is ended first, while its stream is open and the thread still
    // drains what endwin() sends. Closing both streams and the slave then removes the last slave
    // descriptors, which makes the blocked read fail and lets the thread finish, so join()
    // returns. The master is closed last because the thread reads it until then.
    ~State() {
        if (screen) {
            set_term(screen);
            endwin();
            delscreen(screen);
        }
        if (out) std::fclose(out);
        if (in) std::fclose(in);
        if (slave >= 0) ::close(slave);
        if (reader.joinable()) reader.join();
        if (master >= 0) ::close(master);
    }
};

CursesReference::CursesReference(int rows) : rows_(rows), state_(std::make_unique<State>()) {
    if (rows < 1 || rows > MAX_ROWS) fail("unsupported height " + std::to_string(rows));
    // Must come before newterm(), since curses takes the character encoding from the locale in
    // force.
    if (!std::setlocale(LC_ALL, "C.UTF-8")) fail("no C.UTF-8 locale");

    State& s = *state_;
    PseudoTerminal pty;
    if (!openPseudoTerminal(rows, SCREEN_COLUMNS, pty)) failSystem("posix_openpt");
    s.master = pty.master;
    s.slave = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (s.slave < 0) failSystem("open");
    termios mode{};
    cfmakeraw(&mode);  // no output processing: the master reads what curses wrote
    if (tcsetattr(s.slave, TCSANOW, &mode) != 0) failSystem("tcsetattr");
    // Started before curses writes anything, so start-up output larger than the terminal's buffer
    // cannot block. The captured reference stays valid because the state lives on the heap and its
    // destructor joins the thread.
    s.reader = std::thread([&s] { s.readLoop(); });

    // Each stream gets a descriptor of its own, as fclose() closes the one it holds. The original
    // slave stays open for refresh() to write the mark.
    const int outFd = ::dup(s.slave);
    const int inFd = ::dup(s.slave);
    s.out = outFd >= 0 ? ::fdopen(outFd, "w") : nullptr;
    s.in = inFd >= 0 ? ::fdopen(inFd, "r") : nullptr;
    if (!s.out || !s.in) {
        // A descriptor that fdopen() did not take over still has to be closed here; the destructor
        // closes the streams that were made.
        if (!s.out && outFd >= 0) ::close(outFd);
        if (!s.in && inFd >= 0) ::close(inFd);
        failSystem("fdopen");
    }

    // curses installs its own handlers for these; the benchmark keeps its own.
    constexpr std::array<int, 4> SIGNALS = {SIGINT, SIGTERM, SIGTSTP, SIGWINCH};
    std::array<struct sigaction, SIGNALS.size()> saved{};
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) sigaction(SIGNALS[i], nullptr, &saved[i]);
    s.screen = newterm("xterm-256color", s.out, s.in);
    // Restored before the result is checked, so the benchmark's handlers are back even when
    // newterm() failed.
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) sigaction(SIGNALS[i], &saved[i], nullptr);
    if (!s.screen) fail("newterm(xterm-256color) failed");

    set_term(s.screen);
    raw();
    noecho();
    // Lets curses use a line feed as a plain move down, which can shorten its output.
    nonl();
    typeahead(-1);  // never cut a refresh short to look for input
    if (!has_colors() || start_color() != OK) fail("no colours");
    // The 16 x 8 combinations and the reserved pair 0 make 129 pairs.
    if (COLORS < 16 || COLOR_PAIRS < 1 + 16 * 8) fail("fewer than 16 colours or 128 colour pairs");
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 16; ++foreground) {
            // The low three bits choose the hue and bit 3 the bright half. Foreground 12 is 4 + 8:
            // entry 4 is red, curses colour 1, so the result is 9, bright red.
            const short colour = static_cast<short>(PC_TO_CURSES[foreground & 7] + (foreground & 8));
            if (init_pair(pairFor(foreground, background), colour, PC_TO_CURSES[background]) != OK) {
                fail("init_pair");
            }
        }
    }
    // Curses can take its size from the LINES and COLUMNS environment variables instead of the
    // terminal, so the wanted size is enforced here.
    if (LINES != rows || COLS != SCREEN_COLUMNS) resizeterm(rows, SCREEN_COLUMNS);

    // The terminal starts as the program's blank screen: light grey on black.
    // With back colour erase, the first refresh clears in that colour.
    cchar_t blank{};
    // setcchar() expects a null-terminated wide string, hence the second element.
    const wchar_t space[2] = {L' ', 0};
    setcchar(&blank, space, A_NORMAL, pairFor(7, 0), nullptr);
    wbkgrnd(stdscr, &blank);
    wmove(stdscr, 0, 0);
    initOutput_ = refresh();
}

CursesReference::~CursesReference() = default;

void CursesReference::resize(int rows) {
    if (rows < 1 || rows > MAX_ROWS) fail("unsupported height " + std::to_string(rows));
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = SCREEN_COLUMNS;
    ::ioctl(state_->master, TIOCSWINSZ, &size);
    // Curses has to be told directly, because its own SIGWINCH handler was replaced after
    // newterm().
    resizeterm(rows, SCREEN_COLUMNS);  // curses then clears on the next refresh
    rows_ = rows;
}

// Changes only curses's window in memory; nothing reaches the terminal before refresh(). It loops
// over rows_, so a screen of another height needs resize() first.
void CursesReference::draw(const Screen& screen) {
    std::array<cchar_t, SCREEN_COLUMNS> line{};
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            const Cell& cell = screen.cell(row + 1, column + 1);
            const wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.code)), 0};
            // Brightness is carried by the colour pair and not by a bold attribute, so A_NORMAL
            // suits bright foregrounds too.
            setcchar(&line[column], text, A_NORMAL, pairFor(cell.foreground, cell.background), nullptr);
        }
        // The string form never advances the cursor, so the bottom-right cell is
        // written like any other.
        mvwadd_wchnstr(stdscr, row, 0, line.data(), SCREEN_COLUMNS);
    }
    // Screen counts from 1 and curses from 0. A cursor outside the screen goes to the nearest
    // edge: row 30 of a 25-row screen becomes curses row 24.
    wmove(stdscr, std::clamp(screen.cursorRow(), 1, rows_) - 1,
          std::clamp(screen.cursorColumn(), 1, SCREEN_COLUMNS) - 1);
}

std::string CursesReference::refresh() {
    State& s = *state_;
    wrefresh(stdscr);
    // The mark bypasses this stream, so anything still buffered here would arrive behind the mark
    // and be counted in the next refresh.
    std::fflush(s.out);
    // curses has written everything by now; the mark follows it through the
    // terminal, and what arrives before the mark is this refresh.
    std::size_t written = 0;
    // A write may take only part of the mark, so the rest is sent from where it stopped.
    while (written < END_MARK.size()) {
        const ssize_t put = ::write(s.slave, END_MARK.data() + written, END_MARK.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) failSystem("write to the pseudo-terminal");
        written += static_cast<std::size_t>(put);
    }
    std::unique_lock lock(s.mutex);
    std::size_t at = std::string::npos;
    // The search covers all received bytes each time, since the mark can be split between two
    // reads. The condition is also tested before the first wait, which catches a mark that has
    // already arrived.
    s.arrived.wait(lock, [&] {
        at = s.received.find(END_MARK);
        return at != std::string::npos || s.closed;
    });
    if (at == std::string::npos) fail("the pseudo-terminal closed");
    std::string sent = s.received.substr(0, at);
    // The mark is removed with the output, so the next refresh starts from an empty buffer: 120
    // bytes of output return 120 and erase 124.
    s.received.erase(0, at + END_MARK.size());
    return sent;
}

std::size_t CursesReference::paint(const Screen& screen) {
    set_term(state_->screen);
    if (screen.rows() != rows_) resize(screen.rows());
    draw(screen);
    lastOutput_ = refresh();
    return lastOutput_.size();
}

std::size_t CursesReference::repaint(const Screen& screen) {
    set_term(state_->screen);
    // Flagging curscr makes the next refresh clear and redraw from scratch, once only. It follows
    // set_term() because curscr belongs to the current screen.
    clearok(curscr, TRUE);
    return paint(screen);
}

}  // namespace kmap::bench
