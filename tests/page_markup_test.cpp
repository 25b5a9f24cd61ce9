// The page's text rules, on the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "web/PageMarkup.h"

namespace {

// The ratios browsers report at their zoom steps and on real screens,
// rounded through float as Chromium does: each lies inside its own query's
// range, and the neighbouring steps lie outside it.
TEST(PageMarkup, RatioQueryHoldsItsRatioAndNoOther) {
    const double ratios[] = {0.25,
                             0.3333333432674408,
                             0.5,
                             0.6666666865348816,
                             0.75,
                             0.8,
                             0.9,
                             1,
                             1.100000023841858,
                             1.25,
                             1.3333333730697632,
                             1.5,
                             1.75,
                             2,
                             2.625,
                             3,
                             4,
                             5};
    for (const double ratio : ratios) {
        double low = 0, high = 0;
        ASSERT_EQ(std::sscanf(PageMarkup::RatioQuery(ratio).c_str(),
                              "(min-resolution: %lfdppx) and (max-resolution: %lfdppx)", &low,
                              &high),
                  2)
            << PageMarkup::RatioQuery(ratio);
        EXPECT_LT(low, ratio);
        EXPECT_GT(high, ratio);
        for (const double other : ratios) {
            if (other != ratio) {
                EXPECT_FALSE(low <= other && other <= high) << ratio << " holds " << other;
            }
        }
    }
}

// The form in viewports of real screens: scaled down only where it must be,
// fitting whole, centred, its corner on a whole device pixel.
TEST(PageMarkup, FormPlacedWholeCentredOnDevicePixels) {
    struct Case {
        double width, height, ratio, scale;
    };
    const Case cases[] = {{1000, 760, 1, 1},
                          {1001, 761, 1.5, 1},
                          {999, 760, 2, 1},
                          {600, 700, 1, 600.0 / 792},
                          {683, 700, 1, 683.0 / 792},
                          {360, 640, 2, 360.0 / 792},
                          {1280, 400, 1.25, 400.0 / 573},
                          {792, 573, 1.3333333730697632, 1}};
    for (const Case& c : cases) {
        const PageMarkup::Placement p = PageMarkup::PlaceForm(c.width, c.height, c.ratio);
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " at " << c.ratio);
        EXPECT_DOUBLE_EQ(p.scale, c.scale);
        EXPECT_LE(p.left + FormLayout::Width * p.scale, c.width + 0.5 / c.ratio);
        EXPECT_LE(p.top + FormLayout::Height * p.scale, c.height + 0.5 / c.ratio);
        for (const auto& [at, room] : {std::pair{p.left, c.width - FormLayout::Width * p.scale},
                                       std::pair{p.top, c.height - FormLayout::Height * p.scale}}) {
            EXPECT_NEAR(at * c.ratio, std::round(at * c.ratio), 1e-9);
            EXPECT_NEAR(at, room / 2, 0.5 / c.ratio + 1e-9);
            EXPECT_GE(at, 0);
        }
    }
    EXPECT_EQ(PageMarkup::ScaleTransform(1), "");
    double back = 0;
    ASSERT_EQ(std::sscanf(PageMarkup::ScaleTransform(600.0 / 792).c_str(), "scale(%lf)", &back), 1);
    EXPECT_EQ(back, 600.0 / 792);
}

// Text as markup holds only what cannot end the text or an attribute value
// around it: none of < > ", each & begins a reference, and reading the
// references back gives the text.
::testing::AssertionResult InertAndReadsBackAs(std::string_view markup, std::string_view text) {
    std::string read;
    for (std::size_t at = 0; at < markup.size(); ++at) {
        const char c = markup[at];
        if (c == '<' || c == '>' || c == '"') {
            return ::testing::AssertionFailure() << "a bare " << c << " in " << markup;
        }
        if (c != '&') {
            read += c;
            continue;
        }
        bool known = false;
        for (const auto& [reference, character] :
             {std::pair{"&amp;", '&'}, std::pair{"&lt;", '<'}, std::pair{"&gt;", '>'},
              std::pair{"&quot;", '"'}}) {
            if (markup.substr(at).starts_with(reference)) {
                read += character;
                at += std::string_view(reference).size() - 1;
                known = true;
                break;
            }
        }
        if (!known) {
            return ::testing::AssertionFailure() << "an & that begins no reference in " << markup;
        }
    }
    if (read != text) {
        return ::testing::AssertionFailure() << markup << " reads back as " << read;
    }
    return ::testing::AssertionSuccess();
}

