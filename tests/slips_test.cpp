// The slips: each one's value worked out exactly from the problem's
// numbers, and a wrong answer named by a slip only where it equals that
// slip's value and no other's.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "PosedBlock.h"
#include "host/ProblemSet.h"
#include "host/Slips.h"

namespace {

TEST(Slips, NumbersReadAndWrittenExactly) {
    const struct {
        std::int64_t p, q;
        const char* text; // nullptr: no finite decimal
    } quotients[] =
        {
            {800, 16, "50"},   {800, 15, nullptr}, {1, 16, "0.0625"},
            {48, 240, "0.2"},  {0, 7, "0"},        {-5, 2, "-2.5"},
            {2800, 1, "2800"}, {1, 3, nullptr},    {1, 1 << 20, nullptr}, // 20 decimal places
        };
    for (const auto& c : quotients) {
        const std::optional<Decimal> d = ExactQuotient(c.p, c.q);
        ASSERT_EQ(d.has_value(), c.text != nullptr) << c.p << "/" << c.q;
        if (d) {
            EXPECT_EQ(DecimalText(*d), c.text) << c.p << "/" << c.q;
        }
    }
    // Entries as the keypad and a hand write them: the same number however
    // many zeros lead or trail it.
    const struct {
        const char* entry;
        std::optional<Decimal> value;
    } entries[] = {
        {" 1 2. 5", Decimal{125, 1}},
        {" 1 2. 5 0 0", Decimal{125, 1}},
        {" 0 0 7", Decimal{7, 0}},
        {" 0. 0 4", Decimal{4, 2}},
        {" 2 0", Decimal{20, 0}},
        {" 2 0. 0", Decimal{20, 0}},
        {"", Decimal{0, 0}}, // graded as 0
        {".", Decimal{0, 0}},
        {" 1.. 5", Decimal{1, 0}}, // read as the quiz reads it: 1
        {"－１２．５", Decimal{-125, 1}},
        {"-0", Decimal{0, 0}},
        {"123456789012345678", Decimal{123456789012345678, 0}},
        {"1234567890123456789", std::nullopt}, // 19 significant digits
        {"0.0000000000000000001", std::nullopt},
    };
    for (const auto& c : entries) {
        EXPECT_EQ(EntryDecimal(c.entry), c.value) << '"' << c.entry << '"';
    }
}

TEST(Slips, VisibleCubesAreThoseNotHiddenBehindFrontTopAndRight) {
    // Counted cube by cube: a cube is hidden where another stands in front
    // of it, above it and to its right.
    for (int a = 1; a <= 5; ++a) {
        for (int d = 1; d <= 4; ++d) {
            for (int l = 1; l <= 5; ++l) {
                int seen = 0;
                for (int x = 0; x < a; ++x) {
                    for (int y = 0; y < d; ++y) {
                        for (int z = 0; z < l; ++z) {
                            seen += (x == a - 1 || y == 0 || z == l - 1) ? 1 : 0;
                        }
                    }
                }
                EXPECT_EQ(VisibleCubes(a, d, l), seen) << a << "×" << d << "×" << l;
            }
        }
    }
}

// Each slip on a problem where all of them differ, and problems where two
// give the same value.
TEST(Slips, AWrongAnswerIsNamedOnlyWhenExactlyOneSlipGivesIt) {
    constexpr unsigned one = 1U << static_cast<int>(Slip::OneLayer);
    constexpr unsigned front = 1U << static_cast<int>(Slip::FrontFace);
    constexpr unsigned count = 1U << static_cast<int>(Slip::CubeCount);
    constexpr unsigned right = 1U << static_cast<int>(Slip::PointRight);
    const PosedProblem apart = PosedBlock(4, 4, 3, 5);      // 240 g, 48 cubes, 30 in sight
    const PosedProblem squareSide = PosedBlock(4, 3, 3, 2); // 横×奥 = 横×段
    const PosedProblem twenty = PosedBlock(5, 4, 1, 2);     // 20 cubes, density 2
    const struct {
        const PosedProblem& problem;
        const char* entry;
        unsigned slips;
    } cases[] = {
        {apart, " 1 5", one},        {apart, " 1 5. 0", one},
        {apart, "１５", one}, // typed by hand, full-width
        {apart, " 2 0", front},      {apart, " 8", 1U << static_cast<int>(Slip::VisibleCubes)},
        {apart, " 4 8", count},      {apart, " 0. 2", 1U << static_cast<int>(Slip::Inverted)},
        {apart, " 5 0", right},      {apart, ". 5", 1U << static_cast<int>(Slip::PointLeft)},
        {apart, " 2 4 0", 0}, // the weight: no slip of ours
        {apart, " 1 4. 9 9 9", 0},   {apart, "", 0},
        {apart, "-15", 0},           {squareSide, " 6", one | front},
        {squareSide, " 3 6", count}, {twenty, " 2 0", count | right},
        {twenty, " 2 0 0", 0},
    };
    for (const auto& c : cases) {
        const Diagnosis d = Diagnose(SlipsOf(c.problem), EntryDecimal(c.entry));
        EXPECT_EQ(d.slips, c.slips) << '"' << c.entry << '"';
        EXPECT_EQ(d.Other(), c.slips == 0) << c.entry;
        EXPECT_EQ(d.Ambiguous(), std::popcount(c.slips) > 1) << c.entry;
        EXPECT_EQ(d.Named().has_value(), std::popcount(c.slips) == 1) << c.entry;
        if (d.Named()) {
            EXPECT_EQ(1U << static_cast<int>(*d.Named()), c.slips) << c.entry;
        }
    }
}

// Every slip of every problem of every set against floating-point
// arithmetic: a value where the quotient has at most six decimal places,
// the same number; none where it has more.
TEST(Slips, EverySetsSlipsAgreeWithFloatingPoint) {
    for (int set = 0; set < SetCount; ++set) {
        for (const PosedProblem& p : PoseSet(set)) {
            const double w = static_cast<double>(p.weight), n = p.cubes;
            const double visible =
                n - (p.across - 1) * (p.deep - 1) * (p.layers - 1); // stated again
            const double expected[SlipCount] = {w / (p.across * p.deep),
                                                w / (p.across * p.layers),
                                                w / visible,
                                                n,
                                                n / w,
                                                w / n * 10,
                                                w / n / 10};
            const SlipValues slips = SlipsOf(p);
            for (int k = 0; k < SlipCount; ++k) {
                const double scaled = expected[k] * 1e6;
                const bool finite = std::abs(scaled - std::round(scaled)) < 1e-6;
                ASSERT_EQ(slips[static_cast<std::size_t>(k)].has_value(), finite)
                    << "set " << set << " slip " << k << ": " << expected[k];
                if (finite) {
                    EXPECT_DOUBLE_EQ(std::stod(DecimalText(*slips[static_cast<std::size_t>(k)])),
                                     expected[k]);
                }
            }
        }
    }
}

} // namespace
