#include "tests/support/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace kmap {

int DeviceAttributesRequests::count(std::string_view fresh) {
    constexpr std::string_view REQUEST = "\x1b[c";
    const std::string bytes = tail_ + std::string(fresh);
    int requests = 0;
    for (std::size_t at = bytes.find(REQUEST); at != std::string::npos; at = bytes.find(REQUEST, at + 1))
        ++requests;
    tail_ = bytes.substr(bytes.size() - std::min(bytes.size(), REQUEST.size() - 1));
    return requests;
}

bool openPseudoTerminal(int rows, int columns, PseudoTerminal& terminal) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return false;
    std::string slavePath;
    {
        static std::mutex nameLock;  // ptsname's answer is shared between threads
        const std::lock_guard<std::mutex> lock(nameLock);
        const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
        if (name != nullptr) slavePath = name;
    }
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (slavePath.empty() || ioctl(master, TIOCSWINSZ, &size) != 0) {
        close(master);
        return false;
    }
    terminal.master = master;
    terminal.slavePath = slavePath;
    return true;
}

int takeControllingTerminal(const char* slavePath) {
    setsid();
    const int terminal = open(slavePath, O_RDWR);
    if (terminal >= 0) ioctl(terminal, TIOCSCTTY, 0);
    return terminal;
}

void useAsStandardStreams(int terminal, bool standardError) {
    dup2(terminal, STDIN_FILENO);
    dup2(terminal, STDOUT_FILENO);
    if (standardError) dup2(terminal, STDERR_FILENO);
    if (terminal > STDERR_FILENO) close(terminal);
}

OpenPseudoTerminal::OpenPseudoTerminal() {
    PseudoTerminal made;
    if (!openPseudoTerminal(24, 80, made)) return;
    master = made.master;
    slave = ::open(made.slavePath.c_str(), O_RDWR | O_NOCTTY);
}

OpenPseudoTerminal::~OpenPseudoTerminal() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
}

}  // namespace kmap
