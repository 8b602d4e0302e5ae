// The child reads requests on its standard input and writes answers on its
// standard output; its standard error is left alone so that its failures show.
#include "bench/support/peer_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace kmap::bench {

PeerProcess::PeerProcess(std::vector<std::string> argv, std::vector<std::string> environment)
    : argv_(std::move(argv)), environment_(std::move(environment)) {
    // Applies to the whole process: writing to a child that has died then returns an error, which
    // ask() handles, instead of ending the benchmark.
    signal(SIGPIPE, SIG_IGN);
}

PeerProcess::~PeerProcess() { stop(); }

bool PeerProcess::start() {
    int in[2], out[2];
    if (pipe(in) != 0) return false;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // The child drops its copies of the pipe ends. If it kept the write end of its own input,
        // it would never see end of file there.
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        // putenv() stores the pointer itself, so the strings must live until the exec. Only the
        // child's environment changes.
        for (std::string& entry : environment_) putenv(entry.data());
        std::vector<char*> args;
        for (std::string& arg : argv_) args.push_back(arg.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when the exec failed. _exit() skips the exit handlers and stream buffers
        // copied from the parent.
        _exit(127);
    }
    close(in[0]);
    // With the parent's copy closed, a read reports end of file once the child has gone.
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    // Drops leftovers of an earlier child, which would pass for answers of this one.
    pending_.clear();
    return pid_ > 0;
}

void PeerProcess::stop() {
    if (pid_ <= 0) return;
    close(toChild_);
    close(fromChild_);
    kill(pid_, SIGKILL);
    // Collects the killed child so that it does not stay behind as a zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// One line out, one line back, so the request must not contain a newline. The child is started on
// demand, also after an earlier failure stopped it.
std::optional<std::string> PeerProcess::ask(const std::string& request, double seconds) {
    if (pid_ <= 0 && !start()) return std::nullopt;
    const std::string line = request + "\n";
    if (write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        stop();
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Checked before reading, since one read can bring several lines; the surplus waits in
        // pending_ for the next call.
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string answer = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return answer;
        }
        // Recomputed in each round, so an answer that trickles in cannot stretch the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fromChild_, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[4096];
        const ssize_t got = read(fromChild_, buffer, sizeof buffer);
        if (got <= 0) break;
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    // Stopping the child after a timeout keeps a late answer from being taken for the reply to the
    // next request.
    stop();
    return std::nullopt;
}

}  // namespace kmap::bench
