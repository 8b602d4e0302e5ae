// While a stream of lines is answered, SIGINT, SIGTERM and SIGHUP end the
// program by that signal as before, but never in the middle of an answer
// being written: a signal that comes while one is written ends the program
// right after it. A signal the program ignores stays ignored.
#pragma once

namespace kmap {

class WholeWritesOnSignals {
public:
    WholeWritesOnSignals();
    ~WholeWritesOnSignals();
    WholeWritesOnSignals(const WholeWritesOnSignals&) = delete;
    WholeWritesOnSignals& operator=(const WholeWritesOnSignals&) = delete;
};

// Around the writing of whole answers (by one thread at a time).
void beginWholeWrite();
// Whether a signal asked to stop since beginWholeWrite(): the caller
// finishes the answer it is writing, then calls endWholeWrite().
bool stopAsked();
// Ends the program by the signal that came, if one did.
void endWholeWrite();

}  // namespace kmap
