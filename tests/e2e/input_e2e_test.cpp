// Input that is not plain typing, against the real program: Alt plus key
// sequences, terminal strings arriving as if a late reply of an earlier
// program, and a paste that never sends its end marker.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "map_screen_check.h"
#include "program_fixture.h"
#include "pty_terminal.h"

namespace kmap::e2e {
namespace {

// Alt plus Up, Page Up and F1 as rxvt-style terminals send them.
constexpr std::string_view ALT_KEYS = "\x1b\x1b[A\x1b\x1b[5~\x1b\x1bOP";

// Terminal strings with digits, letters and commands inside, in their 7-bit,
// 8-bit and UTF-8-encoded C1 forms, ended by ST or BEL.
const std::string STRINGS =
    "\x1b]2;H4ck 2 3\x1b\\"      // OSC window title, ST
    "\x1bP1$r0;1m\x1b\\"         // DCS, ST
    "\x1b_Ga=T,f=24;AAAA\x1b\\"  // APC
    "\x1b^31 Hi\x07"             // PM, BEL
    "\x1bXAb 12\x1b\\"           // SOS
    "\x9d"                       // OSC as an 8-bit C1 byte
    "11;rgb:1a1a/2b2b/3c3c\x9c"  // ... ended by an 8-bit ST
    "\xc2\x9d"                   // OSC as a C1 control in UTF-8
    "4;1;rgb:00/00/00\xc2\x9c";  // ... ended by ST in UTF-8

class InputE2e : public ProgramE2e {
protected:
    // Gives the program time to act on what was sent, then checks it still runs.
    // (Not a budget: the checks after it wait for a key typed later.)
    void expectStillRunning() {
        term->pump(std::chrono::milliseconds(300));
        EXPECT_FALSE(term->waitForExit(std::chrono::milliseconds(0)).has_value()) << "the program ended";
    }
};

TEST_F(InputE2e, AltPlusKeySequencesNeitherQuitNorEdit) {
    type("AB");
    term->send(ALT_KEYS);
    expectStillRunning();
    EXPECT_TRUE(editingAreaHolds(*term, "AB")) << term->rowText(21);
    term->send("c");
    ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, "ABc"); })) << term->rowText(21);
    EXPECT_EQ(term->bells(), 0);

    term->send(keys::ENTER);
    ASSERT_TRUE(term->waitForText(ANY_KEY_PROMPT)) << term->rowText(58);
    term->send(ALT_KEYS);  // the closing wait takes only keys with a character
    expectStillRunning();
    EXPECT_TRUE(term->screenContains(ANY_KEY_PROMPT)) << "the map was dismissed";
    term->send("z");
    ASSERT_TRUE(term->waitFor([&] { return term->rowText(15) == "LAST EXPR: ABc"; })) << term->rowText(15);
}

TEST_F(InputE2e, TerminalStringsChangeNeitherTheExpressionNorTheSettings) {
    type("AB");
    term->send(STRINGS);
    expectStillRunning();
    EXPECT_TRUE(editingAreaHolds(*term, "AB")) << term->rowText(21);
    EXPECT_EQ(term->rowText(16), "GRID TYPE: Upper & Lower") << "a digit inside a string ran a command";
    EXPECT_EQ(term->bells(), 0);

    // In the grid type question: the answer would be 1 (clamped) if the
    // strings' digits counted before the typed 0.
    term->send("2");
    ASSERT_TRUE(term->waitForText("ENTER GRID TYPE")) << term->rowText(21);
    term->send(STRINGS);
    term->send("0");
    term->send(STRINGS);
    term->send(keys::ENTER);
    ASSERT_TRUE(term->waitForText("GRID TYPE: 0's & 1's")) << term->rowText(16);
    EXPECT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, "AB"); })) << term->rowText(21);
    EXPECT_EQ(term->rowText(17), "GRID SIZE: 11 VARIABLES - FIXED");
    EXPECT_EQ(term->bells(), 0);
}

TEST_F(InputE2e, PasteWithoutItsEndIsClosedByASecondOfQuiet) {
    type("AB");
    term->send("\x1b[200~Cd");  // the end marker never comes
    ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, "ABCd"); })) << term->rowText(21);
    // Enter inside the paste is dropped; once a second passes with nothing
    // typed the paste is over and Enter draws the map. (The second itself
    // is the decoder's business, tested on its own clock; here Enter is
    // sent again every two seconds until the map comes.)
    for (int attempt = 0; attempt < 30 && !term->screenContains(ANY_KEY_PROMPT); ++attempt) {
        term->pump(std::chrono::seconds(2));
        term->send(keys::ENTER);
        term->waitFor([&] { return term->screenContains(ANY_KEY_PROMPT); }, std::chrono::seconds(2));
    }
    ASSERT_TRUE(term->waitForText(ANY_KEY_PROMPT)) << term->rowText(58);
    EXPECT_EQ(term->rowText(46), "K-MAP FOR: ABCd");
}

TEST_F(InputE2e, PasteWithoutItsEndIsClosedByEscape) {
    type("AB");
    term->send("\x1b[200~C");
    ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, "ABC"); })) << term->rowText(21);
    term->send(keys::ESCAPE);
    const auto status = term->waitForExit();
    ASSERT_TRUE(status.has_value()) << "Escape was swallowed by the open paste";
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
}

}  // namespace
}  // namespace kmap::e2e
