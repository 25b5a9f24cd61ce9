// The review at the end of a run, on the host: each row's texts from what
// the run recorded against the problems its set posed (the answer as the
// answer box showed it, 未回答, the mark, the key's working only where the
// answer was not right), and the ended screen's markup made from them: a
// heading, a table whose headers say their scope, every text escaped, the
// code in groups.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "host/ProblemSet.h"
#include "host/ResultCode.h"
#include "host/Review.h"
#include "web/ReviewMarkup.h"

namespace {

// A run of set 23 with a right answer, a wrong one with a point, none, an
// empty one and one that markup must escape, the rest unanswered: each row
// against the problem the set posed, the working as the key writes it.
TEST(Review, RowsFromTheRun) {
    const ProblemSet problems = PoseSet(23);
    RunResult run;
    run.set = 23;
    run.score = 10;
    const struct {
        RunResult::Answer answer;
        std::string_view shown, mark;
        bool working;
    } cases[] = {
        {{.graded = true, .right = true, .entry = " 2 5"}, " 2 5", "○", false},
        {{.graded = true, .right = false, .entry = " 1 2. 5"}, " 1 2. 5", "×", true},
        {{}, "未回答", "", true},
        {{.graded = true, .right = false, .entry = ""}, "", "×", true},
        {{.graded = true, .right = false, .entry = "<&\"'>"}, "<&\"'>", "×", true},
    };
    for (std::size_t q = 0; q < std::size(cases); ++q) {
        run.answers[q] = cases[q].answer;
    }
    const Review review = ReviewOf(run, problems);
    EXPECT_EQ(review.set, 23);
    EXPECT_EQ(review.score, "10");
    EXPECT_EQ(review.code, WriteResultCode(CodeRun(run, problems)));
    for (std::size_t q = 0; q < review.rows.size(); ++q) {
        SCOPED_TRACE(q + 1);
        const ReviewRow& row = review.rows[q];
        const PosedProblem& p = problems[q];
        EXPECT_EQ(row.number, static_cast<int>(q) + 1);
        EXPECT_EQ(row.weight, p.weightText);
        EXPECT_EQ(row.block, std::to_string(p.across) + "×" + std::to_string(p.deep) + "×" +
                                 std::to_string(p.layers));
        EXPECT_EQ(row.correct, std::to_string(p.density));
        const bool given = q < std::size(cases);
        EXPECT_EQ(row.answer, given ? cases[q].shown : "未回答");
        EXPECT_EQ(row.mark, given ? cases[q].mark : "");
        const std::string working = "横" + std::to_string(p.across) + "個×奥行き" +
                                    std::to_string(p.deep) + "個×" + std::to_string(p.layers) +
                                    "段＝" + std::to_string(p.cubes) + "個　" + p.weightText + "÷" +
                                    std::to_string(p.cubes) + "＝" + std::to_string(p.density);
        EXPECT_EQ(row.working, !given || cases[q].working ? working : "");
    }
}

// Where each text of the row stands in the markup: under its column's
// header, escaped; the heading first, the code in groups of four.
TEST(ReviewMarkup, HeadingTableAndCode) {
    RunResult run;
    run.set = 7;
    run.answers[0] = {.graded = true, .right = false, .entry = "<b>&"};
    const Review review = ReviewOf(run, PoseSet(7));
    const std::string markup = ReviewMarkup::EndedView(review);
    EXPECT_TRUE(markup.starts_with(R"(<h1 id="EndedHeading" tabindex="-1">終了しました</h1>)"))
        << markup;
    EXPECT_NE(markup.find("<p>セット7　得点0点</p>"), std::string::npos);
    EXPECT_NE(markup.find(ReviewMarkup::GroupedCode(review.code)), std::string::npos);
    EXPECT_EQ(ReviewMarkup::GroupedCode("D123456789ACDEFHJKMNPRTUWXY01234"),
              "D123 4567 89AC DEFH JKMN PRTU WXY0 1234");
    EXPECT_NE(markup.find("<thead><tr><th scope=\"col\">問</th><th scope=\"col\">重さ（g重）</th>"
                          "<th scope=\"col\">横×奥×段</th><th scope=\"col\">あなたの答え</th>"
                          "<th scope=\"col\">○×</th><th scope=\"col\">正解（g重/立方cm）</th>"
                          "<th scope=\"col\">考え方</th></tr></thead>"),
              std::string::npos);
    for (const ReviewRow& row : review.rows) {
        const std::string expected =
            "<tr><th scope=\"row\">" + std::to_string(row.number) + "</th><td>" + row.weight +
            "</td><td>" + row.block + "</td><td>" +
            (row.number == 1 ? std::string("&lt;b&gt;&amp;") : row.answer) + "</td><td>" +
            std::string(row.mark) + "</td><td>" + row.correct + "</td><td>" + row.working +
            "</td></tr>";
        EXPECT_NE(markup.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(markup.find("<b>"), std::string::npos);
    for (const std::string_view id : {"Copy", "CopyNote", "Code", "Restart", "Again"}) {
        EXPECT_NE(markup.find("id=\"" + std::string(id) + "\""), std::string::npos) << id;
    }
}

} // namespace
