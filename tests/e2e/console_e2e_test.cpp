// The terminal console seen through a real terminal emulator.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <string>

#include "pty_terminal.h"
#include "terminal_checks.h"

namespace kmap::e2e {
namespace {

class ConsoleE2e : public testing::Test {
protected:
    void startDriver(int rows = 25, int columns = 80, const std::vector<std::string>& environment = {}) {
        term = std::make_unique<PtyTerminal>(rows, columns);
        ASSERT_TRUE(term->start(CONSOLE_DRIVER, {}, environment));
        ASSERT_TRUE(term->waitForText("READY")) << term->rowText(1);
    }
    void expectKeyReport(const std::string& report) {
        EXPECT_TRUE(term->waitFor([&] { return term->rowText(5) == report; })) << term->rowText(5);
    }
    std::unique_ptr<PtyTerminal> term;
};

TEST_F(ConsoleE2e, GlyphsAndColoursOnAnExplicitBlackBackground) {
    startDriver();
    EXPECT_EQ(term->rowText(1), "╔═╗ ░▒▓ ·");
    EXPECT_EQ(term->foreground(1, 1).index, PC_TO_ANSI[9]);
    EXPECT_EQ(term->cellText(2, 1), " ") << "a black block on black is sent as a blank";
    for (int pc = 1; pc < 16; ++pc) {
        EXPECT_EQ(term->cellText(2, pc + 1), "█");
        const CellColour fg = term->foreground(2, pc + 1);
        EXPECT_TRUE(fg.indexed && !fg.isDefault) << "PC colour " << pc;
        EXPECT_EQ(fg.index, PC_TO_ANSI[pc]) << "PC colour " << pc;
        const CellColour bg = term->background(2, pc + 1);
        EXPECT_TRUE(bg.indexed && !bg.isDefault && bg.index == 0) << "background must be an explicit black";
    }
    EXPECT_FALSE(term->cursorVisible()) << "the cursor shows only for line input";
}

TEST_F(ConsoleE2e, AsciiGlyphsWhenTheLocaleIsNotUtf8) {
    startDriver(25, 80, {"LANG=C", "LC_ALL=C"});
    EXPECT_EQ(term->rowText(1), "+-+ :%# .");
}

TEST_F(ConsoleE2e, EscapeAloneAgainstAnArrowKey) {
    startDriver();
    term->send(keys::ESCAPE);
    expectKeyReport("KEY 1: 1B");
    term->send(keys::UP);
    expectKeyReport("KEY 2: 00 48");
    term->send("\x1b[1;5B");
    expectKeyReport("KEY 3: 00 50");
    term->send(
        "\x1b"
        "x");
    expectKeyReport("KEY 4: 00 00");
    term->send("\xc3\xa9");
    expectKeyReport("KEY 5: 82");
    term->send("\x0c");  // Ctrl-L repaints and is no key
    term->send("z");
    expectKeyReport("KEY 6: 7A");
}

TEST_F(ConsoleE2e, LineInputShowsTheCursorAtTheInputPoint) {
    startDriver();
    term->send("l");
    ASSERT_TRUE(term->waitForText("NAME?"));
    EXPECT_TRUE(term->waitFor([&] { return term->cursorVisible(); }));
    EXPECT_EQ(term->cursorRow(), 7);
    EXPECT_EQ(term->cursorColumn(), 7);
    term->send("abc");
    term->send(keys::BACKSPACE);
    EXPECT_TRUE(term->waitFor([&] { return term->rowText(7) == "NAME? ab" && term->cursorColumn() == 9; }));
    term->send(keys::ENTER);
    ASSERT_TRUE(term->waitForText("GOT ab"));
    EXPECT_TRUE(term->waitFor([&] { return !term->cursorVisible(); }));
}

TEST_F(ConsoleE2e, ResizeRepaintsAndASmallTerminalSaysWhatItNeeds) {
    startDriver();
    term->send("m");
    ASSERT_TRUE(term->waitForText("MAP TOP"));
    EXPECT_TRUE(term->screenContains("80x60 needed: enlarge the window"));
    EXPECT_EQ(term->rowText(term->rows()).rfind("80x60 needed: enlarge the window", 0), 0u);
    term->send(keys::PAGE_DOWN);
    term->send(keys::PAGE_DOWN);
    term->send(keys::PAGE_DOWN);
    EXPECT_TRUE(term->waitForText("MAP BOTTOM")) << "the page keys scroll the view";
    term->resize(61, 100);
    EXPECT_TRUE(term->waitFor([&] {
        return term->rowText(1) == "MAP TOP" && term->rowText(60).rfind("MAP BOTTOM", 0) == 0 &&
               term->cellText(60, 80) == "#" && !term->screenContains("enlarge");
    }));
}

TEST_F(ConsoleE2e, EndProgramLeavesTheScreenAndRestoresTheTerminal) {
    startDriver();
    term->send("e");
    const auto status = term->waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(term->rowText(1), "╔═╗ ░▒▓ ·") << "the last screen stays";
    EXPECT_EQ(term->rowText(5), "KEY 1: 65");
    EXPECT_EQ(term->cursorRow(), 10);
    EXPECT_EQ(term->cursorColumn(), 5);
    expectTerminalRestored(*term);
}

TEST_F(ConsoleE2e, TerminationSignalsRestoreTheTerminalAndEndByTheSignal) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        startDriver();
        term->signal(sig);
        const auto status = term->waitForExit();
        ASSERT_TRUE(status);
        EXPECT_FALSE(status->exited);
        EXPECT_EQ(status->signal, sig);
        expectTerminalRestored(*term);
    }
}

TEST_F(ConsoleE2e, ACrashStillRestoresTheTerminal) {
    startDriver();
    term->send("a");
    const auto status = term->waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->signal, SIGABRT);
    expectTerminalRestored(*term);
}

TEST_F(ConsoleE2e, BeepRingsTheBell) {
    startDriver();
    term->send("b");
    EXPECT_TRUE(term->waitFor([&] { return term->bells() == 1; }));
}

TEST(ConsoleStart, RefusesWhenInputIsNotATerminal) {
    FILE* pipe = popen(CONSOLE_DRIVER " </dev/null 2>&1", "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(output, "console_driver: standard input is not a terminal\n");
}

TEST(ConsoleStart, NoDescriptorForTheSignalPipeIsReportedAsSuch) {
#ifdef KMAP_SANITIZED
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
#endif
    PtyTerminal term(25, 80);
    // Descriptors 0 to 3 only: room for loading the program but not for the
    // two ends of a pipe.
    const std::string command =
        std::string("exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ulimit -n 4; exec ") + KMAP_BINARY;
    ASSERT_TRUE(term.start("/bin/sh", {"-c", command}));
    const auto status = term.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited && status->code == 1) << status->code;
    EXPECT_TRUE(term.screenContains("kmap: cannot make the signal pipe: ")) << term.rowText(1);
    EXPECT_EQ(term.modes().c_lflag & (ICANON | ECHO), term.modesBefore().c_lflag & (ICANON | ECHO));
}

}  // namespace
}  // namespace kmap::e2e
