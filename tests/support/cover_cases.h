// Maps with known minimal covers for the tests of the drawn cover, and
// readers of what the batch mode writes for them: the printed map's cells
// and legend, and the cells each term's group takes on the map.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/pipeline.h"
#include "map/map_geometry.h"
#include "map/terms.h"
#include "session/settings.h"
#include "tests/support/map_cells.h"

namespace kmap::test {

struct CoverCase {
    const char* name;
    const char* expression;
    int gridSize;
    const char* dontCare;  // nullptr for none
    bool productOfSums;
    const char* minimal;  // what --minimize prints
    float gridType = 1;
};

// Corner groups of a 4x4 map, groups wrapping at both edges, overlapping
// groups, don't-cares used and unused, products of sums, 2 to 6 variables.
inline const std::vector<CoverCase>& coverCases() {
    static const std::vector<CoverCase> cases = {
        {"corners", "ab", 4, nullptr, false, "ab"},
        {"corners-digits", "bd + AbcD", 4, nullptr, false, "bd + Abc", 0},
        {"wrap-columns", "aB", 4, nullptr, false, "aB"},
        {"wrap-rows", "Cb + AbD", 4, nullptr, false, "bC + AbD"},
        {"overlapping", "AbC + aC + abcD + cD", 4, nullptr, false, "aC + bC + cD"},
        {"product", "AbC + aC + abcD + cD", 4, nullptr, true, "(C + D)(a + b + c)"},
        {"dont-care-unused", "Ab + cD", 4, "ABCD", false, "Ab + cD"},
        {"dont-care-used", "AbC + AbcD + aBCD", 4, "ABcD + ABC", false, "AC + AD + BCD"},
        {"product-dont-care", "ab + AB", 2, "aB", true, "(a + B)"},
        {"two-variables", "Ab + aB", 2, nullptr, false, "Ab + aB"},
        {"three-variables", "ab + bC + aC", 3, nullptr, true, "(a + b)(a + C)(b + C)"},
        {"five-variables", "AbE + abcE + Cde + BCd", 5, nullptr, false, "AbE + BCd + bcE + Cde"},
        {"six-variables", "ABF + abF + cdEf + ABCDEF", 6, nullptr, false, "ABF + abF + cdEf"},
        {"six-product", "aF + Bcd + DEf", 6, nullptr, true,
         "(a + B + D)(a + c + D)(a + d + f)(B + D + F)(c + D + F)(d + E + F)"},
        {"eleven-variables", "ABcDefgHIjk + AbCd + EFgh + IjK + Hi + J + F + aBcDeFgHiJk", 11, nullptr, false,
         "F + J + Hi + IK + AbCd + ABcDegH"},
    };
    return cases;
}

inline BatchOptions coverOptions(const CoverCase& c, OutputFormat format, bool cover = true) {
    BatchOptions options;
    options.settings.gridSize = static_cast<float>(c.gridSize);
    options.settings.gridType = c.gridType;
    options.settings.fixedFlag = 1;
    options.productOfSums = c.productOfSums && cover;
    options.cover = cover;
    options.format = format;
    if (c.dontCare != nullptr) options.dontCare = {c.dontCare};
    return options;
}

inline MapGeometry coverGeometry(const CoverCase& c) {
    return computeMapGeometry(Settings{c.gridType, static_cast<float>(c.gridSize), 1}, c.expression);
}

// The text of an answer for the case.
inline std::string answerText(const CoverCase& c, OutputFormat format, bool cover = true,
                              bool colours = false, GlyphSet glyphs = GlyphSet::Utf8) {
    const BatchOptions options = coverOptions(c, format, cover);
    BatchPipeline pipeline(options, {glyphs, colours});
    return pipeline.answerText(c.expression).text;
}

inline CellSet allCells(const MapGeometry& geometry) {
    CellSet all;
    for (int r = 0; r < geometry.rowCount; ++r) {
        for (int c = 0; c < geometry.columnCount; ++c) all.set(cellIndex(r, c));
    }
    return all;
}

// The cells of one term's group, read back from its text: a product covers
// the cells it covers as an expression; a factor "(a + B)" takes the cells
// where the sum is false.
inline CellSet groupCells(const MapGeometry& geometry, const std::string& term, bool productOfSums) {
    const CellSet all = allCells(geometry);
    if (term == (productOfSums ? "0" : "1")) return all;
    if (!productOfSums) return coveredCells(geometry, term);
    return all & ~coveredCells(geometry, term.substr(1, term.size() - 2));
}

// The printed map read back: cells by map row and column (one UTF-8
// character each) and the legend lines below the frame.
struct PrintedMap {
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> legend;
};

inline std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xf0) {
            length = 4;
        } else if (lead >= 0xe0) {
            length = 3;
        } else if (lead >= 0xc0) {
            length = 2;
        }
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

// Reads a printed map without colours; `vertical` is the frame's side glyph.
inline PrintedMap readPrintedMap(const std::string& text, const std::string& vertical = "│",
                                 const std::string& bottomLeft = "└") {
    PrintedMap map;
    std::istringstream in(text);
    std::string line;
    bool below = false;
    while (std::getline(in, line)) {
        if (below) {
            map.legend.push_back(line);
            continue;
        }
        const auto first = line.find(vertical);
        if (first != std::string::npos) {
            const auto second = line.find(vertical, first + vertical.size());
            map.cells.push_back(
                characters(line.substr(first + vertical.size(), second - first - vertical.size())));
        } else if (!map.cells.empty() && line.find(bottomLeft) != std::string::npos) {
            below = true;
        }
    }
    return map;
}

}  // namespace kmap::test
