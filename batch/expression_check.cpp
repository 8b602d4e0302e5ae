#include "batch/expression_check.h"

#include <cstdio>

#include "console/utf8.h"
#include "session/expression_alphabet.h"

namespace kmap {

namespace {

bool acceptedCharacter(char ch) { return isExpressionCharacter(ch) || ch == OR_ALIAS; }

// How many bytes the UTF-8 sequence starting with `lead` takes (1 for a byte
// that starts none, so a stray byte counts as one character).
std::size_t sequenceLength(unsigned char lead) {
    const std::size_t length = utf8Length(lead);
    return length > 0 ? length : 1;
}

// The character as the message names it: itself when printable, else its byte in hex.
std::string shown(std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    if (character.size() == 1 && (first < 0x20 || first >= 0x7F)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", first);
        return hex;
    }
    return std::string(character);
}

}  // namespace

std::optional<std::string> expressionError(std::string_view text) {
    std::size_t column = 1;
    for (std::size_t at = 0; at < text.size(); ++column) {
        if (acceptedCharacter(text[at])) {
            ++at;
            continue;
        }
        std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
        if (at + length > text.size()) length = 1;
        for (std::size_t i = 1; i < length; ++i) {
            if (!isUtf8Continuation(static_cast<unsigned char>(text[at + i]))) length = 1;
        }
        std::string message(1, '\'');
        message.append(shown(text.substr(at, length)));
        message.append("' at column ").append(std::to_string(column));
        message.append(" is not a variable or operator");
        return message;
    }
    return std::nullopt;
}

std::string normalizedExpression(std::string_view text) {
    std::string expression(text);
    for (char& ch : expression) ch = expressionCharacter(ch);
    return expression;
}

}  // namespace kmap
