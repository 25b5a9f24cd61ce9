// A set: the quiz seeds its random source from the clock's seconds, so there
// are exactly SetCount sequences of problems, and set N is the one a run
// started at second N poses. A teacher chooses one by its number to give a
// whole class the same ten problems (the window's --set, the page's
// #set=N) or to print them. Plain C++: no toolkit.
#pragma once

#include <optional>
#include <string_view>

inline constexpr int SetCount = 60;

// A set number as a teacher writes it, in UTF-8: one or two decimal digits,
// 0..SetCount-1 ("7", "07", "59"), each digit half-width or full-width
// ("７", "０７", "０7": what a Japanese input method types, the same number
// to a Japanese reader). Anything else (a sign, a blank, another character
// or another script's digits, an empty text, 60 or more) is none.
std::optional<int> ParseSetNumber(std::string_view text);
