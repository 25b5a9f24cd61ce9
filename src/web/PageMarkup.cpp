#include "web/PageMarkup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "figure/CubeFigure.h"
#include "form/NumberText.h"
#include "host/FormHost.h"

namespace PageMarkup {

namespace {

// A whole number of millionths as a decimal number: "-3", "572.88"; with
// all six decimals where `allDecimals`. (Plain integer arithmetic: the page
// carries no printf.)
std::string Millionths(long long millionths, bool allDecimals) {
    const unsigned long long magnitude = millionths < 0
                                             ? 0ULL - static_cast<unsigned long long>(millionths)
                                             : static_cast<unsigned long long>(millionths);
    std::string text = (millionths < 0 ? "-" : "") + PlainNumberText(magnitude / 1000000);
    std::string decimals = PlainNumberText(magnitude % 1000000);
    decimals.insert(0, 6 - decimals.size(), '0');
    if (!allDecimals) {
        decimals.erase(decimals.find_last_not_of('0') + 1);
    }
    return decimals.empty() ? text : text + "." + decimals;
}

// Six decimals, rounded down or up so that the range only grows.
std::string Decimal(double value, bool up) {
    const double scaled = value * 1e6;
    return Millionths(static_cast<long long>(up ? std::ceil(scaled) : std::floor(scaled)), true);
}

// Every decimal of a number in (0, 1): it is m / 2^k for whole numbers m
// and k, whose decimal expansion ends after k digits. (Beyond k = 60, below
// 1/128, the last bits are dropped: no viewport is that small.)
std::string ExactFraction(double value) {
    int exponent = 0;
    const double mantissa = std::frexp(value, &exponent);
    auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    int k = 53 - exponent;
    while (k > 0 && (m & 1) == 0) {
        m >>= 1;
        --k;
    }
    if (k > 60) {
        m >>= k - 60;
        k = 60;
    }
    const std::uint64_t below = (std::uint64_t{1} << k) - 1;
    std::string text = "0.";
    for (std::uint64_t rest = m & below; rest != 0; rest &= below) {
        rest *= 10;
        text += static_cast<char>('0' + (rest >> k));
    }
    return text;
}

const char* TextAlign(FormLayout::Alignment alignment) {
    switch (alignment) {
    case FormLayout::Alignment::Left:
        return "left";
    case FormLayout::Alignment::Centre:
        return "center";
    case FormLayout::Alignment::Right:
        return "right";
    }
    return "left";
}

// The place of a control in the keyboard focus order, 1 first; 0 when the
// keyboard does not stop at it.
int TabIndex(std::string_view name) {
    const auto& order = FormLayout::FocusOrder;
    const auto at = std::find(order.begin(), order.end(), name);
    return at == order.end() ? 0 : static_cast<int>(at - order.begin()) + 1;
}

bool IsTitle(const FormLayout::ControlEntry& entry) {
    return entry.kind == FormLayout::Kind::Label && entry.text == FormLayout::Title;
}

// What a screen reader finds where the key and the figures are drawn: an
// image each, named by their words, in the order a pupil reads the form
// (the key, its caption, then the figure); the figure's words come with
// each problem (PageForm), and until the first a screen reader does not
// find it (it is in its place all the same, as every element of the form).
std::string DrawingMarkup(std::string_view id, std::string_view words) {
    return "<div id=\"" + std::string(id) + "\" role=\"img\"" +
           (words.empty() ? std::string(" aria-hidden=\"true\"")
                          : " aria-label=\"" + Escaped(words) + "\"") +
           "></div>";
}

std::string PlaceRule(std::string_view id, const FormLayout::Rect& place) {
    return "#" + std::string(id) + "{left:" + CssPixels(place.left) +
           ";top:" + CssPixels(place.top) + ";width:" + CssPixels(place.width) +
           ";height:" + CssPixels(place.height) + "}\n";
}

// Whether every character of the text is as wide as an ideograph: the
// ideographs, kana, full-width forms and the ideographic space, which the
// Japanese fonts the page names all draw one em wide.
bool AllFullWidth(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0xE0 || lead >= 0xF0 || at + 3 > text.size()) {
            return false;
        }
        const unsigned code = (lead & 0x0Fu) << 12 |
                              (static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 6 |
                              (static_cast<unsigned char>(text[at + 2]) & 0x3Fu);
        if (!(code >= 0x3000 && code <= 0x9FFF) && !(code >= 0xFF01 && code <= 0xFF60)) {
            return false;
        }
        at += 3;
    }
    return true;
}

} // namespace

Placement PlaceForm(double viewWidth, double viewHeight, double ratio) {
    const double scale =
        std::min({1.0, viewWidth / FormLayout::Width, viewHeight / FormLayout::Height});
    auto centred = [ratio](double room) {
        return std::max(0.0, std::round(room / 2 * ratio) / ratio);
    };
    return {scale, centred(viewWidth - FormLayout::Width * scale),
            centred(viewHeight - FormLayout::Height * scale)};
}

std::string ScaleTransform(double scale) {
    if (scale == 1) {
        return {};
    }
    return "scale(" + ExactFraction(scale) + ")";
}

