#include "tests/support/scripted_console.h"

namespace kmap {

void ScriptedConsole::addKeys(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) script_.push_back({key});
}

void ScriptedConsole::type(std::string_view text) {
    for (const char ch : text) script_.push_back({std::string(1, ch)});
}

void ScriptedConsole::addEmptyPolls(std::size_t count) { script_.insert(script_.end(), count, Entry{}); }

void ScriptedConsole::paste(std::string_view text) {
    ++pastes_;
    for (const char ch : text) script_.push_back({std::string(1, ch), pastes_});
}

// An exhausted script reads as no key, so work that polls without waiting
// (painting a map) runs on to its end.
std::string ScriptedConsole::pollKey() {
    ++polls_;
    if (script_.empty()) return {};
    Entry entry = std::move(script_.front());
    script_.pop_front();
    lastKeyPaste_ = entry.paste;
    return std::move(entry.key);
}

// Waiting with nothing left to read would wait forever: the run is over.
void ScriptedConsole::waitForKey() {
    ++waits_;
    if (script_.empty()) throw ScriptEnded{};
}

void ScriptedConsole::waitForKeyIndefinitely() {
    ++untimedWaits_;
    waitForKey();
}

void ScriptedConsole::endProgram() {
    ended_ = true;
    throw ProgramEnded{};
}

}  // namespace kmap
