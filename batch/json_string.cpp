#include "batch/json_string.h"

#include <cstdio>

#include "console/utf8.h"

namespace kmap {

std::string jsonString(std::string_view text) {
    std::string json(1, '"');
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += text[at];
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(byte));
            json += escaped;
        } else if (byte < 0x80) {
            json += text[at];
        } else if (const std::size_t length = wellFormedUtf8Length(text, at); length > 0) {
            json.append(text.substr(at, length));
            at += length - 1;
        } else {
            json += "\\uFFFD";
        }
    }
    json += '"';
    return json;
}

}  // namespace kmap
