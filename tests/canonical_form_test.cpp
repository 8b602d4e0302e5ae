// The canonical forms and the truth table of a function against an
// enumeration of the test's own, and the truth-table column reader: every
// table written by the truth-table writer reads back to its function.
#include "batch/canonical_form.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "batch/truth_table_column.h"
#include "support/random_function.h"

namespace kmap {
namespace {

// The value of a function at the textbook number `index`: the map variable
// in slot s is the bit of weight 2^(n-1-s). 'x' for a don't-care.
char valueAt(const BooleanFunction& f, unsigned index) {
    const int n = f.variableCount;
    unsigned minterm = 0;
    for (int slot = 0; slot < n; ++slot) {
        if ((index & (1U << (n - 1 - slot))) != 0) minterm |= 1U << slot;
    }
    return f.dontCare[minterm] ? 'x' : f.on[minterm] ? '1' : '0';
}

std::string list(const BooleanFunction& f, char value) {
    std::string out;
    for (unsigned index = 0; index < (1U << f.variableCount); ++index) {
        if (valueAt(f, index) != value) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(index);
    }
    return "(" + out + ")";
}

std::vector<std::string> firstLetters(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.emplace_back(1, char('A' + i));
    return names;
}

TEST(CanonicalForm, ListsAsTextbooksWriteThem) {
    // F = AB'C' + ... over A, B, C with minterm 5 (A = 1, B = 0, C = 1: slots 0 and 2).
    BooleanFunction f{3, {}, {}};
    f.on.set(0b101);        // textbook 5
    f.on.set(0b100);        // textbook 1 (C alone)
    f.dontCare.set(0b010);  // textbook 2 (B alone)
    const TextbookLists lists = textbookLists(f);
    EXPECT_EQ(lists.on, (std::vector<unsigned>{1, 5}));
    EXPECT_EQ(lists.dontCare, (std::vector<unsigned>{2}));
    EXPECT_EQ(lists.off, (std::vector<unsigned>{0, 3, 4, 6, 7}));
    EXPECT_EQ(canonicalForm("F", firstLetters(3), lists, false), "F(A, B, C) = \xCE\xA3m(1, 5) + d(2)");
    EXPECT_EQ(canonicalForm("F", firstLetters(3), lists, true),
              "F(A, B, C) = \xCE\xA0M(0, 3, 4, 6, 7) \xC2\xB7 d(2)");
    f.dontCare.reset();
    EXPECT_EQ(canonicalForm("out", {"x", "y", "z"}, textbookLists(f), false),
              "out(x, y, z) = \xCE\xA3m(1, 5)");
    EXPECT_EQ(canonicalForm("F", {}, textbookLists(BooleanFunction{0, {}, {}}), false), "F = \xCE\xA3m()");
    EXPECT_EQ(canonicalForm("F", {}, textbookLists(BooleanFunction{0, {}, {}}), true), "F = \xCE\xA0M(0)");
}

TEST(CanonicalForm, RandomFunctionsAgainstTheirEnumeration) {
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + round % 11;
        const BooleanFunction f = test::randomFunction(random, n, 40, round % 3 == 0 ? 0 : 20);
        const std::string dc = list(f, 'x');
        const std::string d = dc == "()" ? "" : dc;
        const std::string names = "F(" + [&] {
            std::string s;
            for (int i = 0; i < n; ++i) s += (i > 0 ? ", " : "") + std::string(1, char('A' + i));
            return s;
        }() + ")";
        const TextbookLists lists = textbookLists(f);
        ASSERT_EQ(canonicalForm("F", firstLetters(n), lists, false),
                  names + " = \xCE\xA3m" + list(f, '1') + (d.empty() ? "" : " + d" + d));
        ASSERT_EQ(canonicalForm("F", firstLetters(n), lists, true),
                  names + " = \xCE\xA0M" + list(f, '0') + (d.empty() ? "" : " \xC2\xB7 d" + d));
    }
}

TEST(TruthTable, EveryCombinationInTextbookOrder) {
    BooleanFunction f{2, {}, {}};
    f.on.set(0b01);        // A = 1, B = 0: textbook 2
    f.dontCare.set(0b11);  // textbook 3
    BooleanFunction g{2, {}, {}};
    g.on.set(0b10);  // A = 0, B = 1: textbook 1
    EXPECT_EQ(truthTableText({"A", "B"}, {"F"}, {&f}),
              "A B | F\n"
              "0 0 | 0\n"
              "0 1 | 0\n"
              "1 0 | 1\n"
              "1 1 | x\n");
    // Each value under the first character of its column; blanks at the end cut.
    EXPECT_EQ(truthTableText({"req", "b"}, {"out", "g"}, {&f, &g}),
              "req b | out g\n"
              "0   0 | 0   0\n"
              "0   1 | 0   1\n"
              "1   0 | 1   0\n"
              "1   1 | x   0\n");
    EXPECT_EQ(truthTableText({}, {"F"}, {&g}), "F\n0\n");
}

TEST(TruthTable, WrittenTablesReadBackAsColumns) {
    std::mt19937 random(9);
    for (int round = 0; round < 100; ++round) {
        const int n = 1 + round % 11;
        const BooleanFunction f = test::randomFunction(random, n, 45, 15);
        const std::string table = truthTableText(firstLetters(n), {"F"}, {&f});
        // The output column of every line but the heading, and the enumeration's own.
        std::istringstream lines(table);
        std::string line;
        std::getline(lines, line);
        std::string column;
        std::string expected;
        unsigned index = 0;
        while (std::getline(lines, line)) {
            column += line.back();
            column += '\n';
            expected += valueAt(f, index++);
        }
        ASSERT_EQ(index, 1U << n);
        const TruthTableColumn read = readTruthTableColumn(column);
        ASSERT_EQ(read.error, "");
        ASSERT_EQ(read.variableCount, n);
        for (unsigned i = 0; i < (1U << n); ++i) {
            const char value = read.dontCare[i] ? 'x' : read.on[i] ? '1' : '0';
            ASSERT_EQ(value, expected[i]) << i;
        }
    }
}

TEST(TruthTableColumn, SeparatorsCommentsAndRefusals) {
    const TruthTableColumn read = readTruthTableColumn("# F of A, B\n0 1,\r\n X\t1  # last two\n");
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.variableCount, 2);
    EXPECT_EQ(read.on.to_ulong(), 0b1010UL);
    EXPECT_EQ(read.dontCare.to_ulong(), 0b0100UL);
    struct Case {
        const char* text;
        const char* error;
        int line;
    };
    const Case cases[] = {
        {"", "0 values: a truth table of 1 to 11 variables has 2, 4, 8 and so on up to 2048", 0},
        {"1", "1 value: a truth table of 1 to 11 variables has 2, 4, 8 and so on up to 2048", 0},
        {"011", "3 values: a truth table of 1 to 11 variables has 2, 4, 8 and so on up to 2048", 0},
        {"01\n0y", "'y' at column 2 is not 0, 1 or x", 2},
        {"0-", "'-' at column 2 is not 0, 1 or x", 1},
        {"0\xC3\xA9", "'\xC3\xA9' (U+00E9) at column 2 is not 0, 1 or x", 1},
    };
    for (const auto& c : cases) {
        const TruthTableColumn bad = readTruthTableColumn(c.text);
        EXPECT_EQ(bad.error, c.error) << c.text;
        EXPECT_EQ(bad.errorLine, c.line) << c.text;
    }
    EXPECT_EQ(readTruthTableColumn(std::string(4096, '1')).error, "more than 2048 values (11 variables)");
    EXPECT_EQ(readTruthTableColumn(std::string(2048, '1')).variableCount, 11);
    EXPECT_TRUE(isColumnText("0110"));
    EXPECT_TRUE(isColumnText("0, 1, x, X"));
    EXPECT_FALSE(isColumnText("table.txt"));
    EXPECT_FALSE(isColumnText("-"));
    EXPECT_FALSE(isColumnText(""));
}

}  // namespace
}  // namespace kmap
