// Turns the bytes a terminal sends into the key texts of pollKey. It does no
// input itself: the console feeds it what it read, with the time, and asks for
// keys; a lone ESC becomes Escape once a later question finds its time is up.
// What the terminal sends that is not a key (its strings and reports) is
// swallowed, and the answers to the program's own queries are kept for the
// console to take.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/csi_keys.h"

namespace kmap {

class KeyDecoder {
public:
    using Time = std::chrono::microseconds;  // since any fixed origin
    // How long an ESC (or a started sequence) waits for the rest.
    static constexpr Time ESCAPE_DELAY{50000};
    // How long a paste or a terminal string that lost its end may stay idle
    // before it is taken as ended.
    static constexpr Time IDLE_LIMIT{1000000};
    // The most keys that wait to be taken; past it keys are dropped, but for
    // one Escape, so that memory stays flat and Escape still acts.
    static constexpr std::size_t MAX_PENDING_KEYS = 4096;

    // Adds bytes that arrived at `now`; decodes everything that is complete.
    void feed(std::string_view bytes, Time now);
    // The next key at `now`, "" when none is ready (maybe one is still pending).
    std::string next(Time now);
    // True when a decoded key is waiting.
    bool hasKey() const { return !keys_.empty(); }
    // True when bytes wait for the rest of a sequence or for their time.
    bool pending() const { return !buffer_.empty(); }
    // True once after each Ctrl-L: the console repaints instead of reporting a key.
    bool takeRepaint();

    // Answers to the program's own queries, recognised among the input; each
    // is taken once. The keyboard protocol's flags (CSI ? flags u, the answer
    // to CSI ? u), and the state 0-4 of a mode (CSI ? mode ; state $ y, the
    // answer to CSI ? mode $ p).
    std::optional<int> takeKeyboardFlags();
    std::optional<int> takeModeReport(int mode);

    // Ctrl-C, Ctrl-Z and Ctrl-\ that arrived as keyboard-protocol sequences:
    // the console raises the signal that the terminal would have raised.
    enum class SignalKey { None, Interrupt, Suspend, Quit };
    SignalKey takeSignalKey();

    // Set once the terminal reports Escape as CSI 27 u: from then on a lone
    // ESC byte is never Escape and no deadline applies to it.
    void setKeyboardProtocol(bool active) { protocol_ = active; }

    // The time at which next() may give a different answer with no new bytes
    // (a lone ESC, an open paste, a started sequence); nullopt when nothing
    // is pending. The console may sleep until then or until input.
    std::optional<Time> deadline() const;

private:
    // Decodes what timed out by `now`, and ends an idle paste or string.
    void expire(Time now);
    // Decodes from the start of `bytes`; returns how many bytes it used.
    std::size_t decodeAll(std::string_view bytes, bool timedOut);
    // Each decodes the item at the start of `bytes` and returns how many bytes
    // it used, 0 when it needs more bytes (never 0 when `timedOut`).
    std::size_t decodeOne(std::string_view bytes, bool timedOut);
    std::size_t decodeInPaste(std::string_view bytes, bool timedOut);
    std::size_t decodeInString(std::string_view bytes, bool timedOut);
    std::size_t decodeEscape(std::string_view bytes, bool timedOut);
    std::size_t decodeAltSequence(std::string_view bytes, bool timedOut);
    std::size_t decodeCsi(std::string_view bytes, bool timedOut);
    std::size_t decodeSs3(std::string_view bytes, bool timedOut);
    std::size_t decodeUtf8(std::string_view bytes, bool timedOut);
    void finishCsi(std::string_view parameters, std::string_view intermediates, char final);
    void finishReport(std::string_view parameters, std::string_view intermediates, char final);
    void takeProtocolKey(ProtocolKey key);
    void startString();
    void push(std::string key);
    bool discardsRest(unsigned char byte);
    bool onlyIgnoredEscapes() const;

    std::string buffer_;
    std::deque<std::string> keys_;
    Time lastByte_{0};
    bool inPaste_ = false;
    bool repaint_ = false;
    bool protocol_ = false;
    // Inside a terminal string: its UTF-8 continuation bytes still to come,
    // and whether they follow the lead byte of an encoded C1 control.
    bool inString_ = false;
    int stringContinuations_ = 0;
    bool stringAfterC1Lead_ = false;
    std::optional<int> keyboardFlags_;
    std::vector<std::pair<int, int>> modeReports_;  // mode and state
    SignalKey signalKey_ = SignalKey::None;
    // The kind of overlong sequence whose rest is still being dropped.
    enum class Discard { None, CsiParameters, CsiIntermediates, Ss3 } discard_ = Discard::None;
};

}  // namespace kmap
