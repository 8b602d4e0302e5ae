#include "picture/svg_writer.h"

#include <algorithm>
#include <string_view>

#include "picture/decimal_text.h"
#include "picture/picture_layout.h"

namespace kmap {

namespace {

// A text's baseline below its middle, in font sizes: halfway between the
// middles of a capital and of a small letter, set apart from the renderer's
// idea of a text's middle (dominant-baseline), which renderers do not share.
constexpr double BASELINE_DROP = 0.32;

// The white edge around a tag's letters, where they cross loop lines.
constexpr double TAG_HALO = 0.12;

// A length in pixels, with at most two decimals and none that are zero.
std::string px(double units) { return decimalText(units * SVG_CELL_PIXELS, 2); }

std::string dashes(const DashPattern& pattern) { return px(pattern.on) + " " + px(pattern.off); }

// Cells, labels and frame; the fills of cells are chosen by data-value.
std::string fixedRules() {
    const auto colour = [](std::string_view rgb) { return std::string(rgb); };
    return "rect[data-value]{stroke:" + colour(GRID_LINES) +
           ";stroke-width:1}rect[data-value=\"1\"]{fill:" + colour(ON_CELL_FILL) +
           "}rect[data-value=\"0\"]{fill:" + colour(OFF_CELL_FILL) +
           "}rect[data-value=\"x\"]{fill:" + colour(DONT_CARE_FILL) +
           "}text{font-family:sans-serif;font-size:" + px(FONT_SIZE) + "px;fill:" + colour(PICTURE_TEXT) +
           ";text-anchor:middle}"
           "text.end{text-anchor:end}text.legend{text-anchor:start}text.legend tspan{font-weight:bold}"
           ".one{fill:" +
           colour(ONE_LABEL) + "}.zero{fill:" + colour(ZERO_LABEL) + "}.dc{fill:" + colour(DONT_CARE_MARK) +
           "}.d1{stroke-dasharray:" + dashes(LOOP_DASHES[1]) +
           "}.d2{stroke-dasharray:" + dashes(LOOP_DASHES[2]) +
           "}.tag text{fill:inherit;font-size:" + px(TAG_FONT_SIZE) +
           "px;font-weight:bold;paint-order:stroke;stroke:" + colour(PICTURE_BACKGROUND) +
           ";stroke-width:" + px(TAG_HALO) + "px;stroke-linejoin:round}";
}

std::string escaped(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

std::string boxAttributes(const Box& box) {
    return "x=\"" + px(box.left) + "\" y=\"" + px(box.top) + "\" width=\"" + px(box.right - box.left) +
           "\" height=\"" + px(box.bottom - box.top) + "\"";
}

// The style sheet: the fixed rules, then a stroke class ("t0") and a fill
// class ("f0") for each palette colour up to the last in use.
std::string styleSheet(const MapPicture& picture) {
    std::string out = "<style type=\"text/css\">";
    out += fixedRules();
    if (picture.cellText == CellText::Minterms) {
        out += ".n{text-anchor:start;font-size:" + px(NUMBER_FONT_SIZE) +
               "px;fill:" + std::string(NUMBER_TEXT) + "}";
    }
    for (std::size_t i = 0; i < usedColours(picture); ++i) {
        const std::string rgb(TERM_PALETTE[i].rgb);
        const std::string index = std::to_string(i);
        out.append(".t").append(index).append("{stroke:").append(rgb).append("}");
        out.append(".f").append(index).append("{fill:").append(rgb).append("}");
    }
    return out + "</style>\n";
}

// The stroke class of a term's loops: its colour ("t0"), and its dashes ("t0 d1").
std::string loopClass(const DrawnTerm& term) {
    std::string out(1, 't');
    out += std::to_string(term.style.colour);
    if (term.style.line != LoopLine::Solid)
        out.append(" d").append(std::to_string(static_cast<int>(term.style.line)));
    return out;
}

std::string fillClass(const DrawnTerm& term) {
    std::string out(1, 'f');
    out += std::to_string(term.style.colour);
    return out;
}

// The x and y of a text of `fontSize` whose middle is `at`.
std::string textPosition(Point at, double fontSize) {
    return "x=\"" + px(at.x) + "\" y=\"" + px(at.y + BASELINE_DROP * fontSize) + '"';
}

// Text centred on `at`; with class "end" it ends there.
void text(std::string& out, Point at, std::string_view cls, std::string_view content,
          double size = FONT_SIZE) {
    out += "<text " + textPosition(at, size);
    if (!cls.empty()) out += " class=\"" + std::string(cls) + "\"";
    if (size != FONT_SIZE) out += " style=\"font-size:" + px(size) + "px\"";
    out += '>' + escaped(content) + "</text>\n";
}

void writeLabels(std::string& out, const MapPicture& picture, const PictureLayout& layout) {
    // By PictureLabel::Kind: a column heading ends at its point, the rest are centred on theirs.
    constexpr std::string_view CLASSES[] = {"end", "", "one", "zero", ""};
    for (const PictureLabel& label : pictureLabels(picture, layout)) {
        text(out, label.at, CLASSES[static_cast<int>(label.kind)], label.text, label.size);
    }
}

// The cells row by row, each row in a group moved down to it, so that a
// cell needs no y of its own.
void writeCells(std::string& out, const MapPicture& picture, const PictureLayout& layout) {
    const MapGeometry& geometry = picture.geometry;
    std::string marks;
    for (int r = 0; r < geometry.rowCount; ++r) {
        const double top = cellBox(layout, r, 0).top;
        out += "<g transform=\"translate(0 " + px(top) + ")\">\n";
        for (int c = 0; c < geometry.columnCount; ++c) {
            const char value = picture.values[cellIndex(r, c)];
            const Box box = cellBox(layout, r, c);
            out += "<rect x=\"" + px(box.left) + "\" width=\"" + px(1) + "\" height=\"" + px(1) +
                   "\" data-row=\"" + std::to_string(r) + "\" data-column=\"" + std::to_string(c) +
                   "\" data-value=\"" + value + "\"/>\n";
            if (value == CELL_DONT_CARE) {
                text(marks, {box.left + 0.5, box.top + 0.5}, "dc", "x");
            } else if (picture.cellText != CellText::Marks) {
                text(marks, {box.left + 0.5, box.top + 0.5}, "v", std::string(1, value));
            }
            if (picture.cellText == CellText::Minterms) {
                const Point corner{box.left + NUMBER_INSET, box.top + NUMBER_INSET + 0.36 * NUMBER_FONT_SIZE};
                marks += "<text " + textPosition(corner, NUMBER_FONT_SIZE) + " class=\"n\">" +
                         std::to_string(cellNumber(picture, r, c)) + "</text>\n";
            }
        }
        out += "</g>\n";
    }
    out += marks;
    out += "<rect " + boxAttributes(gridBox(layout, geometry)) + " fill=\"none\" stroke=\"" +
           std::string(FRAME_LINE) + "\" stroke-width=\"2\"/>\n";
}

// Each piece of each rectangle of each term, clipped at the grid so that a
// piece carried past an edge ends open there.
void writeLoops(std::string& out, const MapPicture& picture, const PictureLayout& layout,
                const std::string& clipId) {
    if (picture.terms.empty()) return;
    out +=
        "<g clip-path=\"url(#" + clipId + ")\" fill=\"none\" stroke-width=\"" + px(LOOP_LINE_WIDTH) + "\">\n";
    for (std::size_t i = 0; i < picture.terms.size(); ++i) {
        const DrawnTerm& term = picture.terms[i];
        const std::string attributes = " rx=\"" + px(LOOP_CORNER) + "\" class=\"" + loopClass(term) +
                                       "\" data-term=\"" + escaped(term.text) + "\"/>\n";
        for (const MapRectangle& rectangle : term.rectangles) {
            for (const RectanglePiece& piece : rectanglePieces(picture.geometry, rectangle)) {
                out += "<rect " + boxAttributes(loopBox(layout, piece, static_cast<int>(i))) + attributes;
            }
        }
    }
    out += "</g>\n";
}

// The tags on the loops, a group for each term that gives them its colour.
void writeTags(std::string& out, const MapPicture& picture, const PictureLayout& layout) {
    int term = -1;
    for (const TagPlace& place : tagPlaces(picture, layout)) {
        const DrawnTerm& drawn = picture.terms[place.term];
        if (place.term != term) {
            if (term >= 0) out += "</g>\n";
            term = place.term;
            out += "<g class=\"tag " + fillClass(drawn) + "\" data-term=\"" + escaped(drawn.text) + "\">\n";
        }
        out += "<text " + textPosition(place.at, TAG_FONT_SIZE) + '>' + drawn.tag + "</text>\n";
    }
    if (term >= 0) out += "</g>\n";
}

// The swatches in one group that gives them their stroke, then the lines of text.
void writeLegend(std::string& out, const MapPicture& picture, const PictureLayout& layout) {
    if (!picture.key.empty()) {
        const Point at = keyPoint(layout);
        out += "<text " + textPosition(at, FONT_SIZE) + " class=\"legend\">" + escaped(picture.key) +
               "</text>\n";
    }
    const std::vector<std::string> caption = wrappedLines(picture.caption, layout.captionWidth);
    for (std::size_t line = 0; line < caption.size(); ++line) {
        out += "<text " + textPosition(captionPoint(layout, static_cast<int>(line)), FONT_SIZE) +
               " class=\"legend\">" + escaped(caption[line]) + "</text>\n";
    }
    if (picture.terms.empty()) return;
    out += "<g fill=\"none\" stroke-width=\"" + px(LOOP_LINE_WIDTH) + "\">\n";
    for (std::size_t i = 0; i < picture.terms.size(); ++i) {
        const Point at = legendPoint(layout, static_cast<int>(i));
        const Box swatch{at.x, at.y - 0.3, at.x + 1, at.y + 0.3};
        out += "<rect " + boxAttributes(swatch) + " rx=\"" + px(0.15) + "\" class=\"" +
               loopClass(picture.terms[i]) + "\"/>\n";
    }
    out += "</g>\n";
    for (std::size_t i = 0; i < picture.terms.size(); ++i) {
        const DrawnTerm& term = picture.terms[i];
        const Point at = legendPoint(layout, static_cast<int>(i));
        out += "<text " + textPosition({at.x + 1.3, at.y}, FONT_SIZE) + " class=\"legend\"><tspan class=\"" +
               fillClass(term) + "\">" + term.tag + "</tspan> " + escaped(term.text) + "</text>\n";
    }
}

// Everything of one map after its title, its clipping path named `clipId`.
std::string mapContent(const MapPicture& picture, const PictureLayout& layout, const std::string& clipId) {
    std::string out = styleSheet(picture);
    out += "<defs><clipPath id=\"" + clipId + "\"><rect " + boxAttributes(gridBox(layout, picture.geometry)) +
           "/></clipPath></defs>\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"" + std::string(PICTURE_BACKGROUND) + "\"/>\n";
    writeLabels(out, picture, layout);
    writeCells(out, picture, layout);
    writeLoops(out, picture, layout, clipId);
    writeTags(out, picture, layout);
    writeLegend(out, picture, layout);
    return out;
}

// The document's start: as wide as what holds it, the height following; a
// renderer with nothing to fill draws the viewBox's size, SVG_CELL_PIXELS a cell.
std::string documentStart(double width, double height, const std::string& title) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"100%\" viewBox=\"0 0 " +
           px(width) + " " + px(height) + "\">\n<title>" + escaped(title) + "</title>\n";
}

// The height of the line that names an output above its map.
constexpr double NAME_LINE = 1.5;

}  // namespace

std::string svgDocument(const MapPicture& picture) {
    const PictureLayout layout = pictureLayout(picture);
    return documentStart(layout.width, layout.height, "Karnaugh map of " + picture.expression) +
           mapContent(picture, layout, "grid") + "</svg>\n";
}

std::string svgDocument(const std::vector<NamedPicture>& pictures) {
    double width = 0;
    double height = 0;
    std::vector<PictureLayout> layouts;
    for (const NamedPicture& named : pictures) {
        layouts.push_back(pictureLayout(named.picture));
        width = std::max(width, layouts.back().width);
        height += NAME_LINE + layouts.back().height;
    }
    std::string out =
        documentStart(width, height, "Karnaugh maps of " + std::to_string(pictures.size()) + " outputs");
    out += "<rect width=\"100%\" height=\"100%\" fill=\"" + std::string(PICTURE_BACKGROUND) + "\"/>\n";
    double top = 0;
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const PictureLayout& layout = layouts[k];
        out += "<text " + textPosition({0.5, top + 1.1}, FONT_SIZE) + " class=\"legend\">" +
               escaped(pictures[k].name) + "</text>\n";
        top += NAME_LINE;
        // Each map in a viewport of its own, its clipping path named apart.
        out += "<svg x=\"0\" y=\"" + px(top) + "\" width=\"" + px(layout.width) + "\" height=\"" +
               px(layout.height) + "\" viewBox=\"0 0 " + px(layout.width) + " " + px(layout.height) + "\">\n";
        out += mapContent(pictures[k].picture, layout, "grid" + std::to_string(k)) + "</svg>\n";
        top += layout.height;
    }
    return out + "</svg>\n";
}

}  // namespace kmap
