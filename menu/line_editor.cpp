// The expression line editor: shows the expression with the animated spinner
// behind it in rows 21 to 24 and takes one key per poll.
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/numbers.h"
#include "menu/menu.h"
#include "session/expression_alphabet.h"
#include "session/keys.h"
#include "session/screen_writers.h"
#include "session/session.h"
#include "session/tables.h"

namespace kmap {

namespace {

constexpr float SPINNER_STEP = 0.0125f;

// What the editor does after a key.
enum class Step {
    Poll,      // poll again, no redraw
    Redraw,    // the expression changed or was touched: blank the area first
    Submit,    // Enter with an expression: draw its map
    Settings,  // a settings command ran
};

// Advances the phase in single precision and returns the frame to show; past
// frame 10 both wrap to 1, so frame 1 shows at once on the wrapping poll.
int advanceSpinner(float& phase) {
    phase += SPINNER_STEP;
    int frame = toWhole(std::floor(phase));
    if (frame > SPINNER_FRAME_COUNT) {
        frame = 1;
        phase = 1;
    }
    return frame;
}

// Rewrites the expression and the spinner cell after it, from row 21, column 1.
void drawExpression(Session& session) {
    const SpinnerFrame& frame = builtInTables().spinnerFrames[advanceSpinner(session.spinnerPhase)];
    Console& console = session.console;
    console.moveCursor(EDIT_ROW, 1);
    console.setColour(colour::YELLOW);
    console.writeText(session.expression);
    console.setColour(frame.colour);
    console.writeRepeated(static_cast<char>(frame.code), 1);
}

bool appendable(std::string_view keyText) { return keyText.size() == 1 && isExpressionCharacter(keyText[0]); }

// A refused key beeps; the keys of a paste beep once for the whole paste.
void refuse(Session& session) {
    const unsigned paste = session.key.paste;
    if (paste != 0 && paste == session.beepedPaste) return;
    session.beepedPaste = paste;
    session.console.beep();
}

// The typing rules: "=" is taken as "+", a repeat of the previous key is
// swallowed silently, a key outside the filter or past the limit beeps, and
// anything else is appended.
Step typeCharacter(Session& session, int previousKey) {
    KeyState& key = session.key;
    if (key.code == OR_ALIAS) {
        key.code = OR_SIGN;
        key.text.assign(1, OR_SIGN);  // not operator= of a literal: g++ 12 warns falsely there
    }
    if (key.code == previousKey) return Step::Poll;
    // The filter holds "1" and "2", which typed are commands first; pasted they are refused.
    const bool pastedCommand = key.paste != 0 && (key.text == "1" || key.text == "2");
    if (!appendable(key.text) || pastedCommand ||
        session.expression.size() >= static_cast<std::size_t>(MAX_EXPRESSION_LENGTH)) {
        refuse(session);
        return Step::Poll;
    }
    session.expression += key.text;
    return Step::Redraw;
}

// The dispatch table, first matching rule wins. A paste is text: its
// characters are typed, never taken as commands.
Step dispatchKey(Session& session, int previousKey) {
    const KeyState& key = session.key;
    if (key.code == 0) return Step::Poll;
    if (key.paste != 0) return typeCharacter(session, previousKey);
    if (key.code == KEY_BACKSPACE) {
        if (!session.expression.empty()) session.expression.pop_back();
        return Step::Redraw;
    }
    if (key.code == KEY_ENTER) return session.expression.empty() ? Step::Redraw : Step::Submit;
    if (key.code == KEY_ESCAPE) quit(session);
    if (key.text == "1") {
        session.expression = session.lastExpression;
        return Step::Redraw;
    }
    if (key.text == "2") {
        gridTypeCommand(session.console, session.settings);
        return Step::Settings;
    }
    if (key.text == "3") {
        gridSizeCommand(session.console, session.settings);
        return Step::Settings;
    }
    return typeCharacter(session, previousKey);
}

// Polls until a key changes something. An empty poll is followed by the
// console's short wait, so the spinner keeps a readable pace and the idle
// editor does not spin a core; a poll that found a key goes on at once.
Step pollUntilChange(Session& session, int previousKey) {
    for (;;) {
        drawExpression(session);
        getKey(session);
        const Step step = dispatchKey(session, previousKey);
        if (step != Step::Poll) return step;
        if (session.key.text.empty()) session.console.waitForKey();
    }
}

}  // namespace

EditorResult runLineEditor(Session& session) {
    for (;;) {
        // The previous key is taken only here, so a repeat is swallowed
        // until some other key has caused a redraw.
        const int previousKey = session.key.code;
        blankRows(session.console, EDIT_ROW, EDIT_AREA_CELLS);
        const Step step = pollUntilChange(session, previousKey);
        if (step == Step::Submit) return EditorResult::SubmitMap;
        if (step == Step::Settings) return EditorResult::SettingsChanged;
        // A redraw: blank the area and poll on.
    }
}

}  // namespace kmap
