#include "web/ReviewMarkup.h"

#include <cstddef>

#include "form/NumberText.h"
#include "host/Announcement.h"
#include "web/PageMarkup.h"

namespace ReviewMarkup {

namespace {

// The table's column headers, in the order of a row's cells.
constexpr std::string_view Columns[] = {
    "問", "重さ（g重）", "横×奥×段", "あなたの答え", "○×", "正解（g重/立方cm）", "考え方",
};

// An answer longer than this, in bytes, may break over lines (a keypad
// answer of ten digits, " 1 2 3 4 5 6 7 8 9 0", is 20): the entry has no
// length limit, and one too long for its column would be cut off on paper.
constexpr std::size_t LongAnswer = 20;

void Cell(std::string& out, std::string_view text, bool mayBreak = false) {
    out += mayBreak ? "<td class=\"long\">" : "<td>";
    out += PageMarkup::Escaped(text);
    out += "</td>";
}

void Button(std::string& out, std::string_view id, std::string_view caption) {
    out += "<button id=\"";
    out += id;
    out += "\" type=\"button\">";
    out += caption;
    out += "</button>";
}

} // namespace

std::string GroupedCode(std::string_view code) {
    std::string grouped;
    for (std::size_t at = 0; at < code.size(); at += 4) {
        if (at > 0) {
            grouped += ' ';
        }
        grouped += code.substr(at, 4);
    }
    return grouped;
}

std::string EndedView(const Review& review) {
    std::string out = "<h1 id=\"";
    out += Heading;
    out += "\" tabindex=\"-1\">";
    out += EndedAnnouncement;
    out += "</h1>\n<p>セット";
    out += PlainDigits(review.set);
    out += "　";
    out += ScoreWords(review.score);
    out += "</p>\n<h2>結果コード</h2>\n<p id=\"";
    out += CodeElement;
    out += "\">";
    out += GroupedCode(review.code);
    out += "</p>\n<p>";
    Button(out, CopyButton, "結果をコピー");
    out += " <span id=\"";
    out += CopyNote;
    out += "\" role=\"status\"></span></p>\n<p>先生に言われたところ（Google Classroom、Teams、"
           "ロイロノート、フォームなど）に貼り付けて出してください。コードにあるのはセットと各問の"
           "最初の答えだけで、名前も時刻も入っていません。</p>\n"
           "<div id=\"ReviewTable\" role=\"region\" aria-labelledby=\"ReviewCaption\" "
           "tabindex=\"0\"><table>\n<caption id=\"ReviewCaption\">10問のふりかえり</caption>\n"
           "<thead><tr>";
    for (const std::string_view column : Columns) {
        out += "<th scope=\"col\">";
        out += column;
        out += "</th>";
    }
    out += "</tr></thead>\n<tbody>";
    for (const ReviewRow& row : review.rows) {
        out += "\n<tr><th scope=\"row\">";
        out += PlainDigits(row.number);
        out += "</th>";
        Cell(out, row.weight);
        Cell(out, row.block);
        Cell(out, row.answer, row.answer.size() > LongAnswer);
        Cell(out, row.mark);
        Cell(out, row.correct);
        Cell(out, row.working);
        out += "</tr>";
    }
    out += "\n</tbody></table></div>\n<p>";
    Button(out, RestartButton, "もう一度はじめる");
    out += ' ';
    Button(out, SameSetButton, "同じセットでもう一度");
    out += "</p>";
    return out;
}

} // namespace ReviewMarkup
