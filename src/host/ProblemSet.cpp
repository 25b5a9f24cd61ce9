#include "host/ProblemSet.h"

#include <cassert>

#include "figure/CubeFigure.h"
#include "form/RandomSource.h"
#include "quiz/NumberText.h"

std::optional<int> ParseSetNumber(std::string_view text) {
    if (text.empty() || text.size() > 2) {
        return std::nullopt;
    }
    int set = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        set = set * 10 + (c - '0');
    }
    if (set >= SetCount) {
        return std::nullopt;
    }
    return set;
}

std::string FormTitle(std::optional<int> set) {
    std::string title(FormLayout::Title);
    if (set) {
        title += "（セット" + PlainNumberText(*set) + "）";
    }
    return title;
}

namespace {

// A form that only records what the quiz sets and draws, with the random
// source the front-ends use and a clock that reads the set's second.
class RecordedRun final : public FormServices {
  public:
    explicit RecordedRun(int set) : set_(set) {}

    std::vector<FigureLine> lines; // since the last clear
    std::string weight;            // Text3
    std::string words;             // the last figure's words

    void DrawLine(int x1, int y1, int x2, int y2, Colour) override {
        lines.push_back({x1, y1, x2, y2});
    }
    void DrawBox(int x1, int y1, int x2, int y2, Colour) override {
        lines.push_back({x1, y1, x2, y1});
        lines.push_back({x2, y1, x2, y2});
        lines.push_back({x2, y2, x1, y2});
        lines.push_back({x1, y2, x1, y1});
    }
    void ClearDrawing() override { lines.clear(); }
    void DescribeFigure(std::string_view text) override { words = text; }
    std::string GetText(Control box) const override {
        return box.name == ControlName::Text3 ? weight : std::string();
    }
    void SetText(Control box, std::string_view text) override {
        if (box.name == ControlName::Text3) {
            weight = text;
        }
    }
    void SetCaption(Control, std::string_view) override {}
    void SetVisible(Control, bool) override {}
    void SetPosition(Control, int, int) override {}
    void EndProgram() override {}
    void SeedRandom(int seed) override { random_.Seed(seed); }
    double NextRandom() override { return random_.Next(); }
    int ClockSeconds() override { return set_; }

  private:
    int set_;
    RandomSource random_;
};

// The problem on the recorded form now. The block's shape follows from
// what the quiz keeps: its footprint is the one whose layer holds
// weight ÷ density ÷ layers cubes (no two footprints hold the same number).
// Filled in place: the page's module carries this code, and a problem
// returned and moved into the set takes the more.
void Record(PosedProblem& problem, const RecordedRun& run, const Form1::Variables& state,
            std::size_t keyLines) {
    problem.layers = static_cast<int>(state.Layers);
    problem.density = static_cast<int>(state.Density);
    problem.weightText = run.weight;
    // The box holds decimal digits only (PlainNumberText). Read here, not by
    // stoll (whose error report would bring printf into the page's build)
    // nor by from_chars (several times the code of this loop).
    for (const char digit : run.weight) {
        problem.weight = problem.weight * 10 + (digit - '0');
    }
    problem.cubes = static_cast<int>(problem.weight / problem.density);
    for (int f = 1; f <= FootprintCount; ++f) {
        const Footprint& shape = FootprintTable[static_cast<std::size_t>(f)];
        if (shape.CubesPerLayer * problem.layers == problem.cubes) {
            problem.footprint = f;
            problem.across = shape.W;
            problem.deep = shape.D;
        }
    }
    assert(problem.footprint != 0);
    problem.words = run.words;
    problem.lines.assign(run.lines.begin() + static_cast<std::ptrdiff_t>(keyLines),
                         run.lines.end());
}

} // namespace

std::vector<FigureLine> KeyLines() {
    std::vector<FigureLine> lines;
    for (const KeyEdge& edge : UnitCubeKeyEdges) {
        lines.push_back({edge.x1, edge.y1, edge.x2, edge.y2});
    }
    return lines;
}

ProblemSet PoseSet(int set) {
    assert(set >= 0 && set < SetCount);
    // Each problem's drawing starts with the key (UnitCubeKey), then the
    // figure.
    constexpr std::size_t keyLines = UnitCubeKeyEdges.size();
    RecordedRun run(set);
    Form1 quiz(run);
    quiz.Form_Load();
    quiz.Form_Activate();
    ProblemSet problems;
    for (PosedProblem& problem : problems) {
        Record(problem, run, quiz.State(), keyLines);
        quiz.Command5_Click();
    }
    return problems;
}
