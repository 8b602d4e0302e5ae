#include "batch/expression_check.h"

#include <cstdio>

#include "console/utf8.h"
#include "session/expression_alphabet.h"

namespace kmap {

namespace {

bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }

bool acceptedCharacter(char ch) { return isExpressionCharacter(ch) || ch == OR_ALIAS || ch == '\t'; }

char32_t decoded(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    char32_t code = sequence.size() == 2   ? (lead & 0x1F)
                    : sequence.size() == 3 ? (lead & 0x0F)
                                           : (lead & 0x07);
    for (std::size_t i = 1; i < sequence.size(); ++i) code = (code << 6) | (sequence[i] & 0x3F);
    return code;
}

// Characters that show nothing (or only change their neighbours): C1
// controls, spaces other than the blank, joiners, marks of direction,
// variation selectors, the byte-order mark and the like.
bool invisible(char32_t code) {
    struct Range {
        char32_t first, last;
    };
    static constexpr Range RANGES[] = {
        {0x80, 0xA0},     {0xAD, 0xAD},     {0x300, 0x36F},     {0x34F, 0x34F},     {0x61C, 0x61C},
        {0x115F, 0x1160}, {0x1680, 0x1680}, {0x180B, 0x180E},   {0x2000, 0x200F},   {0x2028, 0x202F},
        {0x205F, 0x206F}, {0x3000, 0x3000}, {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
        {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto& range : RANGES) {
        if (code >= range.first && code <= range.last) return true;
    }
    return false;
}

std::string codePointName(char32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

}  // namespace

TextCharacter characterAt(std::string_view text, std::size_t at) {
    const auto first = static_cast<unsigned char>(text[at]);
    // The quote itself in quotes would read as three quotes, so it is named
    // with its code point.
    if (first == '\'') return {1, "\"'\" (U+0027)"};
    if (first >= 0x20 && first < 0x7F) return {1, std::string{'\'', text[at], '\''}};
    if (first < 0x80) return {1, codePointName(first)};
    const std::size_t length = wellFormedUtf8Length(text, at);
    if (length == 0) {
        char name[16];
        std::snprintf(name, sizeof name, "byte 0x%02X", first);
        return {1, name};
    }
    const std::string_view sequence = text.substr(at, length);
    const char32_t code = decoded(sequence);
    if (invisible(code)) return {length, codePointName(code)};
    std::string name;
    name.append(1, '\'').append(sequence).append("' (").append(codePointName(code)).append(")");
    return {length, name};
}

std::string quotedText(std::string_view text) {
    std::string quoted;
    bool open = false;  // within a quoted run of shown characters
    for (std::size_t at = 0; at < text.size();) {
        const TextCharacter named = characterAt(text, at);
        // Printable ASCII and visible characters (named as themselves in
        // quotes) are shown; every other is named.
        const bool shown = text[at] == '\'' || named.name[0] == '\'';
        if (open && !shown) quoted += "' ";
        if (!open && shown) quoted += quoted.empty() ? "'" : " '";
        if (!open && !shown && !quoted.empty()) quoted += ' ';
        open = shown;
        if (shown) {
            quoted.append(text.substr(at, named.length));
        } else {
            quoted += named.name;
        }
        at += named.length;
    }
    if (open) quoted += '\'';
    return quoted.empty() ? "''" : quoted;
}

std::string_view refusalReason(char first) {
    const bool pastK = (first > 'K' && first <= 'Z') || (first > 'k' && first <= 'z');
    return pastK ? ": the map has the variables A to K" : " is not a variable or operator";
}

std::optional<std::string> expressionError(std::string_view text) {
    if (expressionConstant(text)) return std::nullopt;
    std::size_t column = 1;
    for (std::size_t at = 0; at < text.size(); ++at, ++column) {
        const char ch = text[at];
        if (acceptedCharacter(ch)) continue;
        return characterAt(text, at).name + " at column " + std::to_string(column) +
               std::string(refusalReason(ch));
    }
    return std::nullopt;
}

std::string normalizedExpression(std::string_view text) {
    std::string expression(text);
    for (char& ch : expression) ch = ch == '\t' ? ' ' : expressionCharacter(ch);
    return expression;
}

std::optional<bool> expressionConstant(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text == "0") return false;
    if (text == "1") return true;
    return std::nullopt;
}

}  // namespace kmap
