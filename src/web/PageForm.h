// The web page's form: the controls as elements of the page, built from the
// control table, the drawing on one canvas beneath them, and FormServices
// implemented over both.
#pragma once

#include <cstdint>
#include <emscripten/val.h>
#include <string>
#include <vector>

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
    // One line of the drawing, in form pixels.
    struct Stroke {
        int x1, y1, x2, y2;
        Colour colour;
    };
    // A rectangle of device pixels, [left, right) x [top, bottom).
    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool Empty() const { return left >= right || top >= bottom; }
        bool Meets(const Area& other) const;
        void Add(const Area& other);
    };
    // Rectangles that neither overlap nor touch: the key and the figure
    // stay apart, so that only their own pixels are copied to the canvas.
    struct Areas {
        std::vector<Area> areas;
        void Add(Area area);
    };

    void BuildControls();
    void FitScoreCaption(emscripten::val label, const FormLayout::ControlEntry& entry);
    emscripten::val Element(Control control) const;
    void Activate();
    // Centres the form on whole device pixels and scales it down uniformly
    // where the viewport is smaller than the form.
    void Fit();
    void WatchRatio(double ratio);

    void ResizeDrawing(double ratio);
    void PaintStroke(const Stroke& stroke);
    void FillPixel(int x, int y, Colour colour);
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
    bool activated_ = false;

    // The drawing as RGBA at device resolution: each form pixel covers the
    // device pixels [round(x r), round((x + 1) r)) across and likewise down.
    double ratio_ = 0;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<Stroke> strokes_; // since the last clear, for redrawing at a new ratio
    Areas inked_;                 // hold every stroke since the last clear
    Areas dirty_;                 // changed since the canvas was last updated
};
