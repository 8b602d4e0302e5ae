/*
 * Formats floats as text, reads them back and rounds them to int. Reading runs in stages: a small
 * state machine copies the characters that can belong to a number, an exponent left without digits
 * is cut off, strtod converts the rest and the result is clamped to the float range. Bad input
 * raises no error; text without a usable number gives 0.
 */
#include "console/numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kmap {

std::string numberToText(float value) {
    if (value == 0.0F) return " 0";  // also for -0
    char digits[32];
    // %G drops trailing zeros and changes to an exponent from 1E+07 upwards and below 1E-04:
    // 12345678 gives "1.234568E+07".
    std::snprintf(digits, sizeof digits, "%.7G", static_cast<double>(std::fabs(value)));
    std::string text(value < 0.0F ? "-" : " ");
    text += digits;
    return text;
}

namespace {

bool ignorable(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }
bool digit(char ch) { return ch >= '0' && ch <= '9'; }

// The characters of the number at the start of `text`, with every ignorable
// character dropped, in a form strtod reads.
std::string numberCharacters(std::string_view text) {
    std::string clean;
    enum { Sign, Integer, Fraction, ExponentSign, Exponent } part = Sign;
    for (const char ch : text) {
        if (ignorable(ch)) continue;
        if (part == Sign && (ch == '+' || ch == '-')) {
            clean += ch;
            // A sign is accepted once, so a second one ends the number: "- 1 2.5x" gives "-12.5",
            // but "--5" gives only "-".
            part = Integer;
        } else if ((part == Sign || part == Integer) && ch == '.') {
            clean += ch;
            part = Fraction;
        } else if ((part == Sign || part == Integer || part == Fraction) && digit(ch)) {
            clean += ch;
            if (part == Sign) part = Integer;
        } else if ((part == Integer || part == Fraction) && (ch == 'e' || ch == 'E')) {
            clean += 'e';
            part = ExponentSign;
        } else if ((part == ExponentSign && (ch == '+' || ch == '-')) ||
                   ((part == ExponentSign || part == Exponent) && digit(ch))) {
            clean += ch;
            part = Exponent;
        } else {
            break;
        }
    }
    return clean;
}

}  // namespace

float textToNumber(std::string_view text) {
    std::string clean = numberCharacters(text);
    // An exponent with no digit ("1e", "1e+") adds nothing.
    while (!clean.empty() && (clean.back() == 'e' || clean.back() == '+' || clean.back() == '-')) {
        // The e is the last character to go: "1e+" loses "+", then "e", and leaves "1".
        const bool mark = clean.back() == 'e';
        clean.pop_back();
        if (mark) break;
    }
    bool anyDigit = false;
    for (const char ch : clean) anyDigit = anyDigit || digit(ch);
    if (!anyDigit) return 0.0F;
    const double value = std::strtod(clean.c_str(), nullptr);
    if (std::isnan(value)) return 0.0F;
    // Compared as double because narrowing an out-of-range value is undefined; 1e39 gives FLT_MAX,
    // and so does the infinity strtod returns on overflow.
    if (value > static_cast<double>(FLT_MAX)) return FLT_MAX;
    if (value < -static_cast<double>(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(value);
}

int toWhole(float value) {
    if (std::isnan(value)) return 0;
    // A float holds 1e9 exactly and a 32-bit int has room for it, whereas INT_MAX would round up
    // to 2^31 and overflow the cast.
    constexpr float limit = 1.0e9F;
    if (value > limit) return static_cast<int>(limit);
    if (value < -limit) return -static_cast<int>(limit);
    return static_cast<int>(std::nearbyint(value));  // the default rounding mode: halves to even
}

}  // namespace kmap
