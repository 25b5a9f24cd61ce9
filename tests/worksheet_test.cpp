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

#include "figure/CubeFigure.h"
#include "host/FormHost.h"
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
        {"１", std::nullopt},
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
// answer key: each problem's working and answer.
TEST(Worksheet, PupilsPageAndAnswerKey) {
    for (const int set : {0, 7, 59}) {
        const ProblemSet problems = PoseSet(set);
        const std::vector<Worksheet::Page> pages = Worksheet::ForSet(set);
        ASSERT_EQ(pages.size(), 2u);
        const Worksheet::Page& pupil = pages[0];
        const Worksheet::Page& key = pages[1];
        const std::string heading = "密度の練習問題　セット" + std::to_string(set);
        EXPECT_EQ(pupil.title, heading);
        EXPECT_EQ(key.title, heading + "　解答");
        EXPECT_TRUE(Has(pupil, heading));
        EXPECT_TRUE(Has(pupil, "を1立方cmの直方体とします。"));
        for (const std::string word : {"組", "番", "名前"}) {
            EXPECT_TRUE(Has(pupil, word));
        }
        ASSERT_EQ(pupil.pictures.size(), 11u);
        EXPECT_EQ(pupil.boxes.size(), 10u);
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
            const std::string d = std::to_string(p.density);
            EXPECT_TRUE(Has(pupil, "(" + n + ")"));
            EXPECT_TRUE(Has(pupil, "この物体の重さは" + p.weightText + "g重です。"));
            expectPicture(pupil.pictures[q + 1], FiguresDrawnArea, p.lines, p.words,
                          "密度は何g重/立方cmですか。");
            EXPECT_TRUE(Has(key, "横" + std::to_string(p.across) + "×奥" + std::to_string(p.deep) +
                                     "×" + std::to_string(p.layers) + "段＝" +
                                     std::to_string(p.cubes) + "個"));
            EXPECT_TRUE(Has(key, p.weightText + "÷" + std::to_string(p.cubes) + "＝" + d));
            EXPECT_TRUE(Has(key, "答え　" + d + "g重/立方cm"));
        }
        ExpectLaidOut(pupil);
        ExpectLaidOut(key);
    }
}

// Large enough to count: one cube's front face at least 10 mm by 4 mm, the
// same on every figure.
TEST(Worksheet, FiguresLargeEnoughToCount) {
    EXPECT_GE(50 * Worksheet::FigureScale, 10);
    EXPECT_GE(20 * Worksheet::FigureScale, 4);
}

// All the sets: the list first, then each set's two pages in order; the
// list gives each set's first two weights and ten answers on one page.
TEST(Worksheet, AllSetsWithTheirList) {
    const std::vector<Worksheet::Page> pages = Worksheet::ForAllSets();
    ASSERT_EQ(pages.size(), 1u + 2u * SetCount);
    const Worksheet::Page& list = pages[0];
    EXPECT_EQ(list.title, "密度の練習問題　全60セットの解答一覧");
    ExpectLaidOut(list);
    // Texts of one row, left to right, by their baseline.
    std::map<double, std::vector<std::string>> rows;
    for (const Worksheet::Text& t : list.texts) {
        rows[t.y].push_back(t.text);
    }
    for (int set = 0; set < SetCount; ++set) {
        SCOPED_TRACE(set);
        const ProblemSet problems = PoseSet(set);
        std::vector<std::string> expected{std::to_string(set), problems[0].weightText,
                                          problems[1].weightText};
        for (const PosedProblem& p : problems) {
            expected.push_back(std::to_string(p.density));
        }
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [&](const auto& row) { return row.second == expected; }));
        EXPECT_EQ(pages[1 + 2 * static_cast<std::size_t>(set)].title,
                  "密度の練習問題　セット" + std::to_string(set));
    }
}

} // namespace
