// The drawing surface's picture in device pixels, at the ratios of real
// screens: phones and zoomed-out or scaled-down pages below 1, desktops at
// 125-175 %, high-density screens at 2 to 4 (the drawing's limits, 0.25
// and 4, included). Each line of every figure and
// of the key is checked against what a pupil must see, in terms of the ideal
// segment rather than of the pen: drawn whole and without gaps, equally
// wide, nowhere off its path, in pure colours; and the surface clears
// completely whatever was drawn at whatever ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DrawingChecks.h"
#include "RecordingForm.h"
#include "figure/CubeFigure.h"
#include "host/Drawing.h"

namespace {

constexpr Colour Black{0, 0, 0};
constexpr double Ratios[] = {0.25, 0.5, 0.75, 0.86, 0.95, 1,   1.25, 1.5,
                             1.75, 2,   2.25, 2.5,  3,    3.5, 4};

// The key and the figures lie within this part of the form.
constexpr int SurfaceWidth = 420;
constexpr int SurfaceHeight = 400;

struct Pixel {
    int x, y;
    friend auto operator<=>(const Pixel&, const Pixel&) = default;
};

Colour At(const Drawing& d, int x, int y) {
    const std::uint8_t* p = d.Pixels() + (static_cast<std::size_t>(y) * d.DeviceWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

// The yellow pixels of the buffer, or of a rectangle of it.
std::vector<Pixel> YellowPixels(const Drawing& d, Drawing::Area area = {0, 0, INT_MAX, INT_MAX}) {
    std::vector<Pixel> yellow;
    for (int y = area.top; y < std::min(area.bottom, d.DeviceHeight()); ++y) {
        for (int x = area.left; x < std::min(area.right, d.DeviceWidth()); ++x) {
            if (At(d, x, y) == Yellow) {
                yellow.push_back({x, y});
            }
        }
    }
    return yellow;
}

// The rectangle around the pixels; empty ({}) where there are none.
Drawing::Area Around(const std::vector<Pixel>& pixels) {
    if (pixels.empty()) {
        return {};
    }
    Drawing::Area around{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Pixel& p : pixels) {
        around = {std::min(around.left, p.x), std::min(around.top, p.y),
                  std::max(around.right, p.x + 1), std::max(around.bottom, p.y + 1)};
    }
    return around;
}

// Every pixel yellow or black (no blend), and opaque.
::testing::AssertionResult OnlyYellowAndBlack(const Drawing& d) {
    const std::string stray = StrayPixel(d, {Yellow, Black});
    return stray.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << stray;
}

// Every distinct segment of the key and of all 35 figures.
std::set<Segment> AllSegments() {
    std::set<Segment> all;
    auto add = [&all](const RecordingForm& form) {
        for (const Segment& s : form.Segments()) {
            all.insert(s);
        }
    };
    RecordingForm key;
    UnitCubeKey(key);
    add(key);
    for (int footprint = 1; footprint <= FootprintCount; ++footprint) {
        for (int layers = 1; layers <= MaxLayers; ++layers) {
            RecordingForm figure;
            DrawCubeStack(figure, footprint, layers);
            add(figure);
        }
    }
    return all;
}

// Distance in device pixels from the centre of device pixel p to the
// segment's path: the line through the centres of its end pixels, (x + 1/2) r.
double DistanceToPath(const Segment& s, double r, Pixel p) {
    const double ax = (s.x1 + 0.5) * r, ay = (s.y1 + 0.5) * r;
    const double bx = (s.x2 + 0.5) * r, by = (s.y2 + 0.5) * r;
    const double px = p.x + 0.5, py = p.y + 0.5;
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 == 0 ? 0 : std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Whether the pixel is in the rectangle of the buffer, and yellow.
bool YellowIn(const Drawing& d, const Drawing::Area& area, int x, int y) {
    return area.left <= x && x < area.right && area.top <= y && y < area.bottom &&
           At(d, x, y) == Yellow;
}

// The yellow pixels of a rectangle of the buffer touch (8 neighbours): one
// piece.
bool Connected(const Drawing& d, const Drawing::Area& area, const std::vector<Pixel>& pixels) {
    if (pixels.empty()) {
        return false;
    }
    const int width = area.right - area.left;
    std::vector<char> seen(static_cast<std::size_t>(width) * (area.bottom - area.top));
    const auto first = [&](const Pixel& p) {
        return !std::exchange(seen[(p.y - area.top) * width + p.x - area.left], 1);
    };
    std::size_t count = 1;
    std::vector<Pixel> todo{pixels.front()};
    first(pixels.front());
    while (!todo.empty()) {
        const Pixel p = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Pixel q{p.x + dx, p.y + dy};
                if (YellowIn(d, area, q.x, q.y) && first(q)) {
                    ++count;
                    todo.push_back(q);
                }
            }
        }
    }
    return count == pixels.size();
}

// The lengths of the runs of yellow across the segment: for a level line,
// down each column it spans; for an upright one, along each row; for a
// slanted one, along each row. The ends (where the pen turns) are left out.
std::vector<int> CrossSections(const std::vector<Pixel>& yellow, const Segment& s) {
    const bool level = s.y1 == s.y2;
    std::map<int, std::vector<int>> lines; // column (level) or row -> positions across
    for (const Pixel& p : yellow) {
        if (level) {
            lines[p.x].push_back(p.y);
        } else {
            lines[p.y].push_back(p.x);
        }
    }
    std::vector<int> widths;
    if (lines.size() <= 4) {
        return widths;
    }
    auto first = std::next(lines.begin(), 2);
    auto last = std::prev(lines.end(), 2);
    for (auto at = first; at != last; ++at) {
        std::vector<int>& across = at->second;
        std::sort(across.begin(), across.end());
        const bool contiguous = across.back() - across.front() + 1 == int(across.size());
        widths.push_back(contiguous ? int(across.size()) : -1);
    }
    return widths;
}

class EachRatio : public ::testing::TestWithParam<double> {};

TEST_P(EachRatio, EveryLineOfTheFiguresWholeEquallyWideAndOnItsPath) {
    const double r = GetParam();
    const int pen = std::max(1, int(std::lround(r)));
    Drawing d(SurfaceWidth, SurfaceHeight, Black);
    d.SetRatio(r);
    for (const Segment& s : AllSegments()) {
        SCOPED_TRACE(::testing::Message() << "ratio " << r << ", segment (" << s.x1 << "," << s.y1
                                          << ")-(" << s.x2 << "," << s.y2 << ")");
        d.Clear();
        d.TakeChanged();
        d.Line(s.x1, s.y1, s.x2, s.y2, Yellow);
        // Only the pixels near the segment are read (the whole buffer for
        // each would take seconds at the larger ratios): the line changed
        // none beyond them.
        const Drawing::Area around =
            d.DeviceTouched({std::min(s.x1, s.x2) - 4, std::min(s.y1, s.y2) - 4,
                             std::max(s.x1, s.x2) + 5, std::max(s.y1, s.y2) + 5});
        for (const Drawing::Area& changed : d.TakeChanged()) {
            ASSERT_TRUE(Holds(around, changed));
        }
        const std::vector<Pixel> yellow = YellowPixels(d, around);
        // Drawn, in one piece: no gap anywhere along it.
        ASSERT_TRUE(Connected(d, around, yellow));
        // Every point of the path has a yellow pixel within one device pixel.
        const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1) * r;
        const int samples = int(std::ceil(length * 4)) + 1;
        for (int i = 0; i <= samples; ++i) {
            const double t = double(i) / samples;
            const double x = (s.x1 + 0.5 + t * (s.x2 - s.x1)) * r;
            const double y = (s.y1 + 0.5 + t * (s.y2 - s.y1)) * r;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    near = YellowIn(d, around, int(std::floor(x)) + dx, int(std::floor(y)) + dy);
                }
            }
            ASSERT_TRUE(near) << "nothing drawn near (" << x << ", " << y << ")";
        }
        // Nothing off the path: within half the pen and one pixel of it.
        for (const Pixel& p : yellow) {
            ASSERT_LE(DistanceToPath(s, r, p), pen / 2.0 + 1) << p.x << "," << p.y;
        }
        // Equally wide: a level or upright line is the pen's width across.
        // A slanted one at 45 degrees is the pen's square swept along it:
        // 2 w - 1 pixels along each row, a few rows w or 2 w where the line
        // steps straight up or sideways (its ends on whole device pixels
        // make its slope a little off 1), and 2 w - 1 on average.
        const std::vector<int> widths = CrossSections(yellow, s);
        if (widths.empty()) {
            continue;
        }
        const bool slanted = s.x1 != s.x2 && s.y1 != s.y2;
        const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
        if (slanted) {
            EXPECT_GE(*narrowest, pen);
            EXPECT_LE(*widest, 2 * pen);
            const double mean = std::accumulate(widths.begin(), widths.end(), 0.0) / widths.size();
            EXPECT_NEAR(mean, 2 * pen - 1, 0.5);
        } else {
            EXPECT_EQ(*narrowest, pen);
            EXPECT_EQ(*widest, pen);
        }
    }
}

