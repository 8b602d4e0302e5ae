// --random=N: a random function of N variables on the map of the first N
// letters, from --seed and --dont-care-share.
#include <memory>
#include <string>

#include "batch/canonical_form.h"
#include "batch/expression_check.h"
#include "batch/random_function.h"
#include "batch/source.h"

namespace kmap {

BooleanFunction randomFunction(int variableCount, std::uint64_t seed, int dontCareShare) {
    BooleanFunction function;
    function.variableCount = variableCount;
    SplitMix64 generator(seed);
    for (unsigned index = 0; index < (1U << variableCount); ++index) {
        const std::uint64_t draw = generator.next();
        const std::uint64_t percent = ((draw >> 32) * 100) >> 32;
        const unsigned minterm = textbookMinterm(index, variableCount);
        if (percent < static_cast<std::uint64_t>(dontCareShare)) {
            function.dontCare.set(minterm);
        } else if ((draw & 1) != 0) {
            function.on.set(minterm);
        }
    }
    return function;
}

namespace {

class RandomSource : public Source {
public:
    explicit RandomSource(const BatchOptions& options) : options_(options) {}

    SourceResult read(std::string_view text) override {
        int count = 0;
        for (const char ch : text) {
            if (ch < '0' || ch > '9' || count > MAX_INPUTS) {
                count = -1;
                break;
            }
            count = count * 10 + (ch - '0');
        }
        if (text.empty() || count < 1 || count > MAX_INPUTS)
            return {{}, "--random: " + quotedText(text) + " is not a whole number from 1 to 11"};
        const Settings settings{options_.settings.gridType, static_cast<float>(count), 1};
        MappedFunction mapped = emptyFunction(settings, "");
        mapped.function = randomFunction(count, options_.seed, options_.dontCareShare);
        std::vector<std::string> variables;
        variables.reserve(static_cast<std::size_t>(count));
        for (int slot = 0; slot < count; ++slot) variables.push_back(mapped.geometry.letters[slot]);
        mapped.text = canonicalForm("F", variables, textbookLists(mapped.function), false);
        return {{{std::move(mapped)}}, {}};
    }

private:
    const BatchOptions& options_;
};

}  // namespace

std::unique_ptr<Source> makeRandomSource(const BatchOptions& options) {
    return std::make_unique<RandomSource>(options);
}

}  // namespace kmap
