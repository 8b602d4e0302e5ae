// The SVG picture read back for the tests: its cell rects, its loops and
// the grid they are clipped to, each rect where it stands in the picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/xml_reader.h"

namespace kmap::test {

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool holds(double px, double py) const { return px > x && px < x + width && py > y && py < y + height; }
};

// Where a rect stands in the picture: its own x and y (0 when left out)
// moved by the translate() of the groups around it.
inline Rect rectOf(const XmlElement& element) {
    Rect rect{element.has("x") ? std::stod(element.at("x")) : 0,
              element.has("y") ? std::stod(element.at("y")) : 0, std::stod(element.at("width")),
              std::stod(element.at("height"))};
    for (const XmlElement* up = element.parent; up != nullptr; up = up->parent) {
        if (!up->has("transform")) continue;
        double dx = 0, dy = 0;
        EXPECT_EQ(std::sscanf(up->at("transform").c_str(), "translate(%lf %lf)", &dx, &dy), 2);
        rect.x += dx;
        rect.y += dy;
    }
    return rect;
}

struct SvgMap {
    std::unique_ptr<XmlElement> root;
    std::vector<const XmlElement*> cells;
    std::vector<const XmlElement*> loops;
    Rect grid;  // the clip path of the loops
};

inline SvgMap readSvg(const std::string& text) {
    SvgMap map;
    map.root = XmlReader(text).document();
    map.root->forEach([&](const XmlElement& element) {
        if (element.name != "rect") return;
        if (element.has("data-row")) map.cells.push_back(&element);
        if (element.has("data-term")) map.loops.push_back(&element);
        if (element.parent != nullptr && element.parent->name == "clipPath") map.grid = rectOf(element);
    });
    return map;
}

}  // namespace kmap::test
