// The real program on a 60-row, 80-column pseudo-terminal, started and
// waited for until its menu is up; the fixture of the end-to-end tests that
// drive it through its screens.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "map_screen_check.h"
#include "pty_terminal.h"

namespace kmap::e2e {

class ProgramE2e : public testing::Test {
protected:
    void SetUp() override {
        term = std::make_unique<PtyTerminal>(60, 80);
        ASSERT_TRUE(term->start(KMAP_BINARY));
        ASSERT_TRUE(term->waitForText("ENTER EXPRESSION")) << term->rowText(1);
    }
    // Types the expression and waits until the editing area shows it.
    void type(const std::string& expression) {
        term->send(expression);
        ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, expression); }))
            << term->rowText(21) << "\n"
            << term->rowText(22);
    }

    std::unique_ptr<PtyTerminal> term;
};

// The real program started by the test itself, on a terminal of the given
// size that answers the program's questions as `answers` says.
class AnsweredProgramE2e : public testing::Test {
protected:
    void start(const TerminalAnswers& answers = {}, int rows = 60, int columns = 80) {
        term = std::make_unique<PtyTerminal>(rows, columns);
        term->answerWith(answers);
        ASSERT_TRUE(term->start(KMAP_BINARY));
        ASSERT_TRUE(term->waitForText("ENTER EXPRESSION")) << term->rowText(1);
    }
    // Sends the keys and waits until the editing area shows the expression.
    void type(const std::string& keys, const std::string& expression) {
        term->send(keys);
        ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, expression); })) << term->rowText(21);
    }

    std::unique_ptr<PtyTerminal> term;
};

}  // namespace kmap::e2e
