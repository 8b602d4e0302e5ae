#include "session/session.h"

namespace kmap {

Session::Session(Console& console) : console(console), tables(builtInTables()) {
    expression.reserve(MAX_EXPRESSION_LENGTH);
    lastExpression.reserve(MAX_EXPRESSION_LENGTH);
}

}  // namespace kmap
