#include "picture/tex_writer.h"

#include <algorithm>
#include <string_view>

#include "picture/decimal_text.h"
#include "picture/picture_layout.h"
#include "picture/tex_text.h"

namespace kmap {

namespace {

// The picture is scaled to fit the text width and height of an article page
// (letter or A4).
constexpr double MAX_WIDTH_CM = 12;
constexpr double MAX_HEIGHT_CM = 18;
constexpr double MAX_CELL_CM = 0.6;
constexpr double POINTS_PER_CM = 28.45;
// TikZ does not shrink a corner to fit a loop as SVG does: half the height of the slimmest loop at most.
constexpr double TEX_LOOP_CORNER = 0.15;

// A coordinate in cell widths, at most three decimals.
std::string number(double value) { return decimalText(value, 3); }

std::string point(double x, double y) {
    std::string out(1, '(');
    out += number(x);
    out += ',';
    out += number(y);
    out += ')';
    return out;
}

std::string rectangle(const Box& box) {
    return point(box.left, box.top) + " rectangle " + point(box.right, box.bottom);
}

// "#d62728" as xcolor's HTML model wants it.
std::string htmlColour(std::string_view rgb) {
    std::string out(rgb.substr(1));
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char ch) { return ch >= 'a' ? ch - 'a' + 'A' : ch; });
    return out;
}

// A cell's width in centimetres: as large as allowed while the picture fits the page.
double cellWidth(const PictureLayout& layout) {
    return std::min({MAX_CELL_CM, MAX_WIDTH_CM / layout.width, MAX_HEIGHT_CM / layout.height});
}

// A font of `size` cell widths, for a cell of `cellPoints`.
std::string font(double size, double cellPoints) {
    const double points = size * cellPoints;
    return "\\fontsize{" + number(points) + "}{" + number(points * 1.2) + "}\\selectfont";
}

// The options of the picture: cell widths as units with y growing downwards,
// a font that fits a cell (scalable, so any size is drawn as asked), the
// styles of the loops and the legend's swatches, a dash pattern for each
// line style, and the style of the tags on the loops.
std::string pictureOptions(const PictureLayout& layout) {
    const double cell = cellWidth(layout);
    const double cellPoints = cell * POINTS_PER_CM;
    const std::string loop = "line width=" + number(cellPoints * LOOP_LINE_WIDTH) +
                             "pt,rounded corners=" + number(cellPoints * TEX_LOOP_CORNER) + "pt";
    std::string out = "[x=" + number(cell) + "cm,y=-" + number(cell) + "cm,font=\\sffamily" +
                      font(FONT_SIZE, cellPoints) + ",kmap loop/.style={" + loop + "}";
    for (int line = 1; line < LOOP_LINES; ++line) {
        out += ",kmap line " + std::to_string(line) + "/.style={dash pattern=on " +
               number(LOOP_DASHES[line].on * cellPoints) + "pt off " +
               number(LOOP_DASHES[line].off * cellPoints) + "pt}";
    }
    return out + ",kmap tag/.style={fill=white,inner sep=" + number(cellPoints * 0.03) +
           "pt,font=\\bfseries" + font(TAG_FONT_SIZE, cellPoints) + "}]";
}

// The style of a term's loops: "kmapRed,kmap loop", with its dashes.
std::string loopOptions(const DrawnTerm& term) {
    std::string out = std::string(term.colour.name) + ",kmap loop";
    if (term.style.line != LoopLine::Solid)
        out += ",kmap line " + std::to_string(static_cast<int>(term.style.line));
    return out;
}

// The fixed colours, then one for each palette colour in use.
void defineColours(std::string& out, const MapPicture& picture) {
    struct NamedColour {
        std::string_view name;
        std::string_view rgb;
    };
    constexpr NamedColour FIXED[] = {
        {"kmapOn", ON_CELL_FILL},  {"kmapDontCare", DONT_CARE_FILL},     {"kmapGrid", GRID_LINES},
        {"kmapFrame", FRAME_LINE}, {"kmapDontCareMark", DONT_CARE_MARK}, {"kmapOne", ONE_LABEL},
        {"kmapZero", ZERO_LABEL},
    };
    const auto define = [&out](std::string_view name, std::string_view rgb) {
        out += "\\definecolor{" + std::string(name) + "}{HTML}{" + htmlColour(rgb) + "}";
    };
    for (const NamedColour& colour : FIXED) define(colour.name, colour.rgb);
    if (picture.cellText == CellText::Minterms) define("kmapNumber", NUMBER_TEXT);
    out += '\n';
    for (std::size_t i = 0; i < usedColours(picture); ++i) {
        define(TERM_PALETTE[i].name, TERM_PALETTE[i].rgb);
        out += '\n';
    }
}

