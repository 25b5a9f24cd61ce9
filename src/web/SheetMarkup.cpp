#include "web/SheetMarkup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "form/NumberText.h"
#include "host/SetNumber.h"
#include "quiz/EntryValue.h"
#include "web/PageMarkup.h"

namespace SheetMarkup {

namespace {

constexpr std::string_view SetKey = "#set=";
constexpr std::string_view WorksheetKey = "#worksheet=";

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
    out += "\n<text";
    Attribute(out, "x", text.x);
    Attribute(out, "y", text.y);
    Attribute(out, "font-size", text.points * Worksheet::MillimetresPerPoint);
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

// Whether page.lines[line] is one of a picture's own.
bool InPicture(const Worksheet::Page& page, std::size_t line) {
    return std::any_of(page.pictures.begin(), page.pictures.end(),
                       [line](const Worksheet::Picture& p) {
                           return line >= p.firstLine && line < p.firstLine + p.lineCount;
                       });
}

// A fragment's text with each percent escape ("%EF", "%37") turned into the
// byte it stands for, as the address means it; none where a "%" is not
// followed by two hexadecimal digits.
std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        unsigned char byte = 0;
        const char* digits = text.data() + i + 1;
        const char* end = text.data() + std::min(text.size(), i + 3);
        const auto [stop, error] = std::from_chars(digits, end, byte, 16);
        if (end - digits != 2 || error != std::errc() || stop != end) {
            return std::nullopt;
        }
        decoded += static_cast<char>(byte);
        i += 2;
    }
    return decoded;
}

// Whether the bytes read as text: well-formed UTF-8 without control
// characters.
bool Readable(std::string_view text) {
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const char32_t c = DecodeUtf8(text, i, length);
        if (Malformed(c, length) || IsControl(c)) {
            return false;
        }
    }
    return true;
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
    const std::optional<std::string> decoded = PercentDecoded(number);
    request.set = decoded ? ParseSetNumber(*decoded) : std::nullopt;
    if (!request.set) {
        request.worksheet = false;
        request.refused =
            decoded && Readable(*decoded)
                ? std::string(fragment.substr(0, fragment.size() - number.size())) + *decoded
                : std::string(fragment);
    }
    return request;
}

std::string RefusedWarning(std::string_view fragment) {
    const std::string range = "0〜" + PlainNumberText(SetCount - 1);
    return "密度の練習問題: アドレスの「" + std::string(fragment) +
           "」は読めません（#set=" + range + "、#worksheet=" + range +
           " または #tally）。時計の秒で問題を選びます。";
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
    // The lines of no picture (rules, the name's blanks) and the boxes
    // first; then the texts, each picture with its own lines where it is
    // read among them.
    static constexpr const char* caps[] = {"butt", "square", "round"};
    static constexpr const char* joins[] = {"miter", "round", "bevel"};
    std::string svg = "<svg class=\"sheet\" viewBox=\"0 0 ";
    AppendMillimetres(svg, Worksheet::PageWidth);
    svg += ' ';
    AppendMillimetres(svg, Worksheet::PageHeight);
    svg += "\" stroke-linecap=\"";
    svg += caps[static_cast<std::size_t>(page.pen.cap)];
    svg += "\" stroke-linejoin=\"";
    svg += joins[static_cast<std::size_t>(page.pen.join)];
    svg += "\" role=\"group\"";
    AppendLabel(svg, "", page.title);
    svg += ">\n<g stroke=\"#000\" fill=\"none\">";
    for (std::size_t line = 0; line < page.lines.size(); ++line) {
        if (!InPicture(page, line)) {
            AppendLine(svg, page.lines[line]);
        }
    }
    for (const Worksheet::Box& box : page.boxes) {
        AppendBox(svg, box);
    }
    svg += "</g>\n<g font-family=\"";
    svg += PageMarkup::Escaped(PageMarkup::FamilyList(Worksheet::Families, "monospace"));
    svg += "\">";
    for (std::size_t t = 0; t <= page.texts.size(); ++t) {
        for (const Worksheet::Picture& picture : page.pictures) {
            if (picture.readAfter == t) {
                AppendLabel(svg, "\n<g role=\"img\"", picture.words);
                svg += " stroke=\"#000\" fill=\"none\">";
                for (std::size_t line = 0; line < picture.lineCount; ++line) {
                    AppendLine(svg, page.lines[picture.firstLine + line]);
                }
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

std::string SheetStyle() {
    // .sheet{width:min(210mm,100% - 16px)}@media print{@page{size:210mm
    // 297mm;margin:0}.sheet{width:210mm;height:297mm}}
    std::string width;
    AppendMillimetres(width, Worksheet::PageWidth);
    width += "mm";
    std::string height;
    AppendMillimetres(height, Worksheet::PageHeight);
    height += "mm";
    return ".sheet{width:min(" + width + ",100% - 16px)}@media print{@page{size:" + width + ' ' +
           height + ";margin:0}.sheet{width:" + width + ";height:" + height + "}}";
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
