// The pictures in the programs that show them: headless Chromium renders the
// SVG to PNG and the pixels at the cells' centres and on the loops' edges
// are read back; pdflatex compiles the TeX document (and the tikzpicture
// pasted into another one) and pdftoppm renders its page. Skipped, with a
// message, where chromium, pdflatex or pdftoppm is not installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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

// The SVG as Chromium draws it, at one device pixel per SVG pixel.
Image renderSvg(const ScratchDirectory& scratch, const std::string& svg, const test::SvgMap& map) {
    const std::string svgFile = scratch.file("map.svg");
    const std::string pngFile = scratch.file("map.png");
    writeFile(svgFile, svg);
    const int width = std::stoi(map.root->at("width"));
    const int height = std::stoi(map.root->at("height"));
    // A generous ceiling, so that a browser that hangs fails the test instead of stalling it.
    std::string command = onPath("timeout") ? "timeout 120 " : "";
    command +=
        "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
        "--disable-component-update --disable-sync --hide-scrollbars "
        "--force-device-scale-factor=1";
    if (geteuid() == 0) command += " --no-sandbox";  // Chromium refuses to run as root inside its sandbox
    command += " --user-data-dir='" + scratch.file("profile") + "' --window-size=" + std::to_string(width) +
               "," + std::to_string(height) + " --screenshot='" + pngFile + "' 'file://" + svgFile + "'";
    const std::string log = scratch.file("chromium.log");
    EXPECT_TRUE(run(command, log)) << logText(log);
    return test::readPng(pngFile);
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

// Checks the colour at the middle of each side of each loop that lies inside
// the grid and that no loop drawn later crosses; returns how many it checked.
int checkLoopEdges(const Image& image, const test::SvgMap& map) {
    int checked = 0;
    // The loops come term by term in printed order, and term n has palette colour n.
    std::vector<std::string> terms;
    for (std::size_t i = 0; i < map.loops.size(); ++i) {
        const Rect loop = rectOf(*map.loops[i]);
        const std::string& term = map.loops[i]->at("data-term");
        if (terms.empty() || terms.back() != term) terms.push_back(term);
        const Rgb colour = parseRgb(std::string(termColour(static_cast<int>(terms.size() - 1)).rgb));
        // The middle of the part that the grid's clip leaves visible.
        const double left = std::max(loop.x, map.grid.x);
        const double top = std::max(loop.y, map.grid.y);
        const double middleX = (left + std::min(loop.x + loop.width, map.grid.x + map.grid.width)) / 2;
        const double middleY = (top + std::min(loop.y + loop.height, map.grid.y + map.grid.height)) / 2;
        const std::pair<double, double> sides[] = {{loop.x, middleY},
                                                   {loop.x + loop.width - 1, middleY},
                                                   {middleX, loop.y},
                                                   {middleX, loop.y + loop.height - 1}};
        for (const auto& [x, y] : sides) {
            if (!map.grid.holds(x, y) || !map.grid.holds(x + 1, y + 1)) continue;  // an open end
            bool crossed = false;
            for (std::size_t j = i + 1; j < map.loops.size(); ++j) {
                crossed = crossed || onOutline(rectOf(*map.loops[j]), map.grid, x + 0.5, y + 0.5, 3);
            }
            if (crossed) continue;
            const Rgb got = image.at(static_cast<int>(x), static_cast<int>(y));
            EXPECT_TRUE(near(got, colour, TOLERANCE))
                << map.loops[i]->at("data-term") << " at " << x << "," << y << ": " << got.red << " "
                << got.green << " " << got.blue;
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

TEST(RenderSvg, ChromiumShowsTheCellsAndTheLoopColours) {
#ifndef KMAP_HAVE_ZLIB
    GTEST_SKIP() << "skipped: the PNG reader needs zlib (zlib1g-dev)";
#else
    if (!onPath("chromium")) GTEST_SKIP() << "skipped: chromium is not installed";
    for (const CoverCase& c : renderedCases()) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        ASSERT_FALSE(scratch.path.empty()) << "no scratch directory";
        const std::string svg = test::answerText(c, OutputFormat::Svg);
        const test::SvgMap map = test::readSvg(svg);
        const Image image = renderSvg(scratch, svg, map);
        ASSERT_GE(image.width, std::stoi(map.root->at("width")));
        ASSERT_GE(image.height, std::stoi(map.root->at("height")));
        for (const auto* cell : map.cells) {
            const Rect box = rectOf(*cell);
            const std::string& value = cell->at("data-value");
            if (value == "x") continue;  // the centre holds the mark
            const Rgb got =
                image.at(static_cast<int>(box.x + box.width / 2), static_cast<int>(box.y + box.height / 2));
            EXPECT_TRUE(near(got, value == "1" ? COVERED : EMPTY, TOLERANCE))
                << "cell " << cell->at("data-row") << "," << cell->at("data-column") << " (" << value
                << "): " << got.red << " " << got.green << " " << got.blue;
        }
        EXPECT_GT(checkLoopEdges(image, map), 0);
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
        EXPECT_EQ(tex.rfind("\\documentclass{article}\n\\usepackage{tikz}\n", 0), 0U);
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

}  // namespace
}  // namespace kmap
