// Geometry of the cube-stack figures and of the single unit cube shown as
// the key. Everything is drawn through FormServices in yellow.
#pragma once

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

// Every line of the key and of every figure lies left of x = FiguresRight
// and above y = FiguresBottom (layout pixels of the form): the part of the
// form the program draws on.
inline constexpr int FiguresRight = 366;
inline constexpr int FiguresBottom = 341;

// Where a screen reader finds the key and the figure on the form: the key
// is drawn exactly over KeyArea, and every figure within FiguresDrawnArea,
// the largest reaching each of its edges. The window's FigureArea reaches
// further up, to the top of the weight's row (the box Text3), so that the
// window read by position, from the top and each row from the left, meets
// the key, then the figure, then the weight; the page, read in the order
// of its elements, covers only where the figures are drawn.
inline constexpr FormLayout::Rect KeyArea{.left = 15, .top = 75, .width = 66, .height = 36};
inline constexpr FormLayout::Rect FiguresDrawnArea{
    .left = 55, .top = 180, .width = FiguresRight - 55, .height = FiguresBottom - 180};
inline constexpr FormLayout::Rect FigureArea{.left = FiguresDrawnArea.left,
                                             .top = 146,
                                             .width = FiguresDrawnArea.width,
                                             .height = FiguresBottom - 146};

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
