// Checks a typed expression for the batch mode: it accepts what the menu's
// editor accepts (session/expression_alphabet.h, and "=" read as "+"), a tab
// as a blank, and the constants "0" and "1" that the minimiser answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kmap {

// The character that starts at text[at]: how many bytes it takes (a UTF-8
// sequence is one character, a stray byte one of its own) and how a message
// names it: "'x'" when it is printable ASCII ("\"'\" (U+0027)" for the quote
// itself), "U+00A0" when it is a control or invisible character, "'é'
// (U+00E9)" for another, "byte 0xE0" for a byte that starts no well-formed
// UTF-8 sequence (an overlong form, a surrogate, past U+10FFFF, a stray or
// cut-off byte).
struct TextCharacter {
    std::size_t length = 1;
    std::string name;
};
TextCharacter characterAt(std::string_view text, std::size_t at);

// A text for a message, as the messages name their characters: runs of
// printable and visible characters in quotes, every other character by its
// name between them ("'tex' byte 0xFF", "U+0000 'A'"); "''" when empty.
std::string quotedText(std::string_view text);

// Why a character (its first byte) is refused, to follow "'x' at column 4":
// a letter past K, ": the map has the variables A to K"; anything else,
// " is not a variable or operator".
std::string_view refusalReason(char first);

// The first character that is no variable or operator, as
// "'?' at column 4 is not a variable or operator" or "'L' at column 12: the
// map has the variables A to K"; nullopt when all are fine.
// Columns count characters from 1, a UTF-8 sequence being one character.
std::optional<std::string> expressionError(std::string_view text);
// The expression as the map reads it: every "=" becomes "+", every tab a blank.
std::string normalizedExpression(std::string_view text);
// The constant a checked expression stands for ("0" or "1" with blanks
// around it); nullopt for any other expression.
std::optional<bool> expressionConstant(std::string_view text);

}  // namespace kmap