std::string RatioQuery(double ratio) {
    // One part in ten thousand either side: far finer than any step of zoom
    // (at least 5 %) and far coarser than the float the browser rounds the
    // ratio through.
    const double margin = ratio * 1e-4;
    return "(min-resolution: " + Decimal(ratio - margin, false) +
           "dppx) and (max-resolution: " + Decimal(ratio + margin, true) + "dppx)";
}

std::string CssPixels(double length) {
    return Millionths(std::llround(length * 1e6), false) + "px";
}

std::string Css(Colour c) {
    return "rgb(" + PlainNumberText(c.red) + ", " + PlainNumberText(c.green) + ", " +
           PlainNumberText(c.blue) + ")";
}

std::string FamilyList(std::span<const std::string_view> families, std::string_view generic) {
    std::string list;
    for (std::string_view family : families) {
        list += "\"" + std::string(family) + "\", ";
    }
    return list += generic;
}

std::string CssFont(const FormLayout::Font& font) {
    const bool bold = font.face != FormLayout::Face::Window;
    const std::string families = font.face == FormLayout::Face::Monospace
                                     ? FamilyList(FormLayout::MonospaceFamilies)
                                     : FamilyList(FormLayout::ProportionalFamilies);
    return std::string(bold ? "bold " : "") + CssPixels(font.pixels) + " " + families;
}

std::string Escaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string Markup(const FormLayout::ControlEntry& entry) {
    using FormLayout::Kind;
    // The label that shows the form's title is the page's heading.
    const char* tag = entry.kind == Kind::Label     ? (IsTitle(entry) ? "h1" : "div")
                      : entry.kind == Kind::TextBox ? "input"
                                                    : "button";
    const char* type = entry.kind == Kind::Label     ? "label"
                       : entry.kind == Kind::TextBox ? "box"
                                                     : "key";
    std::string markup =
        "<" + std::string(tag) + " id=\"" + std::string(entry.name) + "\" class=\"" + type + "\"";
    if (!entry.accessibleName.empty()) {
        markup += " aria-label=\"" + Escaped(entry.accessibleName) + "\"";
    }
    if (const int tab = TabIndex(entry.name); tab > 0) {
        markup += " tabindex=\"" + PlainNumberText(tab) + "\"";
    }
    if (!entry.enabled) {
        markup += " disabled";
    }
    if (!entry.visible) {
        markup += " hidden";
    }
    switch (entry.kind) {
    case Kind::Label:
        return markup + ">" + CaptionMarkup(entry.text) + "</" + tag + ">";
    case Kind::TextBox:
        return markup + " type=\"text\" value=\"" + Escaped(entry.text) +
               "\" autocomplete=\"off\" spellcheck=\"false\">";
    case Kind::Button:
        // A plain button, never a form's submit (FormMarkup).
        return markup + " type=\"button\">" + Escaped(entry.text) + "</button>";
    }
    return markup;
}

std::string Declarations(const FormLayout::ControlEntry& entry) {
    std::string css = "left:" + CssPixels(entry.rect.left) + ";top:" + CssPixels(entry.rect.top) +
                      ";width:" + CssPixels(entry.rect.width) +
                      ";height:" + CssPixels(entry.rect.height) + ";font-family:" +
                      (entry.font.face == FormLayout::Face::Monospace ? "var(--monospace)"
                                                                      : "var(--proportional)") +
                      ";font-size:" + CssPixels(entry.font.pixels) + ";font-weight:" +
                      (entry.font.face == FormLayout::Face::Window ? "normal" : "bold") +
                      ";text-align:" + TextAlign(entry.alignment) + ";";
    if (entry.kind == FormLayout::Kind::Label) {
        css += "color:" + Css(entry.foreground) + ";background:" + Css(entry.background) + ";";
        if (entry.framed) {
            css += "border:1px solid " + Css(entry.foreground) + ";";
        }
    }
    return css;
}

std::string FormMarkup(std::span<const FormLayout::ControlEntry> rows) {
    // The form and the ended screen are the page's main content. The
    // drawing's canvas covers the part of the form the figures are drawn
    // on, as the program sizes it at a device pixel ratio of 1; a screen
    // reader finds the key and the figure as images of their own instead.
    // The form is a form element with autocomplete="off": otherwise Firefox
    // brings back its controls' state from before a reload (enabled), not
    // the file's (disabled until ready). It submits nothing: every button
    // is type="button", and Enter in a box submits no form that has more
    // than one box.
    std::string markup =
        "<main><form id=\"Form1\" autocomplete=\"off\"><canvas id=\"Surface\" width=\"" +
        PlainNumberText(FiguresRight) + "\" height=\"" + PlainNumberText(FiguresBottom) +
        "\" aria-hidden=\"true\"></canvas>";
    for (FormLayout::ControlEntry row : rows) {
        if (row.name == KeyCaption) {
            markup += "\n" + DrawingMarkup(KeyElement, UnitCubeKeyWords);
        }
        if (row.name == WeightSentence) {
            markup += "\n" + DrawingMarkup(FigureElement, {});
        }
        // Until the program is ready, nothing takes input.
        if (row.kind != FormLayout::Kind::Label) {
            row.enabled = false;
        }
        markup += "\n" + Markup(row);
    }
    // What the program says after each answer, each new question and the
    // end (PageForm), read once by a screen reader and shown nowhere: after
    // the form, which goes at the end while the status stays to say so.
    markup += "\n</form>\n<div id=\"" + std::string(StatusElement) + "\" role=\"status\"></div>";
    // A page cannot close its tab: at the end the form goes, and the ended
    // screen shows in this place, made only then (ReviewMarkup).
    return markup + "\n<div id=\"" + std::string(EndedElement) + "\" hidden></div></main>";
}

