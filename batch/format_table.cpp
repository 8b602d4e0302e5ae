#include "batch/format_table.h"

#include <cstdlib>

namespace kmap {

// The writers, one a file.
std::unique_ptr<Writer> makeTextWriter(const WriterContext& context);
std::unique_ptr<Writer> makeJsonWriter(const WriterContext& context);
std::unique_ptr<Writer> makePlaWriter(const WriterContext& context);
std::unique_ptr<Writer> makeSvgWriter(const WriterContext& context);
std::unique_ptr<Writer> makeTexWriter(const WriterContext& context);
std::unique_ptr<Writer> makeMintermsWriter(const WriterContext& context);
std::unique_ptr<Writer> makeTruthTableWriter(const WriterContext& context);
std::unique_ptr<Writer> makeVerilogWriter(const WriterContext& context);
std::unique_ptr<Writer> makeVhdlWriter(const WriterContext& context);
std::unique_ptr<Writer> makeBlifWriter(const WriterContext& context);

namespace {

constexpr FormatDescriptor FORMATS[] = {
    {OutputFormat::Text, "text", true, true, true, false, "", true, true, true, true, "(default)",
     std::nullopt, makeTextWriter},
    {OutputFormat::Json, "json", true, true, false, false, "", true, true, true, false, "(one object a line)",
     std::nullopt, makeJsonWriter},
    {OutputFormat::Pla, "pla", false, true, false, false, "writes a sum of products", true, true, false,
     false, "", std::nullopt, makePlaWriter},
    {OutputFormat::Verilog, "verilog", false, true, false, false, "", true, true, false, false,
     "(a Verilog-2001 module)", CircuitLanguage::Verilog, makeVerilogWriter},
    {OutputFormat::Vhdl, "vhdl", false, true, false, false, "", true, true, false, false,
     "(a VHDL-93 design)", CircuitLanguage::Vhdl, makeVhdlWriter},
    {OutputFormat::Blif, "blif", false, true, false, false, "", true, true, false, false, "(a BLIF model)",
     CircuitLanguage::Blif, makeBlifWriter},
    {OutputFormat::Svg, "svg", true, false, true, false, "", false, true, false, false, "(an SVG picture)",
     std::nullopt, makeSvgWriter},
    {OutputFormat::Tex, "tex", true, false, true, false, "", false, true, false, false,
     "(a LaTeX document with a TikZ picture)", std::nullopt, makeTexWriter},
    {OutputFormat::Minterms, "minterms", true, true, false, true, "", true, true, false, false,
     "(the lists of minterms and don't-cares, of maxterms with --pos)", std::nullopt, makeMintermsWriter},
    {OutputFormat::TruthTable, "truth-table", true, true, false, true, "writes every value", true, true,
     false, false, "(a line for each combination of the inputs)", std::nullopt, makeTruthTableWriter},
};

}  // namespace

std::span<const FormatDescriptor> formatTable() { return FORMATS; }

const FormatDescriptor& formatDescriptor(OutputFormat format) {
    for (const auto& row : FORMATS) {
        if (row.format == format) return row;
    }
    std::abort();  // every format has its row
}

const FormatDescriptor* formatNamed(std::string_view name) {
    for (const auto& row : FORMATS) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

std::string formatNames(BatchAction action) {
    std::string names;
    for (const auto& row : FORMATS) {
        if (!(action == BatchAction::Print ? row.print : row.minimize)) continue;
        if (!names.empty()) names += '|';
        names += row.name;
    }
    return names;
}

std::unique_ptr<Writer> makeWriter(OutputFormat format, const WriterContext& context) {
    return formatDescriptor(format).make(context);
}

}  // namespace kmap
