// The bash completion in a real interactive bash: Tab on a pseudo-terminal,
// the command line read back from the screen. File names after --pla are
// whole names, quoted, a directory ends in "/" and waits for more, whether
// bash splits words at "=" (its default) or not.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace kmap::e2e {
namespace {

namespace fs = std::filesystem;

// The first bash on PATH, or "" when there is none.
std::string findBash() {
    const char* path = getenv("PATH");
    std::string directories = path != nullptr ? path : "/bin:/usr/bin";
    for (std::size_t start = 0; start <= directories.size();) {
        std::size_t end = directories.find(':', start);
        if (end == std::string::npos) end = directories.size();
        const std::string candidate = directories.substr(start, end - start) + "/bash";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// A directory of its own with the files the cases complete, removed at the end.
class CompletionDirectory {
public:
    CompletionDirectory() {
        std::string name = ::testing::TempDir() + "kmap-completion-XXXXXX";
        if (mkdtemp(name.data()) == nullptr) return;
        root_ = name;
        fs::create_directories(root_ / "work" / "sub");
        fs::create_directories(root_ / "work" / "other dir");
        for (const char* file : {"my file.pla", "plain.pla", "other dir/in.pla"})
            std::ofstream(root_ / "work" / file);
    }
    ~CompletionDirectory() {
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }
    CompletionDirectory(const CompletionDirectory&) = delete;
    CompletionDirectory& operator=(const CompletionDirectory&) = delete;

    bool made() const { return !root_.empty(); }
    // A start-up file for bash: a plain prompt, the completion, `extra`, then
    // the working directory with the files.
    std::string startupFile(const std::string& extra) const {
        const fs::path rc = root_ / "bashrc";
        std::ofstream(rc) << "PS1='kmap-test$ '\n"
                          << "source '" << KMAP_BASH_COMPLETION << "'\n"
                          << extra << "\n"
                          << "cd '" << (root_ / "work").string() << "'\n";
        return rc.string();
    }

private:
    fs::path root_;
};

// Types each case's line and a Tab into an interactive bash started from
// `extra`, and checks the line it completes to. A marker typed after the Tab
// shows where the cursor stood, so a space added after a name is seen.
void expectCompletions(const std::string& extra) {
    const std::string bash = findBash();
    if (bash.empty()) GTEST_SKIP() << "bash is not installed";
    CompletionDirectory directory;
    ASSERT_TRUE(directory.made());
    const struct {
        const char* typed;
        const char* completed;
    } cases[] = {
        {"kmap --pla=my", "kmap --pla=my\\ file.pla "},
        {"kmap --print --pla my", "kmap --print --pla my\\ file.pla "},
        {"kmap --pla=su", "kmap --pla=sub/"},
        {"kmap --pla=ot", "kmap --pla=other\\ dir/"},
        {"kmap --pla=other\\ dir/", "kmap --pla=other\\ dir/in.pla "},
        {"kmap --pla=\"my f", "kmap --pla=\"my file.pla\" "},
        {"kmap --minimize --format=j", "kmap --minimize --format=json "},
        {"kmap --print --format='s", "kmap --print --format='svg' "},
        {"kmap --grid-si", "kmap --grid-size="},
    };
    PtyTerminal term(24, 80);
    ASSERT_TRUE(term.start(bash, {"--noprofile", "--rcfile", directory.startupFile(extra), "-i"},
                           {"INPUTRC=/dev/null", "HISTFILE=/dev/null"}));
    ASSERT_TRUE(term.waitForText("kmap-test$")) << term.output();
    int marker = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string end(1, '@');
        end += std::to_string(++marker);
        end += '@';
        term.send(std::string(c.typed) + "\t" + end);
        ASSERT_TRUE(term.waitForText(end)) << term.rowText(term.cursorRow());
        EXPECT_EQ(term.rowText(term.cursorRow()), "kmap-test$ " + std::string(c.completed) + end);
        term.send("\x15");  // Ctrl-U: an empty line for the next case
    }
}

TEST(BashCompletion, FileNamesAndValuesWithEqualsAWordBreak) { expectCompletions(""); }

TEST(BashCompletion, FileNamesAndValuesWithEqualsInTheWord) {
    expectCompletions("COMP_WORDBREAKS=${COMP_WORDBREAKS//=}");
}

}  // namespace
}  // namespace kmap::e2e
