// The result code: a run's result (RunResult.h) as one line a pupil can
// paste into a form or a chat, read out or type by hand, and a teacher's
// tally reads back (Tally.h). It holds the set and what the tally needs of
// each question's first graded answer; no name, no time, nothing of the
// device. Anyone can write one by hand: it proves nothing.
//
// The line: 32 characters, from 27 that cannot be taken for one another
// when read or heard: the digits 0-9 and A C D E F H J K M N P R T U W X Y.
// Read in either case, and the letters left out are read as what they are
// taken for: O and Q as 0, I and L as 1, Z as 2, S as 5, G as 6, B as 8, V
// as U. Letters and digits only, beginning with a letter: no spreadsheet
// reads it as a formula or a number.
//   - 1 character: the format, D for this one; a later format takes another.
//   - 29 characters: a number in base 27, the most significant first: the
//     set (0..59), then for each question in turn one of 9010 answers, as
//     set × 9010^10 + a1 × 9010^9 + … + a10. An answer is 0 none (次 before
//     any 入力), 1 right, 2..8 the slip it shows (Slip's order), 9 wrong,
//     its value not kept, and 10 + 3000 × p + u wrong, the value u ÷ 10^p
//     (0 ≤ u < 3000, p 0..2, written with p as small as it goes: 0..2999,
//     0.1..299.9, 0.01..29.99).
//   - 2 characters: the check, c1 × 27 + c2, chosen so that the sum of each
//     character's value (its place in the alphabet) times its weight is a
//     multiple of the prime 727; the weights are 2, 3, … 31 for the first
//     thirty, 27 and 1 for the check's. Every weight is non-zero and differs
//     from the next one's, so a character changed or two neighbours swapped
//     always change the sum; a character dropped or added changes the
//     length. Other damage gets through one time in 727 at most, and a
//     number beyond the sets and answers is refused as well.
// Plain C++: no toolkit.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "host/ProblemSet.h"
#include "host/RunResult.h"
#include "host/Slips.h"

// A question's first graded answer, as the code keeps it.
struct FirstAnswer {
    enum class Kind : std::uint8_t { None, Right, Slip, Wrong };
    Kind kind = Kind::None;
    Slip slip{};                  // Kind::Slip: the one slip it shows
    std::optional<Decimal> value; // Kind::Wrong: the answer, where kept
    friend bool operator==(const FirstAnswer&, const FirstAnswer&) = default;
};

struct CodedRun {
    int set = 0;
    std::array<FirstAnswer, Form1::Questions> answers{};
    friend bool operator==(const CodedRun&, const CodedRun&) = default;
};

inline constexpr std::size_t ResultCodeLength = 32;

// Whether a wrong answer's value is kept in the code (see above).
bool KeptInCode(Decimal value);

// The run's first answers against its problems (PoseSet(run.set)): a wrong
// one that shows exactly one slip is kept as that slip, another as its
// value where that is kept, else as wrong only.
CodedRun CodeRun(const RunResult& run, const ProblemSet& problems);

// The code in capitals; a wrong answer's value that is not kept is written
// as not kept.
std::string WriteResultCode(const CodedRun& run);

// The code of a run, against the problems of its set: what the program
// prints and the page shows at the end.
std::string ResultCodeOf(const RunResult& run);

// Why a text is not read as a code.
enum class CodeRefusal : std::uint8_t {
    None,         // read
    NoCode,       // nothing like a code
    WrongLength,  // letters and digits enough to be one, but not 32
    BadCheck,     // 32, but the check or the content is wrong: mistyped
    LaterVersion, // 32 with a good check, in a format this program cannot read
};

struct CodeReading {
    std::optional<CodedRun> run;
    CodeRefusal refusal = CodeRefusal::NoCode;
};

// Exactly the 32 characters of a code (no blanks, no separators).
CodeReading ReadResultCode(std::string_view code);

// The code in a line of other text (a name, a time, a class): the first
// run of letters and digits, possibly in groups joined by one blank or
// hyphen each ("D7K3 9XAC …", "d7k3-9xac-…"), that reads as a code. Where
// none does, the refusal says why. `begin` and `end` are where it stands in
// the line.
struct CodeInLine {
    CodeReading reading;
    std::size_t begin = 0, end = 0;
};
CodeInLine FindResultCode(std::string_view line);

// A refusal in a teacher's words: 「コードの文字が違います（打ち間違い）」.
std::string_view RefusalWords(CodeRefusal refusal);
