// The web page's markup and style as text: each control's element, its
// CSS declarations, captions, fonts and the media query that watches the
// pixel ratio. Plain text rules, kept apart from the code that talks to the
// browser so that they build and are tested on the host too.
// Plain C++: no toolkit, no emscripten.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "form/FormLayout.h"

namespace PageMarkup {

// A length in CSS pixels: "12px", "572.88px".
std::string CssPixels(double length);

// A colour in CSS: "rgb(255, 255, 0)".
std::string Css(Colour colour);

// A CSS font-family list of the families, quoted, ending in the generic
// family `generic`.
std::string FamilyList(std::span<const std::string_view> families,
                       std::string_view generic = "sans-serif");

// The CSS font shorthand of a control's font, for measuring text.
std::string CssFont(const FormLayout::Font& font);

// Text for markup: the characters that would end a text or an attribute
// value are written as references.
std::string Escaped(std::string_view text);

// Where a label's caption holds a row of ideographic spaces and every
// character is as wide as an ideograph, the style rule that narrows the row
// as FormLayout::BlankNarrowing does, before any script runs: the caption
// shows whole in the page's first frame. Empty for any other row.
std::string BlankRule(const FormLayout::ControlEntry& row);

// A label's caption as markup: where it holds a row of ideographic spaces
// for a box to cover, that row in a span of its own, to be narrowed to fit.
std::string CaptionMarkup(std::string_view caption);

// The elements that are not controls of the table: where the page's screen
// readers find the key and the figure (just before the rows KeyCaption and
// WeightSentence name, as a pupil reads the form), what the program says to
// them (PageForm), and the ended screen, empty until the end
// (ReviewMarkup fills it).
inline constexpr std::string_view KeyElement = "Key";
inline constexpr std::string_view FigureElement = "Figure";
inline constexpr std::string_view StatusElement = "Status";
inline constexpr std::string_view EndedElement = "Ended";

// A control's element with its attributes and text, as markup. The label
// with the form's title is a heading, the others plain blocks of text.
std::string Markup(const FormLayout::ControlEntry& entry);

// A control's place, font, alignment and colours, as CSS declarations (the
// page's policy allows no style attributes: these stand in the page's style
// sheet, one rule per control).
std::string Declarations(const FormLayout::ControlEntry& entry);

// The whole form as the page's file holds it, made at build time from the
// rows of the control table in the state that start-up leaves them in
// (LoadedForm), in the page's main landmark: the form's element with the
// canvas, every control and the key's and the figure's images for screen
// readers; the status they hear, which outlasts the form; and the ended
// screen's place, hidden and empty. Until the program is ready, every control that takes
// input is disabled, so that nothing a pupil does is lost or half done; the
// program enables those the table enables once it has attached.
std::string FormMarkup(std::span<const FormLayout::ControlEntry> rows);

// The form's rules for the page's style sheet: the form's size, colours and
// font families; its place, centred (and, where CSS can divide lengths,
// scaled down to fit) before any script runs; and one rule per control with
// its Declarations.
std::string FormStyle(std::span<const FormLayout::ControlEntry> rows);

// Where the form stands in a viewport of the given size (CSS pixels) at a
// device pixel ratio: scaled down uniformly where the viewport is smaller
// than the form (a phone, a split screen), never up, and centred with its
// top left corner on a whole device pixel, so that the drawing's pixels
// meet the screen's.
struct Placement {
    double scale;
    double left;
    double top;
};
Placement PlaceForm(double viewWidth, double viewHeight, double ratio);

// The CSS transform of that scale (at most 1): none at 1, else every digit
// of it (the drawing is made for exactly this scale).
std::string ScaleTransform(double scale);

// A media query that matches while the device pixel ratio stays within a
// hair of `ratio` and stops matching at any change of zoom or screen. (The
// ratio itself, written out, need not match: 1.3333333730697632 at 133 %
// zoom has no exact decimal form a browser would compare equal.)
std::string RatioQuery(double ratio);

} // namespace PageMarkup