// The texts of markup (a box's value, a button's text, an accessible name, a
// caption): nothing in them can end the text or the attribute they stand
// in. A caption's row of blanks (the score label's) stands apart in a span
// of its own, the words around it escaped the same.
TEST(PageMarkup, TextsCannotBreakOutOfTheirMarkup) {
    const std::string_view texts[] = {R"(<b a="x">&amp;</b>)",
                                      "正解は <12>",
                                      "&",
                                      "\"\"",
                                      "&lt;",
                                      "a > b & c < d",
                                      "",
                                      "\"><script>"};
    for (const std::string_view text : texts) {
        EXPECT_TRUE(InertAndReadsBackAs(PageMarkup::Escaped(text), text));
        EXPECT_TRUE(InertAndReadsBackAs(PageMarkup::CaptionMarkup(text), text));
    }
    // The references themselves, as the page has them.
    EXPECT_EQ(PageMarkup::Escaped(R"(<b a="x">&amp;</b>)"),
              "&lt;b a=&quot;x&quot;&gt;&amp;amp;&lt;/b&gt;");
    const struct {
        std::string_view caption, before, blanks, after;
    } blanks[] = {{"得点　　　　　　点", "得点", "　　　　　　", "点"},
                  {"<&>　x", "<&>", "　", "x"},
                  {"　", "", "　", ""}};
    for (const auto& c : blanks) {
        const std::string markup = PageMarkup::CaptionMarkup(c.caption);
        const std::size_t open = markup.find("<span>"), close = markup.find("</span>");
        ASSERT_NE(open, std::string::npos) << markup;
        ASSERT_NE(close, std::string::npos) << markup;
        EXPECT_TRUE(InertAndReadsBackAs(markup.substr(0, open), c.before));
        EXPECT_EQ(markup.substr(open + 6, close - open - 6), c.blanks) << markup;
        EXPECT_TRUE(InertAndReadsBackAs(markup.substr(close + 7), c.after));
    }
}

// The font the page measures a caption in: the face's families, bold but
// for the window's own face, at the row's size; the weight the control
// is shown in too.
TEST(PageMarkup, CssFontOfEachFace) {
    using FormLayout::Face;
    const std::string proportional = PageMarkup::FamilyList(FormLayout::ProportionalFamilies);
    const std::string monospace = PageMarkup::FamilyList(FormLayout::MonospaceFamilies);
    EXPECT_EQ(PageMarkup::CssFont({Face::Proportional, 19}), "bold 19px " + proportional);
    EXPECT_EQ(PageMarkup::CssFont({Face::Monospace, 21}), "bold 21px " + monospace);
    EXPECT_EQ(PageMarkup::CssFont({Face::Window, 12}), "12px " + proportional);
    EXPECT_EQ(proportional.rfind("\"ＭＳ Ｐゴシック\", ", 0), 0U);
    EXPECT_EQ(monospace.rfind("\"ＭＳ ゴシック\", ", 0), 0U);
    for (const FormLayout::ControlEntry& row : FormLayout::Controls) {
        const bool bold = PageMarkup::CssFont(row.font).starts_with("bold ");
        EXPECT_NE(PageMarkup::Declarations(row).find(bold ? ";font-weight:bold;"
                                                          : ";font-weight:normal;"),
                  std::string::npos)
            << row.name;
    }
}

// A control's element: its tag, its attributes by name (values as
// written) and what stands between its tags.
struct Element {
    std::string tag;
    std::map<std::string, std::string> attributes;
    std::string content;
};

Element Parse(const std::string& markup) {
    Element e;
    std::size_t at = markup.find_first_of(" >", 1);
    e.tag = markup.substr(1, at - 1);
    while (markup[at] == ' ') {
        const std::size_t end = markup.find_first_of("= >", at + 1);
        const std::string name = markup.substr(at + 1, end - at - 1);
        at = end;
        if (markup[at] == '=') {
            const std::size_t close = markup.find('"', at + 2);
            e.attributes[name] = markup.substr(at + 2, close - at - 2);
            at = close + 1;
        } else {
            e.attributes[name] = "";
        }
    }
    const std::string closing = "</" + e.tag + ">";
    if (markup.ends_with(closing)) {
        e.content = markup.substr(at + 1, markup.size() - at - 1 - closing.size());
    }
    return e;
}

