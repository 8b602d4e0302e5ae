#include "picture/tex_text.h"

#include "console/utf8.h"

namespace kmap {

namespace {

constexpr std::string_view OVERLINE = "\xCC\x85";  // U+0305

void addEscaped(std::string& out, char ch) {
    switch (ch) {
        case '\\':
            out += "\\textbackslash{}";
            return;
        case '~':
            out += "\\textasciitilde{}";
            return;
        case '^':
            out += "\\textasciicircum{}";
            return;
        case '|':
            out += "\\textbar{}";
            return;
        case '<':
            out += "\\textless{}";
            return;
        case '>':
            out += "\\textgreater{}";
            return;
        case '&':
        case '%':
        case '$':
        case '#':
        case '_':
        case '{':
        case '}':
            out += '\\';
            out += ch;
            return;
        default:
            out += ch;
    }
}

// The bytes of the character at `at`: a UTF-8 sequence, or one byte.
std::size_t characterLength(std::string_view text, std::size_t at) {
    const std::size_t length = utf8Length(static_cast<unsigned char>(text[at]));
    return length == 0 || at + length > text.size() ? 1 : length;
}

// True when an overline follows the character at `at`.
bool overlinedAt(std::string_view text, std::size_t at) {
    return text.substr(at + characterLength(text, at), OVERLINE.size()) == OVERLINE;
}

// The character at `at`, escaped.
void addCharacter(std::string& out, std::string_view text, std::size_t at) {
    const std::size_t length = characterLength(text, at);
    if (length == 1) {
        addEscaped(out, text[at]);
    } else {
        out.append(text.substr(at, length));
    }
}

}  // namespace

std::string texText(std::string_view text, bool barEachCharacter) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (!overlinedAt(text, at)) {
            addCharacter(out, text, at);
            at += characterLength(text, at);
            continue;
        }
        if (barEachCharacter) {
            std::string character;
            addCharacter(character, text, at);
            out += texBar(character);
            at += characterLength(text, at) + OVERLINE.size();
            continue;
        }
        out += "$\\overline{\\mbox{";
        while (at < text.size() && overlinedAt(text, at)) {
            addCharacter(out, text, at);
            at += characterLength(text, at) + OVERLINE.size();
        }
        out += "}}$";
    }
    return out;
}

std::string texBar(const std::string& latex) {
    return "$\\mkern1.5mu\\overline{\\mkern-1.5mu\\mbox{" + latex + "}\\mkern-1.5mu}\\mkern1.5mu$";
}

}  // namespace kmap
