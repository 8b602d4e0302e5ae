// A JSON string for any bytes: always valid UTF-8 JSON, whatever the text
// (a PLA file's names may hold any bytes).
#pragma once

#include <string>
#include <string_view>

namespace kmap {

// `text` in quotes: quotes and backslashes escaped, control characters as
// \u00XX, well-formed UTF-8 sequences as they are, and each byte that starts
// none (an overlong form, a surrogate, past U+10FFFF, a stray or cut-off
// byte) as \uFFFD.
std::string jsonString(std::string_view text);

}  // namespace kmap
