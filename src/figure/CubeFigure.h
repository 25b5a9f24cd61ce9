// Geometry of the cube-stack figures and of the single unit cube shown as
// the key. Everything is drawn through FormServices in yellow.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "form/FormLayout.h"
#include "form/FormServices.h"

// One base shape: W cubes along the front, D cubes deep, the cubes in one
// layer, the x of the front face's left edge, and the base y (20 px below
// the bottom of the first layer).
struct Footprint {
    int W;
    int D;
    int CubesPerLayer;
    int XL;
    int B;
};

inline constexpr int FootprintCount = 7;
inline constexpr int MaxLayers = 5;

// Indexed 1..7; slot 0 is unused so the index is the footprint number.
inline constexpr std::array<Footprint, FootprintCount + 1> FootprintTable{{
    {0, 0, 0, 0, 0},
    {2, 2, 4, 145, 345},
    {3, 2, 6, 120, 345},
    {4, 2, 8, 95, 345},
    {3, 3, 9, 105, 360},
    {4, 3, 12, 80, 360},
    {4, 4, 16, 80, 360},
    {5, 4, 20, 55, 360},
}};

// One cube's edges on the drawing: along the front, one layer up, and one
// cube of depth (DepthStep right and DepthStep up).
inline constexpr int CubeWidth = 50;
inline constexpr int LayerHeight = 20;
inline constexpr int DepthStep = 15;

// One straight line of a drawing, from (x1, y1) to (x2, y2) in the form's
// layout pixels: an edge of the key or of a figure.
struct FigureLine {
    int x1, y1, x2, y2;
    friend constexpr bool operator==(const FigureLine&, const FigureLine&) = default;
};

// The key: one cube at the top left of the form, as its nine edges (the
// top face, the rest of the front face, the rest of the side face).
inline constexpr std::array<FigureLine, 9> UnitCubeKeyEdges{{
    {30, 75, 80, 75},
    {80, 75, 65, 90},
    {65, 90, 15, 90},
    {15, 90, 30, 75},
    {15, 90, 15, 110},
    {15, 110, 65, 110},
    {65, 110, 65, 90},
    {65, 110, 80, 95},
    {80, 95, 80, 75},
}};

// The pixels from (left, top) to (right, bottom), both ends included.
constexpr FormLayout::Rect PixelsFrom(int left, int top, int right, int bottom) {
    return {.left = left, .top = top, .width = right - left + 1, .height = bottom - top + 1};
}

// Where the key is drawn: every pixel of its edges.
constexpr FormLayout::Rect KeyPixels() {
    int left = FormLayout::Width, right = 0, top = FormLayout::Height, bottom = 0;
    for (const FigureLine& edge : UnitCubeKeyEdges) {
        left = std::min({left, edge.x1, edge.x2});
        right = std::max({right, edge.x1, edge.x2});
        top = std::min({top, edge.y1, edge.y2});
        bottom = std::max({bottom, edge.y1, edge.y2});
    }
    return PixelsFrom(left, top, right, bottom);
}

// Where any figure is drawn (DrawBlock): each footprint at the most layers
// (fewer only lower its top), from its front face's left edge to its side
// face's right edge, and from the back edge of its top to the bottom of its
// first layer.
constexpr FormLayout::Rect FiguresPixels() {
    int left = FormLayout::Width, right = 0, top = FormLayout::Height, bottom = 0;
    for (int footprint = 1; footprint <= FootprintCount; ++footprint) {
        const Footprint& shape = FootprintTable[static_cast<std::size_t>(footprint)];
        const int depth = DepthStep * shape.D;
        left = std::min(left, shape.XL);
        right = std::max(right, shape.XL + CubeWidth * shape.W + depth);
        top = std::min(top, shape.B - LayerHeight * (MaxLayers + 1) - depth);
        bottom = std::max(bottom, shape.B - LayerHeight);
    }
    return PixelsFrom(left, top, right, bottom);
}

// Where a screen reader finds the key and the figure on the form, and
// where it meets them among the controls, as a pupil reads the form: the
// key just before its caption (を1立方cmの直方体とします), the figure just
// before the weight's sentence. The key is drawn exactly over KeyArea, and
// every figure within FiguresDrawnArea, the largest reaching each of its
// edges. The window's FigureArea reaches further up, to the top of the
// weight's row (its box), so that the window read by position, from the top
// and each row from the left, meets the key, then the figure, then the
// weight; the page, read in the order of its elements, covers only where
// the figures are drawn.
inline constexpr std::string_view KeyCaption = "Label2";
inline constexpr std::string_view WeightSentence = "Label3";
inline constexpr std::string_view WeightBox = "Text3";
inline constexpr FormLayout::Rect KeyArea = KeyPixels();
inline constexpr FormLayout::Rect FiguresDrawnArea = FiguresPixels();

// Every line of the key and of every figure lies left of x = FiguresRight
// and above y = FiguresBottom (layout pixels of the form): the part of the
// form the program draws on.
inline constexpr int FiguresRight = FiguresDrawnArea.left + FiguresDrawnArea.width;
inline constexpr int FiguresBottom = FiguresDrawnArea.top + FiguresDrawnArea.height;
static_assert(KeyArea.left + KeyArea.width <= FiguresRight &&
                  KeyArea.top + KeyArea.height <= FiguresBottom,
              "the key lies within the part of the form the figures are drawn on");

inline constexpr int WeightRowTop =
    FormLayout::Controls[FormLayout::IndexNamed(WeightBox)].rect.top;
inline constexpr FormLayout::Rect FigureArea{.left = FiguresDrawnArea.left,
                                             .top = WeightRowTop,
                                             .width = FiguresDrawnArea.width,
                                             .height = FiguresBottom - WeightRowTop};

// Draws a block of `layers` layers on the given base shape.
void DrawBlock(FormServices& form, const Footprint& shape, int layers);

// Draws the block of footprint 1..7 with 1 or more layers.
void DrawCubeStack(FormServices& form, int footprint, int layers);

// Draws the single cube at the top left of the window.
void UnitCubeKey(FormServices& form);

// What the key and a block look like, in words, for a pupil who cannot see
// the drawing: the cubes along the front, the cubes deep and the layers, as
// a sighted pupil sees them, but not the number of cubes, which the pupil
// works out. Both front-ends hand these to their screen readers.
inline constexpr std::string_view UnitCubeKeyWords = "1立方cmの立方体";

// The block of footprint 1..7 with 1 or more layers, in words: for example
// 「横に4個、奥に3個並んだ立方体が3段に積まれています」.
std::string CubeStackWords(int footprint, int layers);
