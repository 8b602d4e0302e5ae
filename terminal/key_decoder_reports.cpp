// What a complete control sequence from the terminal gives: a key, a paste's
// start, or an answer to the program's queries kept for the console to take.
#include <algorithm>

#include "console/key_names.h"
#include "terminal/key_decoder.h"

namespace kmap {

namespace {

constexpr int PASTE_START_CODE = 200;
// The final byte of a cursor position report "CSI row ; column R". Some
// terminals send F3 with modifiers in the same form; the program never asks
// for the cursor, so a late report from an earlier program is the likelier
// reading, and F3 keeps its other forms (CSI R, SS3 R, CSI 13 ~).
constexpr char CURSOR_REPORT = 'R';
constexpr int CURSOR_REPORT_FIELDS = 2;
// Keyboard-protocol keys and the protocol's flags both end in "u".
constexpr char PROTOCOL_FINAL = 'u';
constexpr char MODE_REPORT_FINAL = 'y';
constexpr std::string_view MODE_REPORT_INTERMEDIATE = "$";
constexpr int MAX_MODE_STATE = 4;
constexpr std::size_t MAX_MODE_REPORTS = 8;

}  // namespace

std::optional<int> KeyDecoder::takeKeyboardFlags() { return std::exchange(keyboardFlags_, std::nullopt); }

std::optional<int> KeyDecoder::takeModeReport(int mode) {
    const auto found = std::find_if(modeReports_.begin(), modeReports_.end(),
                                    [mode](const auto& report) { return report.first == mode; });
    if (found == modeReports_.end()) return std::nullopt;
    const int state = found->second;
    modeReports_.erase(found);
    return state;
}

void KeyDecoder::armKeyboardProtocol(unsigned answer) {
    protocolAtAnswer_ = answer;
    if (deviceAnswers_ >= answer) setKeyboardProtocol(true);
}

void KeyDecoder::deviceAttributesAnswered() {
    reply_ = true;
    ++deviceAnswers_;
    if (protocolAtAnswer_ != 0 && deviceAnswers_ >= protocolAtAnswer_) setKeyboardProtocol(true);
}

KeyDecoder::SignalKey KeyDecoder::takeSignalKey() { return std::exchange(signalKey_, SignalKey::None); }

// Reports the key of a complete "CSI parameters intermediates final", or
// takes the answer it carries; anything else gives nothing.
void KeyDecoder::finishCsi(std::string_view parameters, std::string_view intermediates, char final) {
    reply_ = true;  // unless it turns out to be a key
    if (parameters.starts_with('?')) return finishReport(parameters.substr(1), intermediates, final);
    if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')) return;  // other private forms
    if (!intermediates.empty()) return;
    const CsiFields fields = parseFields(parameters);
    if (final == CURSOR_REPORT && fields.count == CURSOR_REPORT_FIELDS) return;
    reply_ = false;
    if (final == '~') {
        if (fields.main[0] == PASTE_START_CODE) {
            inPaste_ = true;
            ++pastes_;
        }
        if (const int key = tildeKey(fields.main[0]); key >= 0) push(scanKey(key));
    } else if (final == PROTOCOL_FINAL) {
        takeProtocolKey(protocolKey(fields));
    } else if (const int key = letterKey(final); key >= 0) {
        push(scanKey(key));
    }
}

// "CSI ? flags u" and "CSI ? mode ; state $ y" are kept, and the answers to
// device attributes requests counted; other private reports are dropped.
void KeyDecoder::finishReport(std::string_view parameters, std::string_view intermediates, char final) {
    if (final == DEVICE_ATTRIBUTES_FINAL && intermediates.empty()) return deviceAttributesAnswered();
    const CsiFields fields = parseFields(parameters);
    if (final == PROTOCOL_FINAL && intermediates.empty() && fields.count <= 1) {
        keyboardFlags_ = std::max(fields.main[0], 0);
        return;
    }
    const int mode = fields.main[0];
    const int state = fields.main[1];
    if (final != MODE_REPORT_FINAL || intermediates != MODE_REPORT_INTERMEDIATE || fields.count != 2 ||
        mode < 0 || state < 0 || state > MAX_MODE_STATE)
        return;
    std::erase_if(modeReports_, [mode](const auto& report) { return report.first == mode; });
    if (modeReports_.size() < MAX_MODE_REPORTS) modeReports_.emplace_back(mode, state);
}

void KeyDecoder::takeProtocolKey(ProtocolKey key) {
    auto raise = [this](SignalKey signal) {
        if (signalKey_ == SignalKey::None) signalKey_ = signal;
    };
    switch (key.action) {
        case KeyAction::Key:
            push(std::move(key.key));
            break;
        case KeyAction::Repaint:
            repaint_ = true;
            break;
        case KeyAction::Interrupt:
            raise(SignalKey::Interrupt);
            break;
        case KeyAction::Suspend:
            raise(SignalKey::Suspend);
            break;
        case KeyAction::Quit:
            raise(SignalKey::Quit);
            break;
        case KeyAction::None:
            break;
    }
}

}  // namespace kmap
