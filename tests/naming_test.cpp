// The names the answers use: --names by letter, a PLA file's input names
// outside the program's notation, the letters otherwise; and what --names
// refuses.
#include "batch/naming.h"

#include <gtest/gtest.h>

#include "session/settings.h"

namespace kmap {
namespace {

MappedFunction mapOf(float gridSize, float fixedFlag, std::string_view expression) {
    return emptyFunction(Settings{1, gridSize, fixedFlag}, expression);
}

using Names = std::vector<std::string>;

TEST(Naming, NamesByLetterThenTheFilesThenTheLetters) {
    MappedFunction fixed = mapOf(3, 1, "");
    MappedFunction scanned = mapOf(0, 0, "CA");  // slot 0 is C, slot 1 A
    MappedFunction pla = mapOf(3, 1, "");
    const Names plaNames{"x", "y", "z"};  // the group's input names
    const Naming none{};
    const Naming prime{Notation::Prime, {}};
    const Naming given{Notation::Prime, {"p", "q", "r"}};
    EXPECT_EQ(inputNames(none, fixed.geometry), (Names{"A", "B", "C"}));
    EXPECT_EQ(inputNames(given, fixed.geometry), (Names{"p", "q", "r"}));
    EXPECT_EQ(inputNames(given, scanned.geometry), (Names{"r", "p"}));
    EXPECT_EQ(inputNames(none, pla.geometry, plaNames), (Names{"x", "y", "z"}));
    EXPECT_EQ(inputNames(given, pla.geometry, plaNames), (Names{"p", "q", "r"}));
    // The program's notation writes the letters; the others the names.
    EXPECT_EQ(styledNames(answerStyle(none, pla.geometry, plaNames), pla.geometry), (Names{"A", "B", "C"}));
    EXPECT_EQ(styledNames(answerStyle(prime, pla.geometry, plaNames), pla.geometry), (Names{"x", "y", "z"}));
    EXPECT_EQ(styledNames(answerStyle(given, scanned.geometry), scanned.geometry), (Names{"r", "p"}));
    EXPECT_EQ(answerStyle(given, scanned.geometry).names[0], "p");  // A
}

TEST(Naming, EveryMapVariableNeedsAName) {
    const Naming two{Notation::Prime, {"p", "q"}};
    const Naming one{Notation::Prime, {"p"}};
    EXPECT_EQ(namingError(two, mapOf(2, 1, "").geometry), std::nullopt);
    EXPECT_EQ(namingError(two, mapOf(0, 0, "B").geometry), std::nullopt);  // more names than variables
    EXPECT_EQ(namingError(two, mapOf(3, 1, "").geometry), "--names names A to B: the map has the variable C");
    EXPECT_EQ(namingError(one, mapOf(0, 0, "AD").geometry), "--names names A: the map has the variable D");
    EXPECT_EQ(namingError(Naming{}, mapOf(11, 1, "").geometry), std::nullopt);
}

TEST(Naming, WhatNamesAreRefused) {
    EXPECT_EQ(nameList(" x , y_1,a[0] "), (Names{"x", "y_1", "a[0]"}));
    for (const char* good : {"x", "x,y,z", "req, ack", "a[0],a[1],s.t", "A,B,C,D,E,F,G,H,I,J,K"})
        EXPECT_EQ(namesError(good), std::nullopt) << good;
    struct Case {
        const char* list;
        const char* error;
    };
    const Case cases[] = {
        {"", "--names: name 1 is empty"},
        {"x,,y", "--names: name 2 is empty"},
        {"x,", "--names: name 2 is empty"},
        {"x y", "--names: 'x y' is not a name (letters, digits, _, . and brackets)"},
        {"x'", "--names: 'x'' is not a name (letters, digits, _, . and brackets)"},
        {"a+b", "--names: 'a+b' is not a name (letters, digits, _, . and brackets)"},
        {"1x", "--names: '1x' starts with a digit"},
        {"x,y,x", "--names: 'x' names two variables"},
        {"a,b,c,d,e,f,g,h,i,j,k,l", "--names: 12 names, and the map has at most 11 variables"},
    };
    for (const auto& c : cases) EXPECT_EQ(namesError(c.list), c.error) << c.list;
}

}  // namespace
}  // namespace kmap