// A label's letters and digits, the backslash of a textbook's heading
// ("AB\CD") from the math font, which every font encoding has.
std::string labelText(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        if (ch == '\\') {
            out += "$\\backslash$";
        } else {
            out += ch;
        }
    }
    return out;
}

void writeLabels(std::string& out, const MapPicture& picture, const PictureLayout& layout) {
    // By PictureLabel::Kind.
    constexpr std::string_view STYLES[] = {"anchor=east", "anchor=center", "text=kmapOne", "text=kmapZero",
                                           "anchor=center"};
    const double cellPoints = cellWidth(layout) * POINTS_PER_CM;
    for (const PictureLabel& label : pictureLabels(picture, layout)) {
        std::string style(STYLES[static_cast<int>(label.kind)]);
        if (label.size != FONT_SIZE) style += ",font=" + font(label.size, cellPoints);
        out += "\\node[" + style + ",inner sep=0] at " + point(label.at.x, label.at.y) + " {" +
               labelText(label.text) + "};\n";
    }
}

// With --cells=values or minterms: the value of a cell that holds no x, and
// the minterm number in its corner.
void writeCellText(std::string& out, const MapPicture& picture, const PictureLayout& layout, int r, int c) {
    const char value = picture.values[cellIndex(r, c)];
    const Box box = cellBox(layout, r, c);
    if (picture.cellText != CellText::Marks && value != CELL_DONT_CARE) {
        out += "\\node[inner sep=0] at " + point(box.left + 0.5, box.top + 0.5) + " {" + value + "};\n";
    }
    if (picture.cellText == CellText::Minterms) {
        out += "\\node[anchor=north west,inner sep=0,text=kmapNumber,font=" +
               font(NUMBER_FONT_SIZE, cellWidth(layout) * POINTS_PER_CM) + "] at " +
               point(box.left + NUMBER_INSET, box.top + NUMBER_INSET) + " {" +
               std::to_string(cellNumber(picture, r, c)) + "};\n";
    }
}

void writeCells(std::string& out, const MapPicture& picture, const PictureLayout& layout) {
    const MapGeometry& geometry = picture.geometry;
    for (int r = 0; r < geometry.rowCount; ++r) {
        for (int c = 0; c < geometry.columnCount; ++c) {
            const char value = picture.values[cellIndex(r, c)];
            if (value == CELL_OFF) continue;
            const Box box = cellBox(layout, r, c);
            out += std::string("\\fill[") + (value == CELL_ON ? "kmapOn" : "kmapDontCare") + "] " +
                   rectangle(box) + ";\n";
            if (value == CELL_DONT_CARE) {
                out += "\\node[text=kmapDontCareMark,inner sep=0] at " +
                       point(box.left + 0.5, box.top + 0.5) + " {x};\n";
            }
        }
    }
    const Box grid = gridBox(layout, geometry);
    // The lines one by one: a grid path would step against the downward y axis.
    out += "\\draw[kmapGrid,line width=0.3pt]";
    for (int c = 1; c < geometry.columnCount; ++c) {
        out += ' ' + point(grid.left + c, grid.top) + " -- " + point(grid.left + c, grid.bottom);
    }
    for (int r = 1; r < geometry.rowCount; ++r) {
        out += ' ' + point(grid.left, grid.top + r) + " -- " + point(grid.right, grid.top + r);
    }
    out += ";\n";
    out += "\\draw[kmapFrame,line width=0.8pt] " + rectangle(grid) + ";\n";
    if (picture.cellText == CellText::Marks) return;
    for (int r = 0; r < geometry.rowCount; ++r) {
        for (int c = 0; c < geometry.columnCount; ++c) writeCellText(out, picture, layout, r, c);
    }
}

