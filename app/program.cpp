/*
 * Fills the tables and reserves the strings' full capacity once, during construction.
 */
#include "app/program.h"

namespace kmap {

Program::Program(Console& console) : console(console) {
    fillTables(tables);
    expression.reserve(MAX_EXPRESSION_LENGTH);
    lastExpression.reserve(MAX_EXPRESSION_LENGTH);
    term.text.reserve(MAX_EXPRESSION_LENGTH);
}

}  // namespace kmap
