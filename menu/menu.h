// The menu screen, the expression line editor and the grid settings commands.
#pragma once

#include <string_view>

#include "console/screen.h"

namespace kmap {

class Console;
struct Session;
struct Settings;

// The editing area below the menu's prompt: rows 21 to 24, 320 cells, where
// 319 characters and the spinner fit exactly.
inline constexpr int EDIT_ROW = 21;
inline constexpr int EDIT_AREA_ROWS = 4;
inline constexpr int EDIT_AREA_CELLS = EDIT_AREA_ROWS * SCREEN_COLUMNS;

// Selects the menu layout and draws rows 1 to 19 afresh.
void showMenu(Console& console, const Settings& settings, std::string_view lastExpression);

enum class EditorResult {
    SubmitMap,        // Enter with a non-empty expression
    SettingsChanged,  // a settings command ran; the menu is drawn again
};

// Edits the expression under the spinner until Enter, a settings command or
// Escape (which ends the program through quit).
EditorResult runLineEditor(Session& session);

void gridTypeCommand(Console& console, Settings& settings);
void gridSizeCommand(Console& console, Settings& settings);

}  // namespace kmap
