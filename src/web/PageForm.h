// The web page's form: the controls as the elements that the page's file
// holds (made at build time from the control table), the drawing on one
// canvas beneath them, and FormServices implemented over both through
// PageDom.h.
#pragma once

#include <optional>
#include <string>

#include "host/FormHost.h"
#include "web/PageDom.h"

class PageForm : public FormHost {
  public:
    // Attaches to the page's elements and runs Form_Load, which leaves them
    // as the file holds them; poses the set chosen, if any (SetNumber.h),
    // else the one the clock's second picks.
    explicit PageForm(std::optional<int> set = std::nullopt);

    // Makes the controls usable, places the form on whole device pixels and
    // focuses its first control; the first problem appears once the page is
    // visible.
    void Show();

    // Every event the page listens to comes here (page_dom.js).
    void HandleEvent(PageEventKind kind, int row);

    // FormServices
    std::string GetText(Control box) const override;
    void SetText(Control box, std::string_view text) override;
    void SetCaption(Control label, std::string_view text) override;
    void SetVisible(Control label, bool shown) override;
    void SetPosition(Control box, int left, int top) override;
    void EndProgram() override;

  protected:
    // The figure's image takes the new figure's words.
    void FigureDescribed() override;
    // The status says what changed after 入力 and 次.
    void Announce(std::string_view text) override;

  private:
    // The device pixel ratio and the viewport's size in CSS pixels.
    struct View {
        double ratio, width, height;
    };
    static View ReadView();

    // Where a caption holds a row of ideographic spaces for a box to cover
    // and is wider than its label in the font at hand, the spaces are
    // narrowed just enough that the characters at both ends stay visible.
    void FitCaption(int row, std::string_view caption);
    // Poses the first problem (once) and shows it.
    void ShowFirstProblem();
    // Centres the form on whole device pixels and scales it down uniformly
    // where the viewport is smaller than the form; the drawing follows the
    // ratio of device pixels to layout pixels.
    void Fit(const View& view);
    // Gives the canvas the size and place of the drawing's part it shows.
    void SizeCanvas();
    // Copies the drawing's changed rectangles to the canvas.
    void Flush();

    // The view as the first frame showed it: read before anything of the
    // page changes, so that the browser need not lay the page out again to
    // tell it.
    View firstView_;
    // Whether Form_Load is running, which changes nothing the file does
    // not already hold.
    bool loading_ = false;
    // The device pixel ratio the media query watches.
    double watchedRatio_ = 0;
    // The canvas's size in device pixels (0 until it is first sized), and
    // whether it covers the whole drawing (SizeCanvas).
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    bool wholeCanvas_ = false;
    // The run's result code, once it has ended, for the copy button.
    std::string code_;
};
