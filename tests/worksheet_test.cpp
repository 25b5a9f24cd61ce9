// A chosen set and its worksheet: the set number as a teacher writes it, the
// ten problems worked out with no screen against what a form with that set
// poses, and the A4 layout of the worksheet, its answer key and the list of
// every set.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "PosedBlock.h"
#include "figure/CubeFigure.h"
#include "host/FormHost.h"
#include "host/KeyWorking.h"
#include "host/ProblemSet.h"
#include "host/SetTitle.h"
#include "host/Worksheet.h"

namespace {

TEST(SetNumber, ReadAsATeacherWritesIt) {
    const struct {
        std::string_view text;
        std::optional<int> set;
    } cases[] = {
        {"0", 0},
        {"7", 7},
        {"07", 7},
        {"59", 59},
        {"60", std::nullopt},
        {"99", std::nullopt},
        {"-1", std::nullopt},
        {"+7", std::nullopt},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"7abc", std::nullopt},
        {" 7", std::nullopt},
        {"7 ", std::nullopt},
        {"007", std::nullopt},
        // Full-width digits, as a Japanese input method types them, alone or
        // mixed with half-width ones.
        {"７", 7},
        {"０７", 7},
        {"０7", 7},
        {"5９", 59},
        {"５９", 59},
        {"６０", std::nullopt},
        {"０７７", std::nullopt},
        {"－１", std::nullopt}, // a full-width minus
        {"７　", std::nullopt}, // an ideographic space
        {"Ｘ", std::nullopt},
        {"\xEF\xBC", std::nullopt},     // a full-width digit cut short
        {"\xEF\xBC\x9A", std::nullopt}, // the next character, ：
        {"\xEF\xBC\x8F", std::nullopt}, // the one before, ／
        {"١", std::nullopt},            // another script's digit
        {"७", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {std::string_view("7\0", 2), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseSetNumber(c.text), c.set) << '"' << c.text << '"';
    }
}

TEST(SetNumber, TitleNamesOnlyAChosenSet) {
    EXPECT_EQ(FormTitle(std::nullopt), "密度の練習問題");
    EXPECT_EQ(FormTitle(0), "密度の練習問題（セット0）");
    EXPECT_EQ(FormTitle(7), "密度の練習問題（セット7）");
}

// A front-end whose controls are plain texts, with a set chosen before the
// form loads.
class SetHost final : public FormHost {
  public:
    explicit SetHost(int set) : FormHost(Drawing::ByteOrder::Rgba) {
        ChooseSet(set);
        Load();
    }
    std::map<std::pair<ControlName, int>, std::string> texts;
    std::string GetText(Control box) const override {
        const auto it = texts.find({box.name, box.index});
        return it == texts.end() ? std::string() : it->second;
    }
    void SetText(Control box, std::string_view text) override {
        texts[{box.name, box.index}] = text;
    }
    void SetCaption(Control, std::string_view) override {}
    void SetVisible(Control, bool) override {}
    void SetPosition(Control, int, int) override {}
    void EndProgram() override {}
};

const FormLayout::ControlEntry& Row(std::string_view name) {
    return *FormLayout::FindRow(name);
}

// The set worked out with no screen is what a form with that set chosen
// poses, problem by problem: the weight it shows, the answer it grades
// against, every line it draws and the words it tells a screen reader.
TEST(ProblemSet, IsWhatTheFormPosesWithThatSet) {
    const std::vector<FigureLine> key(UnitCubeKeyEdges.begin(), UnitCubeKeyEdges.end());
    ASSERT_EQ(key.size(), 9u);
    for (int set = 0; set < SetCount; ++set) {
        SCOPED_TRACE(set);
        const ProblemSet problems = PoseSet(set);
        SetHost host(set);
        ASSERT_TRUE(host.Activate());
        for (std::size_t q = 0; q < problems.size(); ++q) {
            SCOPED_TRACE(q + 1);
            const PosedProblem& p = problems[q];
            EXPECT_EQ(p.weightText, host.GetText({ControlName::Text3}));
            EXPECT_EQ(p.density, host.Quiz().State().Density);
            EXPECT_EQ(p.layers, host.Quiz().State().Layers);
            EXPECT_EQ(p.words, host.FigureWords());
            std::vector<FigureLine> drawn;
            for (const Drawing::Stroke& s : host.Picture().Strokes()) {
                drawn.push_back({s.x1, s.y1, s.x2, s.y2});
            }
            std::vector<FigureLine> expected = key;
            expected.insert(expected.end(), p.lines.begin(), p.lines.end());
            EXPECT_EQ(drawn, expected);
            host.Press(Row("Command5"));
        }
    }
}

// Each problem's shape, count and weight agree with the footprint table and
// with its own figure, drawn afresh from them.
TEST(ProblemSet, ShapeCountAndWeightAgree) {
    for (int set = 0; set < SetCount; ++set) {
        for (const PosedProblem& p : PoseSet(set)) {
            const Footprint& shape = FootprintTable.at(static_cast<std::size_t>(p.footprint));
            EXPECT_EQ(p.across, shape.W);
            EXPECT_EQ(p.deep, shape.D);
            EXPECT_EQ(p.cubes, p.across * p.deep * p.layers);
            EXPECT_EQ(p.weight, std::int64_t{p.density} * p.cubes);
            EXPECT_EQ(p.weightText, std::to_string(p.weight));
            EXPECT_GE(p.density, 1);
            EXPECT_LE(p.density, 28);
            EXPECT_EQ(p.words, CubeStackWords(p.footprint, p.layers));
        }
    }
}

// Sets differ: no two sets pose the same ten problems, and the first two
// weights tell every set apart (the list of every set relies on it).
TEST(ProblemSet, SetsAreToldApartByTheirFirstTwoWeights) {
    std::set<std::pair<std::int64_t, std::int64_t>> seen;
    for (int set = 0; set < SetCount; ++set) {
        const ProblemSet p = PoseSet(set);
        EXPECT_TRUE(seen.insert({p[0].weight, p[1].weight}).second) << set;
    }
}

// The layout's width rule: one em a full-width character, half an em any
// other, whatever the bytes of its UTF-8.
TEST(Worksheet, TextWidthByTheFamiliesMetrics) {
    const double em = 25.4; // at 72 points, an inch
    const struct {
        std::string_view text;
        double ems;
    } cases[] = {
        {"", 0},           {"7", 0.5}, {"(10)", 2},
        {"組", 1},         {"　", 1},  {"×÷＝", 3},
        {"g重/立方cm", 5}, {"é", 1},   {"\xF0\x9F\x98\x80", 1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Worksheet::TextWidth(c.text, 72), c.ems * em) << c.text;
    }
}

// A text's extent on the page, in millimetres, by the layout's width rule.
struct Extent {
    double left, top, right, bottom;
};

Extent TextExtent(const Worksheet::Text& t) {
    const double em = t.points * Worksheet::MillimetresPerPoint;
    const double width = Worksheet::TextWidth(t.text, t.points);
    const double left = t.anchor == Worksheet::Anchor::Start    ? t.x
                        : t.anchor == Worksheet::Anchor::Middle ? t.x - width / 2
                                                                : t.x - width;
    return {left, t.y - em * 0.88, left + width, t.y + em * 0.12};
}

bool Overlap(const Extent& a, const Extent& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every mark on every page lies within the printable part of an A4 page
// (5 mm from each edge), every line of a figure within its picture, and no
// text runs into another text, a figure or an answer box.
void ExpectLaidOut(const Worksheet::Page& page) {
    SCOPED_TRACE(page.title);
    const Extent printable{5, 5, Worksheet::PageWidth - 5, Worksheet::PageHeight - 5};
    const auto inside = [](double x, double y, const Extent& e) {
        return x >= e.left - 1e-9 && x <= e.right + 1e-9 && y >= e.top - 1e-9 &&
               y <= e.bottom + 1e-9;
    };
    for (const Worksheet::Line& l : page.lines) {
        EXPECT_TRUE(inside(l.x1, l.y1, printable) && inside(l.x2, l.y2, printable));
    }
    std::vector<Extent> solids;
    for (const Worksheet::Box& b : page.boxes) {
        solids.push_back({b.left, b.top, b.left + b.width, b.top + b.height});
        EXPECT_TRUE(inside(b.left, b.top, printable) &&
                    inside(b.left + b.width, b.top + b.height, printable));
    }
    for (const Worksheet::Picture& p : page.pictures) {
        solids.push_back({p.left, p.top, p.left + p.width, p.top + p.height});
    }
    std::vector<Extent> texts;
    for (const Worksheet::Text& t : page.texts) {
        const Extent e = TextExtent(t);
        EXPECT_TRUE(inside(e.left, e.top, printable) && inside(e.right, e.bottom, printable))
            << t.text;
        for (const Extent& s : solids) {
            EXPECT_FALSE(Overlap(e, s)) << t.text;
        }
        for (const Extent& other : texts) {
            EXPECT_FALSE(Overlap(e, other)) << t.text;
        }
        texts.push_back(e);
    }
    for (std::size_t i = 0; i < solids.size(); ++i) {
        for (std::size_t j = i + 1; j < solids.size(); ++j) {
            EXPECT_FALSE(Overlap(solids[i], solids[j])) << i << ' ' << j;
        }
    }
}

bool Has(const Worksheet::Page& page, const std::string& text) {
    return std::any_of(page.texts.begin(), page.texts.end(),
                       [&](const Worksheet::Text& t) { return t.text == text; });
}

// The pupil's page: the heading names the set, the key and then each
// problem with its question, its figure (the quiz's own lines, one scale
// for all, inside its picture, named by its words) and an answer box. The
// answer key: the rule, then each problem's working and answer.
TEST(Worksheet, PupilsPageAndAnswerKey) {
    for (int set = 0; set < SetCount; ++set) {
        const ProblemSet problems = PoseSet(set);
        const std::vector<Worksheet::Page> pages = Worksheet::ForSet(set);
        ASSERT_EQ(pages.size(), 2u);
        const Worksheet::Page& pupil = pages[0];
        const Worksheet::Page& key = pages[1];
        // The set's one title, as the window and the page's tab give it.
        const std::string heading = FormTitle(set);
        EXPECT_EQ(pupil.title, heading);
        EXPECT_EQ(key.title, heading + "解答");
        EXPECT_TRUE(Has(pupil, heading));
        EXPECT_TRUE(Has(pupil, "を1立方cmの直方体とします。"));
        for (const std::string word : {"組", "番", "名前"}) {
            EXPECT_TRUE(Has(pupil, word));
        }
        ASSERT_EQ(pupil.pictures.size(), 11u);
        EXPECT_EQ(pupil.boxes.size(), 10u);
        EXPECT_TRUE(Has(key, std::string(KeyRule)));
        // The key, and each figure: the lines the form draws in its area,
        // mapped onto the picture at one scale, the picture's own and
        // within it; read where a pupil reads it, the key before its
        // caption, a figure after its question.
        const auto expectPicture = [&](const Worksheet::Picture& picture,
                                       const FormLayout::Rect& area,
                                       std::span<const FigureLine> lines, std::string_view words,
                                       std::string_view readAfter) {
            EXPECT_EQ(picture.words, words);
            ASSERT_EQ(picture.lineCount, lines.size());
            ASSERT_LE(picture.firstLine + picture.lineCount, pupil.lines.size());
            const double s = Worksheet::FigureScale;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const FigureLine& l = lines[i];
                const Worksheet::Line& m = pupil.lines[picture.firstLine + i];
                EXPECT_DOUBLE_EQ(m.x1, picture.left + (l.x1 - area.left) * s);
                EXPECT_DOUBLE_EQ(m.y1, picture.top + (l.y1 - area.top) * s);
                EXPECT_DOUBLE_EQ(m.x2, picture.left + (l.x2 - area.left) * s);
                EXPECT_DOUBLE_EQ(m.y2, picture.top + (l.y2 - area.top) * s);
                EXPECT_LE(std::max(m.x1, m.x2), picture.left + picture.width);
                EXPECT_LE(std::max(m.y1, m.y2), picture.top + picture.height);
            }
            ASSERT_GT(picture.readAfter, 0u);
            EXPECT_EQ(pupil.texts[picture.readAfter - 1].text, readAfter);
        };
        expectPicture(pupil.pictures[0], KeyArea, UnitCubeKeyEdges, UnitCubeKeyWords, "名前");
        for (std::size_t q = 0; q < problems.size(); ++q) {
            const PosedProblem& p = problems[q];
            const std::string n = std::to_string(q + 1);
            EXPECT_TRUE(Has(pupil, "(" + n + ")"));
            EXPECT_TRUE(Has(pupil, "この物体の重さは" + p.weightText + "g重です。"));
            expectPicture(pupil.pictures[q + 1], FiguresDrawnArea, p.lines, p.words,
                          "密度は何g重/立方cmですか。");
            for (const std::string& working :
                 {CountWorking(p), DivisionWorking(p), AnswerWorking(p)}) {
                EXPECT_TRUE(Has(key, working)) << working;
            }
        }
        ExpectLaidOut(pupil);
        ExpectLaidOut(key);
    }
}

// The key's working as a teacher writes it on the board, for problems of
// the smallest and the largest shape; and its rule the right way up,
// calling the unit a 直方体 as the pupil's page does.
TEST(KeyWorking, ReadsAsATeacherWritesIt) {
    const struct {
        PosedProblem problem;
        std::string_view count, division, answer;
    } cases[] = {
        {PosedBlock(4, 3, 4, 25), "横4個×奥行き3個×4段＝48個", "1200÷48＝25", "答え　25g重/立方cm"},
        {PosedBlock(2, 2, 1, 1), "横2個×奥行き2個×1段＝4個", "4÷4＝1", "答え　1g重/立方cm"},
        {PosedBlock(5, 4, 5, 28), "横5個×奥行き4個×5段＝100個", "2800÷100＝28",
         "答え　28g重/立方cm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountWorking(c.problem), c.count);
        EXPECT_EQ(DivisionWorking(c.problem), c.division);
        EXPECT_EQ(AnswerWorking(c.problem), c.answer);
    }
    EXPECT_TRUE(KeyRule.starts_with("密度＝重さ÷体積。")) << KeyRule;
    EXPECT_NE(KeyRule.find("直方体"), std::string_view::npos);
    EXPECT_EQ(KeyRule.find("立方体"), std::string_view::npos);
}

// The text on a page that reads exactly `text`.
const Worksheet::Text& TextOf(const Worksheet::Page& page, const std::string& text) {
    const auto at = std::find_if(page.texts.begin(), page.texts.end(),
                                 [&](const Worksheet::Text& t) { return t.text == text; });
    EXPECT_NE(at, page.texts.end()) << text;
    return at == page.texts.end() ? page.texts.front() : *at;
}

// The key's caption reads on from the key: it starts just right of the
// key's picture, its baseline within the picture's height.
TEST(Worksheet, KeyCaptionBesideTheKey) {
    const Worksheet::Page pupil = Worksheet::ForSet(7).front();
    const Worksheet::Picture& key = pupil.pictures.front();
    const Worksheet::Text& caption = TextOf(pupil, "を1立方cmの直方体とします。");
    EXPECT_GE(caption.x, key.left + key.width);
    EXPECT_LE(caption.x, key.left + key.width + 3);
    EXPECT_GE(caption.y, key.top);
    EXPECT_LE(caption.y, key.top + key.height);
}

// A pupil reads (1) to (5) down the left column, then (6) to (10) down the
// right, as on the form the problems follow one another; each problem's
// question, figure and answer box stand in its own cell, right of and
// below its number and above the next number of its column.
TEST(Worksheet, ProblemsDownTheLeftColumnThenTheRight) {
    const Worksheet::Page pupil = Worksheet::ForSet(7).front();
    const ProblemSet problems = PoseSet(7);
    constexpr int rows = Form1::Questions / 2;
    std::vector<const Worksheet::Text*> labels;
    for (int q = 1; q <= Form1::Questions; ++q) {
        labels.push_back(&TextOf(pupil, "(" + std::to_string(q) + ")"));
    }
    for (int i = 0; i < Form1::Questions; ++i) {
        SCOPED_TRACE(i + 1);
        const int column = i / rows;
        const int row = i % rows;
        const Worksheet::Text& label = *labels[static_cast<std::size_t>(i)];
        EXPECT_EQ(label.x, labels[static_cast<std::size_t>(column * rows)]->x);
        EXPECT_EQ(label.y, labels[static_cast<std::size_t>(row)]->y);
        if (row > 0) {
            EXPECT_GT(label.y, labels[static_cast<std::size_t>(i - 1)]->y);
        }
        if (column > 0) {
            EXPECT_GT(label.x, labels[static_cast<std::size_t>(i - rows)]->x);
        }
        // The cell: from the label to the next column (or the page's right
        // margin) and to the next row (or the page's foot).
        const double right =
            column + 1 < 2 ? labels[static_cast<std::size_t>(rows)]->x : Worksheet::PageWidth;
        const double bottom =
            row + 1 < rows ? labels[static_cast<std::size_t>(i + 1)]->y : Worksheet::PageHeight;
        const auto inCell = [&](double x, double y) {
            return x >= label.x && x < right && y >= label.y && y < bottom;
        };
        const PosedProblem& p = problems[static_cast<std::size_t>(i)];
        const Worksheet::Text& question =
            TextOf(pupil, "この物体の重さは" + p.weightText + "g重です。");
        EXPECT_TRUE(inCell(question.x, question.y));
        const Worksheet::Picture& figure = pupil.pictures[static_cast<std::size_t>(i + 1)];
        EXPECT_TRUE(inCell(figure.left, figure.top) &&
                    inCell(figure.left + figure.width, figure.top + figure.height));
        const Worksheet::Box& box = pupil.boxes[static_cast<std::size_t>(i)];
        EXPECT_TRUE(inCell(box.left, box.top) &&
                    inCell(box.left + box.width, box.top + box.height));
    }
}

// Large enough to count: one cube's front face at least 10 mm by 4 mm, the
// same on every figure.
TEST(Worksheet, FiguresLargeEnoughToCount) {
    EXPECT_GE(CubeWidth * Worksheet::FigureScale, 10);
    EXPECT_GE(LayerHeight * Worksheet::FigureScale, 4);
}

// All the sets: the list first, then each set's two pages in order. The
// list gives each set's first two weights, its number and its ten answers,
// a row a set on one page, the rows in the order of the first weight (then
// of the second), each cell under its column's heading: within the
// heading's width and clear of every other heading's.
TEST(Worksheet, AllSetsWithTheirList) {
    const std::vector<Worksheet::Page> pages = Worksheet::ForAllSets();
    ASSERT_EQ(pages.size(), 1u + 2u * SetCount);
    const Worksheet::Page& list = pages[0];
    EXPECT_EQ(list.title, "密度の練習問題（全" + std::to_string(SetCount) + "セット）解答一覧");
    ExpectLaidOut(list);
    // Texts of one row, left to right, by their baseline.
    std::map<double, std::vector<const Worksheet::Text*>> rows;
    for (const Worksheet::Text& t : list.texts) {
        rows[t.y].push_back(&t);
    }
    const auto header = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
        return row.second.front()->text == "第1問の重さ";
    });
    ASSERT_NE(header, rows.end());
    const std::vector<const Worksheet::Text*>& headings = header->second;
    std::vector<std::pair<std::int64_t, std::int64_t>> order;
    std::set<int> listed;
    for (auto row = std::next(header); row != rows.end(); ++row) {
        const std::vector<const Worksheet::Text*>& cells = row->second;
        ASSERT_EQ(cells.size(), headings.size());
        const int set = std::stoi(cells[2]->text);
        SCOPED_TRACE(set);
        const ProblemSet problems = PoseSet(set);
        std::vector<std::string> expected{problems[0].weightText, problems[1].weightText,
                                          std::to_string(set)};
        for (const PosedProblem& p : problems) {
            expected.push_back(std::to_string(p.density));
        }
        for (std::size_t c = 0; c < cells.size(); ++c) {
            EXPECT_EQ(cells[c]->text, expected[c]);
            const Extent cell = TextExtent(*cells[c]);
            for (std::size_t h = 0; h < headings.size(); ++h) {
                const Extent heading = TextExtent(*headings[h]);
                const bool within =
                    cell.left >= heading.left - 1e-9 && cell.right <= heading.right + 1e-9;
                const bool apart = cell.right <= heading.left || heading.right <= cell.left;
                EXPECT_TRUE(h == c ? within : apart)
                    << cells[c]->text << " under " << headings[h]->text;
            }
        }
        order.emplace_back(problems[0].weight, problems[1].weight);
        listed.insert(set);
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(SetCount));
    for (int set = 0; set < SetCount; ++set) {
        EXPECT_EQ(pages[1 + 2 * static_cast<std::size_t>(set)].title, FormTitle(set));
    }
}

} // namespace
