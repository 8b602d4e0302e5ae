// A group's minimal covers as a circuit, for the writers of Verilog, VHDL
// and BLIF: the inputs and outputs under names legal in the language, the
// distinct terms of all the covers (a term that several outputs use is one
// term, whichever answerer made the covers), each output's terms in the
// order the covers print them, and the lines of the header comment.
#pragma once

#include <string>
#include <vector>

#include "batch/circuit_names.h"
#include "batch/writer.h"

namespace kmap {

struct CircuitTerm {
    Cube cube;         // a product term, or with --pos the cube whose complement is a sum term
    int users = 0;     // the outputs it feeds
    std::string name;  // its signal's name; empty when it is written where it is used
};

struct CircuitOutput {
    std::string name;
    std::vector<std::size_t> terms;  // into Circuit::terms
};

struct Circuit {
    std::string design;
    bool productOfSums = false;
    std::vector<std::string> inputs;  // slot order
    // The slots in the order of their letters: the order of a term's literals.
    std::vector<int> literalOrder;
    std::vector<CircuitTerm> terms;  // in the order of first use
    std::vector<CircuitOutput> outputs;
    std::vector<std::string> header;  // the header comment's lines, without the comment marks
};

// What names a term gets a signal of its own: those of two literals or more
// that several outputs use (Verilog, VHDL), or every one of two literals or
// more (BLIF, where a .names is the only way to write one).
enum class TermSignals { Shared, All };

// The circuit of a group whose answers have covers. Names are claimed in the
// order: `reserved` (the names the file itself declares), the design
// (--name, with "_LINE" for a line of standard input), the inputs, the
// outputs, the terms' signals ("t1", "t2", ...).
Circuit makeCircuit(const AnswerGroup& group, const WriterContext& context, CircuitLanguage language,
                    TermSignals signals, const std::vector<std::string>& reserved = {});

// The literals of a term, slot and polarity, in the circuit's literal order:
// a product's literals, or with --pos those of the sum (the cube's complemented).
struct Literal {
    int slot;
    bool positive;
};
std::vector<Literal> termLiterals(const Circuit& circuit, const CircuitTerm& term);

// How a hardware language writes an expression of literals.
struct ExpressionSyntax {
    std::string_view notPrefix;  // before a complemented input
    std::string_view andOperator;
    std::string_view orOperator;
    std::string_view zero;
    std::string_view one;
    bool productsInParentheses;  // a product among others (a sum among others always is)
};
// A term's literals as it stands among the others of its output (`alone`
// when there are none): a product, or with --pos a sum; a term of one
// literal never in parentheses.
std::string termBody(const Circuit& circuit, const CircuitTerm& term, const ExpressionSyntax& syntax,
                     bool alone);
// An output's terms (their signals or their literals), one a line: the first
// after `lead`, each further one under it after its operator.
std::string outputExpression(const Circuit& circuit, const CircuitOutput& output,
                             const ExpressionSyntax& syntax, std::size_t lead);

}  // namespace kmap
