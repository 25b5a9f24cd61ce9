#include "host/ProblemSet.h"

#include <cassert>

#include "figure/CubeFigure.h"
#include "form/RandomSource.h"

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

// The problem on the recorded form now, as the quiz posed it. Filled in
// place: the page's module carries this code, and a problem returned and
// moved into the set takes the more.
void Record(PosedProblem& problem, const RecordedRun& run, const Form1& quiz,
            std::size_t keyLines) {
    const Form1::Variables& state = quiz.State();
    problem.footprint = quiz.PosedFootprint();
    const Footprint& shape = FootprintTable[static_cast<std::size_t>(problem.footprint)];
    problem.across = shape.W;
    problem.deep = shape.D;
    problem.layers = static_cast<int>(state.Layers);
    problem.cubes = shape.CubesPerLayer * problem.layers;
    problem.density = static_cast<int>(state.Density);
    problem.weightText = run.weight;
    // The box holds decimal digits only (PlainNumberText). Read here, not by
    // stoll (whose error report would bring printf into the page's build)
    // nor by from_chars (several times the code of this loop).
    for (const char digit : run.weight) {
        problem.weight = problem.weight * 10 + (digit - '0');
    }
    problem.words = run.words;
    problem.lines.assign(run.lines.begin() + static_cast<std::ptrdiff_t>(keyLines),
                         run.lines.end());
}

} // namespace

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
        Record(problem, run, quiz, keyLines);
        quiz.Command5_Click();
    }
    return problems;
}
