// The page's text rules, on the host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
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

// Markup made from texts: nothing in a caption or a name can end the text
// or the attribute it stands in.
TEST(PageMarkup, TextsCannotBreakOutOfTheirMarkup) {
    EXPECT_EQ(PageMarkup::Escaped(R"(<b a="x">&amp;</b>)"),
              "&lt;b a=&quot;x&quot;&gt;&amp;amp;&lt;/b&gt;");
    EXPECT_EQ(PageMarkup::CaptionMarkup("正解は <12>"), "正解は &lt;12&gt;");
    // The score caption's blanks in a span of their own, the words around.
    EXPECT_EQ(PageMarkup::CaptionMarkup("得点　　　　　　点"), "得点<span>　　　　　　</span>点");
    EXPECT_EQ(PageMarkup::CaptionMarkup("<&>　x"), "&lt;&amp;&gt;<span>　</span>x");
}

// Each kind of control as the page makes it: its id, what a screen reader
// announces, its place in the focus order, its state.
TEST(PageMarkup, ControlsAsElements) {
    struct Case {
        std::string_view name;
        std::string markup;
    };
    const Case cases[] = {
        {"Command1", R"(<button id="Command1" class="key" aria-label="終了" tabindex="1" )"
                     R"(type="button">終　了</button>)"},
        {"Text7", R"(<input id="Text7" class="box" aria-label="答えの入力欄" tabindex="3" )"
                  R"(type="text" value="" autocomplete="off" spellcheck="false">)"},
        {"Text1_2", R"(<input id="Text1_2" class="box" aria-label="第2問の番号" disabled )"
                    R"(type="text" value="" autocomplete="off" spellcheck="false">)"},
        {"Label8", R"(<div id="Label8" class="label" hidden></div>)"},
        {"Label7", R"(<div id="Label7" class="label">得点<span>　　　　　　</span>点</div>)"},
    };
    for (const Case& c : cases) {
        const FormLayout::ControlEntry* entry = FormLayout::FindRow(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(PageMarkup::Markup(*entry), c.markup);
    }
}

TEST(PageMarkup, DeclarationsPlaceFontAndColours) {
    const FormLayout::ControlEntry* title = FormLayout::FindRow("Label1");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(PageMarkup::Declarations(*title),
              "left:8px;top:8px;width:241px;height:41px;font-family:var(--proportional);"
              "font-size:32px;font-weight:bold;text-align:left;color:rgb(255, 255, 0);"
              "background:rgb(0, 0, 192);border:1px solid rgb(255, 255, 0);");
    EXPECT_EQ(PageMarkup::CssPixels(572.88), "572.88px");
    EXPECT_EQ(PageMarkup::CssPixels(-3), "-3px");
}

} // namespace
