#include "host/Worksheet.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <numeric>
#include <span>
#include <string_view>
#include <utility>

#include "figure/CubeFigure.h"
#include "form/NumberText.h"
#include "host/KeyWorking.h"
#include "host/SetTitle.h"
#include "host/TextParts.h"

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

// The texts are joined from parts (fixed words and numbers) by one
// function, AddText, rather than by chains of std::string temporaries at
// every text: the page's module carries this code, and each chain would
// be compiled out in full where it stands.

// Where a text stands and how it is set.
struct Setting {
    double x, y;
    double points;
    Anchor anchor = Anchor::Start;
    bool bold = false;
};

void AddText(Page& page, const Setting& at, std::initializer_list<std::string_view> parts) {
    Text& text = page.texts.emplace_back(Text{.x = at.x,
                                              .y = at.y,
                                              .points = at.points,
                                              .text = {},
                                              .anchor = at.anchor,
                                              .bold = at.bold});
    AppendParts(text.text, parts);
}

// 「(3)」, bold, as each problem and each answer is numbered.
void AddProblemLabel(Page& page, Setting at, int question) {
    at.bold = true;
    AddText(page, at, {"(", PlainDigits(question), ")"});
}

void AddLine(Page& page, double x1, double y1, double x2, double y2, double width = Stroke) {
    page.lines.push_back({x1, y1, x2, y2, width});
}

// A picture of the form's area (the key's, or where figures are drawn) at
// (left, top) millimetres: the lines drawn in it, in layout pixels, and the
// words that name it. It holds those lines and no others, and is read after
// the texts laid so far.
void AddPicture(Page& page, double left, double top, const FormLayout::Rect& area,
                std::span<const FigureLine> lines, std::string_view words) {
    page.pictures.push_back({.left = left,
                             .top = top,
                             .width = area.width * FigureScale,
                             .height = area.height * FigureScale,
                             .words = std::string(words),
                             .firstLine = page.lines.size(),
                             .lineCount = lines.size(),
                             .readAfter = page.texts.size()});
    for (const FigureLine& l : lines) {
        AddLine(page, left + (l.x1 - area.left) * FigureScale,
                top + (l.y1 - area.top) * FigureScale, left + (l.x2 - area.left) * FigureScale,
                top + (l.y2 - area.top) * FigureScale);
    }
}

// The page's title, joined from its parts, as its heading over a rule.
void AddHeading(Page& page, std::initializer_list<std::string_view> title) {
    AddText(page, {.x = Margin, .y = HeadingBaseline, .points = HeadingPoints, .bold = true},
            title);
    page.title = page.texts.back().text;
    AddLine(page, Margin, HeadingRule, Right, HeadingRule);
}

// The set's title as the window and the page's tab give it,
// 「密度の練習問題（セット7）」, and what follows it.
void AddSetHeading(Page& page, int set, std::string_view more = {}) {
    AddHeading(page, {FormTitle(set), more});
}

// 「　　組　　番　名前＿＿＿＿」 on the heading's row, right-aligned.
void AddNameBlanks(Page& page) {
    constexpr double points = 10.5;
    const double em = TextWidth("組", points); // one full-width character
    double x = Right - 38 - 2 * em - 1 - (10 + em + 1) * 2;
    for (const std::string_view word : {"組", "番"}) {
        AddLine(page, x, HeadingBaseline + 1, x + 10, HeadingBaseline + 1, 0.2);
        AddText(page, {.x = x + 10.5, .y = HeadingBaseline, .points = points}, {word});
        x += 10 + em + 1.5;
    }
    AddText(page, {.x = x, .y = HeadingBaseline, .points = points}, {"名前"});
    AddLine(page, Right - 38, HeadingBaseline + 1, Right, HeadingBaseline + 1, 0.2);
}

