// The terminal backend. Curses is not needed: the in-memory screen already is
// the model of what the screen shows, and keeping every escape sequence in
// this layer (here, the renderer and the session) gives exact control over
// what reaches the terminal and when.
#include "console/terminal_console.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace kmap {

namespace {

// Input is read at most this often while the program polls without waiting.
constexpr KeyDecoder::Time READ_INTERVAL{500};
// Frames go out at most this often while the program polls without waiting.
constexpr KeyDecoder::Time FLUSH_INTERVAL{16000};
// The clock is looked at on every this many polls.
constexpr unsigned CLOCK_EVERY = 16;
// Each wait stands for about 1 ms. A timed sleep costs a wake-up whatever its
// length (some 30 us of CPU in a virtual machine), so the waits are paid for
// in sleeps of 16 ms, one per sixteen waits; a key ends a sleep at once, and
// the pace of the waits stays 1 ms each (a spinner frame lasts 80 of them).
constexpr KeyDecoder::Time WAIT_TIME{1000};
constexpr KeyDecoder::Time SLEEP_QUANTUM{16000};
constexpr std::string_view BELL = "\a";

// True when the user's locale encodes characters as UTF-8.
bool localeIsUtf8() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    const bool utf8 =
        codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::open(int inputFd, int outputFd, std::string& error) {
    const GlyphSet glyphs = localeIsUtf8() ? GlyphSet::Utf8 : GlyphSet::Ascii;
    std::unique_ptr<TerminalConsole> console(new TerminalConsole(glyphs));
    if (!console->session_.open(inputFd, outputFd, error)) return nullptr;
    console->updateSize();
    console->flush();
    return console;
}

TerminalConsole::~TerminalConsole() {
    if (!session_.isOpen()) return;
    flush();
    session_.restore(farewell(screen_.cursorRow(), screen_.cursorColumn()));
}

TerminalConsole::Time TerminalConsole::now() {
    return std::chrono::duration_cast<Time>(std::chrono::steady_clock::now().time_since_epoch());
}

std::string TerminalConsole::pollKey() {
    if (TerminalSession::signalled()) handleSignals();
    ++polls_;
    if (checkClock_ || polls_ % CLOCK_EVERY == 0 || decoder_.pending()) {
        checkClock_ = false;
        const Time time = now();
        if (time - lastRead_ >= READ_INTERVAL) readInput(time);
        if (time - lastFlush_ >= FLUSH_INTERVAL) flush();
    }
    if (!decoder_.hasKey() && !decoder_.pending()) return {};
    std::string key = decoder_.next(now());
    if (decoder_.takeRepaint()) renderer_.invalidate();
    scrollView(key);
    return key;
}

void TerminalConsole::waitForKey() {
    if (TerminalSession::signalled()) handleSignals();
    flush();
    checkClock_ = true;
    if (decoder_.hasKey()) return;
    waitOwed_ += WAIT_TIME;
    if (waitOwed_ < SLEEP_QUANTUM) return;
    const Time start = now();
    const bool ready = session_.wait(static_cast<int>(waitOwed_.count() / 1000));
    const Time time = now();
    waitOwed_ = ready ? Time{0} : std::max(Time{0}, waitOwed_ - (time - start));
    if (ready) {
        readInput(time);
    } else {
        lastRead_ = time;  // the wait has just looked at the input
    }
    if (TerminalSession::signalled()) handleSignals();
}

void TerminalConsole::beep() {
    if (!session_.write(BELL)) terminalLost();
}

void TerminalConsole::endProgram() {
    flush();
    session_.restore(farewell(screen_.cursorRow(), screen_.cursorColumn()));
    std::exit(0);
}

void TerminalConsole::flush() {
    if (!session_.isOpen()) return;
    const Time time = now();
    lastFlush_ = time;
    View view = currentView();
    if (painted_ && !renderer_.invalid() && screen_.version() == paintedVersion_ && view == paintedView_)
        return;
    const std::string bytes = renderer_.frame(screen_, view);
    painted_ = true;
    paintedVersion_ = screen_.version();
    paintedView_ = std::move(view);
    if (!bytes.empty() && !session_.write(bytes)) terminalLost();
}

void TerminalConsole::modeChanged() {
    top_ = 0;
    left_ = 0;
    renderer_.invalidate();
}

void TerminalConsole::readInput(Time time) {
    lastRead_ = time;
    std::string bytes;
    const InputState state = session_.read(bytes);
    if (state == InputState::Closed) terminalLost();
    if (state == InputState::Data) decoder_.feed(bytes, time);
}

void TerminalConsole::handleSignals() {
    const SignalEvents events = session_.takeEvents();
    if (events.terminate != 0) {
        session_.restore(farewell(screen_.rows() + 1, 1));
        TerminalSession::endBySignal(events.terminate);
    }
    if (events.stop) session_.suspend(farewell(screen_.rows() + 1, 1));
    if (events.continued && !events.stop) session_.reenter();
    if (events.stop || events.continued || events.resized) {
        updateSize();
        renderer_.invalidate();
    }
}

void TerminalConsole::updateSize() {
    int rows = 0;
    int columns = 0;
    session_.size(rows, columns);
    terminalRows_ = rows > 0 ? rows : MAP_ROWS;  // a terminal that does not say is taken as big enough
    terminalColumns_ = columns > 0 ? columns : SCREEN_COLUMNS;
}

// The part of the screen that fits the terminal; on a small terminal its last
// row says what size is needed.
View TerminalConsole::currentView() const {
    View view;
    const int rows = screen_.rows();
    view.rows = rows;
    view.columns = SCREEN_COLUMNS;
    if (terminalRows_ < rows || terminalColumns_ < SCREEN_COLUMNS) {
        view.rows = std::clamp(terminalRows_ - 1, 0, rows);
        view.columns = std::min(terminalColumns_, SCREEN_COLUMNS);
        view.top = std::clamp(top_, 0, rows - view.rows);
        view.left = std::clamp(left_, 0, SCREEN_COLUMNS - view.columns);
        view.statusRow = terminalRows_;
        view.status = "enlarge the window to " + std::to_string(SCREEN_COLUMNS) + "x" + std::to_string(rows);
    }
    view.cursorVisible = inputCursor_;
    view.cursorRow = screen_.cursorRow();
    view.cursorColumn = screen_.cursorColumn();
    return view;
}

// On a small terminal the cursor keys and the page keys move the view; the
// program gets them too (they carry no character, so it ignores them).
void TerminalConsole::scrollView(const std::string& key) {
    if (key.size() != 2 || key[0] != '\0') return;
    const View view = currentView();
    if (view.statusRow == 0) return;
    switch (key[1]) {
        case scan::UP:
            top_ = view.top - 1;
            break;
        case scan::DOWN:
            top_ = view.top + 1;
            break;
        case scan::LEFT:
            left_ = view.left - 1;
            break;
        case scan::RIGHT:
            left_ = view.left + 1;
            break;
        case scan::PAGE_UP:
            top_ = view.top - std::max(view.rows, 1);
            break;
        case scan::PAGE_DOWN:
            top_ = view.top + std::max(view.rows, 1);
            break;
        default:
            return;
    }
    top_ = std::clamp(top_, 0, screen_.rows() - view.rows);
    left_ = std::clamp(left_, 0, SCREEN_COLUMNS - view.columns);
}

std::string TerminalConsole::farewell(int row, int column) const {
    const View view = currentView();
    std::string bytes;
    if (view.statusRow > 0) bytes += "\x1b[" + std::to_string(view.statusRow) + "H\x1b[0m\x1b[2K";
    const int terminalRow = std::max(row - view.top, 1);
    const int terminalColumn = std::clamp(column - view.left, 1, std::max(terminalColumns_, 1));
    const int lastRow = view.statusRow > 0 ? view.statusRow : terminalRows_;
    bytes +=
        "\x1b[" + std::to_string(std::min(terminalRow, lastRow)) + ";" + std::to_string(terminalColumn) + "H";
    // The cursor waits below the last row: a line feed scrolls the terminal to it.
    for (int extra = lastRow; extra < terminalRow && extra < lastRow + 1; ++extra) bytes += "\n";
    return bytes;
}

// The terminal went away under the program: restore what can be, end at once.
void TerminalConsole::terminalLost() {
    session_.restore();
    _exit(1);
}

}  // namespace kmap
