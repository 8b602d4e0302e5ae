// The batch mode with a real terminal as its standard output: --color=auto
// colours the map there unless NO_COLOR is set to something or TERM is dumb
// or empty, and the other choices hold whatever the environment says.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "pty_terminal.h"

namespace kmap::e2e {
namespace {

TEST(BatchOnATerminal, ColoursFollowTheChoiceAndNoColor) {
    unsetenv("NO_COLOR");  // the cases set it themselves
    const struct {
        const char* choice;
        std::vector<std::string> environment;
        bool coloured;
    } cases[] = {
        {"--color=auto", {}, true},
        {"--color=auto", {"NO_COLOR=1"}, false},
        {"--color=auto", {"NO_COLOR="}, true},  // set but empty counts as unset
        {"--color=never", {}, false},
        {"--color=always", {"NO_COLOR=1"}, true},
        {"--color=auto", {"TERM=dumb"}, false},  // a terminal that takes plain text only
        {"--color=auto", {"TERM="}, false},      // nor one whose kind is unknown
        {"--color=auto", {"TERM=vt100"}, true},
        {"--color=always", {"TERM=dumb"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + (c.environment.empty() ? "" : " " + c.environment[0]));
        PtyTerminal term(25, 80);
        ASSERT_TRUE(term.start(KMAP_BINARY, {"--print", "--grid-size=2", c.choice, "Ab"}, c.environment));
        const auto status = term.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->exited && status->code == 0) << status->code;
        EXPECT_TRUE(term.screenContains("aA")) << term.rowText(1);
        const bool coloured = term.output().find("\x1b[") != std::string::npos;
        EXPECT_EQ(coloured, c.coloured) << term.output();
    }
}

}  // namespace
}  // namespace kmap::e2e
