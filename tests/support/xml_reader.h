// A strict reader of the XML the program writes: the declaration, comments,
// elements with quoted attributes, text and the predefined and numeric
// entities. Anything malformed (an unclosed or mismatched tag, a bare "&" or
// "<", an unquoted or repeated attribute, text after the root) is an error.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kmap::test {

// A node owns its children through unique_ptr, so an element keeps its address while the vector
// holding it grows. That keeps the raw parent pointers valid, as well as pointers a visitor
// stores, for as long as the root lives.
struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<std::unique_ptr<XmlElement>> children;
    // Text on both sides of a child runs together: in "a<b>c</b>d" the outer element gets "ad" and
    // b gets "c". White space is kept.
    std::string text;  // the text directly inside, entities resolved
    const XmlElement* parent = nullptr;

    bool has(const std::string& attribute) const { return attributes.count(attribute) != 0; }
    const std::string& at(const std::string& attribute) const { return attributes.at(attribute); }
    // Every element below this one, depth first, in document order.
    template <typename Visit>
    void forEach(Visit&& visit) const {
        // The element it is called on is not visited. The same visitor object is passed down by
        // reference, so state it gathers carries across levels.
        for (const auto& child : children) {
            visit(*child);
            child->forEach(visit);
        }
    }
};

// A recursive descent parser with at_ as its one cursor: a reading step leaves at_ just past what
// it took, or throws through fail. The text is viewed, not copied, and must outlive the reader,
// but the finished tree holds its own strings. Since at_ is not rewound, one reader serves one
// call of document().
class XmlReader {
public:
    explicit XmlReader(std::string_view text) : text_(text) {}

    std::unique_ptr<XmlElement> document() {
        skipProlog();
        auto root = element(nullptr);
        skipMisc();
        if (at_ != text_.size()) fail("content after the root element");
        return root;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("XML error at " + std::to_string(at_) + ": " + what);
    }
    bool startsWith(std::string_view prefix) const { return text_.substr(at_, prefix.size()) == prefix; }
    void expect(std::string_view literal) {
        if (!startsWith(literal)) fail("expected '" + std::string(literal) + "'");
        at_ += literal.size();
    }
    void skipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r')) {
            ++at_;
        }
    }
    void skipUntil(std::string_view end) {
        const auto found = text_.find(end, at_);
        if (found == std::string_view::npos) fail("unterminated '" + std::string(end) + "'");
        at_ = found + end.size();
    }
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                skipUntil("-->");
            } else {
                return;
            }
        }
    }
    void skipProlog() {
        // The declaration is accepted only at the very first character. Other markup of that kind,
        // such as a DOCTYPE, passes the "<" in element() and then fails in name().
        if (startsWith("<?xml")) skipUntil("?>");
        skipMisc();
    }
    static bool nameCharacter(char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '-' || ch == '_' || ch == ':' || ch == '.';
    }
    std::string name() {
        const std::size_t start = at_;
        while (at_ < text_.size() && nameCharacter(text_[at_])) ++at_;
        if (at_ == start) fail("expected a name");
        return std::string(text_.substr(start, at_ - start));
    }
    std::string entity() {
        const auto end = text_.find(';', at_);
        // The distance from "&" to ";" is at most 10, so a bare "&" is not paired with a semicolon
        // far along in the text.
        if (end == std::string_view::npos || end - at_ > 10) fail("bad entity");
        const std::string_view body = text_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        if (body == "amp") return "&";
        if (body == "lt") return "<";
        if (body == "gt") return ">";
        if (body == "quot") return "\"";
        if (body == "apos") return "'";
        if (body.size() > 1 && body[0] == '#') {
            // Both "&#65;" and "&#x41;" give code 65 and so "A". Codes outside 1 to 127 become
            // "?", which keeps the reader free of UTF-8 encoding.
            const long code = body[1] == 'x' ? std::stol(std::string(body.substr(2)), nullptr, 16)
                                             : std::stol(std::string(body.substr(1)));
            if (code > 0 && code < 128) return std::string(1, static_cast<char>(code));
            return "?";
        }
        fail("unknown entity '" + std::string(body) + "'");
    }
    std::string quoted() {
        // At the end of the text the quote becomes a null character, which fails the next check
        // instead of reading out of range.
        const char quote = at_ < text_.size() ? text_[at_] : '\0';
        if (quote != '"' && quote != '\'') fail("unquoted attribute value");
        ++at_;
        std::string value;
        while (at_ < text_.size() && text_[at_] != quote) {
            if (text_[at_] == '<') fail("'<' in an attribute value");
            if (text_[at_] == '&') {
                value += entity();
            } else {
                value += text_[at_++];
            }
        }
        // The value ends only at the quote that opened it, so a double-quoted value may hold
        // apostrophes. If the text ran out first, this throws.
        expect(std::string_view(&quote, 1));
        return value;
    }
    // Reads attributes up to ">" or "/>"; true when the element is empty.
    bool attributes(XmlElement& element) {
        for (;;) {
            skipSpace();
            if (startsWith("/>")) {
                at_ += 2;
                return true;
            }
            if (startsWith(">")) {
                ++at_;
                return false;
            }
            const std::string attribute = name();
            skipSpace();
            expect("=");
            skipSpace();
            // emplace leaves an existing entry alone and reports false, which is how a repeated
            // attribute is noticed.
            if (!element.attributes.emplace(attribute, quoted()).second)
                fail("repeated attribute " + attribute);
        }
    }
    std::unique_ptr<XmlElement> element(const XmlElement* parent) {
        expect("<");
        auto node = std::make_unique<XmlElement>();
        // The parent is set before the children are read, so the chain up to the root is complete
        // at each level.
        node->parent = parent;
        node->name = name();
        if (attributes(*node)) return node;
        for (;;) {
            if (at_ >= text_.size()) fail("unclosed element " + node->name);
            // The order of these tests matters: an end tag and a comment also start with "<", so
            // the plain "<" that recurses into a child has to come last.
            if (startsWith("</")) {
                at_ += 2;
                if (name() != node->name) fail("mismatched end tag of " + node->name);
                skipSpace();
                expect(">");
                return node;
            }
            if (startsWith("<!--")) {
                skipUntil("-->");
            } else if (startsWith("<")) {
                node->children.push_back(element(node.get()));
            } else if (text_[at_] == '&') {
                node->text += entity();
            } else {
                node->text += text_[at_++];
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace kmap::test
