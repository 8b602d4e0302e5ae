// The last stage of the batch mode: the writers, one a format, each turning
// the answers for one input (one expression, or every output of a PLA file)
// into the text that goes to standard output. Each format has a row in the
// table of formats (format_table.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/map_answer.h"
#include "batch/naming.h"
#include "console/cp437.h"
#include "picture/cover_map.h"

namespace kmap {

// What the writers of the terminal's kind need to know.
struct WriterContext {
    GlyphSet glyphs = GlyphSet::Utf8;
    bool colours = false;
    Naming naming{};  // the notation and the variables' names, set by the pipeline from its options
    // The circuits' header and names, set by the pipeline from its options.
    std::string version = {};         // the program's, for the header; "" when not known
    std::string designName = "kmap";  // --name
    SourceKind source = SourceKind::Expression;
    std::string origin = {};  // the source as the command line names it ("--pla=x.pla"), but EXPR
};

class Writer {
public:
    virtual ~Writer() = default;
    // The text of the answers for the next input, lines ended by "\n".
    virtual std::string write(const AnswerGroup& group) = 0;
};

// The size of the terms a group's outputs share: distinct terms, their
// literals, and the connections of terms to outputs.
struct SharedCounts {
    long terms = 0;
    long literals = 0;
    long connections = 0;
};
SharedCounts sharedCounts(const SharedCover& shared);
// "N product terms, L literals, C connections" ("sum terms" with --pos).
std::string sharedCountsText(const SharedCover& shared, bool productOfSums);

// The style a group's answers are written in (they share one map), and the
// names of its inputs in every format.
NotationStyle groupStyle(const AnswerGroup& group, const Naming& naming);
std::vector<std::string> groupInputNames(const AnswerGroup& group, const Naming& naming);
// "A = x, B = y": the letters of the map's variables that the style names
// otherwise, each with its name; empty when it writes the letters.
std::string nameKey(const NotationStyle& style, const MapGeometry& geometry);
// The expression of an answer's cover, and its terms, in a style (by
// default the program's notation).
std::string coverExpression(const Answer& answer, const NotationStyle& style = {});
std::vector<std::string> coverTermTexts(const Answer& answer, const NotationStyle& style = {});
// The picture of a printed answer's map, with its cover's terms when it has
// one. With the group of outputs minimised together that it belongs to, each
// term has its tag and colour by its place among the group's terms, the
// same on every map, and its text names the outputs it feeds ("aC: f, g").
MapPicture answerPicture(const Answer& answer, const NotationStyle& style = {},
                         const AnswerGroup* group = nullptr);

}  // namespace kmap
