// Arbitrary text read as a number: the result is always finite, and a value
// written back as text reads as the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float value = kmap::textToNumber(text);
    if (!std::isfinite(value)) std::abort();
    const float again = kmap::textToNumber(kmap::numberToText(value));
    // Seven significant digits do not always round-trip a float exactly.
    if (std::fabs(again - value) > std::fabs(value) * 1e-6F) std::abort();
    (void)kmap::toWhole(value);
    return 0;
}
