// What the usual mistakes give on a problem, worked out from its own
// numbers, and which of them a wrong answer shows. A slip is named only
// where the answer equals its value exactly, as numbers (12.50 is 12.5),
// and equals no other slip's: a slip whose value is no finite decimal
// (800 ÷ 15 = 53.33…) cannot be typed on the keypad, so no answer shows
// it; an answer that equals two slips' values is said to be ambiguous, one
// that equals none "other". Nothing is rounded and nothing is guessed.
// Plain C++: no toolkit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/ProblemSet.h"

// A decimal number: units ÷ 10^scale, kept normal (units is no multiple
// of 10 where scale > 0), so that equal numbers compare equal: 12.5 is
// {125, 1}, 20 is {20, 0}, 0.04 is {4, 2}.
struct Decimal {
    std::int64_t units = 0;
    int scale = 0;
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

// An entry's number exactly, read as the quiz reads it (ReadEntry): an
// entry with no digit is 0, as the quiz grades it. None where it has more
// than 18 significant digits or decimal places (no slip's value has).
std::optional<Decimal> EntryDecimal(std::string_view entry);
// p ÷ q (q > 0) exactly where it is a finite decimal (q reduced has no prime
// factor but 2 and 5) of at most 18 significant digits and places; none
// otherwise.
std::optional<Decimal> ExactQuotient(std::int64_t p, std::int64_t q);
// As the keypad's point writes it, without blanks: "12.5", "0.04", "-3".
std::string DecimalText(Decimal d);

// The usual mistakes. Each gives, for the weight W of a block of 横 a × 奥 d ×
// 段 l = n cubes (density W ÷ n):
enum class Slip : std::uint8_t {
    OneLayer,     // W ÷ (a × d): divided by one layer's cubes
    FrontFace,    // W ÷ (a × l): divided by the front face's cubes
    VisibleCubes, // W ÷ VisibleCubes(a, d, l): divided by the cubes one sees
    CubeCount,    // n: the cubes counted, written as the density
    Inverted,     // n ÷ W: the count divided by the weight
    PointRight,   // W ÷ n × 10: the decimal point one place right
    PointLeft,    // W ÷ n ÷ 10: the decimal point one place left
};
inline constexpr int SlipCount = 7;

// The cubes of a block with at least one face in sight as the figure draws
// it, from the front, the top and the right: all but those behind the front
// face, below the top and left of the right side, (a−1)(d−1)(l−1) of them.
int VisibleCubes(int across, int deep, int layers);

// Each slip's value on a problem, in the order of Slip; none where it is no
// finite decimal. A slip may give the right answer (OneLayer and
// VisibleCubes where there is one layer): a right answer shows no slip.
using SlipValues = std::array<std::optional<Decimal>, SlipCount>;
SlipValues SlipsOf(const PosedProblem& problem);

// The slips whose value a wrong answer equals.
struct Diagnosis {
    unsigned slips = 0; // bit k set where Slip k gives the answer
    bool Other() const { return slips == 0; }
    bool Ambiguous() const { return (slips & (slips - 1)) != 0; }
    // The one slip it shows, where exactly one gives it.
    std::optional<Slip> Named() const;
};
Diagnosis Diagnose(const SlipValues& slips, std::optional<Decimal> answer);

// A slip in a teacher's words, short enough for a table's cell:
// 「1段分(横×奥)で割った」.
std::string_view SlipWords(Slip slip);
