#include "picture/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "console/utf8.h"

namespace kmap {

namespace {

// The legend entry of the longest term: a swatch, the tag, a space, the text.
double legendEntryWidth(const MapPicture& picture) {
    std::size_t longest = 0;
    for (const DrawnTerm& term : picture.terms) longest = std::max(longest, shownCharacters(term.text));
    return 1.5 + static_cast<double>(longest + 3) * CHARACTER_WIDTH;
}

// A textbook's heading of both axes: "AB\CD".
std::string cornerHeading(const MapPicture& picture) {
    return axisLetters(picture.geometry, picture.axes, MapAxis::Rows) + "\\" +
           axisLetters(picture.geometry, picture.axes, MapAxis::Columns);
}

double textWidth(std::size_t characters) { return static_cast<double>(characters) * CHARACTER_WIDTH; }

// The width of the rows' codes in a textbook's layout.
double rowCodeWidth(const MapPicture& picture) {
    return textWidth(picture.axes.headingSlots[static_cast<int>(MapAxis::Rows)].size());
}

}  // namespace

PictureLayout pictureLayout(const MapPicture& picture) {
    const MapGeometry& geometry = picture.geometry;
    const bool headings = picture.labels == GridLabels::Digits;
    PictureLayout layout;
    layout.labelLeft = PICTURE_MARGIN;
    layout.labelTop = PICTURE_MARGIN;
    if (picture.axes.layout == MapLayout::Textbook) {
        // One band of column codes above the grid, the heading at its left
        // end, over the column of row codes.
        const double left = std::max(textWidth(cornerHeading(picture).size()), rowCodeWidth(picture)) + 0.2;
        layout.gridLeft = PICTURE_MARGIN + left + 0.1;
        layout.gridTop = PICTURE_MARGIN + LABEL_ROW_HEIGHT + 0.1;
    } else {
        // Headings need room for the column headings left of the labels and a
        // band above the grid for the row headings.
        const int labelColumns = std::max(geometry.rowVariableCount, headings ? 1 : 0);
        const int headingBand = headings && geometry.rowVariableCount > 0 ? 1 : 0;
        layout.gridLeft = PICTURE_MARGIN + labelColumns * LABEL_COLUMN_WIDTH + 0.1;
        layout.gridTop =
            PICTURE_MARGIN + (geometry.columnVariableCount + headingBand) * LABEL_ROW_HEIGHT + 0.1;
    }
    const double gridRight = layout.gridLeft + geometry.columnCount;
    layout.legendTop = layout.gridTop + geometry.rowCount + 0.5;
    layout.legendColumnWidth = legendEntryWidth(picture);
    const double keyWidth = static_cast<double>(shownCharacters(picture.key)) * CHARACTER_WIDTH;
    const double contentWidth = std::max({gridRight - PICTURE_MARGIN, layout.legendColumnWidth, keyWidth});
    layout.legendColumns = std::max(1, static_cast<int>(contentWidth / layout.legendColumnWidth));
    const auto terms = static_cast<int>(picture.terms.size());
    layout.legendLines = (terms + layout.legendColumns - 1) / layout.legendColumns;
    const int keyLines = picture.key.empty() ? 0 : 1;
    layout.hasKey = !picture.key.empty();
    layout.captionWidth = contentWidth;
    layout.captionLines = static_cast<int>(wrappedLines(picture.caption, contentWidth).size());
    layout.width = PICTURE_MARGIN + contentWidth + PICTURE_MARGIN;
    layout.height = layout.legendTop +
                    (layout.legendLines + keyLines + layout.captionLines) * LEGEND_LINE_HEIGHT +
                    PICTURE_MARGIN;
    return layout;
}

Point labelCentre(const PictureLayout& layout, int slot, int line) {
    const int k = slot / 2;
    if (slot % 2 == 0) return {layout.gridLeft + line + 0.5, layout.labelTop + (k + 0.5) * LABEL_ROW_HEIGHT};
    return {layout.labelLeft + (k + 0.5) * LABEL_COLUMN_WIDTH, layout.gridTop + line + 0.5};
}

Point headingPoint(const PictureLayout& layout, int slot) {
    const int k = slot / 2;
    if (slot % 2 == 0) return {layout.gridLeft - 0.15, layout.labelTop + (k + 0.5) * LABEL_ROW_HEIGHT};
    return {layout.labelLeft + (k + 0.5) * LABEL_COLUMN_WIDTH, layout.gridTop - 0.1 - 0.5 * LABEL_ROW_HEIGHT};
}

Box cellBox(const PictureLayout& layout, int mapRow, int mapColumn) {
    const double left = layout.gridLeft + mapColumn;
    const double top = layout.gridTop + mapRow;
    return {left, top, left + 1, top + 1};
}

Box gridBox(const PictureLayout& layout, const MapGeometry& geometry) {
    return {layout.gridLeft, layout.gridTop, layout.gridLeft + geometry.columnCount,
            layout.gridTop + geometry.rowCount};
}

Box loopBox(const PictureLayout& layout, const RectanglePiece& piece, int term) {
    const double inset = LOOP_INSETS[loopStyle(term).inset];
    const Box first = cellBox(layout, piece.row, piece.column);
    const Box last = cellBox(layout, piece.row + piece.rowCount - 1, piece.column + piece.columnCount - 1);
    return {piece.openLeft ? first.left - 1 : first.left + inset,
            piece.openTop ? first.top - 1 : first.top + inset,
            piece.openRight ? last.right + 1 : last.right - inset,
            piece.openBottom ? last.bottom + 1 : last.bottom - inset};
}

Point legendPoint(const PictureLayout& layout, int term) {
    const int column = term % layout.legendColumns;
    const int line = term / layout.legendColumns;
    return {PICTURE_MARGIN + column * layout.legendColumnWidth,
            layout.legendTop + (line + 0.5) * LEGEND_LINE_HEIGHT};
}

Point captionPoint(const PictureLayout& layout, int line) {
    const double lines = layout.legendLines + (layout.hasKey ? 1 : 0) + line;
    return {PICTURE_MARGIN, layout.legendTop + (lines + 0.5) * LEGEND_LINE_HEIGHT};
}

std::vector<std::string> wrappedLines(const std::vector<std::string>& lines, double width) {
    const auto most = std::max<std::size_t>(1, static_cast<std::size_t>(width / CHARACTER_WIDTH));
    std::vector<std::string> out;
    for (const std::string& text : lines) {
        std::string line;
        std::size_t shown = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find(' ', at + 1), text.size());
            const std::string_view word(text.data() + at, end - at);
            const std::size_t wordShown = shownCharacters(word);
            if (shown > 0 && shown + wordShown > most) {
                out.push_back(line);
                // The next line starts with the word, without its space.
                const std::string_view rest = word.substr(word.front() == ' ' ? 1 : 0);
                line.assign(rest);
                shown = shownCharacters(rest);
            } else {
                line.append(word);
                shown += wordShown;
            }
            at = end;
        }
        out.push_back(line);
    }
    return out;
}

