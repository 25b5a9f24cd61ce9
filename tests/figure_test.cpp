#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "RecordingForm.h"
#include "figure/CubeFigure.h"

namespace {

// A segment without direction, so drawings can be compared as sets.
Segment Undirected(Segment s) {
    if (std::tie(s.x2, s.y2) < std::tie(s.x1, s.y1)) {
        return {s.x2, s.y2, s.x1, s.y1};
    }
    return s;
}

// Every edge drawn, boxes split into their four sides.
std::set<Segment> Edges(const RecordingForm& form) {
    std::set<Segment> edges;
    for (const Segment& s : form.Segments()) {
        edges.insert(Undirected(s));
    }
    return edges;
}

TEST(CubeStack, WorkedExampleFootprintOneOneLayer) {
    RecordingForm form;
    DrawCubeStack(form, 1, 1);
    EXPECT_EQ(form.boxes, (std::vector<Segment>{{145, 305, 245, 325}}));
    const std::set<Segment> lines(form.lines.begin(), form.lines.end());
    const std::set<Segment> expected{
        {245, 325, 275, 295}, {275, 295, 275, 275}, {275, 275, 245, 305}, // side
        {260, 290, 260, 310},                                             // depth line
        {195, 305, 195, 325},                                             // width line
        {145, 305, 175, 275}, {175, 275, 275, 275},                       // top
        {195, 305, 225, 275},                                             // top width line
        {160, 290, 260, 290},                                             // top depth line
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(form.lines.size(), expected.size());
    EXPECT_FALSE(form.nonYellow);
}

TEST(CubeStack, FootprintFourThreeLayers) {
    RecordingForm form;
    DrawCubeStack(form, 4, 3);
    EXPECT_EQ(form.boxes, (std::vector<Segment>{
                              {105, 320, 255, 340}, {105, 300, 255, 320}, {105, 280, 255, 300}}));
    const std::set<Segment> lines(form.lines.begin(), form.lines.end());
    EXPECT_TRUE(lines.contains({105, 280, 150, 235})); // left edge of the top
    EXPECT_TRUE(lines.contains({150, 235, 300, 235})); // back edge of the top
}

TEST(CubeStack, EveryFigureStaysInItsRegionWithTheRuleCallCounts) {
    int minX = 1000, maxX = 0, minY = 1000, maxY = 0;
    for (int footprint = 1; footprint <= FootprintCount; ++footprint) {
        for (int layers = 1; layers <= MaxLayers; ++layers) {
            int ownMinX = 1000, ownMaxX = 0, ownMinY = 1000, ownMaxY = 0;
            RecordingForm form;
            DrawCubeStack(form, footprint, layers);
            const Footprint& f = FootprintTable[static_cast<std::size_t>(footprint)];
            EXPECT_EQ(f.CubesPerLayer, f.W * f.D);
            EXPECT_EQ(form.boxes.size(), static_cast<std::size_t>(layers));
            EXPECT_EQ(form.lines.size(), static_cast<std::size_t>(layers * (3 + f.D - 1 + f.W - 1) +
                                                                  2 + f.W - 1 + f.D - 1));
            for (const Segment& s : Edges(form)) {
                ownMinX = std::min({ownMinX, s.x1, s.x2});
                ownMaxX = std::max({ownMaxX, s.x1, s.x2});
                ownMinY = std::min({ownMinY, s.y1, s.y2});
                ownMaxY = std::max({ownMaxY, s.y1, s.y2});
            }
            minX = std::min(minX, ownMinX);
            maxX = std::max(maxX, ownMaxX);
            minY = std::min(minY, ownMinY);
            maxY = std::max(maxY, ownMaxY);
            // The largest figure alone spans the whole region.
            if (footprint == 7 && layers == 5) {
                EXPECT_EQ((std::vector{ownMinX, ownMaxX, ownMinY, ownMaxY}),
                          (std::vector{55, 365, 180, 340}));
            }
        }
    }
    EXPECT_EQ((std::vector{minX, maxX, minY, maxY}), (std::vector{55, 365, 180, 340}));
    // The part of the form they are drawn on holds them all, and the key.
    EXPECT_EQ(maxX + 1, FiguresRight);
    EXPECT_EQ(maxY + 1, FiguresBottom);
    // Where a screen reader finds the figure: the area holds every figure
    // and reaches the right and the bottom of the largest.
    EXPECT_EQ(FigureArea.left, minX);
    EXPECT_EQ(FigureArea.left + FigureArea.width, FiguresRight);
    EXPECT_EQ(FigureArea.top + FigureArea.height, FiguresBottom);
    EXPECT_LE(FigureArea.top, minY);
    EXPECT_EQ(FiguresDrawnArea, (FormLayout::Rect{minX, minY, maxX - minX + 1, maxY - minY + 1}));
    RecordingForm key;
    UnitCubeKey(key);
    int keyMinX = 1000, keyMaxX = 0, keyMinY = 1000, keyMaxY = 0;
    for (const Segment& s : Edges(key)) {
        EXPECT_LT(std::max(s.x1, s.x2), FiguresRight);
        EXPECT_LT(std::max(s.y1, s.y2), FiguresBottom);
        EXPECT_GE(std::min({s.x1, s.x2, s.y1, s.y2}), 0);
        keyMinX = std::min({keyMinX, s.x1, s.x2});
        keyMaxX = std::max({keyMaxX, s.x1, s.x2});
        keyMinY = std::min({keyMinY, s.y1, s.y2});
        keyMaxY = std::max({keyMaxY, s.y1, s.y2});
    }
    // The key's area is the key, pixel for pixel, above the figure's.
    EXPECT_EQ(KeyArea,
              (FormLayout::Rect{keyMinX, keyMinY, keyMaxX - keyMinX + 1, keyMaxY - keyMinY + 1}));
    EXPECT_LT(KeyArea.top + KeyArea.height, FigureArea.top);
}

// Each footprint's first front box (its left edge XL, its width W cubes,
// standing on its base B) and the back edge of its top with one layer (D
// cubes deep), written out from the footprint table by hand; and its cubes
// in a layer.
TEST(CubeStack, EachFootprintsFirstBoxAndBackEdge) {
    const struct {
        int footprint;
        Segment firstBox, backEdge;
        int cubesPerLayer;
    } cases[] = {
        {1, {145, 305, 245, 325}, {175, 275, 275, 275}, 4},
        {2, {120, 305, 270, 325}, {150, 275, 300, 275}, 6},
        {3, {95, 305, 295, 325}, {125, 275, 325, 275}, 8},
        {4, {105, 320, 255, 340}, {150, 275, 300, 275}, 9},
        {5, {80, 320, 280, 340}, {125, 275, 325, 275}, 12},
        {6, {80, 320, 280, 340}, {140, 260, 340, 260}, 16},
        {7, {55, 320, 305, 340}, {115, 260, 365, 260}, 20},
    };
    for (const auto& c : cases) {
        RecordingForm form;
        DrawCubeStack(form, c.footprint, 1);
        ASSERT_FALSE(form.boxes.empty());
        EXPECT_EQ(form.boxes.front(), c.firstBox) << c.footprint;
        const std::set<Segment> lines(form.lines.begin(), form.lines.end());
        EXPECT_TRUE(lines.contains(c.backEdge)) << c.footprint;
        EXPECT_EQ(FootprintTable[static_cast<std::size_t>(c.footprint)].CubesPerLayer,
                  c.cubesPerLayer)
            << c.footprint;
    }
}

TEST(CubeStack, OneLayerTopLiesOnTheLayer) {
    RecordingForm form;
    DrawCubeStack(form, 2, 1);
    // The top's left edge starts at the layer's top-left corner (XL, t).
    const std::set<Segment> lines(form.lines.begin(), form.lines.end());
    EXPECT_TRUE(lines.contains({120, 305, 150, 275}));
}

TEST(UnitCubeKeyTest, EqualsTheRuleForOneCube) {
    RecordingForm key;
    UnitCubeKey(key);
    EXPECT_EQ(key.lines.size(), 9U);
    EXPECT_TRUE(key.boxes.empty());
    RecordingForm rule;
    DrawBlock(rule, Footprint{1, 1, 1, 15, 130}, 1);
    EXPECT_EQ(Edges(key), Edges(rule));
    EXPECT_EQ(key.lines.front(), (Segment{30, 75, 80, 75}));
    EXPECT_EQ(key.lines.back(), (Segment{80, 95, 80, 75}));
}

TEST(FigureWords, SayWhatIsDrawnButNotTheCount) {
    // A few texts as a pupil hears them.
    EXPECT_EQ(CubeStackWords(5, 3), "横に4個、奥に3個並んだ立方体が3段に積まれています");
    EXPECT_EQ(CubeStackWords(1, 1), "横に2個、奥に2個並んだ立方体が1段に積まれています");
    EXPECT_EQ(CubeStackWords(7, 5), "横に5個、奥に4個並んだ立方体が5段に積まれています");
    EXPECT_EQ(UnitCubeKeyWords, "1立方cmの立方体");
    // Every figure: the cubes along the front, deep and the layers, read off
    // the drawing itself (front boxes 50 px a cube, the side 15 px a cube of
    // depth, one box a layer), never the number of cubes in the block.
    for (int footprint = 1; footprint <= FootprintCount; ++footprint) {
        for (int layers = 1; layers <= MaxLayers; ++layers) {
            RecordingForm form;
            DrawCubeStack(form, footprint, layers);
            const Segment front = form.boxes.front();
            const Segment side = form.lines.front(); // (XR, b) to (XR + d, b - d)
            const int wide = (front.x2 - front.x1) / 50;
            const int deep = (side.x2 - side.x1) / 15;
            const std::string words = CubeStackWords(footprint, layers);
            EXPECT_EQ(words, "横に" + std::to_string(wide) + "個、奥に" + std::to_string(deep) +
                                 "個並んだ立方体が" + std::to_string(form.boxes.size()) +
                                 "段に積まれています")
                << footprint << "," << layers;
            const int cubes = wide * deep * layers;
            if (cubes >= 10) {
                EXPECT_EQ(words.find(std::to_string(cubes)), std::string::npos) << words;
            }
        }
    }
}

} // namespace
