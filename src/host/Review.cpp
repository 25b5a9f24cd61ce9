#include "host/Review.h"

#include "form/NumberText.h"
#include "host/KeyWorking.h"
#include "host/ResultCode.h"
#include "host/TextParts.h"

Review ReviewOf(const RunResult& run, const ProblemSet& problems) {
    Review review;
    review.set = run.set;
    review.score = PlainNumberText(run.score);
    for (std::size_t q = 0; q < review.rows.size(); ++q) {
        const PosedProblem& problem = problems[q];
        const RunResult::Answer& answer = run.answers[q];
        ReviewRow& row = review.rows[q];
        row.number = static_cast<int>(q) + 1;
        row.weight = problem.weightText;
        AppendParts(row.block, {PlainDigits(problem.across), "×", PlainDigits(problem.deep), "×",
                                PlainDigits(problem.layers)});
        row.answer = answer.graded ? answer.entry : std::string(Unanswered);
        row.mark = !answer.graded ? "" : answer.right ? Form1::RightMark : Form1::WrongMark;
        row.correct = PlainNumberText(problem.density);
        if (!answer.right) {
            row.working = CountWorking(problem) + "　" + DivisionWorking(problem);
        }
    }
    review.code = WriteResultCode(CodeRun(run, problems));
    return review;
}
