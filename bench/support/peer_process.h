// A minimiser of another program, run as a child process that answers one
// line per request line, with a time limit per request.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace kmap::bench {

class PeerProcess {
public:
    // `argv` starts the child; `environment` entries (NAME=value) are added to ours.
    PeerProcess(std::vector<std::string> argv, std::vector<std::string> environment);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Sends `request` and waits up to `seconds` for the answer line; on a
    // time-out or a failed child it ends the child (the next request starts
    // a new one) and returns nothing.
    std::optional<std::string> ask(const std::string& request, double seconds);

private:
    std::vector<std::string> argv_;
    std::vector<std::string> environment_;
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string pending_;

    bool start();
    void stop();
};

}  // namespace kmap::bench
