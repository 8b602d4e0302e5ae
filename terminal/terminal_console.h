// The console on a POSIX terminal. The screen operations write the in-memory
// screen; a flush sends the difference to the terminal in one write.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/console.h"
#include "terminal/key_decoder.h"
#include "terminal/poll_pacing.h"
#include "terminal/renderer.h"
#include "terminal/terminal_modes.h"
#include "terminal/terminal_view.h"

namespace kmap {

class TerminalConsole final : public Console {
public:
    // Opens on a pair of terminal descriptors: raw mode, signal handling and a
    // full first paint. Returns null with a one-line reason when either
    // descriptor is not a terminal; nothing is changed then.
    static std::unique_ptr<TerminalConsole> open(int inputFd, int outputFd, std::string& error);
    ~TerminalConsole() override;  // restores the terminal

    std::string pollKey() override;
    unsigned lastKeyPaste() const override { return decoder_.lastKeyPaste(); }
    void waitForKey() override;
    void waitForKeyIndefinitely() override;
    void beep() override;
    [[noreturn]] void endProgram() override;

    // Sends what changed since the last flush; while the terminal has not
    // taken the last frame whole, sends more of that instead.
    void flush();

protected:
    void showInputCursor(bool visible) override { inputCursor_ = visible; }
    void modeChanged() override;

private:
    using Time = KeyDecoder::Time;

    explicit TerminalConsole(GlyphSet glyphs) : renderer_(glyphs) {}
    static Time now();
    void readInput(Time now);
    // Acts on the answers to the start-up questions and on keys that stand for signals.
    void takeReports();
    // Reads and drops input until the terminal has answered every question
    // it was sent, or ANSWER_WAIT has passed, so that no answer is left for
    // the shell. Answers that come are taken but push nothing.
    void awaitAnswers();
    // The decoder switches to the keyboard protocol once the terminal has
    // answered the request sent after the last push, if one was sent.
    void armKeyboardProtocol();
    void handleSignals();
    // Sleeps until `until`, or until a key or the decoder's deadline; shows
    // what changed on the way.
    void sleepUntil(Time until);
    bool changeWaiting() const;
    // True when the terminal shows the screen as it is now through `view`.
    bool showsCurrent(const View& view) const;
    void updateSize();
    View currentView() const;
    // Bytes that clear the size note and leave the cursor at (row, column) of the screen.
    std::string farewell(int row, int column) const;
    // Sends what the terminal takes within a bounded time: the rest of the
    // frame in flight, then the latest screen.
    void settle();
    // Settles, then restores the terminal with the cursor at (row, column).
    void leave(int row, int column);
    [[noreturn]] void terminalLost();

    TerminalModes modes_;
    KeyDecoder decoder_;
    Renderer renderer_;
    int terminalRows_ = MAP_ROWS;
    int terminalColumns_ = SCREEN_COLUMNS;
    ViewScroll scroll_;  // the view's scroll position on a small terminal
    bool inputCursor_ = false;
    bool painted_ = false;
    std::uint64_t paintedVersion_ = 0;
    View paintedView_;
    PollPacing pacing_;
    bool keyboardProtocol_ = false;
};

}  // namespace kmap
