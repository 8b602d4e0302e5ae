// The VHDL format: the minimal covers as one VHDL-93 design (which VHDL-2008
// reads as well), an entity whose std_logic ports are the map variables and
// the outputs, and an architecture of concurrent assignments (one term a
// line, not and or; a product among others in parentheses, as VHDL mixes
// and and or only so), with a signal for each term that several outputs
// use; after a header comment that says where the function came from and
// what the covers are.
#include <string>
#include <vector>

#include "batch/circuit.h"

namespace kmap {

namespace {

constexpr std::string_view ARCHITECTURE = "minimal";
constexpr ExpressionSyntax VHDL{"not ", " and ", " or ", "'0'", "'1'", true};

class VhdlWriter : public Writer {
public:
    explicit VhdlWriter(const WriterContext& context) : context_(context) {}

    std::string write(const AnswerGroup& group) override {
        if (group.answers.empty()) return {};
        const Circuit circuit = makeCircuit(group, context_, CircuitLanguage::Vhdl, TermSignals::Shared,
                                            {std::string(ARCHITECTURE)});
        std::string text;
        for (const std::string& line : circuit.header) text += "-- " + line + "\n";
        text += "library ieee;\nuse ieee.std_logic_1164.all;\n\n";
        text += "entity " + circuit.design + " is\n  port (\n";
        std::vector<std::string> ports;
        for (const std::string& input : circuit.inputs) ports.push_back(input + " : in std_logic");
        for (const CircuitOutput& output : circuit.outputs) ports.push_back(output.name + " : out std_logic");
        for (std::size_t i = 0; i < ports.size(); ++i)
            text += "    " + ports[i] + (i + 1 < ports.size() ? ";\n" : "\n");
        text += "  );\nend entity " + circuit.design + ";\n\n";
        text += "architecture " + std::string(ARCHITECTURE) + " of " + circuit.design + " is\n";
        for (const CircuitTerm& term : circuit.terms) {
            if (!term.name.empty()) text += "  signal " + term.name + " : std_logic;\n";
        }
        text += "begin\n";
        for (const CircuitTerm& term : circuit.terms) {
            if (!term.name.empty())
                text += "  " + term.name + " <= " + termBody(circuit, term, VHDL, true) + ";\n";
        }
        for (const CircuitOutput& output : circuit.outputs) {
            const std::string lead = "  " + output.name + " <= ";
            text += lead + outputExpression(circuit, output, VHDL, lead.size()) + ";\n";
        }
        return text + "end architecture " + std::string(ARCHITECTURE) + ";\n";
    }

private:
    WriterContext context_;
};

}  // namespace

std::unique_ptr<Writer> makeVhdlWriter(const WriterContext& context) {
    return std::make_unique<VhdlWriter>(context);
}

}  // namespace kmap
