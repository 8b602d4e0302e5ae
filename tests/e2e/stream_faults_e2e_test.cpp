// The batch mode's stream against the real program, not on a terminal: a
// line that never seems to end under a memory limit the test sets, and a
// long stream ended by SIGTERM, SIGINT or SIGHUP at many moments, where
// every answer written must be whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace kmap::e2e {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Outcome {
    bool exited = false;
    int code = 0;    // when exited
    int signal = 0;  // when ended by a signal
};

Outcome outcomeOf(int status) {
    if (WIFEXITED(status)) return {true, WEXITSTATUS(status), 0};
    return {false, 0, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

// Starts the program with `arguments` on the given descriptors, every signal
// at its default, under an address-space limit when `memoryLimit` > 0.
pid_t spawn(const std::vector<std::string>& arguments, int input, int output, int messages,
            rlim_t memoryLimit = 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KMAP_BINARY));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    dup2(input, 0);
    dup2(output, 1);
    dup2(messages, 2);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (memoryLimit > 0) {
        const rlimit limit{memoryLimit, memoryLimit};
        setrlimit(RLIMIT_AS, &limit);
    }
    execv(KMAP_BINARY, argv.data());
    _exit(127);
}

// Whether this system holds a process to an address-space limit (some
// accept the limit and never enforce it): a child under 32 MiB asks for 256.
bool addressSpaceLimited() {
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit limit{rlim_t{32} << 20, rlim_t{32} << 20};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(1);
        void* block = std::malloc(std::size_t{256} << 20);
        _exit(block == nullptr ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class StreamFaultsE2e : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kmap-stream-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        for (const char* name : {"/in", "/out", "/err", "/full"}) std::remove((dir + name).c_str());
        rmdir(dir.c_str());
    }
    int create(const char* name) {
        return open((dir + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    int openInput() { return open((dir + "/in").c_str(), O_RDONLY | O_CLOEXEC); }

    std::string dir;
};

// The first `bytes` of a line that has not ended, then a line to answer,
// written by the test into a pipe while the program reads it.
Outcome runEndlessLine(const std::vector<std::string>& arguments, long bytes, int output, int messages) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    for (const int end : pipeEnds) fcntl(end, F_SETFD, FD_CLOEXEC);
    constexpr rlim_t MEMORY_LIMIT = rlim_t{256} << 20;
    const pid_t pid = spawn(arguments, pipeEnds[0], output, messages, MEMORY_LIMIT);
    close(pipeEnds[0]);
    const std::string block(1 << 16, 'A');
    const auto previous = signal(SIGPIPE, SIG_IGN);
    for (long written = 0; written < bytes;) {
        const ssize_t wrote = write(pipeEnds[1], block.data(), block.size());
        if (wrote <= 0) break;
        written += wrote;
    }
    const std::string rest = "\nAB + c\n";
    [[maybe_unused]] const ssize_t ignored = write(pipeEnds[1], rest.data(), rest.size());
    close(pipeEnds[1]);
    signal(SIGPIPE, previous);
    int status = 0;
    waitpid(pid, &status, 0);
    return outcomeOf(status);
}

TEST_F(StreamFaultsE2e, RefusesALineThatNeverEndsWithinAMemoryLimit) {
#ifdef KMAP_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#endif
    if (!addressSpaceLimited()) GTEST_SKIP() << "this system does not enforce an address-space limit";
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
        std::string messages;
    };
    const std::vector<Case> cases = {
        {{"--minimize", "-"}, "c + AB\n", "kmap: line 1: longer than 16 MiB\n"},
        {{"--minimize", "--jobs=4", "-"}, "c + AB\n", "kmap: line 1: longer than 16 MiB\n"},
        {{"--minimize", "--formula", "-"}, "c + AB\n", "kmap: line 1: longer than 16 MiB\n"},
        {{"--minimize", "--pla=-"}, "", "kmap: standard input:1: longer than 16 MiB\n"},
    };
    for (const Case& c : cases) {
        const int output = create("/out");
        const int messages = create("/err");
        const Outcome outcome = runEndlessLine(c.arguments, long{1} << 30, output, messages);
        close(output);
        close(messages);
        EXPECT_TRUE(outcome.exited) << c.arguments[1] << ": ended by signal " << outcome.signal;
        EXPECT_EQ(outcome.code, 2) << c.arguments[1];
        EXPECT_EQ(fileText(dir + "/out"), c.output) << c.arguments[1];
        EXPECT_EQ(fileText(dir + "/err"), c.messages) << c.arguments[1];
    }
}

// A line within the limit whose answer needs more memory than the limit
// the test sets: a message and status 1, not an abort.
TEST_F(StreamFaultsE2e, SaysWhenMemoryRunsOut) {
#ifdef KMAP_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#endif
    if (!addressSpaceLimited()) GTEST_SKIP() << "this system does not enforce an address-space limit";
    {
        std::ofstream input(dir + "/in");
        for (int term = 0; term < 1600000; ++term) input << "AB + cD + ";
        input << "E\n";
    }
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--minimize", "-"}, {"--minimize", "--jobs=3", "-"}}) {
        const int in = openInput();
        const int out = create("/out");
        const int messages = create("/err");
        const pid_t pid = spawn(arguments, in, out, messages, rlim_t{32} << 20);
        int status = 0;
        waitpid(pid, &status, 0);
        close(in);
        close(out);
        close(messages);
        const Outcome outcome = outcomeOf(status);
        EXPECT_TRUE(outcome.exited) << arguments[1] << ": ended by signal " << outcome.signal;
        EXPECT_EQ(outcome.code, 1) << arguments[1];
        EXPECT_EQ(fileText(dir + "/err"), "kmap: out of memory\n") << arguments[1];
        EXPECT_EQ(fileText(dir + "/out"), "") << arguments[1];
    }
}

