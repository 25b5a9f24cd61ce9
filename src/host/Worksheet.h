// A worksheet for a set: the ten problems of the set on one A4 page for the
// pupil, then the answer key on a page of its own; and for all the sets at
// once, a page listing every set's answers first. The layout is data (lines,
// rectangles and texts at positions in millimetres from the page's top
// left corner), which each front-end draws with its own toolkit: the
// program to PDF, the page to SVG for the browser's print. Plain C++: no
// toolkit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/ProblemSet.h"

namespace Worksheet {

// A4 portrait, in millimetres.
inline constexpr double PageWidth = 210;
inline constexpr double PageHeight = 297;

// Millimetres per layout pixel of the form for every figure and the key:
// one scale for all, so that the blocks compare as on the screen.
inline constexpr double FigureScale = 0.2;

struct Line {
    double x1, y1, x2, y2;
    double width; // stroke width, mm
};

struct Box {
    double left, top, width, height;
    double stroke; // outline width, mm
};

enum class Anchor { Start, Middle, End };

struct Text {
    double x, y;      // the baseline's point at the anchor
    double points;    // font size in points (1/72 inch)
    std::string text; // UTF-8
    Anchor anchor = Anchor::Start;
    bool bold = false;
};

// Where a figure (or the key) is drawn, and what it shows in words: a
// screen reader's name for it where the front-end has one.
struct Picture {
    double left, top, width, height;
    std::string words;
};

struct Page {
    std::string title; // what the page is, e.g. 「密度の練習問題（セット7）」
    std::vector<Line> lines;
    std::vector<Box> boxes;
    std::vector<Text> texts;
    std::vector<Picture> pictures;
};

// The pupil's page and the answer key of a set, 0 to SetCount - 1.
std::vector<Page> ForSet(int set);

// Every set: first a page listing each set's ten answers and its first two
// weights (so that a teacher tells a pupil's set from the first problems
// they saw), then each set's two pages in order.
std::vector<Page> ForAllSets();

} // namespace Worksheet
