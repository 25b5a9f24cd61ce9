// The web page's form: the controls as elements of the page, built from the
// control table, the drawing on one canvas beneath them, and FormServices
// implemented over both.
#pragma once

#include <emscripten/val.h>
#include <string>
#include <vector>

#include "form/Drawing.h"
#include "form/FormLayout.h"
#include "form/FormServices.h"
#include "form/RandomSource.h"
#include "quiz/Form1.h"

class PageForm : public FormServices {
  public:
    // Builds the form's elements and runs Form_Load; the form is not yet in
    // the page.
    PageForm();

    // Puts the form in the page, centred, with focus on its first control;
    // the first problem appears once the page is visible.
    void Show();

    // Every event the page listens to comes here: clicks on the buttons,
    // resizing and zoom, and the page becoming visible.
    void HandleEvent(emscripten::val event);

    // FormServices
    void DrawLine(int x1, int y1, int x2, int y2, Colour colour) override;
    void DrawBox(int x1, int y1, int x2, int y2, Colour colour) override;
    void ClearDrawing() override;
    std::string GetText(Control box) const override;
    void SetText(Control box, std::string_view text) override;
    void SetCaption(Control label, std::string_view text) override;
    void SetVisible(Control label, bool shown) override;
    void SetPosition(Control box, int left, int top) override;
    void EndProgram() override;
    void SeedRandom(int seed) override;
    double NextRandom() override;
    int ClockSeconds() override;

  private:
    void BuildControls();
    void FitScoreCaption(emscripten::val label, const FormLayout::ControlEntry& entry);
    emscripten::val Element(Control control) const;
    void Activate();
    // Centres the form on whole device pixels and scales it down uniformly
    // where the viewport is smaller than the form.
    void Fit();
    void WatchRatio(double ratio);
    // Copies the drawing's changed rectangles to the canvas.
    void Flush();

    Form1 form_;
    RandomSource random_;
    emscripten::val document_ = emscripten::val::undefined();
    emscripten::val form1_ = emscripten::val::undefined();
    emscripten::val canvas_ = emscripten::val::undefined();
    emscripten::val context_ = emscripten::val::undefined();
    // The controls' elements, in the order of the control table.
    std::vector<emscripten::val> elements_;
    // Matches while the device pixel ratio stays watchedRatio_.
    emscripten::val ratioQuery_ = emscripten::val::undefined();
    double watchedRatio_ = 0;
    // What the canvas was last sized for.
    double canvasRatio_ = 0;
    bool activated_ = false;

    // The lines, at the canvas's resolution: the device pixel ratio times
    // the form's scale.
    Drawing drawing_{FormLayout::Width, FormLayout::Height, FormLayout::Black};
};
