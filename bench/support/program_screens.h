// Screens of the program computed in-process on the scripted console, for
// the lower bounds of what the terminal must be sent.
#pragma once

#include <functional>
#include <string_view>

#include "console/screen.h"
#include "tests/support/scripted_console.h"

namespace kmap::bench {

// Draws a map; `script` supplies the keys its polls read. With `toPrompt`
// the map is closed and left at the any-key prompt.
Screen mapScreen(
    std::string_view expression, bool toPrompt,
    const std::function<void(ScriptedConsole&)>& script = [](ScriptedConsole&) {});

// The menu with the editor running after it has read the keys of `typed`
// (one a poll) and then `emptyPolls` polls that found no key.
Screen editorScreen(std::string_view typed, std::size_t emptyPolls);

}  // namespace kmap::bench
