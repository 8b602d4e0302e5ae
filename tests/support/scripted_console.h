// A console for running the whole program in-process: keys come from a script,
// beeps and waits are counted, and the end of the program is reported by an
// exception instead of ending the process.
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"

namespace kmap {

// Thrown by endProgram: the program asked to end with status 0.
struct ProgramEnded {};
// Thrown when the program waits for a key and the script has none left.
struct ScriptEnded {};

class ScriptedConsole final : public Console {
public:
    ScriptedConsole() = default;

    // Each entry is the result of one poll: "" for a poll that finds no key.
    void addKeys(std::initializer_list<std::string> keys);
    // One poll result per character of `text`.
    void type(std::string_view text);
    // `count` polls that find no key.
    void addEmptyPolls(std::size_t count);
    // One poll result per character of `text`, all from one new paste.
    void paste(std::string_view text);
    bool scriptEmpty() const { return script_.empty(); }
    std::size_t keysLeft() const { return script_.size(); }

    std::string pollKey() override;
    unsigned lastKeyPaste() const override { return lastKeyPaste_; }
    void waitForKey() override;
    // Counted as a wait, and apart as an untimed one.
    void waitForKeyIndefinitely() override;
    void beep() override { ++beeps_; }
    [[noreturn]] void endProgram() override;

    int beeps() const { return beeps_; }
    std::size_t polls() const { return polls_; }
    std::size_t waits() const { return waits_; }
    std::size_t untimedWaits() const { return untimedWaits_; }
    bool ended() const { return ended_; }
    bool inputCursorVisible() const { return inputCursorVisible_; }

protected:
    void showInputCursor(bool visible) override { inputCursorVisible_ = visible; }

private:
    struct Entry {
        std::string key;
        unsigned paste = 0;
    };
    std::deque<Entry> script_;
    unsigned pastes_ = 0;
    unsigned lastKeyPaste_ = 0;
    int beeps_ = 0;
    std::size_t polls_ = 0;
    std::size_t waits_ = 0;
    std::size_t untimedWaits_ = 0;
    bool ended_ = false;
    bool inputCursorVisible_ = false;
};

}  // namespace kmap
