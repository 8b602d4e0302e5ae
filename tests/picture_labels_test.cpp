// The headings and axis labels of the drawings are those the map screen
// draws, for every kind of labels a grid type gives: the same characters on
// the same lines, a heading exactly where the screen has one, and ones told
// from zeros by the screen's colours.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "console/screen_console.h"
#include "map/map_screen.h"
#include "picture/picture_layout.h"
#include "tests/support/map_test_support.h"

namespace kmap {
namespace {

using Kind = PictureLabel::Kind;

TEST(PictureLabels, AreTheMapScreensLabelsAndHeadings) {
    const struct {
        Settings settings;
        const char* expression;
    } maps[] = {
        {test::fixedAt(4), "Ab + cD"}, {test::scanned(6), "dB + a"}, {test::scanned(0), "A"},
        {test::scanned(0), "aB"},      {test::fixedAt(11), "A"},     {test::scanned(0), "+"},
    };
    for (const float gridType : {0.0F, 1.0F, 0.5F}) {
        for (const auto& m : maps) {
            SCOPED_TRACE(std::string(m.expression) + " with grid type " + std::to_string(gridType));
            const MapGeometry geometry = computeMapGeometry(m.settings, m.expression);
            const GridLabels labels = gridLabels(gridType);
            ScreenConsole console;
            drawMapScreen(console, labels, geometry);
            const Screen& screen = console.screen();
            const MapPicture picture = mapPicture(m.expression, geometry, {}, labels);
            const std::vector<PictureLabel> drawn = pictureLabels(picture, pictureLayout(picture));
            std::size_t at = 0;
            for (int slot = 0; slot < geometry.variableCount; ++slot) {
                const MapAxis axis = slotAxis(slot);
                const int k = axisPosition(slot);
                const bool column = axis == MapAxis::Columns;
                const Cell heading = column ? screen.cell(columnLabelRow(k), geometry.frameLeft)
                                            : screen.cell(geometry.frameTop, rowLabelColumn(k));
                if (heading.code != ' ') {
                    ASSERT_LT(at, drawn.size());
                    EXPECT_EQ(drawn[at].kind, column ? Kind::ColumnHeading : Kind::RowHeading) << slot;
                    EXPECT_EQ(drawn[at].text, std::string(1, static_cast<char>(heading.code))) << slot;
                    ++at;
                }
                for (int line = 0; line < axisLineCount(geometry, axis); ++line, ++at) {
                    const ScreenPosition cell = cellPosition(geometry, column ? 0 : line, column ? line : 0);
                    const Cell shown = column ? screen.cell(columnLabelRow(k), cell.column)
                                              : screen.cell(cell.row, rowLabelColumn(k));
                    ASSERT_LT(at, drawn.size());
                    EXPECT_EQ(drawn[at].text, std::string(1, static_cast<char>(shown.code)))
                        << slot << " " << line;
                    EXPECT_EQ(drawn[at].kind,
                              shown.foreground == colour::LIGHT_GREEN ? Kind::One : Kind::Zero)
                        << slot << " " << line;
                }
            }
            EXPECT_EQ(at, drawn.size()) << "labels the map screen does not draw";
        }
    }
}

}  // namespace
}  // namespace kmap
