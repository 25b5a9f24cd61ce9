#include "web/PageForm.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "figure/CubeFigure.h"
#include "form/FormLayout.h"
#include "host/ProblemSet.h"
#include "web/PageMarkup.h"
#include "web/ReviewMarkup.h"
#include "web/SheetMarkup.h"

namespace {

int RowOf(Control control) {
    return static_cast<int>(FormLayout::IndexOf(control));
}

} // namespace

PageForm::PageForm(std::optional<int> set)
    : FormHost(Drawing::ByteOrder::Rgba, page_clock_seconds), firstView_(ReadView()) {
    if (set) {
        ChooseSet(*set);
    }
    std::string names;
    for (const FormLayout::ControlEntry& entry : FormLayout::Controls) {
        names += std::string(entry.name) + " ";
    }
    names.pop_back();
    page_attach(names.c_str());
    // The file holds the form as Form_Load leaves it (its build ran the
    // same Form_Load over the control table): what Form_Load sets is
    // there already, and writing it again would only make the browser
    // restyle the scoreboard before the first problem can show.
    loading_ = true;
    Load();
    loading_ = false;
    // The captions as the file holds them, fitted in the font at hand.
    for (std::size_t row = 0; row < FormLayout::Controls.size(); ++row) {
        if (FormLayout::Controls[row].kind == FormLayout::Kind::Label) {
            FitCaption(static_cast<int>(row), FormLayout::Controls[row].text);
        }
    }
}

void PageForm::Show() {
    // The file holds every control that takes input disabled until now.
    for (std::size_t row = 0; row < FormLayout::Controls.size(); ++row) {
        const FormLayout::ControlEntry& entry = FormLayout::Controls[row];
        if (entry.kind != FormLayout::Kind::Label && entry.enabled) {
            page_set_disabled(static_cast<int>(row), false);
        }
    }
    Fit(firstView_);
    // Opened in a background tab, the first problem waits until the pupil
    // looks at the page.
    if (page_visible()) {
        ShowFirstProblem();
    }
    // Last: the browser lays the form out anew for the focus, once, with
    // everything above in it.
    page_focus(static_cast<int>(FormLayout::IndexNamed(FormLayout::FocusOrder.front())));
}

void PageForm::ShowFirstProblem() {
    if (FormHost::Activate()) {
        Flush();
    }
}

void PageForm::HandleEvent(PageEventKind kind, int row) {
    switch (kind) {
    case PageEventKind::Press:
        Press(FormLayout::Controls[static_cast<std::size_t>(row)]);
        break;
    case PageEventKind::Restart:
        page_reload("");
        return;
    case PageEventKind::SameSet:
        page_reload(SheetMarkup::SetFragment(Result().set).c_str());
        return;
    case PageEventKind::Copy:
        // (Both words are literals, ended by a zero byte.)
        page_copy(code_.c_str(), ReviewMarkup::Copied.data(), ReviewMarkup::CopyRefused.data());
        return;
    case PageEventKind::Count: // the tally's (main.cpp)
        return;
    case PageEventKind::Visibility:
        if (page_visible()) {
            ShowFirstProblem();
        }
        break;
    case PageEventKind::View:
        if (!Quiz().Ended()) {
            Fit(ReadView());
        }
        break;
    case PageEventKind::Painted: // the form is made then (main.cpp)
        return;
    }
    if (!Quiz().Ended()) {
        Flush();
    }
}

PageForm::View PageForm::ReadView() {
    double view[3];
    page_view(view);
    return {view[0], view[1], view[2]};
}

void PageForm::Fit(const View& view) {
    const double ratio = view.ratio;
    const PageMarkup::Placement place = PageMarkup::PlaceForm(view.width, view.height, ratio);
    page_set_style(FormElement, "left", PageMarkup::CssPixels(place.left).c_str());
    page_set_style(FormElement, "top", PageMarkup::CssPixels(place.top).c_str());
    // "none", not the style sheet's scale, which only approximates it.
    const std::string transform = PageMarkup::ScaleTransform(place.scale);
    page_set_style(FormElement, "transform", transform.empty() ? "none" : transform.c_str());
    if (FollowScreenRatio(ratio * place.scale) || canvasWidth_ == 0) {
        SizeCanvas();
        // Resized, the canvas is cleared and shows the form's black, the
        // drawing's background, until the drawing is copied: with nothing
        // drawn yet, there is nothing to copy.
        if (Picture().Strokes().empty()) {
            Picture().TakeChanged();
        }
    }
    // Zoom, or moving the window to a screen of another density, changes
    // the ratio without always resizing the viewport: a media query that
    // matches a narrow range around the present ratio stops matching when
    // it changes, whatever its value.
    if (ratio != watchedRatio_) {
        watchedRatio_ = ratio;
        page_watch_ratio(PageMarkup::RatioQuery(ratio).c_str());
    }
}

