// What both front-ends share around the quiz: each button's row runs its
// handler, any other row nothing; the first problem is posed once; and the
// picture follows the screen's ratio, drawn afresh only when that changes
// what is drawn; and after 入力 and 次 a screen reader is told, once, what
// changed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "figure/CubeFigure.h"
#include "host/Announcement.h"
#include "host/FormHost.h"
#include "host/ProblemSet.h"
#include "host/ResultCode.h"

namespace {

// A front-end with controls as plain texts; it counts every call the quiz
// makes on it.
class PlainHost : public FormHost {
  public:
    explicit PlainHost(std::optional<int> set = std::nullopt) : FormHost(Drawing::ByteOrder::Rgba) {
        if (set) {
            ChooseSet(*set);
        }
        Load();
    }
    std::map<std::pair<ControlName, int>, std::string> texts;
    bool ended = false;
    int changes = 0;
    int calls = 0;

    std::string GetText(Control box) const override {
        const auto it = texts.find({box.name, box.index});
        return it == texts.end() ? std::string() : it->second;
    }
    void SetText(Control box, std::string_view text) override {
        ++calls;
        texts[{box.name, box.index}] = text;
    }
    void SetCaption(Control, std::string_view) override { ++calls; }
    void SetVisible(Control, bool) override { ++calls; }
    void SetPosition(Control, int, int) override { ++calls; }
    void EndProgram() override {
        ++calls;
        ended = true;
    }
    void DrawingChanged() override { ++changes; }
    std::vector<std::string> announced;
    void Announce(std::string_view text) override { announced.emplace_back(text); }
    std::string Text(ControlName name) { return texts[{name, 0}]; }

