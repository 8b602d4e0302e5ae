// A thousand maps in one run of the program, with the settings changed now
// and then and some maps stopped by Escape: every screen stays right, and the
// program's memory and open descriptors do not grow.
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "map_screen_check.h"
#include "program_fixture.h"
#include "pty_terminal.h"

namespace kmap::e2e {
namespace {

// Under AddressSanitizer the allocator's own bookkeeping makes the resident
// size grow whatever the program does (clang's by some 30 KiB a map), so there
// the memory check is left to LeakSanitizer, which ends the program with a
// non-zero status on a leak; the descriptor check stays.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ADDRESS_SANITIZER = true;
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

// Resident memory in KiB from /proc/<pid>/status; -1 when unreadable.
long residentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// Open descriptors, from /proc/<pid>/fd; -1 when unreadable.
int openDescriptors(pid_t pid) {
    DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (dir == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') ++count;
    }
    closedir(dir);
    return count;
}

// The map variables' letters for a grid fixed at `size` variables.
std::string lettersFor(int size) {
    return std::string("ABCDEFGHIJK").substr(0, static_cast<std::size_t>(size));
}

// A random sum of products over `letters`: each term names distinct
// variables (no contradiction), and no character repeats the one before it
// (the editor would swallow the repeat).
std::string randomExpression(std::mt19937& random, const std::string& letters, int maxTerms) {
    std::string expression;
    const int terms = std::uniform_int_distribution<int>(1, maxTerms)(random);
    for (int t = 0; t < terms; ++t) {
        if (t > 0) expression += random() % 2 ? "+" : " + ";
        std::string pool = letters;
        std::shuffle(pool.begin(), pool.end(), random);
        const int literals = std::uniform_int_distribution<int>(1, static_cast<int>(pool.size()))(random);
        for (int i = 0; i < literals; ++i) {
            const char letter = random() % 2 ? pool[i] : static_cast<char>(pool[i] + 32);
            expression += letter;
        }
    }
    return expression;
}

class SoakE2e : public ProgramE2e {
protected:
    // Waits for the menu with its last expression and the editing area.
    bool waitForMenu(const std::string& last, const std::string& editing) {
        const std::string lastRow = "LAST EXPR: " + (last.empty() ? std::string("NONE") : last);
        return term->waitFor([&] {
            return term->rowText(15) == lastRow && term->rowText(19) == MENU_PROMPT &&
                   term->rowText(58).empty() && editingAreaHolds(*term, editing);
        });
    }
    // Answers a settings command's questions, each once it is asked.
    void command(const std::string& key, const std::string& question, const std::string& answer) {
        term->send(key);
        ASSERT_TRUE(term->waitForText(question)) << term->rowText(21);
        term->send(answer + "\r");
    }
};

TEST_F(SoakE2e, AThousandMapsLeaveMemoryAndDescriptorsFlat) {
    const pid_t pid = term->programPid();
    if (residentKib(pid) < 0 || openDescriptors(pid) < 0) GTEST_SKIP() << "needs /proc";

    std::mt19937 random(20240611);
    std::string last;
    std::string editing;
    int gridSize = 11;
    long rssAfterWarmUp = -1;
    int fdsAfterWarmUp = -1;
    int aborted = 0;
    for (int map = 1; map <= 1000; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        if (map % 50 == 0) {  // new settings now and then
            command("2", "ENTER GRID TYPE", map % 100 == 0 ? "1" : "0");
            ASSERT_TRUE(
                term->waitForText(map % 100 == 0 ? "GRID TYPE: Upper & Lower" : "GRID TYPE: 0's & 1's"));
            const int sizes[] = {2, 3, 4, 0, 5, 3, 11, 2};
            gridSize = sizes[(map / 50) % 8];
            if (gridSize == 0) {
                command("3", "ENTER GRID SIZE", "");
                ASSERT_TRUE(term->waitForText("GRID SIZE: AUTOMATIC SIZING"));
            } else {
                command("3", "ENTER GRID SIZE", std::to_string(gridSize));
                ASSERT_TRUE(term->waitForText("SET FIXED?")) << term->rowText(21);
                term->send(map % 150 == 0 ? "0\r" : "1\r");
                ASSERT_TRUE(term->waitForText("GRID SIZE: " + std::to_string(gridSize) + " VARIABLE"));
            }
            ASSERT_TRUE(waitForMenu(last, editing)) << term->rowText(15) << "\n" << term->rowText(21);
        }
        // Mostly small maps; the big default grid only for the few maps where it is set.
        const std::string letters = lettersFor(gridSize == 0 ? 4 : gridSize);
        std::string expression;
        if (!editing.empty() && map % 3 == 0) {
            expression = editing;  // draw the aborted expression after all
        } else if (!last.empty() && map % 7 == 0) {
            term->send("1");  // recall the last expression
            expression = last;
            ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, expression); }))
                << term->rowText(21);
        } else {
            if (!editing.empty()) {
                term->send(std::string(editing.size(), '\x7f'));
                ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, ""); })) << term->rowText(21);
            }
            expression = randomExpression(random, letters, 4);
            term->send(expression);
            ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, expression); }))
                << expression << "\n"
                << term->rowText(21);
        }
        const bool abort = map % 9 == 4;
        // Escape (in the form that needs no wait) is read at the first poll of
        // the first term; the arrow key after it is ignored by the closing wait.
        term->send(abort ? "\r\x1b[27u\x1b[A" : "\r");
        ASSERT_TRUE(term->waitForText(ANY_KEY_PROMPT)) << expression << "\n" << term->rowText(58);
        EXPECT_EQ(term->rowText(52), abort ? "K A R N A U G H   M A P   A B O R T E D"
                                           : "K A R N A U G H   M A P   C O M P L E T E D");
        const std::string line = "K-MAP FOR: " + expression;
        EXPECT_EQ(term->rowText(46), line.substr(0, 80));
        term->send("z");
        if (abort) {
            ++aborted;
            editing = expression;
        } else {
            last = expression;
            editing.clear();
        }
        ASSERT_TRUE(waitForMenu(last, editing)) << term->rowText(15) << "\n" << term->rowText(21);
        if (map == 50) {
            rssAfterWarmUp = residentKib(pid);
            fdsAfterWarmUp = openDescriptors(pid);
        }
    }
    EXPECT_GT(aborted, 100);
    const long rssAtEnd = residentKib(pid);
    const int fdsAtEnd = openDescriptors(pid);
    if (!ADDRESS_SANITIZER) {
        EXPECT_LT(rssAtEnd - rssAfterWarmUp, 1024)
            << "KiB after 50 maps: " << rssAfterWarmUp << ", at the end: " << rssAtEnd;
    }
    EXPECT_EQ(fdsAtEnd, fdsAfterWarmUp);

    term->send(keys::ESCAPE);  // and it still quits cleanly
    const auto status = term->waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0);
}

}  // namespace
}  // namespace kmap::e2e
