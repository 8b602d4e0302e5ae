// Checks a typed expression for the batch mode: it accepts exactly what the
// menu's editor accepts (session/expression_alphabet.h, and "=" read as "+").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kmap {

// The first character that is no variable or operator, as
// "'x' at column 4 is not a variable or operator"; nullopt when all are fine.
// Columns count characters from 1, a UTF-8 sequence being one character.
std::optional<std::string> expressionError(std::string_view text);
// The expression as the map reads it: every "=" becomes "+".
std::string normalizedExpression(std::string_view text);

}  // namespace kmap