// The canvas covers the part of the form the figures are drawn on, a
// quarter of the form (the less for the browser to make ready before the
// first figure shows, and to hand on with every frame that changes it), or,
// once a line has reached beyond that, the whole drawing. Either way it
// starts at the form's top left corner and covers exactly its backing
// store's device pixels (the drawing's own ratio may be clamped; the
// browser then scales it, pixel by pixel: see the style sheet). Clears it.
void PageForm::SizeCanvas() {
    const Drawing& drawing = Picture();
    const Drawing::Area covered =
        wholeCanvas_ ? Drawing::Area{0, 0, drawing.DeviceWidth(), drawing.DeviceHeight()}
                     : drawing.PenCovering({0, 0, FiguresRight, FiguresBottom});
    canvasWidth_ = covered.right;
    canvasHeight_ = covered.bottom;
    page_size_canvas(canvasWidth_, canvasHeight_);
    page_set_style(SurfaceElement, "width",
                   PageMarkup::CssPixels(canvasWidth_ / drawing.Ratio()).c_str());
    page_set_style(SurfaceElement, "height",
                   PageMarkup::CssPixels(canvasHeight_ / drawing.Ratio()).c_str());
}

void PageForm::Flush() {
    Drawing& drawing = Picture();
    std::vector<Drawing::Area> changed = drawing.TakeChanged();
    const Drawing::Area inked = drawing.InkedBounds();
    if (!wholeCanvas_ && (inked.right > canvasWidth_ || inked.bottom > canvasHeight_)) {
        // Resized, the canvas is cleared: all of it is to copy.
        wholeCanvas_ = true;
        SizeCanvas();
        changed = {{0, 0, canvasWidth_, canvasHeight_}};
    }
    for (const Drawing::Area& area : changed) {
        const Drawing::Area shown{area.left, area.top, std::min(area.right, canvasWidth_),
                                  std::min(area.bottom, canvasHeight_)};
        if (!shown.Empty()) {
            page_put(drawing.PixelsOf(shown), drawing.DeviceWidth(), drawing.DeviceHeight(),
                     shown.left, shown.top, shown.right, shown.bottom);
        }
    }
}

void PageForm::FigureDescribed() {
    page_describe_figure(FigureWords().c_str());
}

void PageForm::Announce(std::string_view text) {
    page_say(std::string(text).c_str());
}

void PageForm::FitCaption(int row, std::string_view caption) {
    const FormHost::CaptionParts parts = SplitCaption(caption);
    if (parts.count == 0) {
        return;
    }
    const FormLayout::ControlEntry& entry = FormLayout::Controls[static_cast<std::size_t>(row)];
    const double width =
        page_text_width(PageMarkup::CssFont(entry.font).c_str(), std::string(caption).c_str());
    if (const int narrowing = FormLayout::BlankNarrowing(width - entry.rect.width, parts.count);
        narrowing > 0) {
        page_set_blank_spacing(row, PageMarkup::CssPixels(-narrowing).c_str());
    }
}

std::string PageForm::GetText(Control box) const {
    std::string text(static_cast<std::size_t>(page_value_size(RowOf(box))), '\0');
    page_take_value(text.data());
    return text;
}

void PageForm::SetText(Control box, std::string_view text) {
    if (loading_) {
        return;
    }
    page_set_value(RowOf(box), text.data(), static_cast<int>(text.size()));
}

// As the label is in the file: a row of ideographic spaces keeps its own
// span, narrowed to fit.
void PageForm::SetCaption(Control label, std::string_view text) {
    if (loading_) {
        return;
    }
    page_set_markup(RowOf(label), PageMarkup::CaptionMarkup(text).c_str());
    FitCaption(RowOf(label), text);
}

void PageForm::SetVisible(Control label, bool shown) {
    if (loading_) {
        return;
    }
    page_set_hidden(RowOf(label), !shown);
}

void PageForm::SetPosition(Control box, int left, int top) {
    if (loading_) {
        return;
    }
    page_set_style(RowOf(box), "left", PageMarkup::CssPixels(left).c_str());
    page_set_style(RowOf(box), "top", PageMarkup::CssPixels(top).c_str());
}

// A page cannot close its tab: the form goes, and the ended screen shows
// the review of the run, made now: the start does none of this work.
void PageForm::EndProgram() {
    const Review review = ReviewOf(Result(), PoseSet(Result().set));
    code_ = review.code;
    page_end(ReviewMarkup::EndedView(review).c_str());
}
