// What every front-end does alike around the quiz, in one place: it owns
// Form1, the random source and the drawing; it runs the handler that a
// button's row of the control table names; it poses the first problem once;
// and it implements the parts of FormServices that do not depend on the
// toolkit (the drawing, the random numbers, the clock). A front-end derives
// from it and adds only what talks to its toolkit: the controls, events and
// showing the drawing's pixels. After 入力 and 次, and at the end of the run,
// it tells the front-end what a screen reader is to announce
// (Announcement.h).
// Plain C++: no toolkit.
#pragma once

#include <optional>
#include <string>

#include "form/FormLayout.h"
#include "form/FormServices.h"
#include "form/RandomSource.h"
#include "host/Drawing.h"
#include "host/RunResult.h"
#include "quiz/Form1.h"

class FormHost : public FormServices {
  public:
    // The clock whose seconds field (0..59) of the local time picks the
    // set: the C library's by default; the page reads the browser's, so that
    // its module carries no time-zone code.
    using Clock = int (*)();
    explicit FormHost(
        Drawing::ByteOrder order, Clock clock = [] { return LocalClockSeconds(); });

    const Form1& Quiz() const { return form_; }
    // For driving the handlers directly (benchmarks).
    Form1& Quiz() { return form_; }
    // The drawing the front-end shows: its pixels, ratio and changed
    // rectangles.
    const Drawing& Picture() const { return drawing_; }
    Drawing& Picture() { return drawing_; }
    // The figure on the drawing in words (empty before the first problem);
    // the key's words are the constant UnitCubeKeyWords.
    const std::string& FigureWords() const { return figureWords_; }

    // Poses set 0..59 (SetNumber.h) instead of the sequence the clock's
    // seconds pick: the clock then reads that second. Called before Load.
    void ChooseSet(int set) { chosenSet_ = set; }
    // The set chosen, if any: the front-end's title names it (FormTitle).
    std::optional<int> ChosenSet() const { return chosenSet_; }

    // The run so far: the set it poses (once Load has run), each
    // question's first answer graded by 入力 and its mark, and the score.
    const RunResult& Result() const { return result_; }
    // Whether the tenth question's 次 ended the run, so that it has a
    // result to hand on; not where 終了, or closing the window, ended it
    // before.
    bool RunFinished() const {
        return form_.Ended() && form_.State().QuestionNumber > Form1::Questions;
    }

    // Runs Form_Load once the front-end's controls exist.
    void Load();

    // Poses the first problem when the form is first shown to the pupil;
    // later calls, and calls after the end, pose nothing. True when it posed
    // it now.
    bool Activate();

    // Runs the handler of the button in this row of the control table: Quit,
    // Input, Next or a keypad key with its index (once the quiz has ended,
    // the handlers do nothing); then, where it graded the entry, posed a new
    // problem or ended the run, hands what changed to Announce.
    void Press(const FormLayout::ControlEntry& button);

    // FormServices
    void DrawLine(int x1, int y1, int x2, int y2, Colour colour) final;
    void DrawBox(int x1, int y1, int x2, int y2, Colour colour) final;
    void ClearDrawing() final;
    void DescribeFigure(std::string_view words) final;
    void SeedRandom(int seed) final;
    double NextRandom() final;
    int ClockSeconds() final;

    // Keeps the picture at the screen's ratio of device pixels per layout
    // pixel, drawing it afresh only where that changes what is drawn (a
    // ratio beyond the drawing's range is drawn as the nearest end of it).
    // True when it was drawn afresh: its changed rectangles then cover it.
    bool FollowScreenRatio(double ratio);

    // A caption split around its row of ideographic spaces (the score
    // label's, which a box covers): the text before and after the row, the
    // row itself, and the number of spaces in it (0 where it has none: the
    // whole caption is then `before`). Both front-ends show the row apart,
    // narrowed by FormLayout::BlankNarrowing where the caption is too wide.
    struct CaptionParts {
        std::string_view before, blanks, after;
        int count = 0;
    };
    static CaptionParts SplitCaption(std::string_view caption);

  protected:
    // The drawing changed: its changed rectangles (Drawing::TakeChanged) are
    // to be shown, now or once the event is handled.
    virtual void DrawingChanged() {}
    // The figure's words changed (FigureWords): a front-end hands them to
    // its screen readers.
    virtual void FigureDescribed() {}
    // What a screen reader is to say now, once, politely and without moving
    // the focus (after 入力 and 次, and at the end; Announcement.h says
    // what). At the end it comes after EndProgram.
    virtual void Announce(std::string_view /*text*/) {}

  private:
    // What 入力 changed: the mark it left in the question's cell, the correct
    // answer where the answer was wrong, and the score.
    void AnnounceGrading();
    // What 次 posed: the question's number, the figure and the weight.
    void AnnounceQuestion();
    // Keeps the answer 入力 just graded where it is the question's first,
    // and the score.
    void RecordGrading();

    Form1 form_;
    RandomSource random_;
    Clock clock_;
    Drawing drawing_;
    std::string figureWords_;
    std::optional<int> chosenSet_;
    RunResult result_;
    bool activated_ = false;
};