std::string FormStyle(std::span<const FormLayout::ControlEntry> rows) {
    const std::string width = CssPixels(FormLayout::Width);
    const std::string height = CssPixels(FormLayout::Height);
    std::string css = "#Form1{width:" + width + ";height:" + height +
                      ";background:" + Css(FormLayout::Black) +
                      ";--proportional:" + FamilyList(FormLayout::ProportionalFamilies) +
                      ";--monospace:" + FamilyList(FormLayout::MonospaceFamilies) +
                      ";--disabled-text:" + Css(FormLayout::DisabledText) +
                      ";left:max(0px, 50vw - " + CssPixels(FormLayout::Width / 2.0) +
                      ");top:max(0px, 50vh - " + CssPixels(FormLayout::Height / 2.0) + ")}\n";
    // Half the room beside the form, scaled, in the viewport's length.
    auto centred = [](const std::string& viewport, const std::string& length) {
        return "calc(max(0px, " + viewport + " - " + length + " * var(--scale)) / 2)";
    };
    const std::string left = centred("100vw", width);
    const std::string top = centred("100vh", height);
    // Where CSS can divide one length by another (tan(atan2(a, b)) is a / b),
    // the form is scaled down to fit the viewport as PlaceForm scales it...
    const std::string divides = "(width: calc(1px * tan(atan2(1px, 1px))))";
    css += "@supports " + divides + " {#Form1{--scale:min(1, tan(atan2(100vw, " + width +
           ")), tan(atan2(100vh, " + height + ")));left:" + left + ";top:" + top +
           ";transform:scale(var(--scale))}}\n";
    // Where it can divide them as they are, so: WebKit (2.50) takes an
    // angle from atan2() of a viewport's length in degrees but tan() reads
    // the number as radians, and would scale the form by a number of
    // either sign (-0.45 in a window of 1000 x 760: upside down).
    css += "@supports (width: calc(100vw / 1px * 1px)) {#Form1{--scale:min(1, 100vw / " + width +
           ", 100vh / " + height + ")}}\n";
    // ...and where it can round too, placed on whole pixels as PlaceForm
    // places it at a device pixel ratio of 1: nothing moves when the
    // program takes over.
    css += "@supports " + divides + " and (width: round(1.5px, 1px)) {#Form1{left:round(" + left +
           ", 1px);top:round(" + top + ", 1px)}}\n";
    css +=
        "#Surface{width:" + CssPixels(FiguresRight) + ";height:" + CssPixels(FiguresBottom) + "}\n";
    css += PlaceRule(KeyElement, KeyArea) + PlaceRule(FigureElement, FiguresDrawnArea);
    // The status shows nothing: all of it is clipped away, and it takes no
    // room on the page.
    css += "#" + std::string(StatusElement) + "{position:absolute;clip-path:inset(50%)}\n";
    for (const FormLayout::ControlEntry& row : rows) {
        css += "#" + std::string(row.name) + "{" + Declarations(row) + "}\n";
        css += BlankRule(row);
    }
    return css;
}

std::string BlankRule(const FormLayout::ControlEntry& row) {
    const FormHost::CaptionParts parts = FormHost::SplitCaption(row.text);
    if (row.kind != FormLayout::Kind::Label || parts.count == 0 || !AllFullWidth(row.text)) {
        return {};
    }
    // Every character one em wide: the caption is as wide as that many
    // ideographs. 1ic is the width of an ideograph in the font the browser
    // found, as it draws it (synthetic bold included), so that the second
    // declaration is BlankNarrowing's rule itself; the first, for browsers
    // without the unit or round(), is that rule at one em per character.
    const auto characters = static_cast<int>(row.text.size() / 3);
    const int narrowing =
        FormLayout::BlankNarrowing(characters * row.font.pixels - row.rect.width, parts.count);
    return "#" + std::string(row.name) + ">span{letter-spacing:" + CssPixels(-narrowing) +
           ";letter-spacing:min(0px,round(down,(" + CssPixels(row.rect.width) + " - " +
           PlainNumberText(characters) + "ic)/" + PlainNumberText(parts.count) + ",1px))}\n";
}

std::string CaptionMarkup(std::string_view caption) {
    const FormHost::CaptionParts parts = FormHost::SplitCaption(caption);
    if (parts.count == 0) {
        return Escaped(caption);
    }
    // The row of blanks in a span of its own, to be narrowed to fit.
    return Escaped(parts.before) + "<span>" + std::string(parts.blanks) + "</span>" +
           Escaped(parts.after);
}

} // namespace PageMarkup
