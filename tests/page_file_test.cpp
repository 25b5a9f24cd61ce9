// The form as the page's file holds it: made at build time from the control
// table as start-up leaves it, every control disabled until the program is
// ready, one style rule per control; and the numbers in its CSS, written
// without printf, read back as the numbers they were made from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "web/LoadedForm.h"
#include "web/PageMarkup.h"

namespace {

using FormLayout::ControlEntry;
using FormLayout::Kind;

// Form_Load moves every scoreboard cell to 50 + 32 k, the numbers at 450 and
// the marks at 482, and numbers the cells; the score box shows 0. Every
// other row is the table's.
TEST(LoadedForm, RowsAsStartUpLeavesThem) {
    const LoadedForm form;
    ASSERT_EQ(form.Rows().size(), FormLayout::Controls.size());
    for (std::size_t i = 0; i < FormLayout::Controls.size(); ++i) {
        const ControlEntry& table = FormLayout::Controls[i];
        const ControlEntry& row = form.Rows()[i];
        SCOPED_TRACE(std::string(table.name));
        EXPECT_EQ(row.name, table.name);
        EXPECT_EQ(row.rect.width, table.rect.width);
        EXPECT_EQ(row.rect.height, table.rect.height);
        EXPECT_EQ(row.visible, table.visible);
        EXPECT_EQ(row.enabled, table.enabled);
        int k = 0;
        char line = 0;
        if (std::sscanf(std::string(table.name).c_str(), "Text%c_%d", &line, &k) == 2) {
            EXPECT_EQ(row.rect.left, 50 + 32 * k);
            EXPECT_EQ(row.rect.top, line == '1' ? 450 : 482);
            EXPECT_EQ(row.text, line == '1' ? std::to_string(k) : "");
        } else {
            EXPECT_EQ(row.rect, table.rect);
            EXPECT_EQ(row.text, table.name == "Text6" ? "0" : table.text);
        }
    }
}

// The values of every id attribute, in order.
std::vector<std::string> Ids(const std::string& markup) {
    const std::string open = " id=\"";
    std::vector<std::string> ids;
    for (std::size_t at = markup.find(open); at != std::string::npos; at = markup.find(open, at)) {
        at += open.size();
        const std::size_t end = markup.find('"', at);
        ids.push_back(markup.substr(at, end - at));
        at = end;
    }
    return ids;
}

// Every control once, in the table's order (later ones above earlier ones),
// inside the form after its canvas, with the status and the ended screen
// after the form (the status outlasts it, to say the run has ended), all in
// the page's main landmark; the key's and the figure's images either side
// of the key's caption, as a pupil reads them; the ended screen's heading
// a heading of the first level that describes its button; nothing that
// takes input is enabled; no style attribute, which the page's policy
// refuses.
TEST(PageFile, FormMarkupHoldsEveryControlDisabledUntilReady) {
    const LoadedForm form;
    const std::string markup = PageMarkup::FormMarkup(form.Rows());
    std::vector<std::string> expected{"Form1", "Surface"};
    for (const ControlEntry& row : FormLayout::Controls) {
        if (row.name == "Label2") {
            expected.emplace_back("Key");
        }
        expected.emplace_back(row.name);
        if (row.name == "Label2") {
            expected.emplace_back("Figure");
        }
    }
    expected.insert(expected.end(), {"Status", "Ended"});
    EXPECT_EQ(Ids(markup), expected);
    EXPECT_EQ(markup.find("style="), std::string::npos);
    // A form whose controls' state Firefox brings back from before a
    // reload in no case; the status after it, to outlast it; the ended
    // screen last.
    EXPECT_EQ(markup.rfind("<main><form id=\"Form1\" autocomplete=\"off\">", 0), 0U);
    EXPECT_TRUE(markup.ends_with(
        "</form>\n<div id=\"Status\" role=\"status\"></div>\n<div id=\"Ended\" hidden>"
        "</div></main>"))
        << markup.substr(markup.rfind("</form>"));
    EXPECT_EQ(markup.find("<form", markup.find("<form") + 1), std::string::npos);
    EXPECT_EQ(markup.find("type=\"submit\""), std::string::npos);
    // The key named by its words; the figure hidden from screen readers
    // until the program names it; the drawing itself unread.
    EXPECT_NE(markup.find(R"(<div id="Key" role="img" aria-label="1立方cmの立方体"></div>)"),
              std::string::npos);
    EXPECT_NE(markup.find(R"(<div id="Figure" role="img" aria-hidden="true"></div>)"),
              std::string::npos);
    EXPECT_NE(markup.find(R"(height="341" aria-hidden="true"></canvas>)"), std::string::npos);

    for (const ControlEntry& row : form.Rows()) {
        ControlEntry waiting = row;
        waiting.enabled = row.kind == Kind::Label;
        const std::string element = PageMarkup::Markup(waiting);
        EXPECT_NE(markup.find(element), std::string::npos) << element;
        if (row.kind != Kind::Label) {
            EXPECT_NE(element.find(" disabled"), std::string::npos) << element;
        }
    }
    // As start-up leaves them: the third cell numbered, the score 0.
    EXPECT_NE(markup.find(R"(id="Text1_3" class="box" aria-label="第3問の番号" disabled )"
                          R"(type="text" value="3")"),
              std::string::npos);
    EXPECT_NE(markup.find(R"(id="Text6" class="box" aria-label="得点" tabindex="19" disabled )"
                          R"(type="text" value="0")"),
              std::string::npos);
}

// One rule per control, its place as start-up leaves it; the form's size
// and the colour of disabled text.
TEST(PageFile, FormStyleHasARuleForEachControl) {
    const LoadedForm form;
    const std::string css = PageMarkup::FormStyle(form.Rows());
    for (const ControlEntry& row : form.Rows()) {
        const std::string rule =
            "\n#" + std::string(row.name) + "{" + PageMarkup::Declarations(row) + "}\n";
        EXPECT_NE(css.find(rule), std::string::npos) << rule;
    }
    EXPECT_NE(css.find("#Text2_10{left:370px;top:482px;"), std::string::npos);
    // The key's and the figures' images cover where they are drawn (a
    // pupil exploring the screen by touch finds them there): the key within
    // x 15..80, y 75..110, every figure within x 55..365, y 180..340.
    EXPECT_NE(css.find("\n#Key{left:15px;top:75px;width:66px;height:36px}\n"), std::string::npos);
    EXPECT_NE(css.find("\n#Figure{left:55px;top:180px;width:311px;height:161px}\n"),
              std::string::npos);
    // The status is read, never shown: clipped away whole, taking no room.
    EXPECT_NE(css.find("\n#Status{position:absolute;clip-path:inset(50%)}\n"), std::string::npos);
    EXPECT_NE(css.find("\n" + PageMarkup::BlankRule(*FormLayout::FindRow("Label7"))),
              std::string::npos);
    EXPECT_EQ(css.rfind("#Form1{width:792px;height:573px;", 0), 0U);
    // The text of disabled boxes (the page's style sheet takes it from
    // here): darker than the usual disabled grey.
    EXPECT_NE(css.find(";--disabled-text:rgb(109, 109, 109);"), std::string::npos);
}

// Lengths as printf's "%f" writes them, without its trailing zeros, for
// the places a ratio and a scale give.
TEST(PageFile, LengthsReadAsPrintfWritesThem) {
    std::vector<double> lengths{0, 1, -3, 572.88, 0.5, 1e-7, -0.25, 123456.789};
    for (const double ratio : {0.75, 1.25, 1.3333333730697632, 1.5, 2.625, 3.0}) {
        for (int room = -5; room < 400; room += 7) {
            lengths.push_back(std::round(room / 2.0 * ratio) / ratio);
            lengths.push_back(792 / ratio + room);
        }
    }
    for (const double length : lengths) {
        char text[64];
        std::snprintf(text, sizeof text, "%f", length);
        std::string expected = text;
        expected.erase(expected.find_last_not_of('0') + 1);
        if (expected.back() == '.') {
            expected.pop_back();
        }
        if (expected == "-0") {
            expected = "0";
        }
        EXPECT_EQ(PageMarkup::CssPixels(length), expected + "px") << length;
    }
}

// Every digit of a scale: the text reads back as exactly the same number.
TEST(PageFile, ScaleReadsBackExactly) {
    for (int side = 1; side < 792; ++side) {
        for (const double scale : {side / 792.0, std::min(1.0, side / 573.0)}) {
            const std::string transform = PageMarkup::ScaleTransform(scale);
            if (scale == 1) {
                EXPECT_EQ(transform, "");
                continue;
            }
            ASSERT_EQ(transform.rfind("scale(0.", 0), 0U) << transform;
            const double back = std::strtod(transform.c_str() + 6, nullptr);
            // Below 1/128 (a viewport a few pixels wide) the last bits go.
            if (scale >= 1.0 / 128) {
                EXPECT_EQ(back, scale) << transform;
            } else {
                EXPECT_NEAR(back, scale, 0x1p-60) << transform;
            }
        }
    }
}

} // namespace