// The CPU time a run of the program takes over the input file, and how it ended.
struct TimedRun {
    Outcome outcome;
    double seconds = 0;
};

TimedRun timedRun(const std::vector<std::string>& arguments, int input, int output, int messages) {
    const pid_t pid = spawn(arguments, input, output, messages);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {outcomeOf(status), seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// A formula's function is built on the table's words: a 1 MB formula over
// eleven letters costs about what the same text costs as an expression,
// not its length times 2^11 (the two runs compared, not a clock).
TEST_F(StreamFaultsE2e, ReadsALongFormulaAtTheCostOfAnExpression) {
    std::mt19937 random(4);
    const std::string letters = "AaBbCcDdEeFfGgHhIiJjKk";
    {
        std::ofstream input(dir + "/in");
        for (std::size_t written = 0; written < 1000000;) {
            if (written > 0) input << " + ";
            const int literals = 6 + static_cast<int>(random() % 4);
            for (int l = 0; l < literals; ++l) input << letters[random() % letters.size()];
            written += 3 + static_cast<std::size_t>(literals);
        }
        input << '\n';
    }
    TimedRun runs[2];
    std::string answers[2];
    for (int formula = 0; formula < 2; ++formula) {
        std::vector<std::string> arguments = {"--minimize", "--time-limit=0.01", "-"};
        if (formula == 1) arguments.insert(arguments.begin() + 1, "--formula");
        const int in = openInput();
        const int out = create("/out");
        const int messages = create("/err");
        runs[formula] = timedRun(arguments, in, out, messages);
        close(in);
        close(out);
        close(messages);
        answers[formula] = fileText(dir + "/out");
        EXPECT_TRUE(runs[formula].outcome.exited && runs[formula].outcome.code == 0) << arguments[1];
    }
    EXPECT_EQ(answers[1], answers[0]);  // the sum of so many terms is 1 either way
    EXPECT_LT(runs[1].seconds, 4 * runs[0].seconds + 0.05)
        << "formula " << runs[1].seconds << " s, expression " << runs[0].seconds << " s of CPU";
}

// Whether `written` is what a whole run wrote up to the end of an answer:
// a line, or a printed map (the blank line between two maps comes before
// the second).
bool wholeAnswers(const std::string& written, const std::string& whole, bool maps) {
    if (whole.compare(0, written.size(), written) != 0) return false;
    if (written.empty() || written.size() == whole.size()) return true;
    if (written.back() != '\n') return false;
    return !maps || whole.compare(written.size(), 1, "\n") == 0;
}

TEST_F(StreamFaultsE2e, WritesOnlyWholeAnswersWhenASignalEndsTheStream) {
    std::mt19937 random(5);
    const std::string letters = "AaBbCcDd";
    {
        std::ofstream input(dir + "/in");
        for (int line = 0; line < 150000; ++line) {
            const int terms = 1 + static_cast<int>(random() % 3);
            for (int t = 0; t < terms; ++t) {
                if (t > 0) input << " + ";
                const int literals = 1 + static_cast<int>(random() % 4);
                for (int l = 0; l < literals; ++l) input << letters[random() % letters.size()];
            }
            input << '\n';
        }
    }
    struct Mode {
        std::vector<std::string> arguments;
        bool maps;
    };
    const std::vector<Mode> modes = {
        {{"--minimize", "-"}, false},
        {{"--minimize", "--jobs=4", "-"}, false},
        {{"--print", "--grid-size=4", "--color=never", "-"}, true},
        {{"--print", "--grid-size=4", "--color=never", "--jobs=3", "-"}, true},
    };
    int ended = 0;
    for (const Mode& mode : modes) {
        int in = openInput();
        int out = create("/full");
        const pid_t whole = spawn(mode.arguments, in, out, out);
        int status = 0;
        waitpid(whole, &status, 0);
        close(in);
        close(out);
        ASSERT_EQ(outcomeOf(status).code, 0);
        const std::string full = fileText(dir + "/full");
        int moment = 0;
        for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
            for (int k = 0; k < 6; ++k, ++moment) {
                in = openInput();
                out = create("/out");
                const int messages = create("/err");
                const pid_t pid = spawn(mode.arguments, in, out, messages);
                // Moments spread over the run: a few at its start, the rest
                // once some output is out.
                const auto wanted =
                    static_cast<off_t>(full.size() / 40 * static_cast<std::size_t>(moment % 18));
                struct stat info {};
                while (fstat(out, &info) == 0 && info.st_size < wanted && waitpid(pid, &status, WNOHANG) == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200 + 300 * k));
                kill(pid, sig);
                waitpid(pid, &status, 0);
                close(in);
                close(out);
                close(messages);
                const Outcome outcome = outcomeOf(status);
                if (!outcome.exited) {
                    EXPECT_EQ(outcome.signal, sig);
                    ++ended;
                } else {
                    EXPECT_EQ(outcome.code, 0);
                }
                const std::string written = fileText(dir + "/out");
                EXPECT_TRUE(wholeAnswers(written, full, mode.maps))
                    << mode.arguments[1] << " signal " << sig << " after " << written.size() << " bytes";
            }
        }
    }
    EXPECT_GT(ended, 0) << "every run ended before its signal";
}

}  // namespace
}  // namespace kmap::e2e
