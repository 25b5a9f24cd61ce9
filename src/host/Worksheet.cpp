#include "host/Worksheet.h"

#include <string_view>

#include "figure/CubeFigure.h"
#include "quiz/NumberText.h"

namespace Worksheet {

namespace {

constexpr double Margin = 15;                       // left, right and top
constexpr double Right = PageWidth - Margin;        // 195
constexpr double HeadingBaseline = Margin + 7;      // 22
constexpr double HeadingRule = HeadingBaseline + 5; // 27
constexpr double HeadingPoints = 16;
constexpr double Stroke = 0.3; // figures, boxes and rules

// The problems: two columns of five, the first five down the left.
constexpr double GridTop = 45;
constexpr double RowHeight = 47.5;
constexpr double ColumnWidth = (Right - Margin) / 2; // 90
constexpr int Rows = Form1::Questions / 2;

// Within a problem's cell, from its top left corner: the number, the two
// lines of the question, the figure (the form's area where figures are
// drawn, at FigureScale) and, right of it, the answer box with its unit.
constexpr double NumberPoints = 11;
constexpr double QuestionPoints = 9.5;
constexpr double QuestionLeft = 9.5; // clear of 「(10)」
constexpr double FigureLeft = 8;
constexpr double FigureTop = 13;
constexpr double AnswerLeft = FigureLeft + FiguresDrawnArea.width * FigureScale + 1.3;
constexpr double AnswerTop = 29;
constexpr double AnswerWidth = 16;
constexpr double AnswerHeight = 8;

constexpr std::string_view Ideographic = "　";

std::string Number(std::int64_t n) {
    return PlainNumberText(n);
}

std::string ProblemLabel(int question) {
    return "(" + Number(question) + ")";
}

std::string SetHeading(int set) {
    return std::string(FormLayout::Title) + std::string(Ideographic) + "セット" + Number(set);
}

// Lines in the form's layout pixels, drawn with the layout point (x0, y0)
// at (left, top) millimetres.
void AddLines(Page& page, const std::vector<FigureLine>& lines, int x0, int y0, double left,
              double top) {
    for (const FigureLine& l : lines) {
        page.lines.push_back({left + (l.x1 - x0) * FigureScale, top + (l.y1 - y0) * FigureScale,
                              left + (l.x2 - x0) * FigureScale, top + (l.y2 - y0) * FigureScale,
                              Stroke});
    }
}

void AddHeading(Page& page, std::string title) {
    page.texts.push_back(
        {.x = Margin, .y = HeadingBaseline, .points = HeadingPoints, .text = title, .bold = true});
    page.lines.push_back({Margin, HeadingRule, Right, HeadingRule, Stroke});
    page.title = std::move(title);
}

// 「　　組　　番　名前＿＿＿＿」 on the heading's row, right-aligned.
void AddNameBlanks(Page& page) {
    constexpr double points = 10.5;
    constexpr double em = points * 25.4 / 72; // one full-width character, mm
    double x = Right - 38 - 2 * em - 1 - (10 + em + 1) * 2;
    for (const std::string_view word : {"組", "番"}) {
        page.lines.push_back({x, HeadingBaseline + 1, x + 10, HeadingBaseline + 1, 0.2});
        page.texts.push_back(
            {.x = x + 10.5, .y = HeadingBaseline, .points = points, .text = std::string(word)});
        x += 10 + em + 1.5;
    }
    page.texts.push_back({.x = x, .y = HeadingBaseline, .points = points, .text = "名前"});
    page.lines.push_back({Right - 38, HeadingBaseline + 1, Right, HeadingBaseline + 1, 0.2});
}

void AddKey(Page& page) {
    constexpr double top = HeadingRule + 4;
    AddLines(page, KeyLines(), KeyArea.left, KeyArea.top, Margin, top);
    page.pictures.push_back({Margin, top, KeyArea.width * FigureScale, KeyArea.height * FigureScale,
                             std::string(UnitCubeKeyWords)});
    page.texts.push_back({.x = Margin + KeyArea.width * FigureScale + 1.5,
                          .y = top + KeyArea.height * FigureScale,
                          .points = 10.5,
                          .text = "を1立方cmの直方体とします。"});
}

void AddProblem(Page& page, int question, const PosedProblem& problem) {
    const int index = question - 1;
    const double left = Margin + ColumnWidth * (index / Rows);
    const double top = GridTop + RowHeight * (index % Rows);
    page.texts.push_back({.x = left,
                          .y = top + 5,
                          .points = NumberPoints,
                          .text = ProblemLabel(question),
                          .bold = true});
    page.texts.push_back({.x = left + QuestionLeft,
                          .y = top + 5,
                          .points = QuestionPoints,
                          .text = "この物体の重さは" + problem.weightText + "g重です。"});
    page.texts.push_back({.x = left + QuestionLeft,
                          .y = top + 10,
                          .points = QuestionPoints,
                          .text = "密度は何g重/立方cmですか。"});
    AddLines(page, problem.lines, FiguresDrawnArea.left, FiguresDrawnArea.top, left + FigureLeft,
             top + FigureTop);
    page.pictures.push_back({left + FigureLeft, top + FigureTop,
                             FiguresDrawnArea.width * FigureScale,
                             FiguresDrawnArea.height * FigureScale, problem.words});
    page.texts.push_back(
        {.x = left + AnswerLeft, .y = top + AnswerTop - 1.5, .points = 8, .text = "答え"});
    page.boxes.push_back({left + AnswerLeft, top + AnswerTop, AnswerWidth, AnswerHeight, Stroke});
    page.texts.push_back({.x = left + AnswerLeft + AnswerWidth,
                          .y = top + AnswerTop + AnswerHeight + 4,
                          .points = 7.5,
                          .text = "g重/立方cm",
                          .anchor = Anchor::End});
}

Page PupilPage(int set, const ProblemSet& problems) {
    Page page;
    AddHeading(page, SetHeading(set));
    AddNameBlanks(page);
    AddKey(page);
    for (int q = 1; q <= Form1::Questions; ++q) {
        AddProblem(page, q, problems[static_cast<std::size_t>(q - 1)]);
    }
    return page;
}

// Each problem's working: the cubes counted as 横×奥×段, the weight divided
// by them, and the answer.
Page AnswerPage(int set, const ProblemSet& problems) {
    Page page;
    AddHeading(page, SetHeading(set) + std::string(Ideographic) + "解答");
    page.texts.push_back({.x = Margin,
                          .y = HeadingRule + 8,
                          .points = 10.5,
                          .text = "密度＝重さ÷体積。1個の立方体が1立方cmなので、体積は立方体の数"
                                  "です。"});
    constexpr double points = 11;
    for (int q = 1; q <= Form1::Questions; ++q) {
        const PosedProblem& p = problems[static_cast<std::size_t>(q - 1)];
        const double y = HeadingRule + 8 + 12.0 * q;
        page.texts.push_back(
            {.x = Margin, .y = y, .points = points, .text = ProblemLabel(q), .bold = true});
        page.texts.push_back({.x = Margin + 13,
                              .y = y,
                              .points = points,
                              .text = "横" + Number(p.across) + "×奥" + Number(p.deep) + "×" +
                                      Number(p.layers) + "段＝" + Number(p.cubes) + "個"});
        page.texts.push_back(
            {.x = Margin + 68,
             .y = y,
             .points = points,
             .text = p.weightText + "÷" + Number(p.cubes) + "＝" + Number(p.density)});
        page.texts.push_back(
            {.x = Margin + 112,
             .y = y,
             .points = points,
             .text = "答え" + std::string(Ideographic) + Number(p.density) + "g重/立方cm",
             .bold = true});
    }
    return page;
}

// Every set's ten answers and its first two weights, a row a set. The first
// weight alone tells most sets apart; where two sets start with the same
// weight, the second tells them apart.
Page ListingPage(const std::vector<ProblemSet>& sets) {
    Page page;
    AddHeading(page, std::string(FormLayout::Title) + std::string(Ideographic) + "全" +
                         Number(SetCount) + "セットの解答一覧");
    page.texts.push_back({.x = Margin,
                          .y = HeadingRule + 6,
                          .points = 9,
                          .text = "どのセットかは第1問の重さで、同じ重さのセットがあるときは第2問"
                                  "の重さで分かります（重さはg重）。"});
    constexpr double points = 8;
    constexpr double rowHeight = 3.9;
    constexpr double headerY = HeadingRule + 13;
    // The right edges of the set's number and of the two weights, and the
    // centre of the first answer.
    constexpr double columns[] = {Margin + 9, Margin + 27, Margin + 45};
    constexpr double answerX = Margin + 57;
    constexpr double answerStep = 12.3;
    const std::string_view headings[] = {"セット", "第1問の重さ", "第2問の重さ"};
    for (std::size_t c = 0; c < std::size(columns); ++c) {
        page.texts.push_back({.x = columns[c],
                              .y = headerY,
                              .points = points,
                              .text = std::string(headings[c]),
                              .anchor = Anchor::End,
                              .bold = true});
    }
    for (int q = 1; q <= Form1::Questions; ++q) {
        page.texts.push_back({.x = answerX + answerStep * (q - 1),
                              .y = headerY,
                              .points = points,
                              .text = ProblemLabel(q),
                              .anchor = Anchor::Middle,
                              .bold = true});
    }
    page.lines.push_back({Margin, headerY + 1.2, Right, headerY + 1.2, 0.2});
    for (int set = 0; set < SetCount; ++set) {
        const ProblemSet& problems = sets[static_cast<std::size_t>(set)];
        const double y = headerY + 1.2 + rowHeight * (set + 1);
        const std::string cells[] = {Number(set), problems[0].weightText, problems[1].weightText};
        for (std::size_t c = 0; c < std::size(columns); ++c) {
            page.texts.push_back({.x = columns[c],
                                  .y = y,
                                  .points = points,
                                  .text = cells[c],
                                  .anchor = Anchor::End});
        }
        for (int q = 1; q <= Form1::Questions; ++q) {
            page.texts.push_back({.x = answerX + answerStep * (q - 1),
                                  .y = y,
                                  .points = points,
                                  .text = Number(problems[static_cast<std::size_t>(q - 1)].density),
                                  .anchor = Anchor::Middle});
        }
    }
    return page;
}

} // namespace

std::vector<Page> ForSet(int set) {
    const ProblemSet problems = PoseSet(set);
    return {PupilPage(set, problems), AnswerPage(set, problems)};
}

std::vector<Page> ForAllSets() {
    std::vector<ProblemSet> sets;
    sets.reserve(SetCount);
    for (int set = 0; set < SetCount; ++set) {
        sets.push_back(PoseSet(set));
    }
    std::vector<Page> pages{ListingPage(sets)};
    for (int set = 0; set < SetCount; ++set) {
        const ProblemSet& problems = sets[static_cast<std::size_t>(set)];
        pages.push_back(PupilPage(set, problems));
        pages.push_back(AnswerPage(set, problems));
    }
    return pages;
}

} // namespace Worksheet
