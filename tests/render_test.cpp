// The pictures in the programs that show them: headless Chromium and
// librsvg's rsvg-convert render the SVG to PNG and the pixels at the cells'
// centres, on the loops' edges and of the text are read back; pdflatex
// compiles the TeX document (and the tikzpicture pasted into another one)
// and pdftoppm renders its page. Skipped, with a message, where chromium and
// rsvg-convert, or pdflatex or pdftoppm, are not installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "batch/map_function.h"
#include "picture/cover_map.h"
#include "picture/svg_writer.h"
#include "picture/term_marks.h"
#include "picture/tex_writer.h"
#include "tests/support/cover_cases.h"
#include "tests/support/image_reader.h"
#include "tests/support/svg_map.h"

namespace kmap {
namespace {

using test::CoverCase;
using test::Image;
using test::near;
using test::parseRgb;
using test::Rect;
using test::Rgb;

constexpr int TOLERANCE = 12;
const Rgb COVERED = parseRgb("#c9d3e3");
const Rgb EMPTY = parseRgb("#ffffff");
const Rgb DONT_CARE_MARK = parseRgb("#7a5b00");

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    const std::string list = path;
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto end = std::min(list.find(':', start), list.size());
        const std::string file = list.substr(start, end - start) + "/" + program;
        if (access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A fresh directory for one test's files, removed afterwards.
struct ScratchDirectory {
    ScratchDirectory() {
        std::string name = ::testing::TempDir() + "kmap-render-XXXXXX";
        path = mkdtemp(name.data()) != nullptr ? name : "";
    }
    ~ScratchDirectory() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

// Runs a shell command with its output in `log`; true on exit status 0.
bool run(const std::string& command, const std::string& log) {
    return std::system((command + " >'" + log + "' 2>&1").c_str()) == 0;
}

std::string logText(const std::string& log) {
    try {
        return test::fileBytes(log);
    } catch (const std::exception&) {
        return "";
    }
}

// The renderers of SVG the tests run, each where it is installed.
enum class SvgRenderer { Chromium, Rsvg };

// Device pixels per SVG pixel: the loops' lines are thinner than two pixels.
constexpr double SCALE = 2;

// The picture's size in SVG pixels: its viewBox.
std::pair<double, double> viewSize(const test::SvgMap& map) {
    double x = 0, y = 0, width = 0, height = 0;
    EXPECT_EQ(std::sscanf(map.root->at("viewBox").c_str(), "%lf %lf %lf %lf", &x, &y, &width, &height), 4);
    return {width, height};
}

// A rendered picture and where its SVG pixels fall on it: the picture fills
// the width it is given and keeps its shape, centred.
struct Rendered {
    Image image;
    double scale = 1;
    double left = 0;
    double top = 0;
    Rgb at(double x, double y) const {
        return image.at(static_cast<int>(left + x * scale), static_cast<int>(top + y * scale));
    }
};

Rendered placed(Image image, const test::SvgMap& map) {
    const auto [width, height] = viewSize(map);
    Rendered rendered;
    rendered.scale = std::min(image.width / width, image.height / height);
    rendered.left = (image.width - width * rendered.scale) / 2;
    rendered.top = (image.height - height * rendered.scale) / 2;
    rendered.image = std::move(image);
    return rendered;
}

// The SVG as Chromium or librsvg draws it, SCALE device pixels per SVG pixel.
Rendered renderSvg(const ScratchDirectory& scratch, const std::string& svg, const test::SvgMap& map,
                   SvgRenderer renderer) {
    const std::string svgFile = scratch.file("map.svg");
    const std::string pngFile = scratch.file("map.png");
    writeFile(svgFile, svg);
    const auto [width, height] = viewSize(map);
    // A generous ceiling, so that a renderer that hangs fails the test instead of stalling it.
    std::string command = onPath("timeout") ? "timeout 120 " : "";
    if (renderer == SvgRenderer::Rsvg) {
        command += "rsvg-convert --zoom=2 -o '" + pngFile + "' '" + svgFile + "'";
    } else {
        command +=
            "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
            "--disable-component-update --disable-sync --hide-scrollbars "
            "--force-device-scale-factor=2";
        if (geteuid() == 0) command += " --no-sandbox";  // Chromium refuses to run as root inside its sandbox
        command += " --user-data-dir='" + scratch.file("profile") +
                   "' --window-size=" + std::to_string(static_cast<int>(std::ceil(width))) + "," +
                   std::to_string(static_cast<int>(std::ceil(height))) + " --screenshot='" + pngFile +
                   "' 'file://" + svgFile + "'";
    }
    const std::string log = scratch.file("renderer.log");
    EXPECT_TRUE(run(command, log)) << logText(log);
    Rendered rendered = placed(test::readPng(pngFile), map);
    EXPECT_NEAR(rendered.scale, SCALE, 0.05);
    return rendered;
}

// The renderers installed, with the name of each for the traces.
std::vector<std::pair<SvgRenderer, std::string>> installedRenderers() {
    std::vector<std::pair<SvgRenderer, std::string>> renderers;
    if (onPath("chromium")) renderers.emplace_back(SvgRenderer::Chromium, "chromium");
    if (onPath("rsvg-convert")) renderers.emplace_back(SvgRenderer::Rsvg, "rsvg-convert");
    return renderers;
}

// Whether (x, y) lies within `band` pixels of the outline of `loop` (clipped to the grid).
bool onOutline(const Rect& loop, const Rect& grid, double x, double y, double band) {
    if (!grid.holds(x, y)) return false;
    const bool withinX = x > loop.x - band && x < loop.x + loop.width + band;
    const bool withinY = y > loop.y - band && y < loop.y + loop.height + band;
    const bool nearVertical = std::abs(x - loop.x) < band || std::abs(x - loop.x - loop.width) < band;
    const bool nearHorizontal = std::abs(y - loop.y) < band || std::abs(y - loop.y - loop.height) < band;
    return (nearVertical && withinY) || (nearHorizontal && withinX);
}

// The palette colour of a loop, from its class ("t2" or "t2 d1").
Rgb loopColour(const test::XmlElement& loop) {
    const std::string& cls = loop.at("class");
    EXPECT_EQ(cls[0], 't') << cls;
    return parseRgb(std::string(TERM_PALETTE.at(std::stoul(cls.substr(1))).rgb));
}

// Whether a pixel of `colour` lies on the side through (x, y) within half a
// cell of it, along the side (`across` false: horizontally): a dashed or
// dotted line has gaps, a tag stands on it here and there.
bool sideShows(const Rendered& rendered, double x, double y, bool vertical, Rgb colour) {
    for (double step = -10; step <= 10; step += 0.5) {
        const Rgb got = vertical ? rendered.at(x, y + step) : rendered.at(x + step, y);
        if (near(got, colour, TOLERANCE)) return true;
    }
    return false;
}

// The points where the tags on the loops stand (their baselines).
std::vector<std::pair<double, double>> tagPoints(const test::SvgMap& map) {
    std::vector<std::pair<double, double>> points;
    map.root->forEach([&](const test::XmlElement& element) {
        if (element.name != "text" || element.parent == nullptr || !element.parent->has("class")) return;
        if (element.parent->at("class").rfind("tag ", 0) != 0) return;
        points.emplace_back(std::stod(element.at("x")), std::stod(element.at("y")));
    });
    return points;
}

// Checks the colour near the middle of each side of each loop that lies
// inside the grid and that no loop drawn later crosses nor a tag covers;
// returns how many it checked.
int checkLoopEdges(const Rendered& rendered, const test::SvgMap& map) {
    const auto tags = tagPoints(map);
    int checked = 0;
    for (std::size_t i = 0; i < map.loops.size(); ++i) {
        const Rect loop = rectOf(*map.loops[i]);
        const Rgb colour = loopColour(*map.loops[i]);
        // The middle of the part that the grid's clip leaves visible.
        const double left = std::max(loop.x, map.grid.x);
        const double top = std::max(loop.y, map.grid.y);
        const double middleX = (left + std::min(loop.x + loop.width, map.grid.x + map.grid.width)) / 2;
        const double middleY = (top + std::min(loop.y + loop.height, map.grid.y + map.grid.height)) / 2;
        struct Side {
            double x, y;
            bool vertical;
        };
        const Side sides[] = {{loop.x, middleY, true},
                              {loop.x + loop.width, middleY, true},
                              {middleX, loop.y, false},
                              {middleX, loop.y + loop.height, false}};
        for (const Side& side : sides) {
            if (!map.grid.holds(side.x - 1, side.y - 1) || !map.grid.holds(side.x + 1, side.y + 1)) continue;
            bool crossed = false;
            for (std::size_t j = i + 1; j < map.loops.size(); ++j) {
                crossed = crossed || onOutline(rectOf(*map.loops[j]), map.grid, side.x, side.y, 12);
            }
            for (const auto& [x, y] : tags)
                crossed = crossed || (std::abs(x - side.x) < 10 && std::abs(y - side.y) < 12);
            if (crossed) continue;
            EXPECT_TRUE(sideShows(rendered, side.x, side.y, side.vertical, colour))
                << map.loops[i]->at("data-term") << " at " << side.x << "," << side.y;
            ++checked;
        }
    }
    return checked;
}

std::vector<CoverCase> renderedCases() {
    std::vector<CoverCase> cases;
    for (const CoverCase& c : test::coverCases()) {
        const std::string name = c.name;
        if (name == "corners" || name == "wrap-rows" || name == "overlapping" || name == "product" ||
            name == "dont-care-used" || name == "six-variables" || name == "eleven-variables") {
            cases.push_back(c);
        }
    }
    return cases;
}

TEST(RenderSvg, BothRenderersShowTheCellsAndTheLoopColours) {
#ifndef KMAP_HAVE_ZLIB
    GTEST_SKIP() << "skipped: the PNG reader needs zlib (zlib1g-dev)";
#else
    const auto renderers = installedRenderers();
    if (renderers.empty()) GTEST_SKIP() << "skipped: neither chromium nor rsvg-convert is installed";
    for (const auto& [renderer, rendererName] : renderers) {
        for (const CoverCase& c : renderedCases()) {
            SCOPED_TRACE(rendererName + " " + c.name);
            ScratchDirectory scratch;
            ASSERT_FALSE(scratch.path.empty()) << "no scratch directory";
            const std::string svg = test::answerText(c, OutputFormat::Svg);
            const test::SvgMap map = test::readSvg(svg);
            const Rendered rendered = renderSvg(scratch, svg, map, renderer);
            for (const auto* cell : map.cells) {
                const Rect box = rectOf(*cell);
                const std::string& value = cell->at("data-value");
                if (value == "x") continue;  // the centre holds the mark
                const Rgb got = rendered.at(box.x + box.width / 2, box.y + box.height / 2);
                EXPECT_TRUE(near(got, value == "1" ? COVERED : EMPTY, TOLERANCE))
                    << "cell " << cell->at("data-row") << "," << cell->at("data-column") << " (" << value
                    << "): " << got.red << " " << got.green << " " << got.blue;
            }
            EXPECT_GT(checkLoopEdges(rendered, map), 0);
        }
    }
#endif
}

// The middle of the ink of `colour` (within `tolerance`) inside `box`, in
// SVG pixels; false when there is none.
bool inkCentre(const Rendered& rendered, const Rect& box, Rgb colour, int tolerance, double& x, double& y) {
    double sumX = 0, sumY = 0, count = 0;
    for (double py = box.y; py < box.y + box.height; py += 1 / rendered.scale) {
        for (double px = box.x; px < box.x + box.width; px += 1 / rendered.scale) {
            if (!near(rendered.at(px, py), colour, tolerance)) continue;
            sumX += px;
            sumY += py;
            ++count;
        }
    }
    if (count == 0) return false;
    // The middle of a device pixel, back in SVG pixels.
    x = sumX / count + 0.5 / rendered.scale;
    y = sumY / count + 0.5 / rendered.scale;
    return true;
}

// The x of a don't-care cell stands in the cell's middle, and the labels of
// a row on its middle line, in both renderers: the text is placed without
// the renderer's own idea of a text's middle.
TEST(RenderSvg, TextStandsInTheMiddleOfItsCellInBothRenderers) {
#ifndef KMAP_HAVE_ZLIB
    GTEST_SKIP() << "skipped: the PNG reader needs zlib (zlib1g-dev)";
#else
    const auto renderers = installedRenderers();
    if (renderers.empty()) GTEST_SKIP() << "skipped: neither chromium nor rsvg-convert is installed";
    const CoverCase cases[] = {
        {"dont-cares", "AbC + aBcD", 4, "ABcD + abC + ABCd", false, ""},
        {"five-variables", "AbE + abcE", 5, "aBcdE + ABCDe + abCDE", false, ""},
        {"digits", "AbE + abcE", 5, "aBcdE + abCDE", false, "", 0},
    };
    const Rgb one = parseRgb("#11702a");
    const Rgb zero = parseRgb("#b3261e");
    for (const auto& [renderer, rendererName] : renderers) {
        for (const CoverCase& c : cases) {
            SCOPED_TRACE(rendererName + " " + c.name);
            ScratchDirectory scratch;
            ASSERT_FALSE(scratch.path.empty()) << "no scratch directory";
            const std::string svg = test::answerText(c, OutputFormat::Svg, false);
            const test::SvgMap map = test::readSvg(svg);
            const Rendered rendered = renderSvg(scratch, svg, map, renderer);
            int marks = 0;
            for (const auto* cell : map.cells) {
                const Rect box = rectOf(*cell);
                const double tenth = box.width / 10;
                if (cell->at("data-value") == "x") {
                    double x = 0, y = 0;
                    ASSERT_TRUE(inkCentre(rendered, box, DONT_CARE_MARK, 60, x, y));
                    EXPECT_NEAR(x, box.x + box.width / 2, tenth) << "x of the mark";
                    EXPECT_NEAR(y, box.y + box.height / 2, tenth) << "y of the mark";
                    ++marks;
                }
                if (cell->at("data-column") != "0") continue;
                // The row's labels, left of the grid.
                const Rect band{0, box.y, box.x, box.height};
                for (const Rgb colour : {one, zero}) {
                    double x = 0, y = 0;
                    if (!inkCentre(rendered, band, colour, 60, x, y)) continue;
                    EXPECT_NEAR(y, box.y + box.height / 2, tenth) << "labels of row " << cell->at("data-row");
                }
            }
            EXPECT_GT(marks, 0);
        }
    }
#endif
}

// Whether some pixel of the page has (about) this colour.
bool shows(const Image& image, Rgb colour) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (near(image.at(x, y), colour, 24)) return true;
        }
    }
    return false;
}

// Compiles a LaTeX document and renders its first page.
Image compileAndRender(const ScratchDirectory& scratch, const std::string& name, const std::string& tex) {
    writeFile(scratch.file(name + ".tex"), tex);
    const std::string log = scratch.file(name + ".run");
    EXPECT_TRUE(
        run("cd '" + scratch.path + "' && pdflatex -interaction=nonstopmode -halt-on-error " + name + ".tex",
            log))
        << logText(log);
    EXPECT_TRUE(run(
        "pdftoppm -r 100 -f 1 -singlefile '" + scratch.file(name + ".pdf") + "' '" + scratch.file(name) + "'",
        log))
        << logText(log);
    return test::readPpm(scratch.file(name + ".ppm"));
}

TEST(RenderTex, PdflatexCompilesTheDocumentAndThePictureAlone) {
    if (!onPath("pdflatex") || !onPath("pdftoppm"))
        GTEST_SKIP() << "skipped: pdflatex or pdftoppm is not installed";
    for (const CoverCase& c : renderedCases()) {
        const std::string name = c.name;
        if (name != "overlapping" && name != "dont-care-used" && name != "eleven-variables") continue;
        SCOPED_TRACE(name);
        ScratchDirectory scratch;
        ASSERT_FALSE(scratch.path.empty()) << "no scratch directory";
        const std::string tex = test::answerText(c, OutputFormat::Tex);
        EXPECT_EQ(tex.rfind("\\documentclass{article}\n\\usepackage{lmodern}\n\\usepackage{tikz}\n", 0), 0U);
        const Image page = compileAndRender(scratch, "map", tex);
        EXPECT_TRUE(shows(page, COVERED));
        if (c.dontCare != nullptr) {
            EXPECT_TRUE(shows(page, DONT_CARE_MARK)) << "the x of a don't-care cell";
        }
        const test::PrintedMap printed = test::readPrintedMap(test::answerText(c, OutputFormat::Text));
        for (std::size_t term = 0; term < printed.legend.size() && term < TERM_PALETTE.size(); ++term) {
            EXPECT_TRUE(shows(page, parseRgb(std::string(TERM_PALETTE[term].rgb))))
                << "colour of term " << term;
        }
        // The tikzpicture between "\begin{tikzpicture}" and its end, pasted twice into another document.
        const auto begin = tex.find("\\begin{tikzpicture}");
        const auto end = tex.find("\\end{tikzpicture}") + std::string("\\end{tikzpicture}").size();
        const std::string picture = tex.substr(begin, end - begin);
        const Image pasted = compileAndRender(
            scratch, "pasted",
            "\\documentclass[12pt]{article}\n\\usepackage{tikz}\n\\begin{document}\nA figure:\n\n" + picture +
                "\n\nand again:\n\n" + picture + "\n\\end{document}\n");
        EXPECT_TRUE(shows(pasted, parseRgb(std::string(TERM_PALETTE[0].rgb))));
    }
}

// Maps of 2 to 11 variables, each with a cover of many terms, in both
// layouts (the textbook's with minterm numbers) and with the caption, fit one page
// in a font that is drawn at the size asked: no font is substituted, no box
// is overfull.
TEST(RenderTex, EveryMapFitsOnePageInItsOwnFontSize) {
    if (!onPath("pdflatex")) GTEST_SKIP() << "skipped: pdflatex is not installed";
    const std::string terms[] = {"Ab", "aBc", "AcD", "bDe", "aEf", "BfG", "cGh", "CHi", "dIj", "DJk", "eKA"};
    for (int variables = 2; variables <= 11; ++variables) {
        SCOPED_TRACE(variables);
        // The terms whose letters all lie on the map.
        std::string expression;
        for (const std::string& term : terms) {
            const bool onMap = std::all_of(term.begin(), term.end(),
                                           [&](char letter) { return (letter | 0x20) - 'a' < variables; });
            if (!onMap) continue;
            if (!expression.empty()) expression += " + ";
            expression += term;
        }
        const CoverCase c{"page", expression.c_str(), variables, nullptr, false, ""};
        for (const MapLayout layout : {MapLayout::Screen, MapLayout::Textbook}) {
            SCOPED_TRACE(layout == MapLayout::Screen ? "screen" : "textbook");
            BatchOptions options = test::coverOptions(c, OutputFormat::Tex);
            options.layout = layout;
            options.caption = true;
            // The textbook's map with every cell's value and minterm number too.
            if (layout == MapLayout::Textbook) options.cells = CellText::Minterms;
            BatchPipeline pipeline(options, {GlyphSet::Utf8, false});
            ScratchDirectory scratch;
            ASSERT_FALSE(scratch.path.empty()) << "no scratch directory";
            writeFile(scratch.file("map.tex"), pipeline.answerText(c.expression).text);
            const std::string log = scratch.file("map.run");
            EXPECT_TRUE(run(
                "cd '" + scratch.path + "' && pdflatex -interaction=nonstopmode -halt-on-error map.tex", log))
                << logText(log);
            const std::string texLog = logText(scratch.file("map.log"));
            EXPECT_EQ(texLog.find("Font Warning"), std::string::npos) << texLog;
            EXPECT_EQ(texLog.find("Overfull"), std::string::npos) << texLog;
            EXPECT_NE(texLog.find("Output written on map.pdf (1 page"), std::string::npos) << texLog;
        }
    }
}

}  // namespace
}  // namespace kmap
