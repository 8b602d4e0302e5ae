#include "batch/circuit.h"

#include <bit>
#include <cstdint>
#include <unordered_map>

#include "batch/canonical_form.h"

namespace kmap {

namespace {

std::string_view languageName(CircuitLanguage language) {
    switch (language) {
        case CircuitLanguage::Verilog:
            return "Verilog-2001";
        case CircuitLanguage::Vhdl:
            return "VHDL-93";
        case CircuitLanguage::Blif:
            break;
    }
    return "BLIF";
}

// "F0", "t1": a letter and a number (built up, as gcc 12 warns falsely of "t" + string).
std::string numbered(char letter, std::size_t number) {
    std::string name(1, letter);
    name += std::to_string(number);
    return name;
}

std::string counted(std::size_t count, std::string_view what) {
    return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

// "0-2,5": the numbers as --minterms takes them, runs as ranges.
std::string numberRanges(const std::vector<unsigned>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t end = i;
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1) ++end;
        if (!text.empty()) text += ',';
        text += std::to_string(numbers[i]);
        if (end > i) text += (end == i + 1 ? "," : "-") + std::to_string(numbers[end]);
        i = end + 1;
    }
    return text;
}

// `text` after `lead`, cut at commas into lines of at most 76 characters,
// each further line indented as far as the text's start.
void addWrapped(std::vector<std::string>& lines, const std::string& lead, const std::string& text) {
    constexpr std::size_t WIDTH = 76;
    std::string line = lead;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(',', at);
        end = end == std::string::npos ? text.size() : end + 1;
        if (line.size() > lead.size() && line.size() + (end - at) > WIDTH) {
            lines.push_back(line);
            line = std::string(lead.size(), ' ');
        }
        line.append(text, at, end - at);
        at = end;
    }
    lines.push_back(line);
}

std::string sourceLine(const AnswerGroup& group, const WriterContext& context) {
    std::string line;
    if (context.source == SourceKind::Expression || context.source == SourceKind::Formula) {
        line = context.source == SourceKind::Formula ? "formula: " : "expression: ";
        line += group.answers.front().mapped.text;
    } else {
        line = "source: " + context.origin;
    }
    if (group.line > 0) line += " (line " + std::to_string(group.line) + " of standard input)";
    return commentText(line);
}

void addHeader(Circuit& circuit, const AnswerGroup& group, const WriterContext& context,
               CircuitLanguage language, const std::vector<std::string>& changes) {
    std::vector<std::string>& header = circuit.header;
    const std::string version = context.version.empty() ? "kmap" : "kmap " + context.version;
    header.push_back(commentText(version) + ", " + std::string(languageName(language)));
    header.push_back(sourceLine(group, context));
    const std::string_view term = circuit.productOfSums ? "sum term" : "product term";
    header.push_back(circuit.productOfSums ? "form: product of sums" : "form: sum of products");
    for (std::size_t k = 0; k < group.answers.size(); ++k) {
        const Cover& cover = *group.answers[k].cover;
        int literals = 0;
        for (const Cube& cube : cover.cubes) literals += std::popcount(static_cast<unsigned>(cube.mask));
        header.push_back(circuit.outputs[k].name + ": " + counted(cover.cubes.size(), term) + ", " +
                         counted(static_cast<std::size_t>(literals), "literal") + ", " +
                         (cover.proven ? "proven minimal" : "not proven minimal (the time limit ran out)"));
    }
    if (group.answers.size() > 1) {
        std::size_t shared = 0;
        for (const CircuitTerm& t : circuit.terms) shared += t.users > 1 ? 1 : 0;
        header.push_back(counted(circuit.terms.size(), "distinct " + std::string(term)) + ", " +
                         std::to_string(shared) + " of them used by several outputs and written once");
    }
    bool dontCares = false;
    for (std::size_t k = 0; k < group.answers.size(); ++k) {
        const TextbookLists lists = textbookLists(group.answers[k].mapped.function);
        if (lists.dontCare.empty()) continue;
        if (!dontCares) {
            header.push_back(circuit.inputs.empty()
                                 ? std::string("don't-care minterms, set as the cover chose:")
                                 : "don't-care minterms (" + circuit.inputs.front() +
                                       " the most significant bit), set as the cover chose:");
            dontCares = true;
        }
        addWrapped(header, "  " + circuit.outputs[k].name + ": ", numberRanges(lists.dontCare));
    }
    if (changes.empty()) return;
    header.push_back("names changed to be legal " + std::string(languageName(language)) + ":");
    for (const std::string& change : changes) header.push_back("  " + change);
}

}  // namespace

