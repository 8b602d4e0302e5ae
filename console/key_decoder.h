// Turns the bytes a terminal sends into the key texts of pollKey. It does no
// input itself: the console feeds it what it read, with the time, and asks for
// keys; a lone ESC becomes Escape once a later question finds its time is up.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace kmap {

class KeyDecoder {
public:
    using Time = std::chrono::microseconds;  // since any fixed origin
    // How long an ESC (or a started sequence) waits for the rest.
    static constexpr Time ESCAPE_DELAY{25000};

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

private:
    void decode(bool timedOut);
    // Each decodes the item at the start of `bytes` and returns how many bytes
    // it used, 0 when it needs more bytes (never 0 when `timedOut`).
    std::size_t decodeOne(std::string_view bytes, bool timedOut);
    std::size_t decodeInPaste(std::string_view bytes, bool timedOut);
    std::size_t decodeEscape(std::string_view bytes, bool timedOut);
    std::size_t decodeCsi(std::string_view bytes, bool timedOut);
    std::size_t decodeSs3(std::string_view bytes, bool timedOut);
    std::size_t decodeUtf8(std::string_view bytes, bool timedOut);
    void finishCsi(std::string_view parameters, char final);
    bool discardsRest(unsigned char byte);

    std::string buffer_;
    std::deque<std::string> keys_;
    Time lastByte_{0};
    bool inPaste_ = false;
    bool repaint_ = false;
    // The kind of overlong sequence whose rest is still being dropped.
    enum class Discard { None, CsiParameters, CsiIntermediates, Ss3 } discard_ = Discard::None;
};

}  // namespace kmap