void AddKey(Page& page) {
    constexpr double top = HeadingRule + 4;
    AddPicture(page, Margin, top, KeyArea, UnitCubeKeyEdges, UnitCubeKeyWords);
    AddText(page,
            {.x = Margin + KeyArea.width * FigureScale + 1.5,
             .y = top + KeyArea.height * FigureScale,
             .points = 10.5},
            {"を1立方cmの直方体とします。"});
}

void AddProblem(Page& page, int question, const PosedProblem& problem) {
    const int index = question - 1;
    const double left = Margin + ColumnWidth * (index / Rows);
    const double top = GridTop + RowHeight * (index % Rows);
    AddProblemLabel(page, {.x = left, .y = top + 5, .points = NumberPoints}, question);
    AddText(page, {.x = left + QuestionLeft, .y = top + 5, .points = QuestionPoints},
            {"この物体の重さは", problem.weightText, "g重です。"});
    AddText(page, {.x = left + QuestionLeft, .y = top + 10, .points = QuestionPoints},
            {"密度は何g重/立方cmですか。"});
    AddPicture(page, left + FigureLeft, top + FigureTop, FiguresDrawnArea, problem.lines,
               problem.words);
    AddText(page, {.x = left + AnswerLeft, .y = top + AnswerTop - 1.5, .points = 8}, {"答え"});
    page.boxes.push_back({left + AnswerLeft, top + AnswerTop, AnswerWidth, AnswerHeight, Stroke});
    AddText(page,
            {.x = left + AnswerLeft + AnswerWidth,
             .y = top + AnswerTop + AnswerHeight + 4,
             .points = 7.5,
             .anchor = Anchor::End},
            {"g重/立方cm"});
}

// Each page is laid out where it is kept, in the vector ForSet returns: the
// page's module carries this code, and a page returned by value (or listed
// in an initializer, which copies) takes the more.
void LayPupilPage(Page& page, int set, const ProblemSet& problems) {
    AddSetHeading(page, set);
    AddNameBlanks(page);
    AddKey(page);
    for (int q = 1; q <= Form1::Questions; ++q) {
        AddProblem(page, q, problems[static_cast<std::size_t>(q - 1)]);
    }
}

// The rule, then each problem's working as KeyWorking.h writes it: the
// cubes counted, the weight divided by them, and the answer.
void LayAnswerPage(Page& page, int set, const ProblemSet& problems) {
    AddSetHeading(page, set, "解答");
    AddText(page, {.x = Margin, .y = HeadingRule + 8, .points = 10.5}, {KeyRule});
    constexpr double points = 11;
    for (int q = 1; q <= Form1::Questions; ++q) {
        const PosedProblem& p = problems[static_cast<std::size_t>(q - 1)];
        const double y = HeadingRule + 8 + 12.0 * q;
        AddProblemLabel(page, {.x = Margin, .y = y, .points = points}, q);
        AddText(page, {.x = Margin + 10, .y = y, .points = points}, {CountWorking(p)});
        AddText(page, {.x = Margin + 68, .y = y, .points = points}, {DivisionWorking(p)});
        AddText(page, {.x = Margin + 112, .y = y, .points = points, .bold = true},
                {AnswerWorking(p)});
    }
}

