// A worksheet for a set: the ten problems of the set on one A4 page for the
// pupil, then the answer key on a page of its own; and for all the sets at
// once, a page listing every set's answers first. The layout is data (lines,
// rectangles and texts at positions in millimetres from the page's top
// left corner), which each front-end draws with its own toolkit: the
// program to PDF, the page to SVG for the browser's print. Plain C++: no
// toolkit.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ProblemSet.h"

namespace Worksheet {

// A4 portrait, in millimetres.
inline constexpr double PageWidth = 210;
inline constexpr double PageHeight = 297;

// An inch is 25.4 mm and 72 points, the unit of the texts' sizes.
inline constexpr double MillimetresPerInch = 25.4;
inline constexpr double MillimetresPerPoint = MillimetresPerInch / 72;

// The typeface of every text, best first: a Japanese Gothic that sets each
// full-width character one em wide and every other character (ASCII) half
// an em, as TextWidth reckons: IPA Gothic (free desktops; Debian's
// fonts-ipafont-gothic, which the program depends on), MS Gothic (Windows),
// Osaka's fixed-pitch face (Macs), Noto Sans Mono CJK JP (Chromebooks, free
// desktops), VL Gothic (free desktops). Each under the names a toolkit may
// know it by. The program's PDF uses the first of them that is installed;
// the page's print names them all, then the browser's monospace, so that a
// computer with the same face prints the same.
inline constexpr std::array<std::string_view, 7> Families{
    "IPAGothic",  "IPAゴシック",           "MS Gothic", "ＭＳ ゴシック",
    "Osaka-Mono", "Noto Sans Mono CJK JP", "VL Gothic"};

// The width of a text set in Families at `points`, in millimetres: one em
// for each full-width character, half an em for each other.
double TextWidth(std::string_view text, double points);

// How every line ends and every outline turns a corner.
enum class Cap { Butt, Square, Round };
enum class Join { Miter, Round, Bevel };
struct Pen {
    // Square ends and mitred corners: the edges of a figure meet with no
    // notch at a corner, as they do on the screen's square pixels.
    Cap cap = Cap::Square;
    Join join = Join::Miter;
};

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

// Where a figure (or the key) is drawn, what it shows in words (a screen
// reader's name for it where the front-end has one), its own lines, and
// where it is read among the page's texts.
struct Picture {
    double left, top, width, height;
    std::string words;
    // Its lines: page.lines[firstLine, firstLine + lineCount). No other
    // line is the picture's, whatever area it crosses.
    std::size_t firstLine = 0, lineCount = 0;
    // It is read after page.texts[0, readAfter): a figure after its
    // question, the key before its caption.
    std::size_t readAfter = 0;
};

struct Page {
    std::string title; // what the page is, e.g. 「密度の練習問題（セット7）」
    Pen pen;
    std::vector<Line> lines; // the pictures' and the page's own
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
