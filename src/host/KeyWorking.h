// The answer key's working for a problem, as a science teacher writes it on
// the board: the cubes counted, the weight divided by their number, and the
// answer. One writer for every place that shows it (the worksheet's key,
// and whatever else shows a problem worked out). Plain C++: no toolkit.
#pragma once

#include <string>
#include <string_view>

#include "host/ProblemSet.h"

// The rule the working follows, stated once over it. The unit is called a
// 直方体 as the form's own caption calls it (を1立方cmの直方体とします).
inline constexpr std::string_view KeyRule =
    "密度＝重さ÷体積。直方体1個が1立方cmなので、体積（立方cm）は直方体の個数と同じ数です。";

// The count: 「横4個×奥行き3個×4段＝48個」.
std::string CountWorking(const PosedProblem& problem);

// The weight divided by the count, which is the volume: 「800÷32＝25」.
std::string DivisionWorking(const PosedProblem& problem);

// The answer with its unit: 「答え　25g重/立方cm」.
std::string AnswerWorking(const PosedProblem& problem);
