#include "web/PageForm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <emscripten/val.h>
#include <utility>

#include "form/FormLayout.h"
#include "web/PageMarkup.h"

using emscripten::val;
using PageMarkup::Css;
using PageMarkup::CssPixels;
using PageMarkup::FamilyList;

namespace {

// Every listener is the one function main.cpp binds under this name.
val Handler() {
    return val::module_property("onPageEvent");
}

} // namespace

PageForm::PageForm()
    : FormHost(Drawing::ByteOrder::Rgba), document_(val::global("document")),
      form1_(document_.call<val>("createElement", std::string("div"))) {
    document_.set("title", std::string(FormLayout::Title));
    form1_.set("id", std::string("Form1"));
    val style = form1_["style"];
    style.set("width", CssPixels(FormLayout::Width));
    style.set("height", CssPixels(FormLayout::Height));
    style.set("background", Css(FormLayout::Black));
    style.call<void>("setProperty", std::string("--proportional"),
                     FamilyList(FormLayout::ProportionalFamilies));
    style.call<void>("setProperty", std::string("--monospace"),
                     FamilyList(FormLayout::MonospaceFamilies));
    style.call<void>("setProperty", std::string("--disabled-text"), Css(FormLayout::DisabledText));

    canvas_ = document_.call<val>("createElement", std::string("canvas"));
    canvas_.set("id", std::string("Surface"));
    canvas_.call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
    form1_.call<void>("appendChild", canvas_);
    context_ = canvas_.call<val>("getContext", std::string("2d"));

    BuildControls();
    Load();
}

// The controls are made from markup in one go, far quicker at start-up
// than element by element through the bridge; the page's policy allows no
// style attributes, so each control's style is then set through its style
// object. One listener on the form takes every button's clicks.
void PageForm::BuildControls() {
    std::string markup;
    for (const FormLayout::ControlEntry& entry : FormLayout::Controls) {
        markup += PageMarkup::Markup(entry);
    }
    form1_.call<void>("insertAdjacentHTML", std::string("beforeend"), markup);
    val children = form1_["children"];
    elements_.reserve(FormLayout::Controls.size());
    for (const FormLayout::ControlEntry& entry : FormLayout::Controls) {
        // The canvas comes first.
        val element = children[elements_.size() + 1];
        element["style"].set("cssText", PageMarkup::Declarations(entry));
        if (entry.kind == FormLayout::Kind::Label) {
            FitCaption(element, entry, entry.text);
        }
        elements_.push_back(element);
    }
    form1_.call<void>("addEventListener", std::string("click"), Handler());
}

void PageForm::FitCaption(val label, const FormLayout::ControlEntry& entry,
                          std::string_view caption) {
    const FormHost::CaptionParts parts = SplitCaption(caption);
    if (parts.count == 0) {
        return;
    }
    val measure = document_.call<val>("createElement", std::string("canvas"))
                      .call<val>("getContext", std::string("2d"));
    measure.set("font", PageMarkup::CssFont(entry.font));
    const double width =
        measure.call<val>("measureText", std::string(caption))["width"].as<double>();
    if (const int narrowing = FormLayout::BlankNarrowing(width - entry.rect.width, parts.count);
        narrowing > 0) {
        label["firstElementChild"]["style"].set("letterSpacing", CssPixels(-narrowing));
    }
}

void PageForm::Show() {
    val window = val::global("window");
    // The page's line for browsers the program cannot run in.
    if (val notice = document_.call<val>("getElementById", std::string("Unsupported"));
        !notice.isNull()) {
        notice.call<void>("remove");
    }
    document_["body"].call<void>("appendChild", form1_);
    window.call<void>("addEventListener", std::string("resize"), Handler());
    Fit();
    document_.call<val>("getElementById", std::string(FormLayout::FocusOrder.front()))
        .call<void>("focus");
    if (document_["visibilityState"].as<std::string>() == "visible") {
        ShowFirstProblem();
    } else {
        // Opened in a background tab: the first problem waits until the
        // pupil looks at the page.
        document_.call<void>("addEventListener", std::string("visibilitychange"), Handler());
    }
}

void PageForm::ShowFirstProblem() {
    if (!FormHost::Activate()) {
        return;
    }
    Flush();
    // For the benchmark: when the first figure was on the canvas.
    val::global("performance").call<void>("mark", std::string("first-figure"));
}

void PageForm::HandleEvent(val event) {
    const std::string type = event["type"].as<std::string>();
    if (type == "click") {
        // The form's listener hears clicks anywhere in it; the restart
        // button has its own.
        val button = event["target"].call<val>("closest", std::string("button"));
        if (button.isNull()) {
            return;
        }
        const std::string id = button["id"].as<std::string>();
        if (id == "Restart") {
            val::global("location").call<void>("reload");
            return;
        }
        if (const FormLayout::ControlEntry* entry = FormLayout::FindRow(id)) {
            Press(*entry);
        }
    } else if (type == "visibilitychange") {
        if (document_["visibilityState"].as<std::string>() == "visible") {
            ShowFirstProblem();
        }
    } else if (!Quiz().Ended()) {
        // resize, or the device pixel ratio changed (zoom, another screen)
        Fit();
    }
    if (!Quiz().Ended()) {
        Flush();
    }
}

