// The ten problems a run of a set poses (SetNumber.h), worked out without
// any screen, for the worksheet (Worksheet.h) and for what the front-ends
// show of a set. Plain C++: no toolkit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "figure/CubeFigure.h"
#include "host/SetNumber.h"
#include "quiz/Form1.h"

// One problem as the quiz posed it.
struct PosedProblem {
    int footprint = 0; // 1..7, a row of FootprintTable
    int across = 0;    // cubes along the front (横)
    int deep = 0;      // cubes deep (奥)
    int layers = 0;    // 段
    int cubes = 0;     // across × deep × layers
    int density = 0;   // the answer, 1..28
    std::int64_t weight = 0;
    std::string weightText; // the weight box's text, as the form shows it
    std::string words;      // the figure in words, as the form tells a screen reader
    // The figure's lines, each box drawn as its four sides: the very
    // segments the quiz drew for it, without the key's.
    std::vector<FigureLine> lines;
};

using ProblemSet = std::array<PosedProblem, Form1::Questions>;

// Runs the quiz of set 0..59 from its start through its ten questions, over
// a form that only records, and returns what it posed.
ProblemSet PoseSet(int set);
