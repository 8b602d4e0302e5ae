#include "picture/decimal_text.h"

#include <cmath>
#include <cstdio>

namespace kmap {

std::string decimalText(double value, int decimals) {
    constexpr double SCALES[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double scale = SCALES[decimals];
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::round(value * scale) / scale);
    std::string out = text;
    if (decimals > 0) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out == "-0" ? "0" : out;
}

}  // namespace kmap
