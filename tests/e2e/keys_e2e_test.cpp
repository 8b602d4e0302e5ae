// Keys that reach the real program split, glued to the terminal's answers or
// inside a paste: with and without the keyboard protocol, an Escape is one
// key whatever the pauses between its bytes, a paste's end marker is found
// however it is split, a paste types only expression characters, and an Esc
// pressed as the terminal answers the start-up questions ends the program.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map_screen_check.h"
#include "pty_terminal.h"

namespace kmap::e2e {
namespace {

constexpr auto CEILING = std::chrono::seconds(60);

// One piece of input and the pause that follows it.
struct Piece {
    std::string bytes;
    int pauseMs = 0;
};

class KeysE2e : public testing::Test {
protected:
    // Starts the program; with `protocol` the terminal answers the keyboard
    // protocol's question, and the test goes on once the flag is pushed.
    void start(bool protocol) {
        term = std::make_unique<PtyTerminal>(60, 80);
        if (protocol) term->answerWith({.keyboardFlags = 0, .synchronizedOutput = 2});
        ASSERT_TRUE(term->start(KMAP_BINARY));
        ASSERT_TRUE(term->waitForText("ENTER EXPRESSION", CEILING)) << term->rowText(1);
        if (protocol) {
            ASSERT_TRUE(term->waitFor([&] { return term->keyboardFlagsPushed() == 1; }, CEILING));
        }
    }
    void send(const std::vector<Piece>& pieces) {
        for (const Piece& piece : pieces) {
            term->send(piece.bytes);
            if (piece.pauseMs > 0) term->pump(std::chrono::milliseconds(piece.pauseMs));
        }
    }
    bool shows(const std::string& expression) {
        return term->waitFor([&] { return editingAreaHolds(*term, expression); }, CEILING);
    }
    void expectQuitByEscape() {
        const auto status = term->waitForExit(CEILING);
        ASSERT_TRUE(status.has_value()) << "Escape was lost: " << term->rowText(21);
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 0);
    }

    std::unique_ptr<PtyTerminal> term;
};

// Rows 1 and 2 of the keyboard protocol: Escape as CSI 27 u split after its
// ESC, and ending a paste that lost its end marker.
TEST_F(KeysE2e, SplitProtocolEscapeQuits) {
    const std::vector<Piece> cases[] = {
        {{"AB\x1b", 60}, {"[27u"}},
        {{"AB\x1b[200~CD", 200}, {"\x1b[27u"}},
    };
    for (const auto& pieces : cases) {
        SCOPED_TRACE(testing::PrintToString(pieces.front().bytes));
        start(true);
        send(pieces);
        expectQuitByEscape();
    }
}

// A split key sequence, and a paste whose end marker is split, type nothing
// of their bytes: the letter after them lands behind the expression.
TEST_F(KeysE2e, SplitSequencesTypeNothingOfTheirBytes) {
    const struct {
        bool protocol;
        std::vector<Piece> pieces;
        std::string expression;
    } cases[] = {
        {true, {{"AB\x1b", 55}, {"[1;5C"}, {"c"}}, "ABc"},
        {false, {{"Ab\x1b[200~CD\x1b[20", 60}, {"1~E"}}, "AbCDE"},
        {true, {{"Ab\x1b[200~CD\x1b", 60}, {"[201~E"}}, "AbCDE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.pieces.front().bytes));
        start(c.protocol);
        send(c.pieces);
        EXPECT_TRUE(shows(c.expression)) << term->rowText(21);
        EXPECT_FALSE(term->screenContains("ENTER GRID")) << "a digit of the sequence ran a command";
        EXPECT_EQ(term->bells(), 0);
    }
}

// A paste types the expression's characters only; in a settings question it
// is the answer.
TEST_F(KeysE2e, PasteTypesOnlyExpressionCharacters) {
    start(false);
    send({{"\x1b[200~C2D3a1\x1b[201~"}});
    ASSERT_TRUE(shows("CDa")) << term->rowText(21);
    EXPECT_TRUE(term->waitFor([&] { return term->bells() == 1; }, CEILING)) << "one beep for the paste";
    EXPECT_FALSE(term->screenContains("ENTER GRID"));

    term->send("2");
    ASSERT_TRUE(term->waitForText("ENTER GRID TYPE", CEILING));
    term->send("\x1b[200~0\x1b[201~\r");
    EXPECT_TRUE(term->waitForText("GRID TYPE: 0's & 1's", CEILING)) << term->rowText(16);
    EXPECT_TRUE(shows("CDa")) << term->rowText(21);
    EXPECT_EQ(term->bells(), 1);
}

// Esc pressed as the program starts arrives just before the terminal's
// answers (glued to them, or a few milliseconds earlier): it quits.
TEST_F(KeysE2e, EscapeBeforeTheStartUpAnswersQuits) {
    const TerminalAnswers answers[] = {
        {.keyboardFlags = std::nullopt, .synchronizedOutput = 0},
        {.keyboardFlags = 0, .synchronizedOutput = 2},
        {.keyboardFlags = 1, .synchronizedOutput = std::nullopt},
    };
    for (const TerminalAnswers& answer : answers) {
        SCOPED_TRACE(answer.keyboardFlags.value_or(-1));
        term = std::make_unique<PtyTerminal>(60, 80);
        term->answerWith(answer);
        term->pressBeforeAnswers(std::string(keys::ESCAPE));
        ASSERT_TRUE(term->start(KMAP_BINARY));
        expectQuitByEscape();
    }
}

}  // namespace
}  // namespace kmap::e2e
