#include "batch/circuit_names.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "batch/expression_check.h"

namespace kmap {

namespace {

// Verilog-2005's keywords and SystemVerilog's, so that the module reads as either.
constexpr std::string_view VERILOG_KEYWORDS[] = {
    "accept_on",
    "alias",
    "always",
    "always_comb",
    "always_ff",
    "always_latch",
    "and",
    "assert",
    "assign",
    "assume",
    "automatic",
    "before",
    "begin",
    "bind",
    "bins",
    "binsof",
    "bit",
    "break",
    "buf",
    "bufif0",
    "bufif1",
    "byte",
    "case",
    "casex",
    "casez",
    "cell",
    "chandle",
    "checker",
    "class",
    "clocking",
    "cmos",
    "config",
    "const",
    "constraint",
    "context",
    "continue",
    "cover",
    "covergroup",
    "coverpoint",
    "cross",
    "deassign",
    "default",
    "defparam",
    "design",
    "disable",
    "dist",
    "do",
    "edge",
    "else",
    "end",
    "endcase",
    "endchecker",
    "endclass",
    "endclocking",
    "endconfig",
    "endfunction",
    "endgenerate",
    "endgroup",
    "endinterface",
    "endmodule",
    "endpackage",
    "endprimitive",
    "endprogram",
    "endproperty",
    "endsequence",
    "endspecify",
    "endtable",
    "endtask",
    "enum",
    "event",
    "eventually",
    "expect",
    "export",
    "extends",
    "extern",
    "final",
    "first_match",
    "for",
    "force",
    "foreach",
    "forever",
    "fork",
    "forkjoin",
    "function",
    "generate",
    "genvar",
    "global",
    "highz0",
    "highz1",
    "if",
    "iff",
    "ifnone",
    "ignore_bins",
    "illegal_bins",
    "implements",
    "implies",
    "import",
    "incdir",
    "include",
    "initial",
    "inout",
    "input",
    "inside",
    "instance",
    "int",
    "integer",
    "interconnect",
    "interface",
    "intersect",
    "join",
    "join_any",
    "join_none",
    "large",
    "let",
    "liblist",
    "library",
    "local",
    "localparam",
    "logic",
    "longint",
    "macromodule",
    "matches",
    "medium",
    "modport",
    "module",
    "nand",
    "negedge",
    "nettype",
    "new",
    "nexttime",
    "nmos",
    "nor",
    "noshowcancelled",
    "not",
    "notif0",
    "notif1",
    "null",
    "or",
    "output",
    "package",
    "packed",
    "parameter",
    "pmos",
    "posedge",
    "primitive",
    "priority",
    "program",
    "property",
    "protected",
    "pull0",
    "pull1",
    "pulldown",
    "pullup",
    "pulsestyle_ondetect",
    "pulsestyle_onevent",
    "pure",
    "rand",
    "randc",
    "randcase",
    "randsequence",
    "rcmos",
    "real",
    "realtime",
    "ref",
    "reg",
    "reject_on",
    "release",
    "repeat",
    "restrict",
    "return",
    "rnmos",
    "rpmos",
    "rtran",
    "rtranif0",
    "rtranif1",
    "s_always",
    "s_eventually",
    "s_nexttime",
    "s_until",
    "s_until_with",
    "scalared",
    "sequence",
    "shortint",
    "shortreal",
    "showcancelled",
    "signed",
    "small",
    "soft",
    "solve",
    "specify",
    "specparam",
    "static",
    "string",
    "strong",
    "strong0",
    "strong1",
    "struct",
    "super",
    "supply0",
    "supply1",
    "sync_accept_on",
    "sync_reject_on",
    "table",
    "tagged",
    "task",
    "this",
    "throughout",
    "time",
    "timeprecision",
    "timeunit",
    "tran",
    "tranif0",
    "tranif1",
    "tri",
    "tri0",
    "tri1",
    "triand",
    "trior",
    "trireg",
    "type",
    "typedef",
    "union",
    "unique",
    "unique0",
    "unsigned",
    "until",
    "until_with",
    "untyped",
    "use",
    "uwire",
    "var",
    "vectored",
    "virtual",
    "void",
    "wait",
    "wait_order",
    "wand",
    "weak",
    "weak0",
    "weak1",
    "while",
    "wildcard",
    "wire",
    "with",
    "within",
    "wor",
    "xnor",
    "xor",
};

// VHDL-2008's reserved words, and the names the file itself uses from the
// library it names (a port of such a name would hide them).
constexpr std::string_view VHDL_KEYWORDS[] = {
    "abs",
    "access",
    "after",
    "alias",
    "all",
    "and",
    "architecture",
    "array",
    "assert",
    "assume",
    "assume_guarantee",
    "attribute",
    "begin",
    "block",
    "body",
    "buffer",
    "bus",
    "case",
    "component",
    "configuration",
    "constant",
    "context",
    "cover",
    "default",
    "disconnect",
    "downto",
    "else",
    "elsif",
    "end",
    "entity",
    "exit",
    "fairness",
    "file",
    "for",
    "force",
    "function",
    "generate",
    "generic",
    "group",
    "guarded",
    "if",
    "impure",
    "in",
    "inertial",
    "inout",
    "is",
    "label",
    "library",
    "linkage",
    "literal",
    "loop",
    "map",
    "mod",
    "nand",
    "new",
    "next",
    "nor",
    "not",
    "null",
    "of",
    "on",
    "open",
    "or",
    "others",
    "out",
    "package",
    "parameter",
    "port",
    "postponed",
    "procedure",
    "process",
    "property",
    "protected",
    "pure",
    "range",
    "record",
    "register",
    "reject",
    "release",
    "rem",
    "report",
    "restrict",
    "restrict_guarantee",
    "return",
    "rol",
    "ror",
    "select",
    "sequence",
    "severity",
    "shared",
    "signal",
    "sla",
    "sll",
    "sra",
    "srl",
    "strong",
    "subtype",
    "then",
    "to",
    "transport",
    "type",
    "unaffected",
    "units",
    "until",
    "use",
    "variable",
    "vmode",
    "vprop",
    "vunit",
    "wait",
    "when",
    "while",
    "with",
    "xnor",
    "xor",
    "ieee",
    "std",
    "work",
    "std_logic_1164",
    "std_logic",
    "std_ulogic",
};

bool isLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

std::string lowerCase(std::string_view name) {
    std::string lower(name);
    for (char& ch : lower) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return lower;
}

std::string verilogCharacters(std::string_view name) {
    std::string legal;
    for (const char ch : name) legal += isLetter(ch) || isDigit(ch) || ch == '_' || ch == '$' ? ch : '_';
    if (!legal.empty() && (isDigit(legal[0]) || legal[0] == '$')) legal.insert(0, 1, 'n');
    return legal;
}

std::string vhdlCharacters(std::string_view name) {
    std::string legal;
    bool gap = false;  // characters other than letters and digits since the last one kept
    for (const char ch : name) {
        if (!isLetter(ch) && !isDigit(ch)) {
            gap = true;
            continue;
        }
        if (gap && !legal.empty()) legal += '_';
        gap = false;
        legal += ch;
    }
    if (!legal.empty() && isDigit(legal[0])) legal.insert(0, 1, 'n');
    return legal;
}

std::string blifCharacters(std::string_view name) {
    std::string legal;
    for (const char ch : name) legal += ch > ' ' && ch < 0x7f && ch != '#' && ch != '\\' ? ch : '_';
    return legal;
}

bool isKeyword(CircuitLanguage language, std::string_view name) {
    if (language == CircuitLanguage::Verilog)
        return std::find(std::begin(VERILOG_KEYWORDS), std::end(VERILOG_KEYWORDS), name) !=
               std::end(VERILOG_KEYWORDS);
    if (language == CircuitLanguage::Vhdl) {
        const std::string lower = lowerCase(name);
        return std::find(std::begin(VHDL_KEYWORDS), std::end(VHDL_KEYWORDS), lower) !=
               std::end(VHDL_KEYWORDS);
    }
    return false;
}

}  // namespace

std::string legalCharacters(CircuitLanguage language, std::string_view name) {
    switch (language) {
        case CircuitLanguage::Verilog:
            return verilogCharacters(name);
        case CircuitLanguage::Vhdl:
            return vhdlCharacters(name);
        case CircuitLanguage::Blif:
            break;
    }
    return blifCharacters(name);
}

std::optional<std::string> designNameError(CircuitLanguage language, std::string_view name) {
    if (name.empty()) return std::string("--name: the name is empty");
    if (legalCharacters(language, name).empty())
        return "--name: " + quotedText(name) + " has no letter or digit, which a VHDL name needs";
    return std::nullopt;
}

bool CircuitNames::taken(std::string_view name) const {
    if (isKeyword(language_, name)) return true;
    return claimed_.count(language_ == CircuitLanguage::Vhdl ? lowerCase(name) : std::string(name)) != 0;
}

std::string CircuitNames::claim(std::string_view name, std::string_view fallback, bool given) {
    std::string legal = legalCharacters(language_, name);
    if (legal.empty()) legal = fallback;
    const std::string base = legal;
    for (int suffix = 1; taken(legal); ++suffix) legal = base + "_" + std::to_string(suffix);
    claimed_.insert(language_ == CircuitLanguage::Vhdl ? lowerCase(legal) : legal);
    if (given && legal != name) changes_.push_back(legal + " is " + commentText(name));
    return legal;
}

std::string commentText(std::string_view text) {
    std::string comment;
    for (const char ch : text) {
        if (ch >= ' ' && ch < 0x7f) {
            comment += ch;
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(ch)));
        comment += escape;
    }
    return comment;
}

}  // namespace kmap