    // Everything a press could change.
    auto Everything() const {
        const Form1::Variables& v = Quiz().State();
        return std::tuple(texts, ended, changes, calls, announced, Picture().Strokes(),
                          Quiz().Ended(), v.CubesPerLayer, v.Layers, v.QuestionNumber, v.Score,
                          v.Density);
    }
};

// Presses the row of the control table with this name (a failure, and no
// press, where the table has none).
void Press(PlainHost& host, std::string_view name) {
    const FormLayout::ControlEntry* row = FormLayout::FindRow(name);
    ASSERT_NE(row, nullptr) << name;
    host.Press(*row);
}

TEST(FormHost, EachButtonRowRunsItsHandler) {
    PlainHost host;
    ASSERT_TRUE(host.Activate());
    for (const char* key : {"Command2_1", "Command2_11", "Command2_5", "Command2_0"}) {
        Press(host, key);
    }
    EXPECT_EQ(host.Text(ControlName::Text7), " 1. 5 0");
    Press(host, "Command2_10");
    EXPECT_EQ(host.Text(ControlName::Text7), "");
    Press(host, "Command2_9");
    Press(host, "Command3");
    EXPECT_EQ(host.Text(ControlName::Text4), " 9");
    Press(host, "Command5");
    EXPECT_EQ(host.Quiz().State().QuestionNumber, 2);
    EXPECT_EQ(host.Text(ControlName::Text4), "");
    Press(host, "Command1");
    EXPECT_TRUE(host.ended);
    EXPECT_TRUE(host.Quiz().Ended());
}

// A label or a box pressed (a click that reaches the host with its row)
// changes nothing at all: no text, no state of the quiz, no line.
TEST(FormHost, RowsThatAreNotButtonsDoNothing) {
    PlainHost host;
    ASSERT_TRUE(host.Activate());
    Press(host, "Command2_7"); // an entry under way
    std::vector<std::string_view> others;
    for (const FormLayout::ControlEntry& row : FormLayout::Controls) {
        if (row.action == FormLayout::Action::None) {
            others.push_back(row.name);
        }
    }
    ASSERT_GT(others.size(), 20U); // the labels, the boxes and the scoreboard
    const auto before = host.Everything();
    for (const std::string_view name : others) {
        Press(host, name);
        ASSERT_TRUE(host.Everything() == before) << name << " changed something";
    }
}

// A name from outside the program finds the row of the control so named,
// and no row where no control is: the page's other elements (the form,
// its canvas, the ended screen and its button), a name of the logic's
// without its row's index, an index past the array, another case, nothing.
TEST(FormHost, NamesFindTheirRowAndOthersNone) {
    for (const FormLayout::ControlEntry& row : FormLayout::Controls) {
        EXPECT_EQ(FormLayout::FindRow(row.name), &row) << row.name;
    }
    for (const char* name : {"Form1", "Surface", "Ended", "Restart", "", "Text1", "Text1_0",
                             "Text1_11", "Command2", "command1", "Text7 ", "Label"}) {
        EXPECT_EQ(FormLayout::FindRow(name), nullptr) << '"' << name << '"';
    }
}

TEST(FormHost, FirstProblemOnceAndNotAfterTheEnd) {
    PlainHost host;
    EXPECT_EQ(host.Text(ControlName::Text3), "");
    EXPECT_TRUE(host.Picture().Strokes().empty());
    EXPECT_TRUE(host.Activate());
    const std::string weight = host.Text(ControlName::Text3);
    const std::size_t strokes = host.Picture().Strokes().size();
    EXPECT_FALSE(weight.empty());
    EXPECT_GT(strokes, 9U);     // the key and a figure
    EXPECT_GT(host.changes, 0); // every line drawn is reported for showing
    EXPECT_FALSE(host.Activate());
    EXPECT_EQ(host.Picture().Strokes().size(), strokes);

    PlainHost ended;
    Press(ended, "Command1");
    EXPECT_FALSE(ended.Activate());
    EXPECT_TRUE(ended.Picture().Strokes().empty());
}

// What is announced after 入力 and 次, in the form's words.
TEST(Announcement, TellsWhatChangedInTheFormsWords) {
    struct Case {
        std::string said, expected;
    };
    const Case cases[] = {
        {GradedAnnouncement("○", "", "20"), "○。得点20点"},
        {GradedAnnouncement("×", "正解は 7", "10"), "×。正解は 7。得点10点"},
        {GradedAnnouncement("×", "正解は 28", "0"), "×。正解は 28。得点0点"},
        {QuestionAnnouncement(2, CubeStackWords(5, 3), "672"),
         "第2問。横に4個、奥に3個並んだ立方体が3段に積まれています。この物体の重さは672g重です"},
        {EndAnnouncement("70"), "終了しました。得点70点"},
        {QuestionAnnouncement(10, CubeStackWords(1, 1), "4"),
         "第10問。横に2個、奥に2個並んだ立方体が1段に積まれています。この物体の重さは4g重です"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.said, c.expected);
    }
}

// Typed on the keypad, one key a character: " 1 2" for 12.
void Enter(PlainHost& host, int number) {
    for (const char digit : std::to_string(number)) {
        Press(host, "Command2_" + std::string(1, digit));
    }
}

// A whole quiz of wrong and right answers and ignored presses: each grading,
// each new problem and the end are announced once, as they happened; the
// first problem (posed as the window opens), the keys, a 次 that is ignored
// and presses after the end are not.
TEST(FormHost, AnnouncesEachGradingAndEachNewProblemOnce) {
    PlainHost host;
    ASSERT_TRUE(host.Activate());
    EXPECT_TRUE(host.announced.empty());
    int score = 0;
    for (int question = 1; question <= Form1::Questions; ++question) {
        SCOPED_TRACE(question);
        const int density = static_cast<int>(host.Quiz().State().Density);
        Enter(host, density + 1);
        EXPECT_TRUE(host.announced.empty());
        Press(host, "Command3");
        EXPECT_EQ(host.announced,
                  std::vector<std::string>{"×。正解は " + std::to_string(density) + "。得点" +
                                           std::to_string(score) + "点"});
        host.announced.clear();
        Press(host, "Command2_10");
        Enter(host, density);
        // Right, and pressed again: 10 points each time, each told.
        for (int again = 0; again < 2; ++again) {
            Press(host, "Command3");
            score += 10;
            EXPECT_EQ(host.announced,
                      std::vector<std::string>{"○。得点" + std::to_string(score) + "点"});
            host.announced.clear();
        }
        // 次 with the weight box emptied by the pupil does nothing.
        const std::string weight = host.Text(ControlName::Text3);
        host.texts[{ControlName::Text3, 0}] = "";
        Press(host, "Command5");
        EXPECT_TRUE(host.announced.empty());
        host.texts[{ControlName::Text3, 0}] = weight;
        Press(host, "Command5");
        if (question < Form1::Questions) {
            const Form1::Variables& v = host.Quiz().State();
            EXPECT_EQ(host.announced,
                      std::vector<std::string>{QuestionAnnouncement(
                          question + 1, host.FigureWords(), host.Text(ControlName::Text3))});
            EXPECT_EQ(v.QuestionNumber, question + 1);
            host.announced.clear();
        }
    }
    EXPECT_TRUE(host.ended);
    const std::vector<std::string> ended{EndAnnouncement(std::to_string(score))};
    EXPECT_EQ(host.announced, ended);
    for (const char* after : {"Command3", "Command5", "Command1", "Command2_1"}) {
        Press(host, after);
    }
    EXPECT_EQ(host.announced, ended);

    // 終了 ends the run at any point, told the same.
    PlainHost quitting;
    ASSERT_TRUE(quitting.Activate());
    Press(quitting, "Command1");
    EXPECT_TRUE(quitting.ended);
    EXPECT_EQ(quitting.announced, std::vector<std::string>{"終了しました。得点0点"});
}

// The keypad's text for a number: " 2 5" for 25.
std::string KeypadText(int number) {
    std::string text;
    for (const char digit : std::to_string(number)) {
        text += std::string(" ") + digit;
    }
    return text;
}

// The run as the host records it: the set, each question's first answer
// graded by 入力 (not a later one) with its mark, none where 次 came first,
// and the score as the form counts it, a right answer graded twice counted
// twice. Its code then names what the tally needs of each.
TEST(FormHost, RecordsEachQuestionsFirstGradedAnswer) {
    enum class Play { Right, RightTwice, WrongThenRight, TenTimes, NoInput, Empty, Half, Quit };
    using Kind = FirstAnswer::Kind;
    const struct {
        Play play;
        Kind kind;
    } questions[] = {
        {Play::Right, Kind::Right},   {Play::WrongThenRight, Kind::Wrong},
        {Play::NoInput, Kind::None},  {Play::RightTwice, Kind::Right},
        {Play::TenTimes, Kind::Slip}, {Play::Empty, Kind::Wrong},
        {Play::Half, Kind::Wrong},    {Play::Right, Kind::Right},
        {Play::NoInput, Kind::None},  {Play::Quit, Kind::None},
    };
    PlainHost host(23);
    ASSERT_TRUE(host.Activate());
    RunResult expected;
    expected.set = 23;
    for (std::size_t q = 0; q < std::size(questions); ++q) {
        SCOPED_TRACE(q + 1);
        const int density = static_cast<int>(host.Quiz().State().Density);
        RunResult::Answer& answer = expected.answers[q];
        auto input = [&](int number) {
            Press(host, "Command2_10");
            Enter(host, number);
            Press(host, "Command3");
        };
        switch (questions[q].play) {
        case Play::Right:
        case Play::RightTwice:
            input(density);
            answer = {.graded = true, .right = true, .entry = KeypadText(density)};
            expected.score += 10;
            if (questions[q].play == Play::RightTwice) {
                Press(host, "Command3");
                expected.score += 10;
            }
            break;
        case Play::WrongThenRight:
            input(density + 1);
            input(density);
            answer = {.graded = true, .right = false, .entry = KeypadText(density + 1)};
            expected.score += 10;
            break;
        case Play::TenTimes:
            input(density * 10);
            answer = {.graded = true, .right = false, .entry = KeypadText(density * 10)};
            break;
        case Play::Empty:
            Press(host, "Command3");
            answer = {.graded = true, .right = false, .entry = ""};
            break;
        case Play::Half:
            Enter(host, density);
            Press(host, "Command2_11");
            Press(host, "Command2_5");
            Press(host, "Command3");
            answer = {.graded = true, .right = false, .entry = KeypadText(density) + ". 5"};
            break;
        case Play::NoInput:
            Enter(host, density); // typed, never graded
            break;
        case Play::Quit:
            Press(host, "Command1");
            break;
        }
        Press(host, "Command5");
    }
    EXPECT_TRUE(host.ended);
    EXPECT_EQ(host.Result(), expected);
    const CodedRun coded = CodeRun(host.Result(), PoseSet(23));
    for (std::size_t q = 0; q < std::size(questions); ++q) {
        EXPECT_EQ(coded.answers[q].kind, questions[q].kind) << q + 1;
    }
    EXPECT_EQ(coded.answers[4].slip, Slip::PointRight);
    EXPECT_EQ(coded.answers[5].value, (Decimal{0, 0}));
    EXPECT_EQ(ReadResultCode(WriteResultCode(coded)).run, coded);

    // Set by the clock: the set recorded is the one whose problems it posed.
    PlainHost clocked;
    ASSERT_TRUE(clocked.Activate());
    const int set = clocked.Result().set;
    ASSERT_TRUE(set >= 0 && set < SetCount) << set;
    EXPECT_EQ(clocked.Text(ControlName::Text3), PoseSet(set)[0].weightText);
}

// Only the tenth question's 次 finishes the run, so that it has a result to
// hand on: 終了 at any question before it ends the run unfinished, and
// 終了 or a close after the end (the window's close runs Quit's handler
// straight) changes nothing.
TEST(FormHost, OnlyTheTenthNextFinishesTheRun) {
    const struct {
        int nexts;
        bool quit, ended, finished;
    } cases[] = {
        {.nexts = 9, .quit = false, .ended = false, .finished = false},
        {.nexts = 0, .quit = true, .ended = true, .finished = false},
        {.nexts = 9, .quit = true, .ended = true, .finished = false},
        {.nexts = 10, .quit = false, .ended = true, .finished = true},
        {.nexts = 10, .quit = true, .ended = true, .finished = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nexts << " nexts, quit " << c.quit);
        PlainHost host(7);
        ASSERT_TRUE(host.Activate());
        for (int n = 0; n < c.nexts; ++n) {
            Press(host, "Command5");
        }
        if (c.quit) {
            host.Quiz().Command1_Click();
        }
        EXPECT_EQ(host.Quiz().Ended(), c.ended);
        EXPECT_EQ(host.RunFinished(), c.finished);
    }
}

// Both front-ends follow the screen's ratio before every paint. The picture
// is drawn afresh once when the ratio changes what is drawn, and not on the
// paints after it, also beyond the drawing's range, where a screen at 5 or
// a page zoomed to 0.1 is drawn at the nearest end of it.
TEST(FormHost, FollowingTheScreenRatioRedrawsOnlyWhenThePictureChanges) {
    struct Case {
        double screen;
        double drawn;
        int redraws; // in 20 paints
    };
    const Case cases[] = {{5, 4, 1},       {0.1, 0.25, 1}, {1e9, 4, 1}, {1.5, 1.5, 1}, {4, 4, 1},
                          {0.25, 0.25, 1}, {1, 1, 0},      {0, 1, 0},   {-2, 1, 0}};
    for (const Case& c : cases) {
        PlainHost host;
        ASSERT_TRUE(host.Activate());
        host.Picture().TakeChanged();
        int redraws = 0;
        for (int paint = 0; paint < 20; ++paint) {
            const bool redrawn = host.FollowScreenRatio(c.screen);
            // Its changed rectangles cover it exactly when it was redrawn.
            EXPECT_EQ(host.Picture().TakeChanged().empty(), !redrawn) << c.screen;
            redraws += redrawn;
        }
        EXPECT_EQ(redraws, c.redraws) << c.screen;
        EXPECT_EQ(host.Picture().Ratio(), c.drawn) << c.screen;
    }
}

} // namespace