void PageForm::Fit() {
    val window = val::global("window");
    val root = document_["documentElement"];
    const double ratio = window["devicePixelRatio"].as<double>();
    const double viewWidth = root["clientWidth"].as<double>();
    const double viewHeight = root["clientHeight"].as<double>();
    const PageMarkup::Placement place = PageMarkup::PlaceForm(viewWidth, viewHeight, ratio);
    val style = form1_["style"];
    style.set("left", CssPixels(place.left));
    style.set("top", CssPixels(place.top));
    style.set("transform", PageMarkup::ScaleTransform(place.scale));
    if (FollowScreenRatio(ratio * place.scale) || !canvasSized_) {
        canvasSized_ = true;
        const Drawing& drawing = Picture();
        // The canvas covers exactly its backing store's device pixels (the
        // drawing's own ratio may be clamped; the browser then scales it,
        // pixel by pixel: see the style sheet).
        canvas_.set("width", drawing.DeviceWidth());
        canvas_.set("height", drawing.DeviceHeight());
        canvas_["style"].set("width", CssPixels(drawing.DeviceWidth() / drawing.Ratio()));
        canvas_["style"].set("height", CssPixels(drawing.DeviceHeight() / drawing.Ratio()));
    }
    WatchRatio(ratio);
    Flush();
}

// Zoom, or moving the window to a screen of another density, changes the
// ratio without always resizing the viewport: a media query that matches a
// narrow range around the present ratio stops matching when it changes,
// whatever its value (a ratio such as 1.3333333730697632 written out would
// never match exactly).
void PageForm::WatchRatio(double ratio) {
    if (ratio == watchedRatio_) {
        return;
    }
    if (!ratioQuery_.isUndefined()) {
        ratioQuery_.call<void>("removeEventListener", std::string("change"), Handler());
    }
    watchedRatio_ = ratio;
    ratioQuery_ = val::global("window").call<val>("matchMedia", PageMarkup::RatioQuery(ratio));
    ratioQuery_.call<void>("addEventListener", std::string("change"), Handler());
}

void PageForm::Flush() {
    Drawing& drawing = Picture();
    const std::vector<Drawing::Area> changed = drawing.TakeChanged();
    if (changed.empty()) {
        return;
    }
    // A view straight onto the module's memory: no copy of the pixels.
    const std::size_t size =
        static_cast<std::size_t>(drawing.DeviceWidth()) * drawing.DeviceHeight() * 4;
    val bytes(emscripten::typed_memory_view(size, drawing.Pixels()));
    val clamped = val::global("Uint8ClampedArray")
                      .new_(bytes["buffer"], bytes["byteOffset"], bytes["length"]);
    val image =
        val::global("ImageData").new_(clamped, drawing.DeviceWidth(), drawing.DeviceHeight());
    for (const Drawing::Area& area : changed) {
        context_.call<void>("putImageData", image, 0, 0, area.left, area.top,
                            area.right - area.left, area.bottom - area.top);
    }
}

val PageForm::Element(Control control) const {
    return elements_[FormLayout::IndexOf(control)];
}

std::string PageForm::GetText(Control box) const {
    return Element(box)["value"].as<std::string>();
}

void PageForm::SetText(Control box, std::string_view text) {
    Element(box).set("value", std::string(text));
}

// As the label was made: a row of ideographic spaces keeps its own span,
// narrowed to fit.
void PageForm::SetCaption(Control label, std::string_view text) {
    const FormLayout::ControlEntry& entry = FormLayout::Controls[FormLayout::IndexOf(label)];
    val element = Element(label);
    element.set("innerHTML", PageMarkup::CaptionMarkup(text));
    FitCaption(element, entry, text);
}

void PageForm::SetVisible(Control label, bool shown) {
    Element(label).set("hidden", !shown);
}

void PageForm::SetPosition(Control box, int left, int top) {
    val style = Element(box)["style"];
    style.set("left", CssPixels(left));
    style.set("top", CssPixels(top));
}

// A page cannot close its tab: the form goes, and one line says the run is
// over, with a button that starts a new one.
void PageForm::EndProgram() {
    form1_.call<void>("remove");
    val ended = document_.call<val>("createElement", std::string("div"));
    ended.set("id", std::string("Ended"));
    val line = document_.call<val>("createElement", std::string("p"));
    line.set("textContent", std::string("終了しました"));
    val restart = document_.call<val>("createElement", std::string("button"));
    restart.set("id", std::string("Restart"));
    restart.set("type", std::string("button"));
    restart.set("textContent", std::string("もう一度はじめる"));
    restart.call<void>("addEventListener", std::string("click"), Handler());
    ended.call<void>("append", line, restart);
    document_["body"].call<void>("appendChild", ended);
    restart.call<void>("focus");
}
