// The tally in the page as markup, on the host: each question's figure as
// one path of the problem's own lines; the tally's tables with their
// headers, every pasted text escaped, the refused and repeated lines said,
// the wrong answers with the slip each shows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "host/ProblemSet.h"
#include "host/ResultCode.h"
#include "host/Tally.h"
#include "web/TallyMarkup.h"

namespace {

TEST(TallyMarkup, FigureIsTheProblemsLines) {
    const ProblemSet problems = PoseSet(23);
    for (const PosedProblem& p : problems) {
        const std::string svg = TallyMarkup::FigureSvg(p);
        SCOPED_TRACE(svg);
        std::string path;
        int left = p.lines[0].x1, top = p.lines[0].y1, right = left, bottom = top;
        for (const FigureLine& l : p.lines) {
            path += "M" + std::to_string(l.x1) + " " + std::to_string(l.y1) + "L" +
                    std::to_string(l.x2) + " " + std::to_string(l.y2);
            for (const auto& [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_NE(svg.find(" d=\"" + path + "\""), std::string::npos);
        EXPECT_NE(svg.find("viewBox=\"" + std::to_string(left - 1) + " " + std::to_string(top - 1) +
                           " " + std::to_string(right - left + 2) + " " +
                           std::to_string(bottom - top + 2) + "\""),
                  std::string::npos);
        EXPECT_NE(svg.find("role=\"img\" aria-label=\"" + p.words + "\""), std::string::npos);
    }
}

FirstAnswer Answer(FirstAnswer::Kind kind, Slip slip = {}) {
    return {.kind = kind, .slip = slip, .value = std::nullopt};
}

TEST(TallyMarkup, TablesOfTheTally) {
    CodedRun right;
    right.set = 23;
    right.answers.fill(Answer(FirstAnswer::Kind::Right));
    CodedRun slipped = right;
    slipped.answers[0] = Answer(FirstAnswer::Kind::Slip, Slip::OneLayer);
    slipped.answers[1] = Answer(FirstAnswer::Kind::None);
    const std::string pasted = "<b>山田&</b> " + WriteResultCode(right) + "\n" + "佐藤 " +
                               WriteResultCode(slipped) + "\n" + "<b>山田&</b> " +
                               WriteResultCode(right) + "\n" + "鈴木 <i>DXXX</i>\n";
    const Tally tally = TallyCodes(pasted);
    const std::string markup = TallyMarkup::TallyResult(tally);
    const PosedProblem& first = tally.sets.at(0).problems[0];
    const std::string expected[] = {
        "<p>集計: 2人、読めなかった行 1、同じ行 1</p>",
        "<li>4行目「鈴木 &lt;i&gt;DXXX&lt;/i&gt;」: " +
            std::string(RefusalWords(tally.refused.at(0).refusal)) + "</li>",
        "<li>3行目（1行目と同じ）</li>",
        "<section class=\"set\"><h2>セット23（2人）</h2>",
        "<thead><tr><th scope=\"col\">問</th><th scope=\"col\">図と重さ</th>",
        // Question 1: both answered, one right (50%), the other's slip.
        "<tr><th scope=\"row\">1</th><td>" + TallyMarkup::FigureSvg(first) + " " +
            first.weightText + "g重</td><td>" + std::to_string(first.density) +
            "</td><td>2</td><td>1（50%）</td><td><ul><li>" + DecimalText(*SlipsOf(first)[0]) +
            "　1人　" + std::string(SlipWords(Slip::OneLayer)) + "</li></ul></td></tr>",
        // Question 2: one answered, right.
        "<tr><th scope=\"row\">2</th>",
        "</td><td>1</td><td>1（100%）</td><td></td></tr>",
        "<tr><th scope=\"row\">&lt;b&gt;山田&amp;&lt;/b&gt;</th><td>10</td><td>○</td>",
        "<tr><th scope=\"row\">佐藤</th><td>8</td><td>×</td><td>－</td><td>○</td>",
    };
    for (const std::string& part : expected) {
        EXPECT_NE(markup.find(part), std::string::npos) << part << "\n" << markup;
    }
    EXPECT_EQ(markup.find("<b>"), std::string::npos);
    EXPECT_EQ(markup.find("<i>"), std::string::npos);
}

} // namespace
