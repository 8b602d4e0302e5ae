// An open of the terminal whose settings cannot be read. A terminal always
// answers once it is known to be one, so this program is linked with the
// program's every tcgetattr call wrapped (-Wl,--wrap=tcgetattr): the wrapper
// fails for the one terminal a test names and passes every other call on.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "terminal/terminal_modes.h"
#include "tests/support/pseudo_terminal.h"

extern "C" int __real_tcgetattr(int fd, termios* modes);

namespace {
dev_t g_unreadable = 0;  // the terminal whose settings cannot be read; 0 for none
}

extern "C" int __wrap_tcgetattr(int fd, termios* modes) {
    struct stat device {};
    if (g_unreadable != 0 && fstat(fd, &device) == 0 && device.st_rdev == g_unreadable) {
        errno = EIO;
        return -1;
    }
    return __real_tcgetattr(fd, modes);
}

namespace kmap {
namespace {

using namespace std::chrono_literals;

struct Pty : OpenPseudoTerminal {
    dev_t device() const {
        struct stat status {};
        return fstat(slave, &status) == 0 ? status.st_rdev : 0;
    }
    // The modes and the file flags, read past the wrapper.
    std::string state() const {
        termios modes{};
        if (__real_tcgetattr(slave, &modes) != 0) return "unreadable";
        std::string bytes(reinterpret_cast<const char*>(&modes), sizeof modes);
        return bytes + std::to_string(fcntl(slave, F_GETFL));
    }
    // What the terminal side has written up to now: a marker written after
    // it arrives last, so nothing written before is missed.
    std::string written() const {
        const std::string marker = "#end#";
        EXPECT_EQ(::write(slave, marker.data(), marker.size()), static_cast<ssize_t>(marker.size()));
        std::string read;
        const auto ceiling = std::chrono::steady_clock::now() + 60s;
        while (read.find(marker) == std::string::npos && std::chrono::steady_clock::now() < ceiling) {
            pollfd input{master, POLLIN, 0};
            if (poll(&input, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t count = ::read(master, buffer, sizeof buffer);
            if (count > 0) read.append(buffer, static_cast<std::size_t>(count));
        }
        return read.substr(0, read.find(marker));
    }
};

// The lowest descriptor number free: one left open by a refused open takes it.
int lowestFree() {
    const int fd = ::open("/dev/null", O_RDONLY);
    ::close(fd);
    return fd;
}

bool handlerInstalled(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler != SIG_DFL;
}

TEST(TerminalSettings, AnOpenWhoseSettingsCannotBeReadSaysWhyAndTouchesNothing) {
    struct Case {
        const char* what;
        bool separateOutput;   // output on a terminal of its own
        bool inputUnreadable;  // else the output's settings cannot be read
    };
    const Case cases[] = {
        {"input and output on one terminal", false, true},
        {"the input's terminal, output elsewhere", true, true},
        {"the output's terminal, input elsewhere", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pty input;
        Pty separate;
        ASSERT_TRUE(input.slave >= 0 && separate.slave >= 0);
        const Pty& output = c.separateOutput ? separate : input;
        const std::string inputBefore = input.state();
        const std::string outputBefore = output.state();
        const int free = lowestFree();
        ASSERT_FALSE(handlerInstalled(SIGWINCH));

        g_unreadable = c.inputUnreadable ? input.device() : output.device();
        TerminalModes modes;
        std::string error;
        EXPECT_FALSE(modes.open(input.slave, output.slave, error));
        g_unreadable = 0;
        EXPECT_EQ(error, "cannot read the terminal's settings");
        EXPECT_FALSE(modes.isOpen());
        EXPECT_EQ(input.state(), inputBefore) << "the input's modes or flags changed";
        EXPECT_EQ(output.state(), outputBefore) << "the output's modes or flags changed";
        EXPECT_EQ(input.written(), "") << "bytes sent to the input's terminal";
        if (c.separateOutput) {
            EXPECT_EQ(output.written(), "") << "bytes sent to the output's terminal";
        }
        EXPECT_EQ(lowestFree(), free) << "a descriptor of the terminal left open";
        EXPECT_FALSE(handlerInstalled(SIGWINCH)) << "signal handlers left installed";

        // Nothing is left taken: once the settings can be read the open works.
        EXPECT_TRUE(modes.open(input.slave, output.slave, error)) << error;
        modes.restore();
        EXPECT_EQ(input.state(), inputBefore);
        EXPECT_EQ(output.state(), outputBefore);
    }
}

}  // namespace
}  // namespace kmap
