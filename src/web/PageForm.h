// The web page's form: the controls as elements of the page, built from the
// control table, the drawing on one canvas beneath them, and FormServices
// implemented over both.
#pragma once

#include <emscripten/val.h>
#include <string>
#include <vector>

#include "form/FormLayout.h"
#include "host/FormHost.h"

class PageForm : public FormHost {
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
    std::string GetText(Control box) const override;
    void SetText(Control box, std::string_view text) override;
    void SetCaption(Control label, std::string_view text) override;
    void SetVisible(Control label, bool shown) override;
    void SetPosition(Control box, int left, int top) override;
    void EndProgram() override;

  private:
    void BuildControls();
    // A caption with a row of ideographic spaces for a box to cover: where
    // the caption is wider than its label in the font at hand, the spaces
    // are narrowed just enough that the characters at both ends stay
    // visible.
    void FitCaption(emscripten::val label, const FormLayout::ControlEntry& entry,
                    std::string_view caption);
    // The control's element: the one built from its row of the table.
    emscripten::val Element(Control control) const;
    // Poses the first problem (once) and shows it.
    void ShowFirstProblem();
    // Centres the form on whole device pixels and scales it down uniformly
    // where the viewport is smaller than the form.
    void Fit();
    void WatchRatio(double ratio);
    // Copies the drawing's changed rectangles to the canvas.
    void Flush();

    emscripten::val document_ = emscripten::val::undefined();
    emscripten::val form1_ = emscripten::val::undefined();
    emscripten::val canvas_ = emscripten::val::undefined();
    emscripten::val context_ = emscripten::val::undefined();
    // The controls' elements, in the order of the control table.
    std::vector<emscripten::val> elements_;
    // Matches while the device pixel ratio stays watchedRatio_.
    emscripten::val ratioQuery_ = emscripten::val::undefined();
    double watchedRatio_ = 0;
    // Whether the canvas has been given the drawing's size yet.
    bool canvasSized_ = false;
};