void writeLoops(std::string& out, const MapPicture& picture, const PictureLayout& layout) {
    if (picture.terms.empty()) return;
    out += "\\begin{scope}\n\\clip " + rectangle(gridBox(layout, picture.geometry)) + ";\n";
    for (std::size_t i = 0; i < picture.terms.size(); ++i) {
        const DrawnTerm& term = picture.terms[i];
        out += "\\begin{scope}[draw=" + loopOptions(term) + "] % " + term.text + "\n";
        for (const MapRectangle& rectangleOnMap : term.rectangles) {
            for (const RectanglePiece& piece : rectanglePieces(picture.geometry, rectangleOnMap)) {
                out += "\\draw " + rectangle(loopBox(layout, piece, static_cast<int>(i))) + ";\n";
            }
        }
        out += "\\end{scope}\n";
    }
    out += "\\end{scope}\n";
}

// The tags on the loops, over the loops and outside the grid's clip.
void writeTags(std::string& out, const MapPicture& picture, const PictureLayout& layout) {
    for (const TagPlace& place : tagPlaces(picture, layout)) {
        const DrawnTerm& term = picture.terms[place.term];
        out += "\\node[kmap tag,text=" + std::string(term.colour.name) + "] at " +
               point(place.at.x, place.at.y) + " {" + term.tag + "};\n";
    }
}

void writeLegend(std::string& out, const MapPicture& picture, const PictureLayout& layout) {
    if (!picture.key.empty()) {
        const Point at = keyPoint(layout);
        out +=
            "\\node[anchor=west,inner sep=0] at " + point(at.x, at.y) + " {" + texText(picture.key) + "};\n";
    }
    // The caption in one node as wide as the picture's content, which LaTeX
    // breaks into lines where the SVG picture breaks its own.
    if (!picture.texCaption.empty()) {
        const Point at = captionPoint(layout, 0);
        std::string text;
        for (const std::string& line : picture.texCaption) text += (text.empty() ? "" : "\\\\ ") + line;
        out += "\\node[anchor=north west,inner sep=0,text width=" +
               number(layout.captionWidth * cellWidth(layout)) + "cm,align=left] at " +
               point(at.x, at.y - 0.5 * LEGEND_LINE_HEIGHT + 0.1) + " {" + text + "};\n";
    }
    for (std::size_t i = 0; i < picture.terms.size(); ++i) {
        const DrawnTerm& term = picture.terms[i];
        const Point at = legendPoint(layout, static_cast<int>(i));
        const std::string name(term.colour.name);
        out += "\\draw[" + loopOptions(term) + "] " + rectangle({at.x, at.y - 0.3, at.x + 1, at.y + 0.3}) +
               ";\n";
        out += "\\node[anchor=west,inner sep=0] at " + point(at.x + 1.3, at.y) + " {\\textcolor{" + name +
               "}{\\textbf{" + term.tag + "}} " + texText(term.text, picture.barEachCharacter) + "};\n";
    }
}

}  // namespace

std::string tikzPicture(const MapPicture& picture) {
    const PictureLayout layout = pictureLayout(picture);
    std::string out = "% Karnaugh map of " + picture.expression + "\n";
    out += "\\begin{tikzpicture}" + pictureOptions(layout) + "\n";
    defineColours(out, picture);
    // The whole picture's extent, so that the margins stay when it is pasted elsewhere.
    out += "\\path[use as bounding box] " + rectangle({0, 0, layout.width, layout.height}) + ";\n";
    writeCells(out, picture, layout);
    writeLabels(out, picture, layout);
    writeLoops(out, picture, layout);
    writeTags(out, picture, layout);
    writeLegend(out, picture, layout);
    out += "\\end{tikzpicture}\n";
    return out;
}

std::string texDocument(const std::vector<NamedPicture>& pictures) {
    std::string out =
        "\\documentclass{article}\n\\usepackage{lmodern}\n\\usepackage{tikz}\n\\pagestyle{empty}\n\\begin{"
        "document}\n";
    for (const NamedPicture& named : pictures) {
        out += "\\noindent " + texText(named.name) + "\\par\\nopagebreak\n\\noindent\n";
        out += tikzPicture(named.picture) + "\\par\\bigskip\n";
    }
    return out + "\\end{document}\n";
}

std::string texDocument(const MapPicture& picture) {
    return "\\documentclass{article}\n\\usepackage{lmodern}\n\\usepackage{tikz}\n\\pagestyle{empty}\n\\begin{"
           "document}\n"
           "\\noindent\n" +
           tikzPicture(picture) + "\\end{document}\n";
}

}  // namespace kmap
