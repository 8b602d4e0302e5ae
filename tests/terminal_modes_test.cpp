// The terminal's modes in this process, on pseudo-terminals: an open that is
// refused (the terminal already in use, a descriptor that is not a terminal)
// touches nothing, and the drain on a real terminal gives up on one nobody
// reads and sends all to one that reads.
#include "terminal/terminal_modes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "tests/support/pseudo_terminal.h"

namespace kmap {
namespace {

using namespace std::chrono_literals;
// Only a hang reaches it.
constexpr auto CEILING = 60s;

using Pty = OpenPseudoTerminal;

// What an open could change on a terminal: its modes and its file flags.
struct TerminalState {
    termios modes{};
    int flags = -1;
};

TerminalState stateOf(int fd) {
    TerminalState state;
    EXPECT_EQ(tcgetattr(fd, &state.modes), 0);
    state.flags = fcntl(fd, F_GETFL);
    return state;
}

void expectSameState(const TerminalState& now, const TerminalState& before, const char* what) {
    EXPECT_EQ(now.modes.c_iflag, before.modes.c_iflag) << what;
    EXPECT_EQ(now.modes.c_oflag, before.modes.c_oflag) << what;
    EXPECT_EQ(now.modes.c_cflag, before.modes.c_cflag) << what;
    EXPECT_EQ(now.modes.c_lflag, before.modes.c_lflag) << what;
    EXPECT_EQ(std::memcmp(now.modes.c_cc, before.modes.c_cc, sizeof now.modes.c_cc), 0) << what;
    EXPECT_EQ(now.flags, before.flags) << what;
}

// Reads what the terminal side has written up to now: a marker written
// after it arrives last, so nothing written before is missed.
std::string writtenSoFar(const Pty& pty) {
    const std::string marker = "#end#";
    EXPECT_EQ(::write(pty.slave, marker.data(), marker.size()), static_cast<ssize_t>(marker.size()));
    std::string read;
    const auto ceiling = std::chrono::steady_clock::now() + CEILING;
    while (read.find(marker) == std::string::npos && std::chrono::steady_clock::now() < ceiling) {
        pollfd input{pty.master, POLLIN, 0};
        if (poll(&input, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t count = ::read(pty.master, buffer, sizeof buffer);
        if (count > 0) read.append(buffer, static_cast<std::size_t>(count));
    }
    const std::size_t end = read.find(marker);
    EXPECT_NE(end, std::string::npos) << "the marker never arrived";
    return read.substr(0, end);
}

// A descriptor number that is open to nothing.
int closedDescriptor() {
    const int fd = ::open("/dev/null", O_RDONLY);
    ::close(fd);
    return fd;
}

// What a refused open is tried with: `first` holds terminal `held` (when the
// case opens it), and the open under test is tried on `other`, on `held`
// again, or on a pipe's ends.
struct Attempt {
    TerminalModes first;
    TerminalModes second;
    Pty held;
    Pty other;
    int pipeRead = -1;
    int pipeWrite = -1;
};

TEST(TerminalModes, ARefusedOpenSaysWhyAndTouchesNothing) {
    struct Case {
        const char* what;
        bool firstOpen;
        bool (*open)(Attempt& attempt, std::string& error);
        const char* message;
    };
    const Case cases[] = {
        {"the same modes opened again on another terminal", true,
         [](Attempt& a, std::string& error) { return a.first.open(a.other.slave, a.other.slave, error); },
         "the terminal is already in use"},
        {"other modes on another terminal while one is held", true,
         [](Attempt& a, std::string& error) { return a.second.open(a.other.slave, a.other.slave, error); },
         "the terminal is already in use"},
        {"other modes on the terminal already held", true,
         [](Attempt& a, std::string& error) { return a.second.open(a.held.slave, a.held.slave, error); },
         "the terminal is already in use"},
        {"input from a pipe", false,
         [](Attempt& a, std::string& error) { return a.second.open(a.pipeRead, a.other.slave, error); },
         "standard input is not a terminal"},
        {"input closed", false,
         [](Attempt& a, std::string& error) {
             return a.second.open(closedDescriptor(), a.other.slave, error);
         },
         "standard input is not a terminal"},
        {"output into a pipe", false,
         [](Attempt& a, std::string& error) { return a.second.open(a.other.slave, a.pipeWrite, error); },
         "standard output is not a terminal"},
        {"output closed", false,
         [](Attempt& a, std::string& error) {
             return a.second.open(a.other.slave, closedDescriptor(), error);
         },
         "standard output is not a terminal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Attempt a;
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        a.pipeRead = pipeFds[0];
        a.pipeWrite = pipeFds[1];
        ASSERT_TRUE(a.held.slave >= 0 && a.other.slave >= 0);
        const TerminalState heldBefore = stateOf(a.held.slave);
        std::string error;
        if (c.firstOpen) {
            ASSERT_TRUE(a.first.open(a.held.slave, a.held.slave, error)) << error;
            writtenSoFar(a.held);  // the entry and the queries
        }
        const TerminalState heldOpen = stateOf(a.held.slave);
        const TerminalState otherBefore = stateOf(a.other.slave);
        const int pipeFlags = fcntl(a.pipeWrite, F_GETFL);

        EXPECT_FALSE(c.open(a, error));
        EXPECT_EQ(error, c.message);
        EXPECT_FALSE(a.second.isOpen());
        EXPECT_EQ(a.first.isOpen(), c.firstOpen) << "the open modes stay open";
        expectSameState(stateOf(a.other.slave), otherBefore, "the other terminal");
        expectSameState(stateOf(a.held.slave), heldOpen, "the held terminal");
        EXPECT_EQ(fcntl(a.pipeWrite, F_GETFL), pipeFlags) << "the pipe's flags";
        EXPECT_EQ(writtenSoFar(a.other), "") << "bytes sent to the other terminal";
        EXPECT_EQ(writtenSoFar(a.held), "") << "bytes sent to the held terminal";
        ::close(a.pipeWrite);
        char byte = 0;
        EXPECT_EQ(::read(a.pipeRead, &byte, 1), 0) << "bytes sent into the pipe";
        ::close(a.pipeRead);

        a.first.restore();
        expectSameState(stateOf(a.held.slave), heldBefore, "the held terminal after its restore");
        // Nothing is left taken: the other terminal opens now, and its modes
        // are put back when it closes.
        EXPECT_TRUE(a.second.open(a.other.slave, a.other.slave, error)) << error;
        a.second.restore();
        expectSameState(stateOf(a.other.slave), otherBefore, "the other terminal after an open that worked");
    }
}

// Fills a terminal nobody reads: a block far larger than any terminal's
// buffers, of which the terminal takes only part.
const std::string& largeBlock() {
    static const std::string block = [] {
        std::string bytes;
        for (int i = 0; bytes.size() < 1 << 20; ++i) bytes += "line " + std::to_string(i) + "\r\n";
        return bytes;
    }();
    return block;
}

TEST(TerminalModes, TheDrainGivesUpOnATerminalNobodyReadsLongBeforeItsDeadline) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    TerminalModes modes;
    std::string error;
    ASSERT_TRUE(modes.open(pty.slave, pty.slave, error)) << error;
    ASSERT_TRUE(modes.send(largeBlock()));
    ASSERT_TRUE(modes.hasPending()) << "the terminal took a megabyte at once";
    const auto deadline = TerminalModes::Clock::now() + CEILING;
    EXPECT_FALSE(modes.drain(deadline));
    EXPECT_LT(TerminalModes::Clock::now(), deadline) << "the stalled terminal was waited for to the deadline";
    EXPECT_TRUE(modes.hasPending()) << "what the terminal did not take still waits";
}

TEST(TerminalModes, TheDrainSendsAllToATerminalThatReads) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    TerminalModes modes;
    std::string error;
    ASSERT_TRUE(modes.open(pty.slave, pty.slave, error)) << error;
    writtenSoFar(pty);  // the entry and the queries
    ASSERT_TRUE(modes.send(largeBlock()));
    const auto ceiling = TerminalModes::Clock::now() + CEILING;
    std::string read;
    std::thread reader([&] {
        while (read.size() < largeBlock().size() && TerminalModes::Clock::now() < ceiling) {
            pollfd input{pty.master, POLLIN, 0};
            if (poll(&input, 1, 100) <= 0) continue;
            char buffer[65536];
            const ssize_t count = ::read(pty.master, buffer, sizeof buffer);
            if (count > 0) read.append(buffer, static_cast<std::size_t>(count));
        }
    });
    // A drain may give up while the reader is not scheduled; the next one
    // goes on where it stopped.
    bool allSent = false;
    while (!allSent && TerminalModes::Clock::now() < ceiling) allSent = modes.drain(ceiling);
    reader.join();
    EXPECT_TRUE(allSent);
    EXPECT_FALSE(modes.hasPending());
    EXPECT_EQ(read, largeBlock()) << "the bytes arrived changed, out of order, or not all";
}

}  // namespace
}  // namespace kmap
