#include "batch/truth_table_column.h"

#include "batch/expression_check.h"

namespace kmap {

namespace {

bool isValue(char ch) { return ch == '0' || ch == '1' || ch == 'x' || ch == 'X'; }
bool isSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == ','; }

}  // namespace

TruthTableColumn readTruthTableColumn(std::string_view text) {
    TruthTableColumn column;
    unsigned count = 0;
    int line = 1;
    int character = 1;  // the column of the character in its line
    for (std::size_t at = 0; at < text.size(); ++character) {
        const char ch = text[at];
        if (ch == '\n') {
            ++line;
            character = 0;
            ++at;
        } else if (ch == '#') {
            while (at < text.size() && text[at] != '\n') ++at;
        } else if (isSeparator(ch)) {
            ++at;
        } else if (isValue(ch)) {
            if (count >= TRUTH_TABLE_SIZE) {
                column.error = "more than " + std::to_string(TRUTH_TABLE_SIZE) + " values (11 variables)";
                return column;
            }
            if (ch == '1') column.on.set(count);
            if (ch == 'x' || ch == 'X') column.dontCare.set(count);
            ++count;
            ++at;
        } else {
            const TextCharacter named = characterAt(text, at);
            column.error = named.name + " at column " + std::to_string(character) + " is not 0, 1 or x";
            column.errorLine = line;
            return column;
        }
    }
    int variables = 0;
    while ((1U << variables) < count) ++variables;
    if (count < 2 || (1U << variables) != count) {
        column.error = std::to_string(count) + (count == 1 ? " value" : " values") +
                       ": a truth table of 1 to 11 variables has 2, 4, 8 and so on up to 2048";
        return column;
    }
    column.variableCount = variables;
    return column;
}

bool isColumnText(std::string_view value) {
    for (const char ch : value) {
        if (!isValue(ch) && !isSeparator(ch)) return false;
    }
    return !value.empty();
}

}  // namespace kmap
