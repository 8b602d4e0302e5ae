// The Verilog format: the minimal covers as one Verilog-2001 module, an
// input port a map variable and an output port an output, a continuous
// assignment an output (one term a line, ~ & |), and a wire for each term
// that several outputs use; after a header comment that says where the
// function came from and what the covers are.
#include <string>
#include <vector>

#include "batch/circuit.h"

namespace kmap {

namespace {

constexpr ExpressionSyntax VERILOG{"~", " & ", " | ", "1'b0", "1'b1", false};

class VerilogWriter : public Writer {
public:
    explicit VerilogWriter(const WriterContext& context) : context_(context) {}

    std::string write(const AnswerGroup& group) override {
        if (group.answers.empty()) return {};
        const Circuit circuit = makeCircuit(group, context_, CircuitLanguage::Verilog, TermSignals::Shared);
        std::string text;
        for (const std::string& line : circuit.header) text += "// " + line + "\n";
        text += "module " + circuit.design + " (\n";
        std::vector<std::string> ports;
        for (const std::string& input : circuit.inputs) ports.push_back("input " + input);
        for (const CircuitOutput& output : circuit.outputs) ports.push_back("output " + output.name);
        for (std::size_t i = 0; i < ports.size(); ++i)
            text += "  " + ports[i] + (i + 1 < ports.size() ? ",\n" : "\n");
        text += ");\n";
        for (const CircuitTerm& term : circuit.terms) {
            if (!term.name.empty()) text += "  wire " + term.name + ";\n";
        }
        for (const CircuitTerm& term : circuit.terms) {
            if (!term.name.empty())
                text += "  assign " + term.name + " = " + termBody(circuit, term, VERILOG, true) + ";\n";
        }
        for (const CircuitOutput& output : circuit.outputs) {
            const std::string lead = "  assign " + output.name + " = ";
            text += lead + outputExpression(circuit, output, VERILOG, lead.size()) + ";\n";
        }
        return text + "endmodule\n";
    }

private:
    WriterContext context_;
};

}  // namespace

std::unique_ptr<Writer> makeVerilogWriter(const WriterContext& context) {
    return std::make_unique<VerilogWriter>(context);
}

}  // namespace kmap