Circuit makeCircuit(const AnswerGroup& group, const WriterContext& context, CircuitLanguage language,
                    TermSignals signals, const std::vector<std::string>& reserved) {
    Circuit circuit;
    const MapGeometry& geometry = group.answers.front().mapped.geometry;
    circuit.productOfSums = group.answers.front().productOfSums;
    CircuitNames names(language);
    for (const std::string& name : reserved) names.claim(name, name, false);
    // BLIF keeps the model's name apart from its signals' names.
    CircuitNames blifDesign(language);
    CircuitNames& designNames = language == CircuitLanguage::Blif ? blifDesign : names;
    std::string design = context.designName;
    if (group.line > 0) design.append(1, '_').append(std::to_string(group.line));
    circuit.design = designNames.claim(design, "kmap");
    std::vector<std::string> changes = blifDesign.changes();
    const std::vector<std::string> inputs = groupInputNames(group, context.naming);
    for (int slot = 0; slot < geometry.variableCount; ++slot)
        circuit.inputs.push_back(
            names.claim(inputs[static_cast<std::size_t>(slot)], std::string(geometry.letters[slot])));
    for (int slot = 0; slot < geometry.variableCount; ++slot) {
        std::size_t at = circuit.literalOrder.size();
        while (at > 0 && slotLetter(geometry, circuit.literalOrder[at - 1]) > slotLetter(geometry, slot))
            --at;
        circuit.literalOrder.insert(circuit.literalOrder.begin() + static_cast<std::ptrdiff_t>(at), slot);
    }
    const VariableLetters letters = mapLetters(geometry);
    std::unordered_map<std::uint32_t, std::size_t> termIndex;  // a cube's term, by mask and value
    for (std::size_t k = 0; k < group.answers.size(); ++k) {
        const Answer& answer = group.answers[k];
        // Unnamed outputs as the PLA format names them.
        const std::string unnamed = numbered('F', k);
        CircuitOutput& output = circuit.outputs.emplace_back();
        output.name = names.claim(answer.mapped.name.empty() ? unnamed : answer.mapped.name, unnamed);
        for (const TermText& text : orderedTerms(*answer.cover, letters, answer.productOfSums)) {
            const auto key = (std::uint32_t{text.cube.mask} << 16) | text.cube.value;
            const auto [found, added] = termIndex.try_emplace(key, circuit.terms.size());
            const std::size_t index = found->second;
            if (added) circuit.terms.push_back({text.cube, 0, {}});
            ++circuit.terms[index].users;
            output.terms.push_back(index);
        }
    }
    std::size_t signal = 0;
    for (CircuitTerm& term : circuit.terms) {
        const bool wide = std::popcount(static_cast<unsigned>(term.cube.mask)) > 1;
        if (wide && (signals == TermSignals::All || term.users > 1))
            term.name = names.claim(numbered('t', ++signal), "t", false);
    }
    changes.insert(changes.end(), names.changes().begin(), names.changes().end());
    addHeader(circuit, group, context, language, changes);
    return circuit;
}

std::vector<Literal> termLiterals(const Circuit& circuit, const CircuitTerm& term) {
    std::vector<Literal> literals;
    for (const int slot : circuit.literalOrder) {
        if (((term.cube.mask >> slot) & 1) == 0) continue;
        const bool value = ((term.cube.value >> slot) & 1) != 0;
        literals.push_back({slot, value != circuit.productOfSums});
    }
    return literals;
}

std::string termBody(const Circuit& circuit, const CircuitTerm& term, const ExpressionSyntax& syntax,
                     bool alone) {
    const std::vector<Literal> literals = termLiterals(circuit, term);
    if (literals.empty()) return std::string(circuit.productOfSums ? syntax.zero : syntax.one);
    std::string text;
    for (const Literal& l : literals) {
        if (!text.empty()) text += circuit.productOfSums ? syntax.orOperator : syntax.andOperator;
        if (!l.positive) text += syntax.notPrefix;
        text += circuit.inputs[static_cast<std::size_t>(l.slot)];
    }
    const bool wrap =
        literals.size() > 1 && !alone && (circuit.productOfSums || syntax.productsInParentheses);
    return wrap ? "(" + text + ")" : text;
}

std::string outputExpression(const Circuit& circuit, const CircuitOutput& output,
                             const ExpressionSyntax& syntax, std::size_t lead) {
    if (output.terms.empty()) return std::string(circuit.productOfSums ? syntax.one : syntax.zero);
    std::string_view joint = circuit.productOfSums ? syntax.andOperator : syntax.orOperator;
    joint.remove_prefix(1);  // the operator and its blank after, at the start of a line
    const std::string indent(lead - joint.size(), ' ');
    std::string text;
    for (std::size_t i = 0; i < output.terms.size(); ++i) {
        const CircuitTerm& term = circuit.terms[output.terms[i]];
        if (i > 0) text.append("\n").append(indent).append(joint);
        text += term.name.empty() ? termBody(circuit, term, syntax, output.terms.size() == 1) : term.name;
    }
    return text;
}

}  // namespace kmap
