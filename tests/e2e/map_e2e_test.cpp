// The map as the user sees it: the real program in a pseudo-terminal of
// 80 x 60, its whole screen read back through a terminal emulator and held
// against the independent model of the sample map.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "map_screen_check.h"
#include "program_fixture.h"
#include "pty_terminal.h"

namespace kmap::e2e {
namespace {

class MapE2e : public ProgramE2e {
protected:
    bool rowsBlank(int first, int last) const {
        for (int row = first; row <= last; ++row) {
            if (!term->rowText(row).empty()) return false;
        }
        return true;
    }
    int fg(int row, int column) const { return term->foreground(row, column).index; }
};

TEST_F(MapE2e, SampleMapWholeScreenThenTheMenuWithTheLastExpression) {
    type("Ab + cD");
    term->send(keys::ENTER);
    ASSERT_TRUE(term->waitForText(ANY_KEY_PROMPT)) << term->rowText(58);
    const std::string differences = waitForScreen(*term, test::sampleMapScreen());
    EXPECT_TRUE(differences.empty()) << differences;

    term->send("z");  // any key with a character closes the map
    ASSERT_TRUE(term->waitFor([&] { return term->rowText(15) == "LAST EXPR: Ab + cD"; }))
        << term->rowText(15);
    EXPECT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, ""); })) << term->rowText(21);
    EXPECT_EQ(term->rowText(19), MENU_PROMPT);
    EXPECT_EQ(term->rowText(2),
              "║ VORTELLIQUANDRAGRAPHON - Version 1.11  Karnaugh map plotter    - March 93 ║");
    EXPECT_EQ(fg(15, 1), PC_TO_ANSI[9]);
    EXPECT_EQ(fg(15, 12), PC_TO_ANSI[15]);
    EXPECT_TRUE(rowsBlank(26, 60)) << "the map screen is gone below the menu";

    type("aB");  // the editor takes keys again
}

TEST_F(MapE2e, EscapeWhilePaintingKeepsTheExpressionForTheMenu) {
    const std::string expression = longestExpression();
    type(expression);
    // Keys pressed during a map are read and dropped one per poll: 64 polls
    // count the first term, A, then its painting polls once per cell. Escape
    // after 1064 of them comes right after the cell of index 1000.
    const int dropped = 1064;
    const int visited = dropped - 64 + 1;
    std::string keysDuringMap(keys::ENTER);
    keysDuringMap.append(static_cast<std::size_t>(dropped), 'z');
    // Escape in the form that needs no wait (a lone ESC byte waits for its
    // deadline, and ESC ESC [ A is Alt plus Up), then an arrow key that the
    // closing wait ignores.
    keysDuringMap.append("\x1b[27u\x1b[A");
    term->send(keysDuringMap);
    ASSERT_TRUE(term->waitForText("K A R N A U G H   M A P   A B O R T E D")) << term->rowText(52);
    ASSERT_TRUE(term->waitForText(ANY_KEY_PROMPT)) << term->rowText(58);

    test::ExpectedScreen expected = sampleScreenFor(expression);
    for (int r = 0; r < 32; ++r) {  // the cells of A painted so far, the rest dotted
        expected.text[12 + r].clear();
        expected.colours[12 + r].clear();
        for (int k = 0; k < 5; ++k)
            test::putLabel(expected, 12 + r, static_cast<char>('B' + 2 * k), test::grayBit(r, k));
        test::put(expected, 12 + r, "│", '8');
        for (int c = 0; c < 64; ++c) {
            const bool painted = test::grayBit(c, 0) && r * 64 + c < visited;
            test::put(expected, 12 + r, painted ? "█" : "·", painted ? 'f' : '8');
        }
        test::put(expected, 12 + r, "│", '8');
        test::padRow(expected, 12 + r);
    }
    expected.text[52].clear();
    expected.colours[52].clear();
    test::putText(expected, 52, "K A R N A U G H   M A P   A B O R T E D", 'c');
    test::padRow(expected, 52);
    const std::string differences = waitForScreen(*term, expected);
    EXPECT_TRUE(differences.empty()) << differences;

    term->send("z");
    ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, expression); }))
        << term->rowText(21) << "\n"
        << term->rowText(24);
    EXPECT_EQ(term->rowText(15), "LAST EXPR: NONE");
    EXPECT_TRUE(rowsBlank(26, 60));
}

}  // namespace
}  // namespace kmap::e2e
