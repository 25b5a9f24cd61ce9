#include "web/SheetMarkup.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "host/ProblemSet.h"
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

// The markup is written by appending to one text, attribute by attribute:
// the page's module carries this code, and a chain of concatenated
// temporaries takes several times the bytes.
void Attribute(std::string& out, const char* name, double value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += Millimetres(value);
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

} // namespace

Request ReadFragment(std::string_view fragment) {
    Request request;
    if (fragment.empty() || fragment == "#") {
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
           "」は読めません（#set=0〜59 または #worksheet=0〜59）。時計の秒で問題を選びます。";
}

std::string SetFragment(int set) {
    return std::string(SetKey) + PlainNumberText(set);
}

std::string Millimetres(double value) {
    const long long thousandths = std::llround(value * 1000);
    const unsigned long long magnitude = thousandths < 0
                                             ? 0ULL - static_cast<unsigned long long>(thousandths)
                                             : static_cast<unsigned long long>(thousandths);
    std::string text = (thousandths < 0 ? "-" : "") + std::to_string(magnitude / 1000);
    if (const unsigned long long rest = magnitude % 1000; rest != 0) {
        std::string decimals = std::to_string(rest);
        decimals.insert(0, 3 - decimals.size(), '0');
        text += "." + decimals.substr(0, decimals.find_last_not_of('0') + 1);
    }
    return text;
}

std::string PageSvg(const Worksheet::Page& page) {
    // Each picture holds the lines that lie wholly in its area; the rest
    // (rules, the name's blanks) and the boxes are drawn on their own.
    const std::size_t pictures = page.pictures.size();
    std::vector<std::string> pictureLines(pictures);
    std::string loose;
    for (const Worksheet::Line& line : page.lines) {
        std::size_t in = 0;
        while (in < pictures && !(Inside(page.pictures[in], line.x1, line.y1) &&
                                  Inside(page.pictures[in], line.x2, line.y2))) {
            ++in;
        }
        AppendLine(in < pictures ? pictureLines[in] : loose, line);
    }
    for (const Worksheet::Box& box : page.boxes) {
        AppendBox(loose, box);
    }
    // A picture is read after the last text above it that starts within its
    // width: a figure after its question, the key after the heading.
    std::vector<std::size_t> readAfter(pictures, 0);
    for (std::size_t p = 0; p < pictures; ++p) {
        const Worksheet::Picture& picture = page.pictures[p];
        for (std::size_t t = 0; t < page.texts.size(); ++t) {
            const Worksheet::Text& text = page.texts[t];
            if (text.y <= picture.top && text.x >= picture.left &&
                text.x <= picture.left + picture.width) {
                readAfter[p] = t + 1;
            }
        }
    }
    std::string svg = "<svg class=\"sheet\" viewBox=\"0 0 ";
    svg += Millimetres(Worksheet::PageWidth) + " " + Millimetres(Worksheet::PageHeight);
    svg += "\" role=\"group\"";
    AppendLabel(svg, "", page.title);
    svg += ">\n<g stroke=\"#000\" fill=\"none\">";
    svg += loose;
    svg += "</g>\n<g font-family=\"";
    svg += PageMarkup::Escaped(PageMarkup::FamilyList(FormLayout::ProportionalFamilies));
    svg += "\">";
    for (std::size_t t = 0; t <= page.texts.size(); ++t) {
        for (std::size_t p = 0; p < pictures; ++p) {
            if (readAfter[p] == t) {
                AppendLabel(svg, "\n<g role=\"img\"", page.pictures[p].words);
                svg += " stroke=\"#000\" fill=\"none\">";
                svg += pictureLines[p];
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
    std::string markup = "<div id=\"SheetBar\"><h1>" + PageMarkup::Escaped(pages.front().title) +
                         "</h1><button id=\"" + std::string(PrintButton) +
                         "\" type=\"button\">印刷</button><a id=\"" + std::string(DrillLink) +
                         "\" href=\"" + SetFragment(set) + "\">このセットを練習する</a></div>";
    for (const Worksheet::Page& page : pages) {
        markup += "\n" + PageSvg(page);
    }
    return markup;
}

} // namespace SheetMarkup
