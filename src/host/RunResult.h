// What a run was, as the host records it while the quiz runs (FormHost):
// the set it posed, each question's first answer graded by 入力 and its
// mark, and the score as the form showed it. The end screen, the result
// code (ResultCode.h) and the line printed at the end are views of it.
// Plain C++: no toolkit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "quiz/Form1.h"

struct RunResult {
    struct Answer {
        bool graded = false; // 入力 was pressed on this question before 次
        bool right = false;  // the first grading left ○ (Form1::RightMark)
        std::string entry;   // as the answer box (Text4) showed it: " 2 5"
        friend bool operator==(const Answer&, const Answer&) = default;
    };
    int set = 0; // 0..59: the one chosen, or the clock's second
    // Points as the form counts them: each ○ grading adds 10, also a right
    // answer graded again.
    std::int64_t score = 0;
    std::array<Answer, Form1::Questions> answers{}; // question 1 first
    friend bool operator==(const RunResult&, const RunResult&) = default;
};
