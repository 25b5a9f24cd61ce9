// The result code the core gives for known answers, for the tests that run
// the real program: the tally's fixture is made of such codes, and the
// window's line at the end is held against one.
// Usage: result_code SET A1 … A10, each answer "-" (次 before any 入力),
// "ok" (the density: right) or the first entry graded, as typed ("12.5"),
// right where it equals the density. Prints the code.
#include <cstdio>
#include <string>
#include <string_view>

#include "host/ResultCode.h"
#include "host/SetNumber.h"

int main(int argc, char* argv[]) {
    const std::optional<int> set =
        argc == 2 + Form1::Questions ? ParseSetNumber(argv[1]) : std::nullopt;
    if (!set) {
        std::fputs("usage: result_code SET A1 ... A10 (each -, ok or a number)\n", stderr);
        return 2;
    }
    const ProblemSet problems = PoseSet(*set);
    RunResult run;
    run.set = *set;
    for (std::size_t q = 0; q < run.answers.size(); ++q) {
        const std::string_view given = argv[q + 2];
        RunResult::Answer& answer = run.answers[q];
        const std::string density = std::to_string(problems[q].density);
        answer.graded = given != "-";
        answer.entry = given == "ok" ? density : std::string(given);
        answer.right = answer.graded && EntryDecimal(answer.entry) == EntryDecimal(density);
    }
    std::printf("%s\n", ResultCodeOf(run).c_str());
    return 0;
}