// Every set's first two weights, its number and its ten answers, a row a
// set. A teacher comes to the list with what a pupil saw, the first
// problem's weight, more often than with a set number (a pupil without a
// chosen set has the clock's): so the rows go in the order of the first
// weight, and of the second where two sets start with the same weight
// (the two tell every set apart), and the weights come first in a row. The
// set is found as a word in a dictionary, its answers read across the same
// row; a set's number is still found on its own two pages, which follow in
// the order of the sets.
void LayListingPage(Page& page, const std::vector<ProblemSet>& sets) {
    AddHeading(page, {FormLayout::Title, "（全", PlainDigits(SetCount), "セット）解答一覧"});
    AddText(page, {.x = Margin, .y = HeadingRule + 6, .points = 9},
            {"第1問の重さの小さい順に並べています。第1問が同じ重さのセットは第2問の重さで見分けま"
             "す（重さはg重）。"});
    constexpr double points = 8;
    constexpr double rowHeight = 3.9;
    constexpr double headerY = HeadingRule + 13;
    // The right edges of the two weights and of the set's number, and the
    // centre of the first answer.
    constexpr double columns[] = {Margin + 18, Margin + 36, Margin + 46};
    constexpr double answerX = Margin + 57;
    constexpr double answerStep = 12.3;
    const std::string_view headings[] = {"第1問の重さ", "第2問の重さ", "セット"};
    for (std::size_t c = 0; c < std::size(columns); ++c) {
        AddText(
            page,
            {.x = columns[c], .y = headerY, .points = points, .anchor = Anchor::End, .bold = true},
            {headings[c]});
    }
    for (int q = 1; q <= Form1::Questions; ++q) {
        AddProblemLabel(page,
                        {.x = answerX + answerStep * (q - 1),
                         .y = headerY,
                         .points = points,
                         .anchor = Anchor::Middle},
                        q);
    }
    AddLine(page, Margin, headerY + 1.2, Right, headerY + 1.2, 0.2);
    std::array<int, SetCount> order;
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const ProblemSet& p = sets[static_cast<std::size_t>(a)];
        const ProblemSet& q = sets[static_cast<std::size_t>(b)];
        return std::pair(p[0].weight, p[1].weight) < std::pair(q[0].weight, q[1].weight);
    });
    for (int row = 0; row < SetCount; ++row) {
        const int set = order[static_cast<std::size_t>(row)];
        const ProblemSet& problems = sets[static_cast<std::size_t>(set)];
        const double y = headerY + 1.2 + rowHeight * (row + 1);
        // A thin rule under every fifth row, for the eye reading across.
        if ((row + 1) % 5 == 0 && row + 1 < SetCount) {
            AddLine(page, Margin, y + 0.9, Right, y + 0.9, 0.1);
        }
        const PlainDigits number(set);
        const std::string_view cells[] = {problems[0].weightText, problems[1].weightText, number};
        for (std::size_t c = 0; c < std::size(columns); ++c) {
            AddText(page, {.x = columns[c], .y = y, .points = points, .anchor = Anchor::End},
                    {cells[c]});
        }
        for (int q = 1; q <= Form1::Questions; ++q) {
            AddText(page,
                    {.x = answerX + answerStep * (q - 1),
                     .y = y,
                     .points = points,
                     .anchor = Anchor::Middle},
                    {PlainDigits(problems[static_cast<std::size_t>(q - 1)].density)});
        }
    }
}

} // namespace

double TextWidth(std::string_view text, double points) {
    double ems = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A character's first byte: ASCII, half an em; the first of a
        // longer sequence, one em; continuation bytes add nothing.
        ems += byte < 0x80 ? 0.5 : (byte & 0xC0) == 0xC0 ? 1 : 0;
    }
    return ems * points * MillimetresPerPoint;
}

std::vector<Page> ForSet(int set) {
    const ProblemSet problems = PoseSet(set);
    std::vector<Page> pages(2);
    LayPupilPage(pages[0], set, problems);
    LayAnswerPage(pages[1], set, problems);
    return pages;
}

std::vector<Page> ForAllSets() {
    std::vector<ProblemSet> sets;
    sets.reserve(SetCount);
    for (int set = 0; set < SetCount; ++set) {
        sets.push_back(PoseSet(set));
    }
    std::vector<Page> pages(1 + 2 * SetCount);
    LayListingPage(pages[0], sets);
    for (int set = 0; set < SetCount; ++set) {
        const ProblemSet& problems = sets[static_cast<std::size_t>(set)];
        LayPupilPage(pages[static_cast<std::size_t>(1 + 2 * set)], set, problems);
        LayAnswerPage(pages[static_cast<std::size_t>(2 + 2 * set)], set, problems);
    }
    return pages;
}

} // namespace Worksheet