TEST_P(EachRatio, KeyAndEachFigureInPureColoursAndClearedCompletely) {
    const double r = GetParam();
    Drawing d(SurfaceWidth, SurfaceHeight, Black);
    Drawing fresh(SurfaceWidth, SurfaceHeight, Black);
    fresh.SetRatio(r);
    for (int footprint = 1; footprint <= FootprintCount; ++footprint) {
        for (int layers = 1; layers <= MaxLayers; ++layers) {
            SCOPED_TRACE(::testing::Message()
                         << "ratio " << r << ", footprint " << footprint << ", layers " << layers);
            // Drawn at another ratio first, then redrawn at this one: what a
            // change of zoom or screen does.
            d.SetRatio(footprint % 2 ? 1.0 : 2.5);
            RecordingForm figure;
            UnitCubeKey(figure);
            DrawCubeStack(figure, footprint, layers);
            for (const Segment& s : figure.Segments()) {
                d.Line(s.x1, s.y1, s.x2, s.y2, Yellow);
            }
            d.SetRatio(r);
            ASSERT_TRUE(OnlyYellowAndBlack(d));
            // The same as drawn at this ratio from the start.
            fresh.Clear();
            for (const Drawing::Stroke& s : d.Strokes()) {
                fresh.Line(s.x1, s.y1, s.x2, s.y2, s.colour);
            }
            const std::size_t bytes = std::size_t{4} * d.DeviceWidth() * d.DeviceHeight();
            ASSERT_TRUE(std::equal(d.Pixels(), d.Pixels() + bytes, fresh.Pixels()));
            // The inked bounds are exactly around the lines' pixels, and
            // those lie where the pen can reach from the part of the form
            // the figures are drawn on (the largest figure reaches its
            // right and bottom edges).
            const Drawing::Area around = Around(YellowPixels(d));
            ASSERT_EQ(d.InkedBounds(), around);
            const Drawing::Area reach = d.PenCovering({0, 0, FiguresRight, FiguresBottom});
            ASSERT_TRUE(Holds(reach, around));
            if (footprint == FootprintCount && layers == MaxLayers) {
                EXPECT_EQ(std::pair(around.right, around.bottom),
                          std::pair(reach.right, reach.bottom));
            }
            d.Clear();
            ASSERT_EQ(StrayPixel(d, {Black}), "");
            ASSERT_TRUE(d.Strokes().empty());
            ASSERT_TRUE(d.InkedBounds().Empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drawing, EachRatio, ::testing::ValuesIn(Ratios),
                         [](const ::testing::TestParamInfo<double>& info) {
                             std::string name = std::to_string(info.param);
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "r" + name.substr(0, name.find_last_not_of("0_") + 1);
                         });

// At whole ratios a line is exactly the layout's pixels, each as an r x r
// block: the picture at 2 is the picture at 1 enlarged where lines run level
// or upright.
TEST(Drawing, WholeRatiosCoverWholeLayoutPixels) {
    for (const int r : {1, 2, 3, 4}) {
        Drawing d(100, 100, Black);
        d.SetRatio(r);
        d.Line(10, 20, 40, 20, Yellow);
        d.Line(50, 5, 50, 30, Yellow);
        std::set<Pixel> expected;
        for (int x = 10; x <= 40; ++x) {
            for (int i = 0; i < r * r; ++i) {
                expected.insert({x * r + i % r, 20 * r + i / r});
            }
        }
        for (int y = 5; y <= 30; ++y) {
            for (int i = 0; i < r * r; ++i) {
                expected.insert({50 * r + i % r, y * r + i / r});
            }
        }
        const std::vector<Pixel> yellow = YellowPixels(d);
        EXPECT_EQ(std::set<Pixel>(yellow.begin(), yellow.end()), expected) << "ratio " << r;
    }
}

// Between device and layout pixels, for repainting: the window asks to
// repaint the layout rectangle that covers the device pixels that changed
// (LayoutCovering), then copies the device pixels that the rectangle it
// paints touches (DeviceTouched); those must hold every changed pixel, at
// any ratio and up to the buffer's last row and column, whose edge need not
// fall on a layout pixel's. Every left and right edge of the buffer's
// columns, and every top and bottom of its rows, at the table's ratios,
// every hundredth from 0.25 to 4 and browsers' zoom steps through float.
TEST(Drawing, AreasBetweenDeviceAndLayoutPixelsMakeARoundTrip) {
    std::vector<double> ratios(std::begin(Ratios), std::end(Ratios));
    for (int hundredths = 25; hundredths <= 400; ++hundredths) {
        ratios.push_back(hundredths / 100.0);
    }
    ratios.insert(ratios.end(), {0.3333333432674408, 0.6666666865348816, 1.100000023841858,
                                 1.3333333730697632, 2.625});
    const auto check = [](Drawing& d, double r, int width, int height) {
        d.SetRatio(r);
        const int w = d.DeviceWidth(), h = d.DeviceHeight();
        std::vector<Drawing::Area> areas;
        for (int x = 0; x < w; ++x) {
            areas.push_back({x, 0, x + 1, h});
        }
        for (int y = 0; y < h; ++y) {
            areas.push_back({0, y, w, y + 1});
        }
        for (const Drawing::Area& a : areas) {
            const Drawing::Area layout = d.LayoutCovering(a);
            const Drawing::Area back = d.DeviceTouched(layout);
            ASSERT_TRUE(0 <= layout.left && layout.right <= width && 0 <= layout.top &&
                        layout.bottom <= height)
                << "ratio " << r << ": " << layout.left << "," << layout.top << " " << layout.right
                << "," << layout.bottom;
            ASSERT_TRUE(Holds(back, a))
                << "ratio " << r << ": device " << a.left << "," << a.top << " " << a.right << ","
                << a.bottom << " comes back as " << back.left << "," << back.top << " "
                << back.right << "," << back.bottom;
        }
    };
    Drawing small(97, 61, Black);
    for (const double r : ratios) {
        check(small, r, 97, 61);
    }
    Drawing form(792, 573, Black);
    for (auto r = std::rbegin(Ratios); r != std::rend(Ratios); ++r) { // (one buffer for all)
        check(form, *r, 792, 573);
    }
}

// Coordinates anywhere in int's range, at any ratio: every conversion stays
// in its range (the sanitizer build's float-cast check watches), and what
// lies beyond the surface comes back cut to it.
TEST(Drawing, FarCoordinatesStayInRange) {
    EXPECT_EQ(Drawing::PenStart(2000000000, 4), 8000000000);
    EXPECT_EQ(Drawing::PenStart(INT_MIN, 4), std::int64_t{INT_MIN} * 4);
    EXPECT_EQ(Drawing::PenStart(INT_MAX, 1e300), Drawing::PenStart(INT_MAX, 4));
    EXPECT_EQ(Drawing::PenWidth(1e300), 4);
    Drawing d(792, 573, Black);
    for (const double r : {0.25, 1.0, 4.0}) {
        d.SetRatio(r);
        const Drawing::Area buffer{0, 0, d.DeviceWidth(), d.DeviceHeight()};
        EXPECT_EQ(d.DeviceTouched({INT_MIN, INT_MIN, INT_MAX, INT_MAX}), buffer) << r;
        EXPECT_EQ(d.DeviceTouched({-2000000000, -5, 2000000000, 1000000000}), buffer) << r;
        EXPECT_TRUE(d.DeviceTouched({2000000000, 0, INT_MAX, 1}).Empty()) << r;
        EXPECT_EQ(d.LayoutCovering({INT_MIN, INT_MIN, INT_MAX, INT_MAX}),
                  (Drawing::Area{0, 0, 792, 573}))
            << r;
        EXPECT_TRUE(d.LayoutCovering({INT_MIN, 0, -1000000000, 1}).Empty()) << r;
    }
}

// The toolkits' native order puts blue first.
TEST(Drawing, PixelsInEitherByteOrder) {
    for (const auto order : {Drawing::ByteOrder::Rgba, Drawing::ByteOrder::Bgra}) {
        Drawing d(10, 10, Colour{1, 2, 3}, order);
        d.Line(2, 5, 7, 5, Colour{250, 251, 252});
        const std::uint8_t* background = d.Pixels();
        const std::uint8_t* line = d.Pixels() + (5 * 10 + 4) * 4;
        const bool rgba = order == Drawing::ByteOrder::Rgba;
        EXPECT_EQ(std::vector(background, background + 4),
                  (std::vector<std::uint8_t>{rgba ? std::uint8_t{1} : std::uint8_t{3}, 2,
                                             rgba ? std::uint8_t{3} : std::uint8_t{1}, 255}));
        EXPECT_EQ(std::vector(line, line + 4),
                  (std::vector<std::uint8_t>{rgba ? std::uint8_t{250} : std::uint8_t{252}, 251,
                                             rgba ? std::uint8_t{252} : std::uint8_t{250}, 255}));
    }
}

// Strokes partly or wholly off the surface, and ratios out of range or not
// numbers: nothing is written outside the buffer (the sanitizers watch), and
// the visible part of a line is where it would be on a larger surface.
TEST(Drawing, StrokesOffTheSurfaceAreClipped) {
    Drawing d(100, 80, Black);
    for (const double r : {0.0, -1.0, std::nan(""), 1e9, 0.01, 1.5}) {
        d.SetRatio(r);
        EXPECT_GE(d.Ratio(), Drawing::MinRatio);
        EXPECT_LE(d.Ratio(), Drawing::MaxRatio);
        d.Line(-1000000, 40, 2000000000, 40, Yellow);
        d.Line(-2147483647, -2147483647, 2147483647, 2147483647, Yellow);
        d.Line(500, 500, 600, 600, Yellow);
        d.Box(-5, -5, 104, 84, Yellow);
        ASSERT_TRUE(OnlyYellowAndBlack(d));
        d.Clear();
        EXPECT_TRUE(YellowPixels(d).empty());
    }
    d.SetRatio(1);
    d.Line(-100, 40, 200, 40, Yellow);
    d.Line(30, -50, 30, 500, Yellow);
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(At(d, x, 40), Yellow) << x;
    }
    for (int y = 0; y < 80; ++y) {
        EXPECT_EQ(At(d, 30, y), Yellow) << y;
    }
    EXPECT_EQ(YellowPixels(d).size(), 100U + 80U - 1U);
}

// The rule written out plainly, as tests/pixels/figure_rule.py has it: the
// pen stepped one device pixel at a time from the pen at one end to the pen
// at the other (Bresenham), on a plane without edges; the pixels of it that
// lie in the buffer.
std::set<Pixel> WholeLine(const Segment& s, double r, const Drawing& d) {
    const std::int64_t pen = Drawing::PenWidth(r);
    std::int64_t x = Drawing::PenStart(s.x1, r), y = Drawing::PenStart(s.y1, r);
    const std::int64_t xEnd = Drawing::PenStart(s.x2, r), yEnd = Drawing::PenStart(s.y2, r);
    const std::int64_t dx = std::abs(xEnd - x), dy = -std::abs(yEnd - y);
    const int stepX = x < xEnd ? 1 : -1, stepY = y < yEnd ? 1 : -1;
    std::int64_t error = dx + dy;
    std::set<Pixel> pixels;
    for (;;) {
        for (std::int64_t i = 0; i < pen * pen; ++i) {
            const std::int64_t px = x + i % pen, py = y + i / pen;
            if (0 <= px && px < d.DeviceWidth() && 0 <= py && py < d.DeviceHeight()) {
                pixels.insert({int(px), int(py)});
            }
        }
        if (x == xEnd && y == yEnd) {
            return pixels;
        }
        const std::int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

// What differs between the pixels drawn and those expected, or "".
std::string Differences(const std::vector<Pixel>& drawn, const std::set<Pixel>& expected) {
    const std::set<Pixel> got(drawn.begin(), drawn.end());
    std::vector<Pixel> missing, extra;
    std::set_difference(expected.begin(), expected.end(), got.begin(), got.end(),
                        std::back_inserter(missing));
    std::set_difference(got.begin(), got.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    std::string what;
    for (const auto& [name, list] : {std::pair{"missing", &missing}, std::pair{"extra", &extra}}) {
        if (!list->empty()) {
            what += std::to_string(list->size()) + " " + name + " (first " +
                    std::to_string(list->front().x) + "," + std::to_string(list->front().y) + ") ";
        }
    }
    return what;
}

// A line is the same device pixels however much of it lies off the
// surface: lines on its last column and row and on those just past them
// (which draw nothing, and take no pixel past the buffer: the sanitizer
// build's bounds assertions watch), slanted lines cut by each edge and by
// two, and lines from far beyond: inside the surface each is the whole
// line, stepped from end to end, and the inked bounds are exactly around
// its pixels (empty where it has none).
TEST(Drawing, LinesCutByTheEdgesAsDrawnWhole) {
    constexpr int W = 100, H = 80;
    const Segment lines[] = {// The last column and row, and the two past each; dots at the corner.
                             {W - 1, 0, W - 1, H - 1},
                             {W, 0, W, H - 1},
                             {W + 1, -5, W + 1, H + 5},
                             {0, H - 1, W - 1, H - 1},
                             {-5, H, W + 5, H},
                             {0, H + 1, W - 1, H + 1},
                             {W - 1, H - 1, W - 1, H - 1},
                             {W, H, W, H},
                             // Slanted onto them and along them.
                             {W - 1, 0, W + 1, H - 1},
                             {0, H - 1, W - 1, H + 1},
                             {W - 3, 0, W, H + 40},
                             // Slanted, cut by the bottom, the right, the left and the top edge.
                             {90, 5, 10, 170},
                             {5, 70, 130, 20},
                             {-30, 10, 60, 75},
                             {50, -40, 20, 60},
                             {10, 170, 90, 5},
                             {130, 20, 5, 70},
                             {60, 75, -30, 10},
                             {20, 60, 50, -40},
                             // By two edges.
                             {-20, -30, 120, 95},
                             {110, -10, -15, 70},
                             {-7, 79, 83, -3},
                             {150, 90, -60, -45}};
    for (const double r : Ratios) {
        Drawing d(W, H, Black);
        d.SetRatio(r);
        for (const Segment& s : lines) {
            d.Clear();
            d.Line(s.x1, s.y1, s.x2, s.y2, Yellow);
            const std::vector<Pixel> yellow = YellowPixels(d);
            EXPECT_EQ(Differences(yellow, WholeLine(s, r, d)), "")
                << "ratio " << r << ", (" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2
                << ")";
            EXPECT_EQ(d.InkedBounds(), Around(yellow))
                << "ratio " << r << ", (" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2
                << ")";
        }
        // From far beyond the surface, even from the ends of int's range:
        // the same as the part of the same path near it. (Slanted at 45
        // degrees at every ratio; at a slope of 1/2 at whole ratios, where
        // the pen's places scale exactly.)
        struct Far {
            Segment whole, near;
            bool everyRatio;
        };
        const Far far[] = {
            {{INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX}, {0, 0, W, W}, true},
            {{INT_MAX, INT_MAX, -1000000000, -1000000000}, {W, W, 0, 0}, true},
            {{-2000000000, -1000000000, 2000000000, 1000000000}, {0, 0, 2 * W, W}, false}};
        for (const auto& [whole, near, everyRatio] : far) {
            if (!everyRatio && r != std::round(r)) {
                continue;
            }
            d.Clear();
            d.Line(near.x1, near.y1, near.x2, near.y2, Yellow);
            const std::vector<Pixel> expected = YellowPixels(d);
            d.Clear();
            d.Line(whole.x1, whole.y1, whole.x2, whole.y2, Yellow);
            EXPECT_EQ(Differences(YellowPixels(d), {expected.begin(), expected.end()}), "")
                << "ratio " << r << ", (" << whole.x1 << "," << whole.y1 << ")-(" << whole.x2 << ","
                << whole.y2 << ")";
            EXPECT_EQ(d.InkedBounds(), Around(expected))
                << "ratio " << r << ", (" << whole.x1 << "," << whole.y1 << ")-(" << whole.x2 << ","
                << whole.y2 << ")";
        }
    }
}

// The changed rectangles hold every pixel that changed, stay inside the
// buffer, and keep the key and the figure apart.
TEST(Drawing, ChangedRectanglesHoldEveryChange) {
    Drawing d(792, 573, Black);
    d.SetRatio(1.5);
    d.TakeChanged();
    auto check = [&d](const std::vector<std::uint8_t>& before) {
        const std::vector<Drawing::Area> changed = d.TakeChanged();
        EXPECT_EQ(ChangesOutside(d, before, changed), "");
        return changed;
    };
    std::vector<std::uint8_t> before = Snapshot(d);
    RecordingForm figure;
    UnitCubeKey(figure);
    DrawCubeStack(figure, 7, 5);
    for (const Segment& s : figure.Segments()) {
        d.Line(s.x1, s.y1, s.x2, s.y2, Yellow);
    }
    EXPECT_EQ(check(before).size(), 2U); // the key and the figure
    before = Snapshot(d);
    d.Clear();
    EXPECT_EQ(check(before).size(), 2U);
    EXPECT_TRUE(d.TakeChanged().empty());
}

// A front-end that copies only the changed rectangles reads them through
// PixelsOf, before anything has read the whole buffer: inside them it is
// already the picture, at every ratio, and after a Clear or a new ratio.
TEST(Drawing, ChangedRectanglesArePictureBeforeTheWholeIs) {
    RecordingForm figure;
    UnitCubeKey(figure);
    DrawCubeStack(figure, 7, 5);
    const auto draw = [&figure](Drawing& d) {
        for (const Segment& s : figure.Segments()) {
            d.Line(s.x1, s.y1, s.x2, s.y2, Yellow);
        }
    };
    for (const double r : Ratios) {
        Drawing d(792, 573, Black), whole(792, 573, Black);
        d.SetRatio(r);
        whole.SetRatio(r);
        d.TakeChanged();
        draw(d);
        draw(whole);
        std::vector<Drawing::Area> areas = d.TakeChanged();
        areas.push_back({-50, -50, 3, 2}); // cut to the buffer; never drawn on
        d.SetRatio(r == 4 ? 1 : r * 1.25); // the whole buffer changed, made anew
        whole.SetRatio(d.Ratio());
        areas.push_back(d.TakeChanged().at(0));
        for (const Drawing::Area& area : areas) {
            const Drawing::Area inside{std::max(area.left, 0), std::max(area.top, 0),
                                       std::min(area.right, d.DeviceWidth()),
                                       std::min(area.bottom, d.DeviceHeight())};
            const std::uint8_t* pixels = d.PixelsOf(area);
            for (int y = inside.top; y < inside.bottom; ++y) {
                const std::size_t row = (static_cast<std::size_t>(y) * d.DeviceWidth()) * 4;
                ASSERT_TRUE(std::equal(pixels + row + inside.left * 4,
                                       pixels + row + inside.right * 4,
                                       whole.Pixels() + row + inside.left * 4))
                    << "ratio " << r << ", row " << y;
            }
        }
        d.Clear();
        const std::vector<Drawing::Area> cleared = d.TakeChanged();
        ASSERT_FALSE(cleared.empty());
        for (const Drawing::Area& area : cleared) {
            const std::uint8_t* pixels = d.PixelsOf(area);
            for (int y = area.top; y < area.bottom; ++y) {
                for (int x = area.left; x < area.right; ++x) {
                    const std::uint8_t* p =
                        pixels + (static_cast<std::size_t>(y) * d.DeviceWidth() + x) * 4;
                    ASSERT_EQ((Colour{p[0], p[1], p[2]}), Black) << "ratio " << r;
                }
            }
        }
    }
}

} // namespace