Point keyPoint(const PictureLayout& layout) {
    return {PICTURE_MARGIN, layout.legendTop + (layout.legendLines + 0.5) * LEGEND_LINE_HEIGHT};
}

namespace {

Box intersection(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The places on one piece's loop where its tag may stand, best first: the
// ends of its closed sides (tags near corners stay clear of the cell's
// middle), then the sides' middles.
void addCandidates(std::vector<Point>& candidates, const Box& loop, const RectanglePiece& piece) {
    const double along = std::max(LOOP_CORNER, TAG_SIZE / 2);
    const double left = std::min(loop.left + along, (loop.left + loop.right) / 2);
    const double right = std::max(loop.right - along, (loop.left + loop.right) / 2);
    const double top = std::min(loop.top + along, (loop.top + loop.bottom) / 2);
    const double bottom = std::max(loop.bottom - along, (loop.top + loop.bottom) / 2);
    if (!piece.openTop) candidates.insert(candidates.end(), {{left, loop.top}, {right, loop.top}});
    if (!piece.openBottom) candidates.insert(candidates.end(), {{left, loop.bottom}, {right, loop.bottom}});
    if (!piece.openLeft) candidates.insert(candidates.end(), {{loop.left, top}, {loop.left, bottom}});
    if (!piece.openRight) candidates.insert(candidates.end(), {{loop.right, top}, {loop.right, bottom}});
    const Point middle{(loop.left + loop.right) / 2, (loop.top + loop.bottom) / 2};
    if (!piece.openTop) candidates.push_back({middle.x, loop.top});
    if (!piece.openBottom) candidates.push_back({middle.x, loop.bottom});
}

bool clashes(const std::vector<TagPlace>& placed, Point at) {
    return std::any_of(placed.begin(), placed.end(), [&](const TagPlace& other) {
        return std::abs(other.at.x - at.x) < TAG_SIZE && std::abs(other.at.y - at.y) < TAG_SIZE;
    });
}

}  // namespace

std::vector<TagPlace> tagPlaces(const MapPicture& picture, const PictureLayout& layout) {
    const Box grid = gridBox(layout, picture.geometry);
    std::vector<TagPlace> placed;
    std::vector<Point> candidates;
    for (std::size_t i = 0; i < picture.terms.size(); ++i) {
        const int term = static_cast<int>(i);
        for (const MapRectangle& rectangle : picture.terms[i].rectangles) {
            candidates.clear();
            for (const RectanglePiece& piece : rectanglePieces(picture.geometry, rectangle)) {
                addCandidates(candidates, intersection(loopBox(layout, piece, term), grid), piece);
            }
            const auto free = std::find_if(candidates.begin(), candidates.end(),
                                           [&](Point at) { return !clashes(placed, at); });
            placed.push_back({term, free != candidates.end() ? *free : candidates.front()});
        }
    }
    return placed;
}

namespace {

// The heading and the codes of a textbook's layout; a column's code in a
// font small enough to fit its column.
std::vector<PictureLabel> textbookLabels(const MapPicture& picture, const PictureLayout& layout) {
    using Kind = PictureLabel::Kind;
    const MapGeometry& geometry = picture.geometry;
    const double band = layout.labelTop + 0.5 * LABEL_ROW_HEIGHT;
    std::vector<PictureLabel> labels;
    labels.push_back({Kind::ColumnHeading, {layout.gridLeft - 0.15, band}, cornerHeading(picture)});
    const double codeWidth = textWidth(picture.axes.headingSlots[static_cast<int>(MapAxis::Columns)].size());
    const double columnSize = codeWidth > 0.9 ? FONT_SIZE * 0.9 / codeWidth : FONT_SIZE;
    for (int c = 0; c < geometry.columnCount; ++c) {
        labels.push_back({Kind::Code,
                          {layout.gridLeft + c + 0.5, band},
                          lineCode(picture.axes, MapAxis::Columns, c),
                          columnSize});
    }
    const double rowX = layout.gridLeft - 0.15 - rowCodeWidth(picture) / 2;
    for (int r = 0; r < geometry.rowCount; ++r) {
        labels.push_back(
            {Kind::Code, {rowX, layout.gridTop + r + 0.5}, lineCode(picture.axes, MapAxis::Rows, r)});
    }
    return labels;
}

}  // namespace

std::vector<PictureLabel> pictureLabels(const MapPicture& picture, const PictureLayout& layout) {
    using Kind = PictureLabel::Kind;
    if (picture.axes.layout == MapLayout::Textbook) return textbookLabels(picture, layout);
    const MapGeometry& geometry = picture.geometry;
    std::vector<PictureLabel> labels;
    for (int slot = 0; slot < geometry.variableCount; ++slot) {
        const bool column = slotAxis(slot) == MapAxis::Columns;
        if (picture.labels == GridLabels::Digits) {
            labels.push_back({column ? Kind::ColumnHeading : Kind::RowHeading, headingPoint(layout, slot),
                              geometry.letters[slot]});
        }
        const int lines = axisLineCount(geometry, slotAxis(slot));
        for (int line = 0; line < lines; ++line) {
            const bool one = labelDigit(line, axisPosition(slot)) == '1';
            labels.push_back({one ? Kind::One : Kind::Zero, labelCentre(layout, slot, line),
                              std::string(1, axisLabel(picture, slot, line))});
        }
    }
    return labels;
}

}  // namespace kmap
