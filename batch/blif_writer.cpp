// The BLIF format: the minimal covers as one .model, its .inputs the map
// variables and its .outputs the outputs; a .names for each term of two
// literals or more (written once, whichever outputs use it) and one for
// each output over its terms' signals, a term of one literal read from its
// input itself; after a header comment that says where the function came
// from and what the covers are. A sum term of --pos is the .names that is
// 0 exactly where its cube of the complement holds.
#include <string>
#include <vector>

#include "batch/circuit.h"

namespace kmap {

namespace {

// The .names of a term: its inputs, then the row of its cube.
std::string termNames(const Circuit& circuit, const CircuitTerm& term) {
    std::string text = ".names";
    std::string row;
    for (const Literal& l : termLiterals(circuit, term)) {
        text += " " + circuit.inputs[static_cast<std::size_t>(l.slot)];
        // The cube's own value: a product is 1 on it, a sum (the cube's complement) 0.
        row += l.positive != circuit.productOfSums ? '1' : '0';
    }
    return text + " " + term.name + "\n" + row + (circuit.productOfSums ? " 0\n" : " 1\n");
}

// The .names of an output: the signals of its terms (a term of one literal
// is its input), each once, then a row a term, 1 where the term is; with
// --pos one row, every sum 1.
std::string outputNames(const Circuit& circuit, const CircuitOutput& output) {
    const std::string lead = " " + output.name + "\n";
    std::vector<std::string> signals;
    std::vector<std::pair<std::size_t, char>> terms;  // each term's signal and its value where the term is 1
    for (const std::size_t index : output.terms) {
        const CircuitTerm& term = circuit.terms[index];
        const std::vector<Literal> literals = termLiterals(circuit, term);
        // A term without literals: a product 1 makes the sum 1, a sum 0 makes the product 0.
        if (literals.empty()) return ".names" + lead + (circuit.productOfSums ? "" : "1\n");
        std::string signal = term.name;
        char value = '1';
        if (signal.empty()) {
            signal = circuit.inputs[static_cast<std::size_t>(literals.front().slot)];
            value = literals.front().positive ? '1' : '0';
        }
        std::size_t at = 0;
        while (at < signals.size() && signals[at] != signal) ++at;
        if (at == signals.size()) signals.push_back(signal);
        terms.emplace_back(at, value);
    }
    std::string text = ".names";
    for (const std::string& signal : signals) text += " " + signal;
    text += lead;
    if (!circuit.productOfSums) {
        for (const auto& [signal, value] : terms) {
            std::string row(signals.size(), '-');
            row[signal] = value;
            text += row + " 1\n";
        }
        return text;
    }
    std::string row(signals.size(), '-');
    for (const auto& [signal, value] : terms) {
        if (row[signal] != '-' && row[signal] != value) return text;  // a and A: the product is 0
        row[signal] = value;
    }
    return text + (row.empty() ? "" : row + " ") + "1\n";
}

std::string nameList(const char* keyword, const std::vector<std::string>& names) {
    std::string text = keyword;
    for (const std::string& name : names) text += " " + name;
    return text + "\n";
}

class BlifWriter : public Writer {
public:
    explicit BlifWriter(const WriterContext& context) : context_(context) {}

    std::string write(const AnswerGroup& group) override {
        if (group.answers.empty()) return {};
        const Circuit circuit = makeCircuit(group, context_, CircuitLanguage::Blif, TermSignals::All);
        std::string text;
        for (const std::string& line : circuit.header) text += "# " + line + "\n";
        text += ".model " + circuit.design + "\n";
        if (!circuit.inputs.empty()) text += nameList(".inputs", circuit.inputs);
        std::vector<std::string> outputs;
        for (const CircuitOutput& output : circuit.outputs) outputs.push_back(output.name);
        text += nameList(".outputs", outputs);
        for (const CircuitTerm& term : circuit.terms) {
            if (!term.name.empty()) text += termNames(circuit, term);
        }
        for (const CircuitOutput& output : circuit.outputs) text += outputNames(circuit, output);
        return text + ".end\n";
    }

private:
    WriterContext context_;
};

}  // namespace

std::unique_ptr<Writer> makeBlifWriter(const WriterContext& context) {
    return std::make_unique<BlifWriter>(context);
}

}  // namespace kmap
