// Every loop of a drawn cover told apart: no two of the first terms share
// colour, line and inset, a one-cell loop stays wide enough to read, and
// every loop (every rectangle of a term, wrapping or not) carries its
// term's tag on a side that lies within the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "batch/writer.h"
#include "picture/picture_layout.h"
#include "tests/support/batch_answers.h"
#include "tests/support/cover_cases.h"
#include "tests/support/svg_map.h"

namespace kmap {
namespace {

using test::CoverCase;

// The picture --print --cover draws for an expression on a map of `variables`.
MapPicture coverPicture(const std::string& expression, int variables, bool formula = false) {
    const CoverCase c{"cover", expression.c_str(), variables, nullptr, false, ""};
    BatchOptions options = test::coverOptions(c, OutputFormat::Svg);
    if (formula) options.source = SourceKind::Formula;
    options.expression = expression;
    const SourceResult source = test::readSource(options);
    EXPECT_EQ(source.error, "");
    return answerPicture(test::answeredGroup(source.group, options).answers.at(0));
}

// A parity function: its minimal cover is every one of its minterms, each a one-cell loop.
constexpr const char* PARITY_OF_SEVEN = "A^B^C^D^E^F^G";

TEST(LoopStyles, NoTwoOfFortyTermsShareColourLineAndInset) {
    BatchOptions options;
    options.settings.gridSize = 7;
    options.settings.fixedFlag = 1;
    options.cover = true;
    options.format = OutputFormat::Svg;
    options.source = SourceKind::Formula;
    BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
    const PipelineOutput answer = pipeline.answerText(PARITY_OF_SEVEN);
    ASSERT_EQ(answer.error, "");
    const test::SvgMap map = test::readSvg(answer.text);
    ASSERT_EQ(map.loops.size(), 64U);
    const double cell = test::rectOf(*map.cells.front()).width;
    // Each loop is one cell: its class gives colour and line, its place in the cell the inset.
    std::set<std::tuple<std::string, long>> seen;
    for (std::size_t i = 0; i < 40; ++i) {
        const test::Rect loop = test::rectOf(*map.loops[i]);
        const double inset = std::fmod(loop.x - map.grid.x, cell);
        EXPECT_NEAR(loop.width, cell - 2 * inset, 1e-6);
        EXPECT_TRUE(seen.emplace(map.loops[i]->at("class"), std::lround(inset * 100)).second)
            << "term " << i << " drawn as an earlier one: " << map.loops[i]->at("class") << ", inset "
            << inset;
    }
}

TEST(LoopStyles, TermsSixApartDifferInLineAndInsetAndEveryOneCellLoopStaysLegible) {
    const MapPicture picture = coverPicture("A", 2);
    const PictureLayout layout = pictureLayout(picture);
    const RectanglePiece oneCell{0, 0, 1, 1};
    std::set<std::tuple<int, int, int>> styles;
    for (int term = 0; term < LOOP_STYLES; ++term) {
        const LoopStyle style = loopStyle(term);
        styles.emplace(style.colour, static_cast<int>(style.line), style.inset);
        if (term >= 6) {
            EXPECT_NE(style.line, loopStyle(term - 6).line) << term;
            EXPECT_NE(style.inset, loopStyle(term - 6).inset) << term;
        }
        // At least half a cell wide and high, inside its cell.
        const Box loop = loopBox(layout, oneCell, term);
        EXPECT_GE(loop.right - loop.left, 0.5) << term;
        EXPECT_GE(loop.bottom - loop.top, 0.5) << term;
    }
    EXPECT_EQ(styles.size(), static_cast<std::size_t>(LOOP_STYLES));
    EXPECT_GE(LOOP_STYLES, 40);
}

// Whether `at` lies on a side of `loop` within `grid`.
bool onSide(Point at, const Box& loop, const Box& grid) {
    constexpr double NEAR = 1e-9;
    const bool inGrid = at.x >= grid.left - NEAR && at.x <= grid.right + NEAR && at.y >= grid.top - NEAR &&
                        at.y <= grid.bottom + NEAR;
    const bool withinX = at.x >= loop.left - NEAR && at.x <= loop.right + NEAR;
    const bool withinY = at.y >= loop.top - NEAR && at.y <= loop.bottom + NEAR;
    const bool vertical = std::abs(at.x - loop.left) < NEAR || std::abs(at.x - loop.right) < NEAR;
    const bool horizontal = std::abs(at.y - loop.top) < NEAR || std::abs(at.y - loop.bottom) < NEAR;
    return inGrid && ((vertical && withinY) || (horizontal && withinX));
}

TEST(LoopTags, EveryLoopCarriesItsTagOnOneOfItsPieces) {
    std::vector<MapPicture> pictures;
    for (const CoverCase& c : test::coverCases()) {
        if (!c.productOfSums) pictures.push_back(coverPicture(c.expression, c.gridSize));
    }
    pictures.push_back(coverPicture(PARITY_OF_SEVEN, 7, true));
    pictures.push_back(coverPicture("ab + AB + aC + cDe + Fg + bE", 7));
    for (const MapPicture& picture : pictures) {
        SCOPED_TRACE(picture.expression);
        const PictureLayout layout = pictureLayout(picture);
        const Box grid = gridBox(layout, picture.geometry);
        const std::vector<TagPlace> tags = tagPlaces(picture, layout);
        std::size_t next = 0;
        for (std::size_t term = 0; term < picture.terms.size(); ++term) {
            for (const MapRectangle& rectangle : picture.terms[term].rectangles) {
                ASSERT_LT(next, tags.size());
                const TagPlace& tag = tags[next++];
                EXPECT_EQ(tag.term, static_cast<int>(term));
                bool onLoop = false;
                for (const RectanglePiece& piece : rectanglePieces(picture.geometry, rectangle)) {
                    onLoop = onLoop || onSide(tag.at, loopBox(layout, piece, static_cast<int>(term)), grid);
                }
                EXPECT_TRUE(onLoop) << picture.terms[term].text << " tag at " << tag.at.x << "," << tag.at.y;
            }
        }
        EXPECT_EQ(next, tags.size());
    }
}

// Where the loops leave room, no two tags stand on each other: the eight
// one-cell loops of four-variable parity, and loops that share cells.
TEST(LoopTags, TagsStandApartWhereTheLoopsLeaveRoom) {
    const MapPicture pictures[] = {
        coverPicture("A^B^C^D", 4, true),
        coverPicture("AB + AC + BC", 3),
        coverPicture("AbC + aC + abcD + cD", 4),
    };
    for (const MapPicture& picture : pictures) {
        SCOPED_TRACE(picture.expression);
        const std::vector<TagPlace> tags = tagPlaces(picture, pictureLayout(picture));
        for (std::size_t i = 0; i < tags.size(); ++i) {
            for (std::size_t j = i + 1; j < tags.size(); ++j) {
                const bool apart = std::abs(tags[i].at.x - tags[j].at.x) >= TAG_SIZE ||
                                   std::abs(tags[i].at.y - tags[j].at.y) >= TAG_SIZE;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
        }
    }
}

}  // namespace
}  // namespace kmap
