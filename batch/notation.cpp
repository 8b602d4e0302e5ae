#include "batch/notation.h"

#include <algorithm>
#include <cstddef>

#include "console/utf8.h"

namespace kmap {

namespace {

// The words of a notation: how a complement, an AND and an OR are written
// and the two constants.
struct Words {
    std::string_view notPrefix;  // before the name
    std::string_view notSuffix;  // after the name
    std::string_view andWord;    // between the literals of a product, and between factors
    std::string_view orWord;     // between the terms of a sum, and the literals of a factor
    std::string_view falseWord;
    std::string_view trueWord;
};

Words notationWords(Notation notation) {
    switch (notation) {
        case Notation::Kmap:
        case Notation::Overbar:
            return {"", "", "", " + ", "0", "1"};
        case Notation::Prime:
            return {"", "'", "", " + ", "0", "1"};
        case Notation::C:
            return {"!", "", " & ", " | ", "0", "1"};
        case Notation::Verilog:
            return {"~", "", " & ", " | ", "1'b0", "1'b1"};
        case Notation::Python:
            return {"not ", "", " and ", " or ", "False", "True"};
    }
    return {};
}

// True when the text is one character (one UTF-8 sequence).
bool oneCharacter(std::string_view text) {
    if (text.empty()) return false;
    const std::size_t length = utf8Length(static_cast<unsigned char>(text[0]));
    return text.size() == (length == 0 ? 1 : length);
}

// The text with a combining overline after each of its characters.
std::string overlined(std::string_view text) {
    static constexpr std::string_view OVERLINE = "\xCC\x85";  // U+0305
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        out += text[at];
        const bool endsCharacter =
            at + 1 == text.size() || !isUtf8Continuation(static_cast<unsigned char>(text[at + 1]));
        if (endsCharacter) out += OVERLINE;
    }
    return out;
}

class Writing {
public:
    explicit Writing(const NotationStyle& style) : style_(style), words_(notationWords(style.notation)) {
        // Longer names need a blank between them.
        andWord_ = words_.andWord.empty() && !oneCharacterNames(style) ? " " : std::string(words_.andWord);
    }

    std::string literal(int letter, bool complemented) const {
        const std::string& name = style_.names[static_cast<std::size_t>(letter)];
        if (!complemented) return name;
        switch (style_.notation) {
            case Notation::Overbar:
                return overlined(name);
            default:
                return std::string(words_.notPrefix) + name + std::string(words_.notSuffix);
        }
    }

    // One term from its text in the program's notation ("AbC", "(a + B)",
    // "1" or "0"): upper case a true literal, lower case a complement.
    std::string term(std::string_view letters, bool productOfSums) const {
        std::string out;
        int count = 0;
        for (const char ch : letters) {
            const bool upper = ch >= 'A' && ch <= 'Z';
            if (!upper && !(ch >= 'a' && ch <= 'z')) continue;
            if (count++ > 0) out += productOfSums ? words_.orWord : std::string_view(andWord_);
            out += literal(upper ? ch - 'A' : ch - 'a', !upper);
        }
        if (count == 0) return std::string(productOfSums ? words_.falseWord : words_.trueWord);
        return productOfSums ? "(" + out + ")" : out;
    }

    std::string expression(const std::vector<std::string>& terms, const std::vector<bool>& constant,
                           bool productOfSums) const {
        if (terms.empty()) return std::string(productOfSums ? words_.trueWord : words_.falseWord);
        std::string out;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            // A term 1 makes the sum 1, a factor 0 the product 0.
            if (constant[i]) return terms[i];
            if (i > 0) out += productOfSums ? words_.andWord : words_.orWord;
            out += terms[i];
        }
        return out;
    }

private:
    const NotationStyle& style_;
    Words words_;
    std::string andWord_;
};

}  // namespace

bool oneCharacterNames(const NotationStyle& style) {
    return std::all_of(style.names.begin(), style.names.end(),
                       [](const std::string& name) { return oneCharacter(name); });
}

const VariableNames& letterNames() {
    static const VariableNames names = [] {
        VariableNames letters;
        for (int i = 0; i < MAX_INPUTS; ++i)
            letters[static_cast<std::size_t>(i)] = std::string(1, char('A' + i));
        return letters;
    }();
    return names;
}

std::vector<std::string> styledTerms(const Cover& cover, const VariableLetters& letters, bool productOfSums,
                                     const NotationStyle& style) {
    // The program's notation is the cover's own text, in letters.
    if (style.notation == Notation::Kmap) return coverTerms(cover, letters, productOfSums);
    const Writing writing(style);
    std::vector<std::string> terms;
    for (const TermText& term : orderedTerms(cover, letters, productOfSums))
        terms.push_back(writing.term(term.text, productOfSums));
    return terms;
}

std::string styledCover(const Cover& cover, const VariableLetters& letters, bool productOfSums,
                        const NotationStyle& style) {
    if (style.notation == Notation::Kmap)
        return productOfSums ? productText(cover, letters) : sumText(cover, letters);
    const Writing writing(style);
    std::vector<std::string> terms;
    std::vector<bool> constant;
    for (const TermText& term : orderedTerms(cover, letters, productOfSums)) {
        terms.push_back(writing.term(term.text, productOfSums));
        constant.push_back(term.cube.mask == 0);
    }
    return writing.expression(terms, constant, productOfSums);
}

}  // namespace kmap
