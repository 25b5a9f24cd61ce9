// The ten problems a run poses, worked out without any screen: the quiz
// seeds its random source from the clock's seconds, so there are exactly
// SetCount sequences, and set N is the one a run started at second N poses.
// A teacher chooses one by its number to give a whole class the same ten
// problems (the window's --set, the page's #set=N) or to print them
// (Worksheet.h). Plain C++: no toolkit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/Form1.h"

inline constexpr int SetCount = 60;

// A set number as a teacher writes it: one or two decimal digits, 0..59
// ("7", "07", "59"). Anything else (a sign, a blank, another character, an
// empty text, 60 or more) is none.
std::optional<int> ParseSetNumber(std::string_view text);

// The form's title, naming the set where one was chosen:
// 「密度の練習問題」, 「密度の練習問題（セット7）」.
std::string FormTitle(std::optional<int> set);

// One line of a figure in the form's layout pixels, as the quiz drew it.
struct FigureLine {
    int x1, y1, x2, y2;
    friend bool operator==(const FigureLine&, const FigureLine&) = default;
};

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

// The key's lines (the unit cube), in layout pixels.
std::vector<FigureLine> KeyLines();
