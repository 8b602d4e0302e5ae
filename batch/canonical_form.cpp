#include "batch/canonical_form.h"

#include "batch/map_function.h"
#include "console/utf8.h"

namespace kmap {

namespace {

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        out += items[i];
    }
    return out;
}

std::string numberList(const std::vector<unsigned>& numbers) {
    std::string out(1, '(');
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) out.append(", ");
        out.append(std::to_string(numbers[i]));
    }
    out += ')';
    return out;
}

// The characters (UTF-8 sequences) of a text.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char ch : text) count += isUtf8Continuation(static_cast<unsigned char>(ch)) ? 0 : 1;
    return count;
}

// Values side by side, each padded to its column's width, a blank between them.
std::string columns(const std::vector<std::string>& values, const std::vector<std::string>& headings) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line += ' ';
        line += values[i];
        const std::size_t width = characterCount(headings[i]);
        const std::size_t used = characterCount(values[i]);
        if (width > used) line.append(width - used, ' ');
    }
    return line;
}

// The inputs' part and the outputs' part of a line, the trailing blanks cut.
void addLine(std::string& text, const std::string& inputs, const std::string& outputs) {
    std::string line = inputs;
    if (!line.empty()) line.append(" | ");
    line.append(outputs);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line;
    text += '\n';
}

}  // namespace

TextbookLists textbookLists(const BooleanFunction& function) {
    TextbookLists lists;
    const int count = function.variableCount;
    for (unsigned index = 0; index < (1U << count); ++index) {
        const unsigned minterm = textbookMinterm(index, count);
        if (function.dontCare[minterm]) {
            lists.dontCare.push_back(index);
        } else if (function.on[minterm]) {
            lists.on.push_back(index);
        } else {
            lists.off.push_back(index);
        }
    }
    return lists;
}

std::string canonicalForm(std::string_view name, const std::vector<std::string>& variables,
                          const TextbookLists& lists, bool productOfSums) {
    std::string text(name);
    if (!variables.empty()) text.append("(").append(joined(variables, ", ")).append(")");
    text.append(productOfSums ? " = \xCE\xA0M" : " = \xCE\xA3m");
    text.append(numberList(productOfSums ? lists.off : lists.on));
    if (!lists.dontCare.empty())
        text.append(productOfSums ? " \xC2\xB7 d" : " + d").append(numberList(lists.dontCare));
    return text;
}

std::string truthTableText(const std::vector<std::string>& variables, const std::vector<std::string>& outputs,
                           const std::vector<const BooleanFunction*>& functions) {
    const auto count = static_cast<int>(variables.size());
    std::string text;
    addLine(text, columns(variables, variables), columns(outputs, outputs));
    std::vector<std::string> inputValues(variables.size());
    std::vector<std::string> outputValues(outputs.size());
    for (unsigned index = 0; index < (1U << count); ++index) {
        for (int slot = 0; slot < count; ++slot)
            inputValues[static_cast<std::size_t>(slot)].assign(
                1, ((index >> (count - 1 - slot)) & 1U) != 0 ? '1' : '0');
        const unsigned minterm = textbookMinterm(index, count);
        for (std::size_t k = 0; k < functions.size(); ++k) {
            const BooleanFunction& function = *functions[k];
            outputValues[k].assign(1, function.dontCare[minterm] ? 'x' : function.on[minterm] ? '1' : '0');
        }
        addLine(text, columns(inputValues, variables), columns(outputValues, outputs));
    }
    return text;
}

}  // namespace kmap
