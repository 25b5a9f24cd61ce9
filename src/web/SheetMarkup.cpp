#include "web/SheetMarkup.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "host/SetNumber.h"
#include "quiz/NumberText.h"
#include "web/PageMarkup.h"

namespace SheetMarkup {

namespace {

constexpr std::string_view SetKey = "#set=";
constexpr std::string_view WorksheetKey = "#worksheet=";

bool Inside(const Worksheet::Picture& picture, double x, double y) {
    constexpr double slack = 1e-6;
    return x >= picture.left - slack && x <= picture.left + picture.width + slack &&
           y >= picture.top - slack && y <= picture.top + picture.height + slack;
}

// The markup is written by appending to one text, attribute by attribute
// and digit by digit: the page's module carries this code, and a chain of
// concatenated temporaries takes several times the bytes.
void AppendMillimetres(std::string& out, double value) {
    const long long thousandths = std::llround(value * 1000);
    const unsigned long long magnitude = thousandths < 0
                                             ? 0ULL - static_cast<unsigned long long>(thousandths)
                                             : static_cast<unsigned long long>(thousandths);
    if (thousandths < 0) {
        out += '-';
    }
    char digits[20];
    out.append(digits, std::to_chars(digits, std::end(digits), magnitude / 1000).ptr);
    // The decimals, without trailing zeros.
    unsigned rest = static_cast<unsigned>(magnitude % 1000);
    if (rest != 0) {
        out += '.';
    }
    for (unsigned unit = 100; rest != 0; unit /= 10) {
        out += static_cast<char>('0' + rest / unit);
        rest %= unit;
    }
}

void Attribute(std::string& out, const char* name, double value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendMillimetres(out, value);
    out += '"';
}

void AppendLine(std::string& out, const Worksheet::Line& line) {
    out += "<line";
    Attribute(out, "x1", line.x1);
    Attribute(out, "y1", line.y1);
    Attribute(out, "x2", line.x2);
    Attribute(out, "y2", line.y2);
    Attribute(out, "stroke-width", line.width);
    out += "/>";
}

void AppendBox(std::string& out, const Worksheet::Box& box) {
    out += "<rect";
    Attribute(out, "x", box.left);
    Attribute(out, "y", box.top);
    Attribute(out, "width", box.width);
    Attribute(out, "height", box.height);
    Attribute(out, "stroke-width", box.stroke);
    out += "/>";
}

void AppendText(std::string& out, const Worksheet::Text& text) {
    constexpr double millimetresPerPoint = 25.4 / 72;
    out += "\n<text";
    Attribute(out, "x", text.x);
    Attribute(out, "y", text.y);
    Attribute(out, "font-size", text.points * millimetresPerPoint);
    if (text.anchor != Worksheet::Anchor::Start) {
        out += text.anchor == Worksheet::Anchor::Middle ? " text-anchor=\"middle\""
                                                        : " text-anchor=\"end\"";
    }
    if (text.bold) {
        out += " font-weight=\"bold\"";
    }
    out += '>';
    out += PageMarkup::Escaped(text.text);
    out += "</text>";
}

// An element's opening tag up to its aria-label's value, escaped, and the
// closing quote.
void AppendLabel(std::string& out, const char* start, std::string_view label) {
    out += start;
    out += " aria-label=\"";
    out += PageMarkup::Escaped(label);
    out += '"';
}

// The picture a line is drawn in: the first whose area holds both its
// ends; or none, the number of pictures.
std::size_t PictureOf(const Worksheet::Page& page, const Worksheet::Line& line) {
    std::size_t in = 0;
    while (in < page.pictures.size() && !(Inside(page.pictures[in], line.x1, line.y1) &&
                                          Inside(page.pictures[in], line.x2, line.y2))) {
        ++in;
    }
    return in;
}

// The lines drawn in picture `in` (or, for the number of pictures, in
// none), in the page's order.
void AppendLines(std::string& out, const Worksheet::Page& page, std::size_t in) {
    for (const Worksheet::Line& line : page.lines) {
        if (PictureOf(page, line) == in) {
            AppendLine(out, line);
        }
    }
}

// A picture is read after the last text above it that starts within its
// width: a figure after its question, the key after the heading. The
// number of texts it follows.
std::size_t ReadAfter(const Worksheet::Page& page, const Worksheet::Picture& picture) {
    std::size_t after = 0;
    for (std::size_t t = 0; t < page.texts.size(); ++t) {
        const Worksheet::Text& text = page.texts[t];
        if (text.y <= picture.top && text.x >= picture.left &&
            text.x <= picture.left + picture.width) {
            after = t + 1;
        }
    }
    return after;
}

} // namespace

Request ReadFragment(std::string_view fragment) {
    Request request;
    if (fragment.empty() || fragment == "#") {
        return request;
    }
    if (fragment == TallyFragment) {
        request.tally = true;
        return request;
    }
    std::string_view number;
    if (fragment.starts_with(SetKey)) {
        number = fragment.substr(SetKey.size());
    } else if (fragment.starts_with(WorksheetKey)) {
        number = fragment.substr(WorksheetKey.size());
        request.worksheet = true;
    }
    request.set = ParseSetNumber(number);
    if (!request.set) {
        request.worksheet = false;
        request.refused = fragment;
    }
    return request;
}

std::string RefusedWarning(std::string_view fragment) {
    return "密度の練習問題: アドレスの「" + std::string(fragment) +
           "」は読めません（#set=0〜59、#worksheet=0〜59 または "
           "#tally）。時計の秒で問題を選びます。";
}

std::string SetFragment(int set) {
    return std::string(SetKey) + PlainNumberText(set);
}

std::string Millimetres(double value) {
    std::string text;
    AppendMillimetres(text, value);
    return text;
}

std::string PageSvg(const Worksheet::Page& page) {
    // Each picture holds the lines that lie wholly in its area; the rest
    // (rules, the name's blanks) and the boxes are drawn on their own.
    const std::size_t pictures = page.pictures.size();
    std::string svg = "<svg class=\"sheet\" viewBox=\"0 0 ";
    AppendMillimetres(svg, Worksheet::PageWidth);
    svg += ' ';
    AppendMillimetres(svg, Worksheet::PageHeight);
    svg += "\" role=\"group\"";
    AppendLabel(svg, "", page.title);
    svg += ">\n<g stroke=\"#000\" fill=\"none\">";
    AppendLines(svg, page, pictures);
    for (const Worksheet::Box& box : page.boxes) {
        AppendBox(svg, box);
    }
    svg += "</g>\n<g font-family=\"";
    svg += PageMarkup::Escaped(PageMarkup::FamilyList(FormLayout::ProportionalFamilies));
    svg += "\">";
    for (std::size_t t = 0; t <= page.texts.size(); ++t) {
        for (std::size_t p = 0; p < pictures; ++p) {
            if (ReadAfter(page, page.pictures[p]) == t) {
                AppendLabel(svg, "\n<g role=\"img\"", page.pictures[p].words);
                svg += " stroke=\"#000\" fill=\"none\">";
                AppendLines(svg, page, p);
                svg += "</g>";
            }
        }
        if (t < page.texts.size()) {
            AppendText(svg, page.texts[t]);
        }
    }
    svg += "</g>\n</svg>";
    return svg;
}

std::string WorksheetView(int set, const std::vector<Worksheet::Page>& pages) {
    // The view's heading is the worksheet's, the pupil's page's title.
    std::string markup = "<div id=\"SheetBar\"><h1>";
    markup += PageMarkup::Escaped(pages.front().title);
    markup += "</h1><button id=\"";
    markup += PrintButton;
    markup += "\" type=\"button\">印刷</button><a id=\"";
    markup += DrillLink;
    markup += "\" href=\"";
    markup += SetFragment(set);
    markup += "\">このセットを練習する</a><a id=\"";
    markup += TallyLink;
    markup += "\" href=\"";
    markup += TallyFragment;
    markup += "\">結果コードの集計</a></div>";
    for (const Worksheet::Page& page : pages) {
        markup += '\n';
        markup += PageSvg(page);
    }
    return markup;
}

} // namespace SheetMarkup
