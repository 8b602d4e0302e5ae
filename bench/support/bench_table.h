// One row of the summary table, and the number format its cells use.
#pragma once

#include <cstdio>
#include <string>

namespace kmap::bench {

struct Row {
    std::string measure, program, curses, bound, ratio, target, verdict;
};

inline std::string number(double value, const char* format = "%.0f") {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

inline std::string verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace kmap::bench
