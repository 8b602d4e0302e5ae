// The formula reader against a truth-table evaluator of the test's own:
// precedence and postfix NOT case by case, random formulas written with every
// spelling of the operators, and the messages for what it refuses.
#include "batch/formula.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

namespace kmap {
namespace {

constexpr int N = 4;  // variables A to D in slots 0 to 3

LetterSlots firstLetters(int count) {
    LetterSlots slots;
    slots.fill(-1);
    for (int i = 0; i < count; ++i) slots[i] = i;
    return slots;
}

// The table of a predicate over the variables A (bit 0) to D (bit 3).
TruthTable tableOf(const std::function<bool(bool, bool, bool, bool)>& f) {
    TruthTable table;
    for (unsigned m = 0; m < (1U << N); ++m) table.set(m, f(m & 1, m & 2, m & 4, m & 8));
    return table;
}

TEST(Formula, PrecedenceAndPostfixNot) {
    struct Case {
        const char* text;
        std::function<bool(bool, bool, bool, bool)> value;
    };
    const Case cases[] = {
        {"A+B*C", [](bool a, bool b, bool c, bool) { return a || (b && c); }},
        {"A|BC", [](bool a, bool b, bool c, bool) { return a || (b && c); }},
        {"A^B C", [](bool a, bool b, bool c, bool) { return a != (b && c); }},
        {"A+B^C", [](bool a, bool b, bool c, bool) { return a || (b != c); }},
        {"A^B+C^D", [](bool a, bool b, bool c, bool d) { return (a != b) || (c != d); }},
        {"A^B^C", [](bool a, bool b, bool c, bool) { return (a != b) != c; }},
        {"!A B", [](bool a, bool b, bool, bool) { return !a && b; }},
        {"!(A B)", [](bool a, bool b, bool, bool) { return !(a && b); }},
        {"A B'", [](bool a, bool b, bool, bool) { return a && !b; }},
        {"(A B)'", [](bool a, bool b, bool, bool) { return !(a && b); }},
        {"A''", [](bool a, bool, bool, bool) { return a; }},
        {"~!A", [](bool a, bool, bool, bool) { return a; }},
        {"!A'", [](bool a, bool, bool, bool) { return a; }},
        {"a", [](bool a, bool, bool, bool) { return !a; }},
        {"a'", [](bool a, bool, bool, bool) { return a; }},
        {"A.b&C*d", [](bool a, bool b, bool c, bool d) { return a && !b && c && !d; }},
        {"(A+B)(C+D)", [](bool a, bool b, bool c, bool d) { return (a || b) && (c || d); }},
        {"0", [](bool, bool, bool, bool) { return false; }},
        {"1", [](bool, bool, bool, bool) { return true; }},
        {"A 0 + 1 B", [](bool, bool b, bool, bool) { return b; }},
        {"!0", [](bool, bool, bool, bool) { return true; }},
        {" \tA\t+ b ", [](bool a, bool b, bool, bool) { return a || !b; }},
        {"aC + bC + cD", [](bool a, bool b, bool c, bool d) { return (!a && c) || (!b && c) || (!c && d); }},
        {"(C + D)(a + b + c)", [](bool a, bool b, bool c, bool d) { return (c || d) && (!a || !b || !c); }},
    };
    for (const auto& c : cases) {
        const FormulaValue value = evaluateFormula(c.text, firstLetters(N), N);
        EXPECT_EQ(value.error, "") << c.text;
        EXPECT_EQ(value.table, tableOf(c.value)) << c.text;
    }
}

// A random formula as a tree, its own value, and a text for it that spells
// each operator one of its ways and adds blanks and redundant parentheses.
struct Node {
    char kind;  // 'v' variable, 'k' constant, '!' not, '&', '^', '|'
    int variable = 0;
    bool constant = false;
    std::unique_ptr<Node> left, right;
};

std::unique_ptr<Node> randomNode(std::mt19937& random, int depth, int variables = N) {
    auto node = std::make_unique<Node>();
    const int pick = std::uniform_int_distribution<int>(0, depth > 0 ? 5 : 1)(random);
    const char kinds[] = {'v', 'k', '!', '&', '^', '|'};
    node->kind = pick == 1 && random() % 4 != 0 ? 'v' : kinds[pick];
    node->variable = static_cast<int>(random() % static_cast<unsigned>(variables));
    node->constant = random() % 2 == 0;
    if (node->kind == '!' || node->kind == '&' || node->kind == '^' || node->kind == '|') {
        node->left = randomNode(random, depth - 1, variables);
    }
    if (node->kind == '&' || node->kind == '^' || node->kind == '|')
        node->right = randomNode(random, depth - 1, variables);
    return node;
}

bool valueOf(const Node& node, unsigned m) {
    switch (node.kind) {
        case 'v':
            return ((m >> node.variable) & 1) != 0;
        case 'k':
            return node.constant;
        case '!':
            return !valueOf(*node.left, m);
        case '&':
            return valueOf(*node.left, m) && valueOf(*node.right, m);
        case '^':
            return valueOf(*node.left, m) != valueOf(*node.right, m);
        default:
            return valueOf(*node.left, m) || valueOf(*node.right, m);
    }
}

// Joins the parts (appending, which keeps g++ 12's -Wrestrict quiet).
std::string joined(std::initializer_list<std::string> parts) {
    std::string text;
    for (const auto& part : parts) text.append(part);
    return text;
}

std::string pickOf(std::mt19937& random, std::initializer_list<const char*> ways) {
    return *(ways.begin() + random() % ways.size());
}

// Every operand is parenthesised unless it is a leaf, so the text's
// structure is the tree's whatever the precedence; the precedence itself is
// the table above.
std::string textOf(const Node& node, std::mt19937& random) {
    const auto operand = [&](const Node& child) {
        const std::string text = textOf(child, random);
        return child.kind == 'v' || child.kind == 'k' ? text : joined({"(", text, ")"});
    };
    switch (node.kind) {
        case 'v': {
            const char upper = static_cast<char>('A' + node.variable);
            const int way = static_cast<int>(random() % 3);  // A, a', !a
            if (way == 0) return std::string(1, upper);
            const char lower = static_cast<char>('a' + node.variable);
            return way == 1 ? joined({std::string(1, lower), "'"}) : joined({"!", std::string(1, lower)});
        }
        case 'k':
            return node.constant ? "1" : "0";
        case '!':
            return random() % 2 == 0 ? pickOf(random, {"!", "~"}) + operand(*node.left)
                                     : operand(*node.left) + "'";
        case '&':
            return operand(*node.left) + pickOf(random, {"", " ", "*", ".", "&", " & "}) +
                   operand(*node.right);
        case '^':
            return joined({operand(*node.left), pickOf(random, {"^", " ^ "}), operand(*node.right)});
        default:
            return joined(
                {operand(*node.left), pickOf(random, {"+", "|", " + ", "\t|"}), operand(*node.right)});
    }
}

TEST(Formula, RandomFormulasAgainstTheirTrees) {
    std::mt19937 random(17);
    for (int round = 0; round < 2000; ++round) {
        const auto tree = randomNode(random, 1 + round % 5);
        const std::string text = textOf(*tree, random);
        TruthTable want;
        for (unsigned m = 0; m < (1U << N); ++m) want.set(m, valueOf(*tree, m));
        const FormulaValue value = evaluateFormula(text, firstLetters(N), N);
        ASSERT_EQ(value.error, "") << text;
        ASSERT_EQ(value.table, want) << text;
    }
}

// Every map size, so that tables of one word, of part of one and of many
// are all read right.
TEST(Formula, RandomFormulasOnEveryMapSize) {
    std::mt19937 random(23);
    for (int variables = 1; variables <= MAX_INPUTS; ++variables) {
        for (int round = 0; round < 200; ++round) {
            const auto tree = randomNode(random, 2 + round % 5, variables);
            const std::string text = textOf(*tree, random);
            TruthTable want;
            for (unsigned m = 0; m < (1U << variables); ++m) want.set(m, valueOf(*tree, m));
            const FormulaValue value = evaluateFormula(text, firstLetters(variables), variables);
            ASSERT_EQ(value.error, "") << text;
            ASSERT_EQ(value.table, want) << variables << " variables: " << text;
        }
    }
}

// Letters stand in the slots the map gives them, not in their own order.
TEST(Formula, ReadsLettersInTheirSlots) {
    LetterSlots slots;
    slots.fill(-1);
    slots[0] = 8;   // A
    slots[2] = 0;   // C
    slots[10] = 6;  // K
    const FormulaValue value = evaluateFormula("A c + K", slots, 9);
    TruthTable want;
    for (unsigned m = 0; m < (1U << 9); ++m) want.set(m, ((m >> 8) & 1 && !(m & 1)) || ((m >> 6) & 1));
    EXPECT_EQ(value.error, "");
    EXPECT_EQ(value.table, want);
}

// Only nesting is bounded: groups side by side are read however many.
TEST(Formula, ReadsManyGroupsSideBySide) {
    std::string text;
    for (int group = 0; group < 300; ++group) text += group % 2 == 0 ? "(A + b)" : "(b + A)";
    const FormulaValue value = evaluateFormula(text, firstLetters(N), N);
    EXPECT_EQ(value.error, "");
    EXPECT_EQ(value.table, tableOf([](bool a, bool b, bool, bool) { return a || !b; }));
    const FormulaValue sum = evaluateFormula(text + "+" + text, firstLetters(N), N);
    EXPECT_EQ(sum.error, "");
}

TEST(Formula, NamesWhereItGoesWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "the formula is empty"},
        {"  ", "the formula is empty"},
        {"A+", "the formula ends where an operand should be"},
        {"!", "the formula ends where an operand should be"},
        {"A++B", "'+' at column 3 stands where an operand should be"},
        {"()", "')' at column 2 stands where an operand should be"},
        {"(A+B", "'(' at column 1 is not closed"},
        {"A(B(C)", "'(' at column 2 is not closed"},
        {"A+B)", "')' at column 4 has no '(' before it"},
        {"(A))B", "')' at column 4 has no '(' before it"},
        {"A=B", "'=' at column 2 is not a variable or operator"},
        {"A+L", "'L' at column 3: the map has the variables A to K"},
        {"!a & z", "'z' at column 6: the map has the variables A to K"},
        {"A & `", "'`' at column 5 is not a variable or operator"},
        {"A2", "'2' at column 2 is not a variable or operator"},
        {"AB\u00e9", "'\u00e9' (U+00E9) at column 3 is not a variable or operator"},
        {"A\u200b", "U+200B at column 2 is not a variable or operator"},
        {"A+E", "'E' at column 3 is not one of the map's variables"},
        {"e", "'e' at column 1 is not one of the map's variables"},
        {"(A]", "']' at column 3 is not a variable or operator"},
        {"'A", "\"'\" (U+0027) at column 1 stands where an operand should be"},
        {"A+'", "\"'\" (U+0027) at column 3 stands where an operand should be"},
        {"A\xE0\x80\x80", "byte 0xE0 at column 2 is not a variable or operator"},
        {"A\xED\xA0\x80", "byte 0xED at column 2 is not a variable or operator"},
        {"A\xF4\x90\x80\x80", "byte 0xF4 at column 2 is not a variable or operator"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(evaluateFormula(c.text, firstLetters(N), N).error, c.error) << c.text;
    }
    // A NUL byte is a character like any other, not the end of the text.
    const struct {
        std::string text;
        const char* error;
    } nulCases[] = {
        {std::string("AB\0+ C + garbage!!", 19), "U+0000 at column 3 is not a variable or operator"},
        {std::string("\0", 1), "U+0000 at column 1 is not a variable or operator"},
        {std::string("A+\0", 3), "U+0000 at column 3 is not a variable or operator"},
        {std::string("(A\0)", 4), "U+0000 at column 3 is not a variable or operator"},
        {std::string("A \0", 3), "U+0000 at column 3 is not a variable or operator"},
    };
    for (const auto& c : nulCases) {
        EXPECT_EQ(evaluateFormula(c.text, firstLetters(N), N).error, c.error) << c.text.size() << " bytes";
    }
    const std::string deep = std::string(300, '(') + "A" + std::string(300, ')');
    EXPECT_EQ(evaluateFormula(deep, firstLetters(N), N).error,
              "'(' at column 257 opens more than 256 nested parentheses");
}

TEST(Formula, ItsLettersInTheOrderOfFirstOccurrence) {
    EXPECT_EQ(formulaLetters("(d + B')^!a b D"), "DBA");
    EXPECT_EQ(formulaLetters("1 + 0"), "");
}

}  // namespace
}  // namespace kmap
