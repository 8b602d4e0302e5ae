// The names of a circuit made legal in the language it is written in:
// Verilog, VHDL or BLIF. Each name is first given the characters the
// language takes, then a keyword or a name already taken (in VHDL without
// regard to case) gets "_1", or "_2", and so on, the first that is free.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kmap {

enum class CircuitLanguage { Verilog, Vhdl, Blif };

// The name with the language's characters: in Verilog a character other
// than a letter, a digit, "_" or "$" becomes "_", and "n" goes before a
// name that starts with a digit or "$"; in VHDL a run of characters other
// than letters and digits becomes one "_", a "_" at either end is dropped,
// and "n" goes before a name that starts with a digit; in BLIF a byte that
// is not printable ASCII, "#" or "\" becomes "_". Empty when nothing is left.
std::string legalCharacters(CircuitLanguage language, std::string_view name);

// What is wrong with --name in the language, or nullopt.
std::optional<std::string> designNameError(CircuitLanguage language, std::string_view name);

// The names of one file: each name claimed is made legal and distinct from
// the keywords and from every name claimed before it.
class CircuitNames {
public:
    explicit CircuitNames(CircuitLanguage language) : language_(language) {}
    // The legal name for `name`; `fallback` (already legal) when no character of it is left.
    // A name the file makes up itself (`given` false) is not listed among the changes.
    std::string claim(std::string_view name, std::string_view fallback = "n", bool given = true);
    // The names that changed, "LEGAL is ORIGINAL", in the order they were claimed.
    const std::vector<std::string>& changes() const { return changes_; }

private:
    bool taken(std::string_view name) const;
    CircuitLanguage language_;
    std::set<std::string> claimed_;  // in VHDL, in lower case
    std::vector<std::string> changes_;
};

// The text of a comment: printable ASCII kept, any other byte as \xHH.
std::string commentText(std::string_view text);

}  // namespace kmap
