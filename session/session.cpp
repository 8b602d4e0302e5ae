#include "session/session.h"

#include "session/tables.h"

namespace kmap {

Session::Session(Console& console) : console(console) {
    builtInTables();  // filled at start-up rather than in the middle of the first map
    expression.reserve(MAX_EXPRESSION_LENGTH);
    lastExpression.reserve(MAX_EXPRESSION_LENGTH);
}

}  // namespace kmap
