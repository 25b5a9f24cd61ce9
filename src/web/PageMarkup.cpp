#include "web/PageMarkup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/FormHost.h"

namespace PageMarkup {

namespace {

// Six decimals, rounded down or up so that the range only grows.
std::string Decimal(double value, bool up) {
    const double scaled = value * 1e6;
    const double rounded = up ? std::ceil(scaled) : std::floor(scaled);
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", rounded / 1e6);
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
    char text[64];
    std::snprintf(text, sizeof text, "scale(%.17g)", scale);
    return text;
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
    std::string text = std::to_string(length);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text + "px";
}

std::string Css(Colour c) {
    return "rgb(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
           std::to_string(c.blue) + ")";
}

std::string FamilyList(std::span<const std::string_view> families) {
    std::string list;
    for (std::string_view family : families) {
        list += "\"" + std::string(family) + "\", ";
    }
    return list + "sans-serif";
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
    const char* tag = entry.kind == Kind::Label     ? "div"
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
        markup += " tabindex=\"" + std::to_string(tab) + "\"";
    }
    if (!entry.enabled) {
        markup += " disabled";
    }
    if (!entry.visible) {
        markup += " hidden";
    }
    switch (entry.kind) {
    case Kind::Label:
        return markup + ">" + CaptionMarkup(entry.text) + "</div>";
    case Kind::TextBox:
        return markup + " type=\"text\" value=\"" + Escaped(entry.text) +
               "\" autocomplete=\"off\" spellcheck=\"false\">";
    case Kind::Button:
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
