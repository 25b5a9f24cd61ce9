// The review at the end of a run: what the run was (RunResult.h) against
// the problems its set posed (ProblemSet.h), as the texts of a table's
// rows, one a question, and the result code to hand in (ResultCode.h).
// Every front-end that shows the end draws these texts; none works them
// out again. Plain C++: no toolkit.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "host/ProblemSet.h"
#include "host/RunResult.h"

// Where no 入力 came before 次: the answer's cell.
inline constexpr std::string_view Unanswered = "未回答";

struct ReviewRow {
    int number = 0;     // 1..10
    std::string weight; // as the weight box showed it: "800"
    std::string block;  // 横×奥×段: "4×3×2"
    // The first answer graded by 入力 as the answer box showed it (" 2 5"),
    // or Unanswered.
    std::string answer;
    std::string_view mark; // ○ or ×, nothing where unanswered
    std::string correct;   // the density: "25"
    // For a wrong or missing answer, the answer key's working (KeyWorking.h):
    // 「横4個×奥行き3個×2段＝24個　600÷24＝25」; nothing for a right one.
    std::string working;
};

struct Review {
    int set = 0;
    std::string score; // as the form showed it: "70"
    std::array<ReviewRow, Form1::Questions> rows;
    std::string code; // the result code, in capitals
};

Review ReviewOf(const RunResult& run, const ProblemSet& problems);
