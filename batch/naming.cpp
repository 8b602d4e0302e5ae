#include "batch/naming.h"

#include <algorithm>

#include "batch/expression_check.h"

namespace kmap {

namespace {

std::size_t letterIndex(const MapGeometry& geometry, int slot) {
    return static_cast<std::size_t>(slotLetter(geometry, slot) - 'A');
}

bool isNameCharacter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           ch == '.' || ch == '[' || ch == ']';
}

}  // namespace

std::vector<std::string> inputNames(const Naming& naming, const MapGeometry& geometry,
                                    const std::vector<std::string>& fileNames) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(geometry.variableCount));
    for (int slot = 0; slot < geometry.variableCount; ++slot) {
        const std::size_t letter = letterIndex(geometry, slot);
        const auto index = static_cast<std::size_t>(slot);
        if (letter < naming.names.size()) {
            names.push_back(naming.names[letter]);
        } else if (naming.names.empty() && index < fileNames.size()) {
            names.push_back(fileNames[index]);
        } else {
            names.push_back(geometry.letters[slot]);
        }
    }
    return names;
}

NotationStyle answerStyle(const Naming& naming, const MapGeometry& geometry,
                          const std::vector<std::string>& fileNames) {
    NotationStyle style{naming.notation, letterNames()};
    if (naming.notation == Notation::Kmap) return style;
    const std::vector<std::string> names = inputNames(naming, geometry, fileNames);
    for (int slot = 0; slot < geometry.variableCount; ++slot)
        style.names[letterIndex(geometry, slot)] = names[static_cast<std::size_t>(slot)];
    return style;
}

std::vector<std::string> styledNames(const NotationStyle& style, const MapGeometry& geometry) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(geometry.variableCount));
    for (int slot = 0; slot < geometry.variableCount; ++slot)
        names.push_back(style.names[letterIndex(geometry, slot)]);
    return names;
}

std::optional<std::string> namingError(const Naming& naming, const MapGeometry& geometry) {
    if (naming.names.empty()) return std::nullopt;
    for (int slot = 0; slot < geometry.variableCount; ++slot) {
        if (letterIndex(geometry, slot) >= naming.names.size()) {
            const char last = static_cast<char>('A' + naming.names.size() - 1);
            const std::string named = naming.names.size() == 1 ? "A" : std::string("A to ") + last;
            return "--names names " + named + ": the map has the variable " + geometry.letters[slot];
        }
    }
    return std::nullopt;
}

std::vector<std::string> nameList(std::string_view list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view name = list.substr(start, end - start);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
        names.emplace_back(name);
        start = end + 1;
    }
    return names;
}

std::optional<std::string> namesError(std::string_view list) {
    const std::vector<std::string> names = nameList(list);
    if (names.size() > static_cast<std::size_t>(MAX_INPUTS))
        return "--names: " + std::to_string(names.size()) + " names, and the map has at most 11 variables";
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const std::string what = "--names: " + quotedText(name) + " ";
        if (name.empty()) return "--names: name " + std::to_string(i + 1) + " is empty";
        if (!std::all_of(name.begin(), name.end(), isNameCharacter))
            return what + "is not a name (letters, digits, _, . and brackets)";
        if (name[0] >= '0' && name[0] <= '9') return what + "starts with a digit";
        if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), name) !=
            names.begin() + static_cast<std::ptrdiff_t>(i))
            return what + "names two variables";
    }
    return std::nullopt;
}

}  // namespace kmap
