#include "web/TallyMarkup.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "form/NumberText.h"
#include "host/TextParts.h"
#include "web/PageMarkup.h"

namespace TallyMarkup {

namespace {

// The commonest wrong answers a question's row shows; the rest are counted.
constexpr std::size_t WrongShown = 3;

// The opening of a table that scrolls inside itself on a narrow screen,
// named by its caption, with its column headers.
void OpenTable(std::string& out, std::string_view id, std::string_view caption,
               std::initializer_list<std::string_view> columns) {
    AppendParts(out,
                {"\n<div class=\"scroll\" role=\"region\" tabindex=\"0\" aria-labelledby=\"", id,
                 "\"><table><caption id=\"", id, "\">", caption, "</caption>\n<thead><tr>"});
    for (const std::string_view column : columns) {
        AppendParts(out, {"<th scope=\"col\">", column, "</th>"});
    }
    out += "</tr></thead><tbody>";
}

void CloseTable(std::string& out) {
    out += "\n</tbody></table></div>";
}

void QuestionRows(std::string& out, const SetTally& set) {
    for (std::size_t q = 0; q < set.questions.size(); ++q) {
        const QuestionTally& question = set.questions[q];
        const PosedProblem& problem = set.problems[q];
        AppendParts(out, {"\n<tr><th scope=\"row\">", PlainDigits(static_cast<std::int64_t>(q + 1)),
                          "</th><td>", FigureSvg(problem), " ", problem.weightText, "g重</td><td>",
                          PlainDigits(problem.density), "</td><td>", PlainDigits(question.answered),
                          "</td><td>", PlainDigits(question.right), "（",
                          ShareText(question.right, question.answered), "）</td><td>"});
        if (!question.wrong.empty()) {
            out += "<ul>";
            const std::size_t shown = std::min(question.wrong.size(), WrongShown);
            for (std::size_t w = 0; w < shown; ++w) {
                const WrongAnswerCount& wrong = question.wrong[w];
                AppendParts(out,
                            {"<li>", wrong.value ? DecimalText(*wrong.value) : "?", "　",
                             PlainDigits(wrong.count), "人　", SlipText(wrong.diagnosis), "</li>"});
            }
            if (question.wrong.size() > shown) {
                AppendParts(out,
                            {"<li>ほかに",
                             PlainDigits(static_cast<std::int64_t>(question.wrong.size() - shown)),
                             "通りの答え</li>"});
            }
            out += "</ul>";
        }
        out += "</td></tr>";
    }
}

void PupilRows(std::string& out, const Tally& tally, const SetTally& set) {
    for (const std::size_t index : set.pupils) {
        const TallyPupil& pupil = tally.pupils[index];
        AppendParts(out, {"\n<tr><th scope=\"row\">",
                          pupil.label.empty() ? "（名前なし）" : PageMarkup::Escaped(pupil.label),
                          "</th><td>", PlainDigits(pupil.rightFirst), "</td>"});
        for (const FirstAnswer& answer : pupil.run.answers) {
            const std::string_view mark = MarkText(answer);
            AppendParts(out, {"<td>", mark.empty() ? "－" : mark, "</td>"});
        }
        out += "</tr>";
    }
}

} // namespace

std::string FigureSvg(const PosedProblem& problem) {
    int left = 0, top = 0, right = 0, bottom = 0;
    for (std::size_t i = 0; i < problem.lines.size(); ++i) {
        const FigureLine& l = problem.lines[i];
        left = i == 0 ? std::min(l.x1, l.x2) : std::min({left, l.x1, l.x2});
        top = i == 0 ? std::min(l.y1, l.y2) : std::min({top, l.y1, l.y2});
        right = std::max({right, l.x1, l.x2});
        bottom = std::max({bottom, l.y1, l.y2});
    }
    // A pixel of margin round the lines, which are drawn a CSS pixel wide
    // at any size.
    std::string svg = "<svg viewBox=\"";
    AppendParts(
        svg, {PlainDigits(left - 1), " ", PlainDigits(top - 1), " ", PlainDigits(right - left + 2),
              " ", PlainDigits(bottom - top + 2), "\" role=\"img\" aria-label=\"",
              PageMarkup::Escaped(problem.words),
              "\"><path fill=\"none\" stroke=\"#000\" vector-effect=\"non-scaling-stroke\" d=\""});
    for (const FigureLine& l : problem.lines) {
        AppendParts(svg, {"M", PlainDigits(l.x1), " ", PlainDigits(l.y1), "L", PlainDigits(l.x2),
                          " ", PlainDigits(l.y2)});
    }
    svg += "\"/></svg>";
    return svg;
}

std::string TallyView() {
    std::string out;
    AppendParts(
        out, {"<div id=\"TallyView\"><h1>結果コードの集計</h1>\n<p class=\"intro\">"
              "児童・生徒が出した結果コードを下の欄に貼り付けて「集計する」を押してください。"
              "1行に1人分です。同じ行の名前・時刻・クラスなどはそのまま名前として使います。"
              "集計はこのタブの中だけで行い、どこにも送らず、保存もしません（再読み込みすると消えま"
              "す）。"
              "コードは誰でも手で作れるので、本人が解いた証明にはなりません。</p>\n"
              "<p class=\"intro\"><label for=\"",
              CodesBox, "\">結果コード（1行に1人）</label><br><textarea id=\"", CodesBox,
              "\" rows=\"10\" spellcheck=\"false\" "
              "autocomplete=\"off\"></textarea></p>\n<p><button id=\"",
              CountButton, "\" type=\"button\">集計する</button> <button id=\"", PrintButton,
              "\" type=\"button\">印刷</button> <a id=\"", CsvLink,
              "\" hidden>CSVをダウンロード</a></p>\n<div id=\"", ResultElement, "\"></div></div>"});
    return out;
}

std::string TallyResult(const Tally& tally) {
    std::string out;
    AppendParts(out, {"<p>", TallySummary(tally), "</p>"});
    if (!tally.refused.empty()) {
        out += "\n<h2>読めなかった行</h2><ul>";
        for (const RefusedLine& line : tally.refused) {
            AppendParts(out, {"<li>", PlainDigits(static_cast<std::int64_t>(line.line)), "行目「",
                              PageMarkup::Escaped(line.text), "」: ", RefusalWords(line.refusal),
                              "</li>"});
        }
        out += "</ul>";
    }
    if (!tally.repeated.empty()) {
        AppendParts(out, {"\n<h2>", RepeatedLinesWords, "</h2><ul>"});
        for (const RepeatedLine& line : tally.repeated) {
            AppendParts(out,
                        {"<li>", PlainDigits(static_cast<std::int64_t>(line.line)), "行目（",
                         PlainDigits(static_cast<std::int64_t>(line.first)), "行目と同じ）</li>"});
        }
        out += "</ul>";
    }
    for (const SetTally& set : tally.sets) {
        const PlainDigits number(set.set);
        AppendParts(out, {"\n<section class=\"set\"><h2>セット", number, "（",
                          PlainDigits(static_cast<std::int64_t>(set.pupils.size())), "人）</h2>"});
        const std::string id = "Questions" + std::string(std::string_view(number));
        OpenTable(out, id, "問題ごと",
                  {"問", "図と重さ", "正解", "答えた人", "1回目で正解",
                   "多かった間違い（人数とつまずき）"});
        QuestionRows(out, set);
        CloseTable(out);
        OpenTable(out, "Pupils" + std::string(std::string_view(number)), "人ごと（1回目の答え）",
                  {"名前など", "正解数", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
        PupilRows(out, tally, set);
        CloseTable(out);
        out += "</section>";
    }
    return out;
}

} // namespace TallyMarkup
