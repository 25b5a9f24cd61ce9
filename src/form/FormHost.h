// What every front-end does alike around the quiz, in one place: it owns
// Form1, the random source and the drawing; it runs the handler that a
// button's row of the control table names; it poses the first problem once;
// and it implements the parts of FormServices that do not depend on the
// toolkit (the drawing, the random numbers, the clock). A front-end derives
// from it and adds only what talks to its toolkit: the controls, events and
// showing the drawing's pixels.
// Plain C++: no toolkit.
#pragma once

#include "form/Drawing.h"
#include "form/FormLayout.h"
#include "form/FormServices.h"
#include "form/RandomSource.h"
#include "quiz/Form1.h"

class FormHost : public FormServices {
  public:
    explicit FormHost(Drawing::ByteOrder order);

    const Form1& Quiz() const { return form_; }
    // For driving the handlers directly (benchmarks).
    Form1& Quiz() { return form_; }
    const Drawing& Surface() const { return drawing_; }

    // Poses the first problem when the form is first shown to the pupil;
    // later calls, and calls after the end, pose nothing. True when it posed
    // it now.
    bool Activate();

    // Runs the handler of the button in this row of the control table: Quit,
    // Input, Next or a keypad key with its index. (Once the quiz has ended,
    // the handlers do nothing.)
    void Press(const FormLayout::ControlEntry& button);

    // FormServices
    void DrawLine(int x1, int y1, int x2, int y2, Colour colour) final;
    void DrawBox(int x1, int y1, int x2, int y2, Colour colour) final;
    void ClearDrawing() final;
    void SeedRandom(int seed) final;
    double NextRandom() final;
    int ClockSeconds() final;

  protected:
    // For showing it: its ratio and its changed rectangles.
    Drawing& ShownSurface() { return drawing_; }
    // The drawing changed: its changed rectangles (Drawing::TakeChanged) are
    // to be shown, now or once the event is handled.
    virtual void DrawingChanged() {}

  private:
    Form1 form_;
    RandomSource random_;
    Drawing drawing_;
    bool activated_ = false;
};
