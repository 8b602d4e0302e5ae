#include "terminal/terminal_view.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/key_names.h"

namespace kmap {

namespace {

// The note of a small terminal: the size needed first, then as much of the
// advice as fits in `columns` in whole words.
std::string sizeNote(int screenRows, int columns) {
    std::string size = std::to_string(SCREEN_COLUMNS) + "x" + std::to_string(screenRows);
    for (const std::string_view rest : {" needed: enlarge the window", " needed"}) {
        if (static_cast<int>(size.size() + rest.size()) <= columns) return size.append(rest);
    }
    return size;
}

}  // namespace

View fitView(int screenRows, int terminalRows, int terminalColumns, ViewScroll scroll) {
    View view;
    view.rows = screenRows;
    view.columns = SCREEN_COLUMNS;
    if (terminalRows >= screenRows && terminalColumns >= SCREEN_COLUMNS) return view;
    view.rows = std::clamp(terminalRows - 1, 0, screenRows);
    view.columns = std::min(terminalColumns, SCREEN_COLUMNS);
    view.top = std::clamp(scroll.top, 0, screenRows - view.rows);
    view.left = std::clamp(scroll.left, 0, SCREEN_COLUMNS - view.columns);
    view.statusRow = terminalRows;
    view.status = sizeNote(screenRows, view.columns);
    return view;
}

// The program gets the scrolling keys too (they carry no character, so it
// ignores them).
ViewScroll scrollFor(std::string_view key, const View& view, int screenRows, ViewScroll scroll) {
    if (key.size() != 2 || key[0] != '\0' || view.statusRow == 0) return scroll;
    const int page = std::max(view.rows, 1);
    switch (key[1]) {
        case scan::UP:
            scroll.top = view.top - 1;
            break;
        case scan::DOWN:
            scroll.top = view.top + 1;
            break;
        case scan::LEFT:
            scroll.left = view.left - 1;
            break;
        case scan::RIGHT:
            scroll.left = view.left + 1;
            break;
        case scan::PAGE_UP:
            scroll.top = view.top - page;
            break;
        case scan::PAGE_DOWN:
            scroll.top = view.top + page;
            break;
        default:
            return scroll;
    }
    scroll.top = std::clamp(scroll.top, 0, screenRows - view.rows);
    scroll.left = std::clamp(scroll.left, 0, SCREEN_COLUMNS - view.columns);
    return scroll;
}

}  // namespace kmap
