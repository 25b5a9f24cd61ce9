// The drawing surface's picture in device pixels, at the ratios of real
// screens: phones and zoomed-out or scaled-down pages below 1, desktops at
// 125-175 %, high-density screens at 2 and 3. Each line of every figure and
// of the key is checked against what a pupil must see, in terms of the ideal
// segment rather than of the pen: drawn whole and without gaps, equally
// wide, nowhere off its path, in pure colours; and the surface clears
// completely whatever was drawn at whatever ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "DrawingChecks.h"
#include "RecordingForm.h"
#include "figure/CubeFigure.h"
#include "host/Drawing.h"

namespace {

constexpr Colour Black{0, 0, 0};
constexpr double Ratios[] = {0.5, 0.75, 0.86, 0.95, 1, 1.25, 1.5, 1.75, 2, 2.25, 3};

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

std::vector<Pixel> YellowPixels(const Drawing& d) {
    std::vector<Pixel> yellow;
    for (int y = 0; y < d.DeviceHeight(); ++y) {
        for (int x = 0; x < d.DeviceWidth(); ++x) {
            if (At(d, x, y) == Yellow) {
                yellow.push_back({x, y});
            }
        }
    }
    return yellow;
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

// Yellow pixels that touch (8 neighbours) form one piece.
bool Connected(const std::vector<Pixel>& pixels) {
    if (pixels.empty()) {
        return false;
    }
    const std::set<Pixel> all(pixels.begin(), pixels.end());
    std::set<Pixel> seen{pixels.front()};
    std::vector<Pixel> todo{pixels.front()};
    while (!todo.empty()) {
        const Pixel p = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Pixel q{p.x + dx, p.y + dy};
                if (all.contains(q) && seen.insert(q).second) {
                    todo.push_back(q);
                }
            }
        }
    }
    return seen.size() == all.size();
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
        d.Line(s.x1, s.y1, s.x2, s.y2, Yellow);
        const std::vector<Pixel> yellow = YellowPixels(d);
        // Drawn, in one piece: no gap anywhere along it.
        ASSERT_TRUE(Connected(yellow));
        // Every point of the path has a yellow pixel within one device pixel.
        const std::set<Pixel> lit(yellow.begin(), yellow.end());
        const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1) * r;
        const int samples = int(std::ceil(length * 4)) + 1;
        for (int i = 0; i <= samples; ++i) {
            const double t = double(i) / samples;
            const double x = (s.x1 + 0.5 + t * (s.x2 - s.x1)) * r;
            const double y = (s.y1 + 0.5 + t * (s.y2 - s.y1)) * r;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    near = lit.contains({int(std::floor(x)) + dx, int(std::floor(y)) + dy});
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
            Drawing fresh(SurfaceWidth, SurfaceHeight, Black);
            fresh.SetRatio(r);
            for (const Drawing::Stroke& s : d.Strokes()) {
                fresh.Line(s.x1, s.y1, s.x2, s.y2, s.colour);
            }
            ASSERT_EQ(YellowPixels(d), YellowPixels(fresh));
            d.Clear();
            ASSERT_TRUE(YellowPixels(d).empty());
            ASSERT_TRUE(d.Strokes().empty());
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
    for (const int r : {1, 2, 3}) {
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

// Between device and layout pixels, for repainting: a rectangle of device
// pixels is covered by the layout rectangle found for it, which stays inside
// the layout, and a layout rectangle's device pixels stay inside the buffer.
TEST(Drawing, AreasBetweenDeviceAndLayoutPixels) {
    for (const double r : Ratios) {
        Drawing d(792, 573, Black);
        d.SetRatio(r);
        for (const Drawing::Area device :
             {Drawing::Area{0, 0, 1, 1}, Drawing::Area{17, 33, 18, 91},
              Drawing::Area{0, 0, d.DeviceWidth(), d.DeviceHeight()}}) {
            const Drawing::Area layout = d.LayoutCovering(device);
            EXPECT_LE(layout.left * r, device.left) << r;
            EXPECT_LE(layout.top * r, device.top) << r;
            // (as far as the layout reaches: the buffer's size is rounded)
            EXPECT_GE(layout.right * r, std::min<double>(device.right, 792 * r)) << r;
            EXPECT_GE(layout.bottom * r, std::min<double>(device.bottom, 573 * r)) << r;
            EXPECT_LE(layout.right, 792) << r;
            EXPECT_LE(layout.bottom, 573) << r;
        }
        const Drawing::Area whole = d.DeviceTouched({-10, -10, 900, 600});
        EXPECT_EQ(whole, (Drawing::Area{0, 0, d.DeviceWidth(), d.DeviceHeight()})) << r;
        const Drawing::Area one = d.DeviceTouched({15, 75, 16, 76});
        EXPECT_LE(one.left, d.PenStart(15, r)) << r;
        EXPECT_GE(one.right, d.PenStart(15, r) + 1) << r;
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

} // namespace
