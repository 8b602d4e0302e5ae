// The view of the screen on a terminal of any size: what fits, the note that
// names the size needed, and the keys that scroll it.
#include "terminal/terminal_view.h"

#include <gtest/gtest.h>

#include <string>

#include "console/key_names.h"
#include "console/screen.h"

namespace kmap {
namespace {

TEST(TerminalView, WhatFitsAndTheSizeNote) {
    struct Case {
        int screenRows, terminalRows, terminalColumns;
        ViewScroll scroll;
        int rows, columns, top, left, statusRow;
        std::string status;
    };
    const Case cases[] = {
        {MENU_ROWS, 25, 80, {}, 25, 80, 0, 0, 0, ""},
        {MAP_ROWS, 60, 80, {5, 5}, 60, 80, 0, 0, 0, ""},
        {MAP_ROWS, 100, 200, {}, 60, 80, 0, 0, 0, ""},
        {MAP_ROWS, 25, 80, {}, 24, 80, 0, 0, 25, "80x60 needed: enlarge the window"},
        {MENU_ROWS, 25, 79, {}, 24, 79, 0, 0, 25, "80x25 needed: enlarge the window"},
        {MAP_ROWS, 25, 40, {10, 10}, 24, 40, 10, 10, 25, "80x60 needed: enlarge the window"},
        {MAP_ROWS, 25, 40, {99, 99}, 24, 40, 36, 40, 25, "80x60 needed: enlarge the window"},
        {MAP_ROWS, 25, 40, {-3, -3}, 24, 40, 0, 0, 25, "80x60 needed: enlarge the window"},
        {MAP_ROWS, 1, 80, {70, 0}, 0, 80, 60, 0, 1, "80x60 needed: enlarge the window"},
        // A narrow terminal gets the size first, then what fits of the rest.
        {MAP_ROWS, 25, 32, {}, 24, 32, 0, 0, 25, "80x60 needed: enlarge the window"},
        {MAP_ROWS, 25, 31, {}, 24, 31, 0, 0, 25, "80x60 needed"},
        {MAP_ROWS, 5, 12, {}, 4, 12, 0, 0, 5, "80x60 needed"},
        {MAP_ROWS, 5, 10, {}, 4, 10, 0, 0, 5, "80x60"},
        {MENU_ROWS, 5, 10, {}, 4, 10, 0, 0, 5, "80x25"},
        {MAP_ROWS, 5, 3, {}, 4, 3, 0, 0, 5, "80x60"},
    };
    for (const Case& c : cases) {
        const View view = fitView(c.screenRows, c.terminalRows, c.terminalColumns, c.scroll);
        const std::string at = std::to_string(c.terminalColumns) + "x" + std::to_string(c.terminalRows);
        EXPECT_EQ(view.rows, c.rows) << at;
        EXPECT_EQ(view.columns, c.columns) << at;
        EXPECT_EQ(view.top, c.top) << at;
        EXPECT_EQ(view.left, c.left) << at;
        EXPECT_EQ(view.statusRow, c.statusRow) << at;
        EXPECT_EQ(view.status, c.status) << at;
        EXPECT_FALSE(view.cursorVisible) << at;
    }
}

TEST(TerminalView, KeysThatScroll) {
    // The map's 60 rows on 40 columns by 25 rows: 24 rows and 40 columns shown.
    const View view = fitView(MAP_ROWS, 25, 40, {10, 20});
    struct Case {
        std::string key;
        ViewScroll scroll;
    };
    const Case cases[] = {
        {scanKey(scan::UP), {9, 20}},
        {scanKey(scan::DOWN), {11, 20}},
        {scanKey(scan::LEFT), {10, 19}},
        {scanKey(scan::RIGHT), {10, 21}},
        {scanKey(scan::PAGE_UP), {0, 20}},
        {scanKey(scan::PAGE_DOWN), {34, 20}},
        {"a", {10, 20}},
        {std::string(1, '\0'), {10, 20}},
        {scanKey(scan::OTHER), {10, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scrollFor(c.key, view, MAP_ROWS, {10, 20}), c.scroll) << "key " << int(c.key.back());
    }
}

TEST(TerminalView, ScrollingStopsAtTheEdges) {
    struct Case {
        ViewScroll from;
        int code;
        ViewScroll to;
    };
    const Case cases[] = {
        {{0, 0}, scan::UP, {0, 0}},          {{0, 0}, scan::LEFT, {0, 0}},
        {{36, 40}, scan::DOWN, {36, 40}},    {{36, 40}, scan::RIGHT, {36, 40}},
        {{30, 0}, scan::PAGE_DOWN, {36, 0}}, {{5, 0}, scan::PAGE_UP, {0, 0}},
    };
    for (const Case& c : cases) {
        const View view = fitView(MAP_ROWS, 25, 40, c.from);
        EXPECT_EQ(scrollFor(scanKey(c.code), view, MAP_ROWS, c.from), c.to) << "scan code " << c.code;
    }
}

TEST(TerminalView, AScreenThatFitsDoesNotScroll) {
    const View view = fitView(MENU_ROWS, 25, 80, {});
    for (int code : {scan::UP, scan::DOWN, scan::LEFT, scan::RIGHT, scan::PAGE_UP, scan::PAGE_DOWN}) {
        EXPECT_EQ(scrollFor(scanKey(code), view, MENU_ROWS, {}), ViewScroll{}) << "scan code " << code;
    }
}

}  // namespace
}  // namespace kmap
