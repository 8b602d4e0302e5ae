// The terminal backend. Curses is not needed: the in-memory screen already is
// the model of what the screen shows, and keeping every escape sequence in
// this layer (here, the renderer and the terminal modes) gives exact control over
// what reaches the terminal and when.
#include "terminal/terminal_console.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "terminal/locale_glyphs.h"
#include "terminal/safe_restore.h"

namespace kmap {

namespace {

// How long a way out waits for a terminal that reads slowly or not at all.
constexpr std::chrono::milliseconds OUTPUT_BUDGET{50};
// How long a way out waits for the answers to questions the terminal has
// been sent (a slow link); a terminal that answers nothing costs this much.
constexpr std::chrono::milliseconds ANSWER_WAIT{1000};
// The mode number of synchronized output, and the states of a mode report
// that say the terminal knows it (set or reset).
constexpr int SYNCHRONIZED_OUTPUT_MODE = 2026;
constexpr int MODE_SET = 1;
constexpr int MODE_RESET = 2;

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::open(int inputFd, int outputFd, std::string& error) {
    std::unique_ptr<TerminalConsole> console(new TerminalConsole(localeGlyphs()));
    if (!console->modes_.open(inputFd, outputFd, error)) return nullptr;
    console->renderer_.setBackColourErase(
        hasBackColourErase(std::getenv("TERM"), std::getenv("TMUX") != nullptr));
    console->updateSize();
    console->flush();
    return console;
}

TerminalConsole::~TerminalConsole() {
    if (modes_.isOpen()) leave(screen_.cursorRow(), screen_.cursorColumn());
}

TerminalConsole::Time TerminalConsole::now() {
    return std::chrono::duration_cast<Time>(std::chrono::steady_clock::now().time_since_epoch());
}

std::string TerminalConsole::pollKey() {
    if (signalPending()) handleSignals();
    // Bytes that wait for their time, or an open paste or string that ends
    // after a pause: the decoder must be asked at every poll.
    const bool decoderDue = decoder_.pending() || decoder_.deadline().has_value();
    if (pacing_.poll(decoderDue)) {
        const Time time = now();
        if (pacing_.readDue(time)) readInput(time);
        // A key waiting goes first: the frame after it shows what it did.
        if (pacing_.flushDue(time) && !decoder_.hasKey()) flush();
        if (signalPending()) handleSignals();  // a key that stands for a signal
    }
    if (!decoder_.hasKey() && !decoderDue) return {};
    std::string key = decoder_.next(now());
    if (decoder_.takeRepaint()) renderer_.invalidate();  // a Ctrl-L decoded once its time was up
    if (!key.empty()) {
        pacing_.keyReturned();
        scroll_ = scrollFor(key, currentView(), screen_.rows(), scroll_);
    }
    return key;
}

void TerminalConsole::waitForKey() {
    if (signalPending()) handleSignals();
    if (decoder_.hasKey()) return;
    const PollPacing::Outlook outlook{changeWaiting(), modes_.hasPending()};
    switch (pacing_.wait(outlook)) {
        case PollPacing::WaitStep::Done:
            return;
        case PollPacing::WaitStep::ShowKey:  // show what the key did at once
            pacing_.keyShown(now());
            flush();
            return;
        case PollPacing::WaitStep::ReadClock:
            if (const std::optional<Time> until = pacing_.sleepAfter(now(), outlook)) sleepUntil(*until);
            return;
    }
}

void TerminalConsole::waitForKeyIndefinitely() {
    if (signalPending()) handleSignals();
    pacing_.indefiniteWaitBegins();
    flush();
    while (!decoder_.hasKey()) {
        const std::optional<Time> deadline = decoder_.deadline();
        std::optional<Time> timeout;
        if (deadline) timeout = std::max(Time{0}, *deadline - now());
        const Readiness ready = modes_.wait(timeout);
        if (signalPending()) handleSignals();
        if (ready.input) readInput(now());
        flush();
        if (deadline && now() >= *deadline) break;  // the decoder may have a key now
    }
    pacing_.indefiniteWaitEnded(now());
}

void TerminalConsole::sleepUntil(Time until) {
    for (Time time = now(); time < until; time = now()) {
        const std::optional<Time> deadline = decoder_.deadline();
        if (deadline && *deadline <= time) break;
        const Time timeout = deadline ? std::min(until, *deadline) - time : until - time;
        const Readiness ready = modes_.wait(timeout);
        if (signalPending()) {
            handleSignals();
            flush();
        }
        if (ready.output) {  // the terminal took output: the program goes on
            flush();
            pacing_.keyWoke(now());
            return;
        }
        if (ready.input) {
            readInput(now());
            if (decoder_.hasKey()) {  // the program goes on at once; the next frame shows the key's effect
                pacing_.keyWoke(now());
                return;
            }
        } else {
            pacing_.inputRead(now());  // the wait has just looked at the input
        }
    }
    flush();
}

bool TerminalConsole::changeWaiting() const { return !showsCurrent(currentView()); }

bool TerminalConsole::showsCurrent(const View& view) const {
    return painted_ && !renderer_.invalid() && !renderer_.bellRung() &&
           screen_.version() == paintedVersion_ && view == paintedView_;
}

void TerminalConsole::beep() { renderer_.ringBell(); }

void TerminalConsole::endProgram() {
    leave(screen_.cursorRow(), screen_.cursorColumn());
    std::exit(0);
}

void TerminalConsole::flush() {
    if (!modes_.isOpen()) return;
    pacing_.flushed(now());
    if (!modes_.sendPending()) terminalLost();
    if (modes_.hasPending()) return;  // the terminal is behind: frames coalesce
    View view = currentView();
    if (showsCurrent(view)) return;
    const std::string bytes = renderer_.frame(screen_, view);
    painted_ = true;
    paintedVersion_ = screen_.version();
    paintedView_ = std::move(view);
    if (bytes.empty()) return;
    setCrashFarewell(farewell(screen_.rows() + 1, 1));
    if (!modes_.send(bytes, renderer_.lastFrameSynchronized())) terminalLost();
}

void TerminalConsole::modeChanged() {
    scroll_ = {};
    renderer_.invalidate();
}

void TerminalConsole::readInput(Time time) {
    pacing_.inputRead(time);
    std::string bytes;
    const InputState state = modes_.read(bytes);
    if (state == InputState::Closed) terminalLost();
    if (state != InputState::Data) return;
    decoder_.feed(bytes, time);
    takeReports();
}

void TerminalConsole::takeReports() {
    if (decoder_.takeRepaint()) renderer_.invalidate();
    if (decoder_.takeKeyboardFlags() && !keyboardProtocol_) {
        keyboardProtocol_ = true;
        if (!modes_.pushKeyboardProtocol()) terminalLost();
        armKeyboardProtocol();
    }
    if (const std::optional<int> state = decoder_.takeModeReport(SYNCHRONIZED_OUTPUT_MODE))
        renderer_.setSynchronized(*state == MODE_SET || *state == MODE_RESET);
    switch (decoder_.takeSignalKey()) {
        case KeyDecoder::SignalKey::Interrupt:
            raise(SIGINT);
            break;
        case KeyDecoder::SignalKey::Suspend:
            raise(SIGTSTP);
            break;
        case KeyDecoder::SignalKey::Quit:
            raise(SIGQUIT);
            break;
        case KeyDecoder::SignalKey::None:
            break;
    }
}

void TerminalConsole::armKeyboardProtocol() {
    if (modes_.pushQuestion() != 0) decoder_.armKeyboardProtocol(modes_.pushQuestion());
}

void TerminalConsole::awaitAnswers() {
    const Time deadline = now() + ANSWER_WAIT;
    for (Time time = now(); decoder_.deviceAttributesAnswers() < modes_.questionsSent() && time < deadline;
         time = now()) {
        const Readiness ready = modes_.wait(deadline - time);
        if (ready.output && !modes_.sendPending()) return;
        if (!ready.input) continue;
        std::string bytes;
        if (modes_.read(bytes) == InputState::Closed) return;
        decoder_.feed(bytes, now());
        while (decoder_.hasKey()) decoder_.next(now());
        decoder_.takeRepaint();
        decoder_.takeSignalKey();
        if (decoder_.takeKeyboardFlags()) {
            keyboardProtocol_ = true;
            modes_.wantKeyboardProtocol();
        }
        if (const std::optional<int> state = decoder_.takeModeReport(SYNCHRONIZED_OUTPUT_MODE))
            renderer_.setSynchronized(*state == MODE_SET || *state == MODE_RESET);
    }
}

void TerminalConsole::handleSignals() {
    const SignalEvents events = takeSignalEvents();
    if (events.terminate != 0) {
        leave(screen_.rows() + 1, 1);
        endBySignal(events.terminate);
    }
    if (events.stop != 0) {
        settle();
        awaitAnswers();
        // The restore pops the flag: until the terminal has taken the push
        // on resume, Escape comes as the ESC byte.
        decoder_.setKeyboardProtocol(false);
        modes_.suspend(farewell(screen_.rows() + 1, 1), events.stop);
        armKeyboardProtocol();
    }
    if (events.continued && events.stop == 0) {
        decoder_.setKeyboardProtocol(false);
        modes_.reenter();
        armKeyboardProtocol();
    }
    if (events.stop != 0 || events.continued || events.resized) {
        updateSize();
        renderer_.invalidate();
    }
}

void TerminalConsole::settle() {
    const auto deadline = TerminalModes::Clock::now() + OUTPUT_BUDGET;
    if (modes_.drain(deadline)) {
        flush();
        modes_.drain(deadline);
    }
}

void TerminalConsole::leave(int row, int column) {
    settle();
    awaitAnswers();
    modes_.restore(farewell(row, column));
}

void TerminalConsole::updateSize() {
    int rows = 0;
    int columns = 0;
    modes_.size(rows, columns);
    terminalRows_ = rows > 0 ? rows : MAP_ROWS;  // a terminal that does not say is taken as big enough
    terminalColumns_ = columns > 0 ? columns : SCREEN_COLUMNS;
    renderer_.setTerminalSize(terminalRows_, terminalColumns_);
}

View TerminalConsole::currentView() const {
    View view = fitView(screen_.rows(), terminalRows_, terminalColumns_, scroll_);
    view.cursorVisible = inputCursor_;
    view.cursorRow = screen_.cursorRow();
    view.cursorColumn = screen_.cursorColumn();
    return view;
}

std::string TerminalConsole::farewell(int row, int column) const {
    return Renderer::farewell(currentView(), terminalRows_, terminalColumns_, row, column);
}

// The terminal went away under the program: restore what can be, end at once.
void TerminalConsole::terminalLost() {
    modes_.restore();
    _exit(1);
}

}  // namespace kmap
