// Turns the bytes a terminal sends into the key texts of pollKey. It does no
// input itself: the console feeds it what it read, with the time, and asks for
// keys; a lone ESC becomes Escape once a later question finds its time is up.
// What the terminal sends that is not a key (its strings and reports) is
// swallowed, and the answers to the program's own queries are kept for the
// console to take. Control sequences come in their 7-bit form or as 8-bit C1
// controls (as bytes or in UTF-8). The keys of a bracketed paste are marked
// with the paste they came in.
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

// The final byte of an answer to a device attributes request, CSI ? ... c.
inline constexpr char DEVICE_ATTRIBUTES_FINAL = 'c';

class KeyDecoder {
public:
    using Time = std::chrono::microseconds;  // since any fixed origin
    // How long an ESC (or a started sequence) waits for the rest.
    static constexpr Time ESCAPE_DELAY{50000};
    // How long a paste or a terminal string that lost its end may stay idle
    // before it is taken as ended; and how long, with the keyboard protocol,
    // or after an 8-bit introducer, or inside a paste after the start of its
    // end marker, a sequence waits for its rest.
    static constexpr Time IDLE_LIMIT{1000000};
    // The most keys that wait to be taken; past it keys are dropped, but for
    // one Escape, so that memory stays flat and Escape still acts.
    static constexpr std::size_t MAX_PENDING_KEYS = 4096;

    // Adds bytes that arrived at `now`; decodes everything that is complete.
    void feed(std::string_view bytes, Time now);
    // The next key at `now`, "" when none is ready (maybe one is still pending).
    std::string next(Time now);
    // The paste that the key last given by next() came in: 0 for a key
    // pressed, else the paste's number (1 for the first, and so on).
    unsigned lastKeyPaste() const { return lastKeyPaste_; }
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

    // Set while the terminal reports Escape as CSI 27 u: an ESC byte is then
    // never a key by itself; it waits up to IDLE_LIMIT for the rest of its
    // sequence, and no deadline applies to a lone one, which is dropped.
    // Turning it off (or on) also forgets a switch armed below.
    void setKeyboardProtocol(bool active) {
        protocol_ = active;
        protocolAtAnswer_ = 0;
    }
    // Turns the keyboard protocol on once `answer` answers to a device
    // attributes request (CSI ? ... c) have been decoded in all: the terminal
    // answers in order, so that answer says it has taken the bytes sent
    // before the request. Everything before it in the input is decoded as
    // without the protocol, everything after it with.
    void armKeyboardProtocol(unsigned answer);
    // Answers to device attributes requests decoded so far.
    unsigned deviceAttributesAnswers() const { return deviceAnswers_; }

    // The time at which next() may give a different answer with no new bytes
    // (a lone ESC, an open paste, a started sequence); nullopt when nothing
    // is pending. The console may sleep until then or until input.
    std::optional<Time> deadline() const;

private:
    // How long the input has been quiet when the decoder looks at what waits.
    enum class Quiet { None, EscapeDelay, IdleLimit };
    struct QueuedKey {
        std::string text;
        unsigned paste;  // 0 for a key pressed
    };

    // Decodes what timed out by `now`, and ends an idle paste or string.
    void expire(Time now);
    // Whether a 7-bit sequence that is still incomplete is given up on.
    bool givesUp(Quiet quiet) const {
        return quiet == Quiet::IdleLimit || (quiet != Quiet::None && !protocol_);
    }
    // Decodes from the start of `bytes`; returns how many bytes it used.
    std::size_t decodeAll(std::string_view bytes, Quiet quiet);
    // Each decodes the item at the start of `bytes` and returns how many bytes
    // it used, 0 when it needs more bytes (never 0 at Quiet::IdleLimit).
    std::size_t decodeOne(std::string_view bytes, Quiet quiet);
    std::size_t decodeInPaste(std::string_view bytes, Quiet quiet);
    std::size_t decodeInString(std::string_view bytes, Quiet quiet);
    std::size_t decodeEscape(std::string_view bytes, Quiet quiet);
    std::size_t decodeAfterEscape(std::string_view bytes, Quiet quiet);
    std::size_t decodeIntroduced(std::string_view bytes, Introducer introducer, Quiet quiet);
    std::size_t decodeCsi(std::string_view bytes, Introducer introducer, Quiet quiet);
    std::size_t decodeSs3(std::string_view bytes, Introducer introducer, Quiet quiet);
    std::size_t decodeUtf8(std::string_view bytes, Quiet quiet);
    void finishCsi(std::string_view parameters, std::string_view intermediates, char final);
    void finishReport(std::string_view parameters, std::string_view intermediates, char final);
    void takeProtocolKey(ProtocolKey key);
    // Counts an answer to a device attributes request, of any length.
    void deviceAttributesAnswered();
    void startString();
    void push(std::string key);
    void pushEscape();
    bool discardsRest(unsigned char byte);
    bool onlyIgnoredEscapes() const;

    std::string buffer_;
    std::deque<QueuedKey> keys_;
    Time lastByte_{0};
    // The short wait of what is buffered is over and it still waits: only
    // the idle limit can change it now.
    bool shortWaitOver_ = false;
    bool inPaste_ = false;
    unsigned pastes_ = 0;  // the pastes begun so far
    unsigned lastKeyPaste_ = 0;
    // Set when the item just decoded was a reply or a terminal string, not a key.
    bool reply_ = false;
    bool repaint_ = false;
    bool protocol_ = false;
    // Inside a terminal string: its UTF-8 continuation bytes still to come,
    // and whether they follow the lead byte of an encoded C1 control.
    bool inString_ = false;
    int stringContinuations_ = 0;
    bool stringAfterC1Lead_ = false;
    // The count of device attributes answers that turns the protocol on, 0 for none.
    unsigned protocolAtAnswer_ = 0;
    unsigned deviceAnswers_ = 0;
    std::optional<int> keyboardFlags_;
    std::vector<std::pair<int, int>> modeReports_;  // mode and state
    SignalKey signalKey_ = SignalKey::None;
    // The kind of overlong sequence whose rest is still being dropped.
    enum class Discard { None, CsiParameters, CsiIntermediates, Ss3 } discard_ = Discard::None;
    bool discardedReport_ = false;  // the sequence dropped is a private report ("CSI ?")
};

}  // namespace kmap
