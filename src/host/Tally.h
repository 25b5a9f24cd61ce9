// The teacher's tally: result codes pasted in any number of lines (a column
// copied from a form's spreadsheet, a chat, codes typed by hand), each line
// perhaps with other text (a name, a time, a class) kept as that pupil's
// label; counted per set and per question, with the commonest wrong
// answers and the slip each shows (Slips.h); and written as a CSV file and
// as text for a terminal. Nothing is kept beyond the value returned.
// Plain C++: no toolkit.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ProblemSet.h"
#include "host/ResultCode.h"
#include "host/Slips.h"

struct TallyPupil {
    std::size_t line = 0; // 1 for the first line of the text
    std::string label;    // the line without its code, trimmed: may be empty
    CodedRun run;
    int rightFirst = 0; // questions right on the first answer
};

// A line that is not blank and holds no code that reads: never dropped in
// silence.
struct RefusedLine {
    std::size_t line = 0;
    std::string text;
    CodeRefusal refusal = CodeRefusal::NoCode;
};

// A line with the same code and label as an earlier one: counted once.
struct RepeatedLine {
    std::size_t line = 0, first = 0;
};

// One wrong first answer and how many gave it. A slip's value comes from the
// problem; `value` is none where the code did not keep it (or a slip's value
// is no finite decimal).
struct WrongAnswerCount {
    std::optional<Decimal> value;
    Diagnosis diagnosis; // from the value, or the slip the code names
    int count = 0;
};

struct QuestionTally {
    int answered = 0; // graded by 入力 at least once
    int right = 0;    // right on the first answer
    // The wrong first answers, the commonest first (ties in the order met).
    std::vector<WrongAnswerCount> wrong;
};

struct SetTally {
    int set = 0;
    ProblemSet problems;
    std::vector<std::size_t> pupils; // indices into Tally::pupils, in order
    std::array<QuestionTally, Form1::Questions> questions{};
};

struct Tally {
    std::vector<TallyPupil> pupils; // in the order of their lines
    std::vector<SetTally> sets;     // by set number
    std::vector<RefusedLine> refused;
    std::vector<RepeatedLine> repeated;
};

// Blank lines (blanks, tabs, ideographic spaces only) are not pupils and
// are passed over. A byte-order mark at the start and CR before LF are
// read as nothing. The text is read as UTF-8, a byte that is not part of a
// character (a file saved in another encoding) as U+FFFD, so that the
// labels and lines the tally shows and writes are text whatever it is
// given.
Tally TallyCodes(std::string_view text);

// A first answer as a table shows it: the density where right, the value
// where wrong ("?" where not kept), 未回答 where none.
std::string AnswerText(const FirstAnswer& answer, const PosedProblem& problem);
// ○, ×, or nothing where none.
std::string_view MarkText(const FirstAnswer& answer);
// How a wrong answer's slip reads in a table: the slip's words, or that it
// equals several slips' values, or 「その他」.
std::string_view SlipText(const Diagnosis& diagnosis);
// A share as a whole percentage, rounded half up: 「40%」; 「－」 where there
// is no whole (a question nobody answered has no share of right answers,
// rather than 0%).
std::string ShareText(int part, int whole);

// One row a pupil: the label, the set, the number right on the first
// answer, and each question's first answer and mark. UTF-8 with a
// byte-order mark (Excel on a Japanese PC reads it as UTF-8), CRLF line ends,
// every field quoted (RFC 4180), and a label that begins as a formula would
// (= + - @ a tab or CR, or their full-width forms) led by an apostrophe, so
// that no spreadsheet runs it.
std::string TallyCsv(const Tally& tally);

// How many pupils were counted, and how many lines were refused and
// repeated where there were any: 「集計: 31人、読めなかった行 1、同じ行 1」.
std::string TallySummary(const Tally& tally);

// The tally as text for a terminal, in the page's words.
std::string TallyText(const Tally& tally);

// A line not counted, as the text lists it: 「8行目「高橋 D7K3…」:
// コードの文字が違います（打ち間違い）」, 「6行目（2行目と同じ）」.
std::string RefusedLineText(const RefusedLine& line);
std::string RepeatedLineText(const RepeatedLine& line);
// What the repeated lines are, over their list in the text or before each
// where they are told one by one.
inline constexpr std::string_view RepeatedLinesWords =
    "同じコードと名前で2回目の行（1回だけ数えました）";
