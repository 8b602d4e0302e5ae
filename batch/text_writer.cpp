// The text format: maps as the map screen shows them (with --cover each
// term's tag in its cells and a legend), expressions in the program's
// notation. The outputs of a PLA file are named when there are several:
// "NAME = EXPR", or a line "NAME:" above each map. The lines of --explain
// stand before the expression, those of --check after it (or after the map).
#include <string>

#include "batch/step_writing.h"
#include "batch/writer.h"
#include "console/screen_console.h"
#include "picture/printed_map.h"

namespace kmap {

namespace {

class TextWriter : public Writer {
public:
    explicit TextWriter(const WriterContext& context) : context_(context) {}

    std::string write(const AnswerGroup& group) override {
        const std::vector<Answer>& answers = group.answers;
        std::string text;
        const NotationStyle style = groupStyle(group, context_.naming);
        const bool named = answers.size() > 1;
        bool firstMap = true;
        for (const Answer& answer : answers) {
            if (!answer.printed) {
                const std::string name = named ? answer.mapped.name + " = " : "";
                if (named && answer.explanation) text += answer.mapped.name + ":\n";
                text += explanationText(answer, style);
                text +=
                    answer.all ? allText(answer, style, name) : name + coverExpression(answer, style) + "\n";
                text += checkText(answer, style);
                continue;
            }
            // Maps of one input are separated by an empty line (the stream
            // separates those of its lines).
            if (!firstMap) text += '\n';
            firstMap = false;
            if (named) text += answer.mapped.name + ":\n";
            text += printedMapText(console_, answerPicture(answer, style, &group), context_.glyphs,
                                   context_.colours);
            text += checkText(answer, style);
        }
        // Outputs minimised together: the size of the whole.
        if (group.shared && !answers.empty() && !answers[0].printed)
            text += sharedCountsText(*group.shared, answers[0].productOfSums) + "\n";
        return text;
    }

private:
    WriterContext context_;
    ScreenConsole console_;  // the map is drawn here, then read back
};

}  // namespace

std::unique_ptr<Writer> makeTextWriter(const WriterContext& context) {
    return std::make_unique<TextWriter>(context);
}

}  // namespace kmap