// Every control of the table as the page makes it: its kind's tag and
// class, its name as id, what a screen reader announces, its place in the
// focus order, its state, its text.
TEST(PageMarkup, ControlsAsElements) {
    for (const FormLayout::ControlEntry& row : FormLayout::Controls) {
        SCOPED_TRACE(row.name);
        const std::string markup = PageMarkup::Markup(row);
        const Element e = Parse(markup);
        using FormLayout::Kind;
        // The title is the page's heading.
        EXPECT_EQ(e.tag, row.kind == Kind::Label     ? (row.name == "Label1" ? "h1" : "div")
                         : row.kind == Kind::TextBox ? "input"
                                                     : "button");
        EXPECT_EQ(e.attributes.at("id"), row.name);
        EXPECT_EQ(e.attributes.at("class"), row.kind == Kind::Label     ? "label"
                                            : row.kind == Kind::TextBox ? "box"
                                                                        : "key");
        EXPECT_EQ(e.attributes.contains("aria-label"), !row.accessibleName.empty());
        if (!row.accessibleName.empty()) {
            EXPECT_TRUE(InertAndReadsBackAs(e.attributes.at("aria-label"), row.accessibleName));
        }
        const auto focus =
            std::find(FormLayout::FocusOrder.begin(), FormLayout::FocusOrder.end(), row.name);
        EXPECT_EQ(e.attributes.contains("tabindex"), focus != FormLayout::FocusOrder.end());
        if (focus != FormLayout::FocusOrder.end()) {
            EXPECT_EQ(e.attributes.at("tabindex"),
                      std::to_string(focus - FormLayout::FocusOrder.begin() + 1));
        }
        EXPECT_EQ(e.attributes.contains("disabled"), !row.enabled);
        EXPECT_EQ(e.attributes.contains("hidden"), !row.visible);
        switch (row.kind) {
        case Kind::Label:
            EXPECT_EQ(e.content, PageMarkup::CaptionMarkup(row.text));
            break;
        case Kind::TextBox:
            // A plain line of text that the browser neither fills nor marks.
            EXPECT_EQ(e.attributes.at("type"), "text");
            EXPECT_TRUE(InertAndReadsBackAs(e.attributes.at("value"), row.text));
            EXPECT_EQ(e.attributes.at("autocomplete"), "off");
            EXPECT_EQ(e.attributes.at("spellcheck"), "false");
            EXPECT_FALSE(markup.ends_with("</input>"));
            break;
        case Kind::Button:
            EXPECT_EQ(e.attributes.at("type"), "button"); // not a form's submit
            // Not allowed on a button: the form says it for all (FormMarkup).
            EXPECT_FALSE(e.attributes.contains("autocomplete"));
            EXPECT_TRUE(InertAndReadsBackAs(e.content, row.text));
            break;
        }
    }
    // The form in which the page has them, one of each kind and state.
    const struct {
        std::string_view name;
        std::string markup;
    } cases[] = {
        {"Command1", R"(<button id="Command1" class="key" aria-label="終了" tabindex="1" )"
                     R"(type="button">終　了</button>)"},
        {"Text7", R"(<input id="Text7" class="box" aria-label="答えの入力欄" tabindex="3" )"
                  R"(type="text" value="" autocomplete="off" spellcheck="false">)"},
        {"Text1_2", R"(<input id="Text1_2" class="box" aria-label="第2問の番号" disabled )"
                    R"(type="text" value="" autocomplete="off" spellcheck="false">)"},
        {"Label8", R"(<div id="Label8" class="label" hidden></div>)"},
        {"Label7", R"(<div id="Label7" class="label">得点<span>　　　　　　</span>点</div>)"},
        {"Label1", R"(<h1 id="Label1" class="label">密度の練習問題</h1>)"},
    };
    for (const auto& c : cases) {
        const FormLayout::ControlEntry* entry = FormLayout::FindRow(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(PageMarkup::Markup(*entry), c.markup);
    }
}

// Every control's declarations: its place is its row's rectangle in CSS
// pixels (one per layout pixel), its font the row's size and face, bold
// but for the window's own face, its text aligned as the row says; a label's colours are its row's,
// and a framed label's border is a one-pixel line in its text's colour. Boxes and buttons keep the
// browser's own colours.
TEST(PageMarkup, DeclarationsPlaceFontAndColours) {
    for (const FormLayout::ControlEntry& row : FormLayout::Controls) {
        SCOPED_TRACE(row.name);
        const std::string css = PageMarkup::Declarations(row);
        std::map<std::string, std::string> declared;
        for (std::size_t at = 0; at < css.size();) {
            const std::size_t colon = css.find(':', at), end = css.find(';', at);
            ASSERT_TRUE(colon < end && end != std::string::npos) << css;
            EXPECT_TRUE(
                declared.emplace(css.substr(at, colon - at), css.substr(colon + 1, end - colon - 1))
                    .second)
                << css;
            at = end + 1;
        }
        const auto px = [](int length) { return std::to_string(length) + "px"; };
        EXPECT_EQ(declared.at("left"), px(row.rect.left));
        EXPECT_EQ(declared.at("top"), px(row.rect.top));
        EXPECT_EQ(declared.at("width"), px(row.rect.width));
        EXPECT_EQ(declared.at("height"), px(row.rect.height));
        EXPECT_EQ(declared.at("font-size"), px(row.font.pixels));
        EXPECT_EQ(declared.at("font-family"), row.font.face == FormLayout::Face::Monospace
                                                  ? "var(--monospace)"
                                                  : "var(--proportional)");
        EXPECT_EQ(declared.at("font-weight"),
                  row.font.face == FormLayout::Face::Window ? "normal" : "bold");
        EXPECT_EQ(declared.at("text-align"), row.alignment == FormLayout::Alignment::Left ? "left"
                                             : row.alignment == FormLayout::Alignment::Centre
                                                 ? "center"
                                                 : "right");
        const bool label = row.kind == FormLayout::Kind::Label;
        EXPECT_EQ(declared.contains("color"), label);
        EXPECT_EQ(declared.contains("background"), label);
        if (label) {
            EXPECT_EQ(declared.at("color"), PageMarkup::Css(row.foreground));
            EXPECT_EQ(declared.at("background"), PageMarkup::Css(row.background));
        }
        EXPECT_EQ(declared.contains("border"), label && row.framed);
        if (label && row.framed) {
            EXPECT_EQ(declared.at("border"), "1px solid " + PageMarkup::Css(row.foreground));
        }
    }
    // The form in which the page sets them, for one framed label.
    const FormLayout::ControlEntry* title = FormLayout::FindRow("Label1");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(PageMarkup::Declarations(*title),
              "left:8px;top:8px;width:241px;height:41px;font-family:var(--proportional);"
              "font-size:32px;font-weight:bold;text-align:left;color:rgb(255, 255, 0);"
              "background:rgb(0, 0, 192);border:1px solid rgb(255, 255, 0);");
    // Lengths with no more digits than they need.
    EXPECT_EQ(PageMarkup::CssPixels(572.88), "572.88px");
    EXPECT_EQ(PageMarkup::CssPixels(-3), "-3px");
}

// The score caption's row of blanks is narrowed by the style sheet as
// BlankNarrowing narrows it: at one em per character, and by the same rule
// over the width of an ideograph where the browser has the unit; a caption
// with a character of another width (its width unknown before the page is
// drawn) or without blanks gets no rule.
TEST(PageMarkup, BlankRuleNarrowsAsTheProgramDoes) {
    const FormLayout::ControlEntry* score = FormLayout::FindRow("Label7");
    ASSERT_NE(score, nullptr);
    // 9 characters of 21 px in 161 px: 28 px too wide, 5 px off each of 6.
    EXPECT_EQ(PageMarkup::BlankRule(*score),
              "#Label7>span{letter-spacing:-5px;"
              "letter-spacing:min(0px,round(down,(161px - 9ic)/6,1px))}\n");
    FormLayout::ControlEntry wide = *score;
    wide.rect.width = 200;
    EXPECT_EQ(PageMarkup::BlankRule(wide),
              "#Label7>span{letter-spacing:0px;"
              "letter-spacing:min(0px,round(down,(200px - 9ic)/6,1px))}\n");
    for (const std::string_view text : {"得点 　　　点", "得点　　　　　　pt", "得点"}) {
        FormLayout::ControlEntry other = *score;
        other.text = text;
        EXPECT_EQ(PageMarkup::BlankRule(other), "") << text;
    }
    for (const FormLayout::ControlEntry& row : FormLayout::Controls) {
        EXPECT_EQ(PageMarkup::BlankRule(row).empty(), row.name != "Label7") << row.name;
    }
}

} // namespace
