// The page's address and its worksheet view as text, on the host: what a
// fragment asks for, and each worksheet page as SVG (every line, box and
// text of the layout, the texts escaped, each picture an image named by its
// words that holds its own lines, read where a pupil reads it).
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figure/CubeFigure.h"
#include "host/ProblemSet.h"
#include "host/Worksheet.h"
#include "web/PageMarkup.h"
#include "web/SheetMarkup.h"

namespace {

TEST(SheetAddress, FragmentAsked) {
    const struct {
        std::string_view fragment;
        bool worksheet;
        std::optional<int> set;
        bool refused;
    } cases[] = {
        {"", false, std::nullopt, false},
        {"#", false, std::nullopt, false},
        {"#set=7", false, 7, false},
        {"#set=07", false, 7, false},
        {"#set=0", false, 0, false},
        {"#set=59", false, 59, false},
        {"#worksheet=7", true, 7, false},
        {"#worksheet=0", true, 0, false},
        // Full-width digits, as typed with the input method on, and as
        // browsers give them in location.hash: percent-encoded.
        {"#set=７", false, 7, false},
        {"#set=%EF%BC%97", false, 7, false},
        {"#set=%ef%bc%90%EF%BC%97", false, 7, false},
        {"#worksheet=%EF%BC%95%EF%BC%99", true, 59, false},
        {"#set=%37", false, 7, false}, // an escaped 7 is a 7
        // Refused: the drill, its set from the clock.
        {"#set=", false, std::nullopt, true},
        {"#set=60", false, std::nullopt, true},
        {"#set=-1", false, std::nullopt, true},
        {"#set=7abc", false, std::nullopt, true},
        {"#set=99999999999999999999", false, std::nullopt, true},
        {"#set=%EF%BC", false, std::nullopt, true}, // a full-width digit cut short
        {"#set=%", false, std::nullopt, true},
        {"#set=%3", false, std::nullopt, true},
        {"#set=%G7", false, std::nullopt, true},
        {"#set=%+7", false, std::nullopt, true},
        {"#set=%-7", false, std::nullopt, true},
        {"#set=%00", false, std::nullopt, true},
        {"#set%3D7", false, std::nullopt, true},
        {"#set=7&set=8", false, std::nullopt, true},
        {"#SET=7", false, std::nullopt, true},
        {"#set7", false, std::nullopt, true},
        {"#worksheet=", false, std::nullopt, true},
        {"#worksheet=60", false, std::nullopt, true},
        {"#top", false, std::nullopt, true},
        {"#tally=7", false, std::nullopt, true},
        {"#TALLY", false, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment);
        const SheetMarkup::Request request = SheetMarkup::ReadFragment(c.fragment);
        EXPECT_EQ(request.worksheet, c.worksheet);
        EXPECT_EQ(request.set, c.set);
        EXPECT_EQ(request.refused, c.refused ? c.fragment : "");
        if (c.refused) {
            EXPECT_NE(SheetMarkup::RefusedWarning(c.fragment).find(c.fragment), std::string::npos);
        }
        EXPECT_FALSE(request.tally);
    }
    EXPECT_NE(
        SheetMarkup::RefusedWarning("#top").find("（#set=0〜59、#worksheet=0〜59 または #tally）"),
        std::string::npos);
    const SheetMarkup::Request tally = SheetMarkup::ReadFragment("#tally");
    EXPECT_TRUE(tally.tally && !tally.worksheet && !tally.set && tally.refused.empty());
    EXPECT_EQ(SheetMarkup::SetFragment(7), "#set=7");
    EXPECT_EQ(SheetMarkup::ReadFragment(SheetMarkup::SetFragment(59)).set, 59);
}

// A refused fragment on the console as the teacher typed it: its number's
// escapes decoded where they make readable text, else as given.
TEST(SheetAddress, RefusedAsTyped) {
    const struct {
        std::string_view fragment, shown;
    } cases[] = {
        {"#set=%EF%BC%96%EF%BC%90", "#set=６０"},
        {"#worksheet=%2D1", "#worksheet=-1"},
        {"#set=%EF%BC", "#set=%EF%BC"}, // a character cut short
        {"#set=%00", "#set=%00"},       // a control character
        {"#set=%0A7", "#set=%0A7"},
        {"#set=%C2%857", "#set=%C2%857"}, // a C1 control character
        {"#set=%G7", "#set=%G7"},         // no escape
        {"#top%EF%BC%96", "#top%EF%BC%96"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment);
        const SheetMarkup::Request request = SheetMarkup::ReadFragment(c.fragment);
        EXPECT_FALSE(request.set);
        EXPECT_FALSE(request.worksheet);
        EXPECT_EQ(request.refused, c.shown);
    }
}

TEST(SheetMarkup, Millimetres) {
    const struct {
        double value;
        std::string_view text;
    } cases[] = {{0, "0"},         {15, "15"},           {0.3, "0.3"},
                 {27.5, "27.5"},   {3.3513888, "3.351"}, {110.20049, "110.2"},
                 {-1.25, "-1.25"}, {0.0004, "0"},        {209.9996, "210"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SheetMarkup::Millimetres(c.value), c.text) << c.value;
    }
}

std::size_t Count(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The markup of each picture's element, in order: its opening tag to its end.
std::vector<std::string_view> Pictures(std::string_view svg) {
    std::vector<std::string_view> pictures;
    for (std::size_t at = svg.find("<g role=\"img\""); at != std::string_view::npos;
         at = svg.find("<g role=\"img\"", at + 1)) {
        pictures.push_back(svg.substr(at, svg.find("</g>", at) + 4 - at));
    }
    return pictures;
}

// Where the n-th (0 first) occurrence of `what` starts.
std::size_t Nth(std::string_view text, std::string_view what, int n) {
    std::size_t at = text.find(what);
    for (; n > 0 && at != std::string_view::npos; --n) {
        at = text.find(what, at + 1);
    }
    return at;
}

// Both pages of a set as SVG: every line, box and text of the layout, in
// the page's Japanese Gothic fonts; the key and each figure an image named
// by its words, holding exactly its own lines, read after the heading (the
// key) and after its question (a figure), before the answer box's label.
TEST(SheetMarkup, SetPagesAsSvg) {
    const int set = 7;
    const ProblemSet problems = PoseSet(set);
    const std::vector<Worksheet::Page> pages = Worksheet::ForSet(set);
    ASSERT_EQ(pages.size(), 2u);
    for (const Worksheet::Page& page : pages) {
        SCOPED_TRACE(page.title);
        const std::string svg = SheetMarkup::PageSvg(page);
        EXPECT_TRUE(svg.starts_with("<svg class=\"sheet\" viewBox=\"0 0 210 297\" "
                                    "stroke-linecap=\"square\" stroke-linejoin=\"miter\" "
                                    "role=\"group\" aria-label=\"" +
                                    page.title + "\">"))
            << svg.substr(0, 200);
        EXPECT_TRUE(svg.ends_with("</svg>"));
        EXPECT_NE(svg.find("<g font-family=\"&quot;IPAGothic&quot;, &quot;IPAゴシック&quot;, "),
                  std::string::npos);
        EXPECT_NE(svg.find("&quot;VL Gothic&quot;, monospace\">"), std::string::npos);
        EXPECT_EQ(Count(svg, "<line "), page.lines.size());
        EXPECT_EQ(Count(svg, "<rect "), page.boxes.size());
        // Every text, in the layout's order.
        std::size_t at = 0;
        for (const Worksheet::Text& text : page.texts) {
            at = svg.find(">" + PageMarkup::Escaped(text.text) + "</text>", at);
            ASSERT_NE(at, std::string::npos) << text.text;
        }
        EXPECT_EQ(Count(svg, "<text "), page.texts.size());
        EXPECT_EQ(Pictures(svg).size(), page.pictures.size());
    }

    // The pupil's page: the key, then the ten figures.
    const std::string svg = SheetMarkup::PageSvg(pages[0]);
    const std::vector<std::string_view> pictures = Pictures(svg);
    ASSERT_EQ(pictures.size(), 1 + problems.size());
    EXPECT_TRUE(pictures[0].starts_with("<g role=\"img\" aria-label=\"" +
                                        std::string(UnitCubeKeyWords) + "\""));
    EXPECT_EQ(Count(pictures[0], "<line "), UnitCubeKeyEdges.size());
    EXPECT_LT(svg.find(pages[0].title + "</text>"), svg.find(pictures[0]));
    EXPECT_LT(svg.find(pictures[0]), svg.find("を1立方cmの直方体とします。"));
    for (int q = 0; q < static_cast<int>(problems.size()); ++q) {
        SCOPED_TRACE(q + 1);
        const PosedProblem& problem = problems[static_cast<std::size_t>(q)];
        const std::string_view figure = pictures[static_cast<std::size_t>(q) + 1];
        EXPECT_TRUE(figure.starts_with("<g role=\"img\" aria-label=\"" + problem.words + "\""));
        EXPECT_EQ(Count(figure, "<line "), problem.lines.size());
        const std::size_t place = svg.find(figure);
        EXPECT_LT(Nth(svg, "密度は何g重/立方cmですか。", q), place);
        EXPECT_GT(Nth(svg, ">答え</text>", q), place);
    }
    // The key's page holds no picture.
    EXPECT_TRUE(Pictures(SheetMarkup::PageSvg(pages[1])).empty());
}

// Text and names are escaped; a line's and a text's numbers, anchor and
// weight as the layout gives them; a picture holds its own lines, and none
// other that lies in its area.
TEST(SheetMarkup, EscapedAndPlaced) {
    Worksheet::Page page;
    page.title = "a \"b\" <c>";
    page.lines.push_back({10, 20, 30.5, 20, 0.3});
    page.lines.push_back({100, 100, 110, 110, 0.2});
    page.lines.push_back({100, 110, 110, 100, 0.2}); // across the picture, not its own
    page.boxes.push_back({1, 2, 16, 8, 0.3});
    page.texts.push_back({.x = 15,
                          .y = 22,
                          .points = 72,
                          .text = "1<2 & \"3\"",
                          .anchor = Worksheet::Anchor::End,
                          .bold = true});
    page.texts.push_back(
        {.x = 50, .y = 200, .points = 9, .text = "x", .anchor = Worksheet::Anchor::Middle});
    page.pictures.push_back({.left = 99,
                             .top = 99,
                             .width = 20,
                             .height = 20,
                             .words = "</g><script>",
                             .firstLine = 1,
                             .lineCount = 1,
                             .readAfter = 1});
    const std::string svg = SheetMarkup::PageSvg(page);
    EXPECT_NE(svg.find("aria-label=\"a &quot;b&quot; &lt;c&gt;\""), std::string::npos);
    EXPECT_NE(svg.find("<text x=\"15\" y=\"22\" font-size=\"25.4\" text-anchor=\"end\" "
                       "font-weight=\"bold\">1&lt;2 &amp; &quot;3&quot;</text>"),
              std::string::npos)
        << svg;
    EXPECT_NE(
        svg.find("<text x=\"50\" y=\"200\" font-size=\"3.175\" text-anchor=\"middle\">x</text>"),
        std::string::npos)
        << svg;
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    const std::vector<std::string_view> pictures = Pictures(svg);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0], "<g role=\"img\" aria-label=\"&lt;/g&gt;&lt;script&gt;\" "
                           "stroke=\"#000\" fill=\"none\"><line x1=\"100\" y1=\"100\" "
                           "x2=\"110\" y2=\"110\" stroke-width=\"0.2\"/></g>");
    EXPECT_NE(svg.find("<g stroke=\"#000\" fill=\"none\"><line x1=\"10\" y1=\"20\" x2=\"30.5\" "
                       "y2=\"20\" stroke-width=\"0.3\"/><line x1=\"100\" y1=\"110\" x2=\"110\" "
                       "y2=\"100\" stroke-width=\"0.2\"/><rect x=\"1\" y=\"2\" width=\"16\" "
                       "height=\"8\" stroke-width=\"0.3\"/></g>"),
              std::string::npos)
        << svg;
    // Read where the layout says: after the first text, before the second.
    EXPECT_LT(svg.find("</text>"), svg.find(pictures[0]));
    EXPECT_GT(svg.find(">x</text>"), svg.find(pictures[0]));
}

// The line ends and corners the page's pen says, as SVG names them.
TEST(SheetMarkup, PenAsTheLayoutSays) {
    const struct {
        Worksheet::Pen pen;
        std::string_view attributes;
    } cases[] = {
        {{}, "stroke-linecap=\"square\" stroke-linejoin=\"miter\""},
        {{Worksheet::Cap::Butt, Worksheet::Join::Bevel},
         "stroke-linecap=\"butt\" stroke-linejoin=\"bevel\""},
        {{Worksheet::Cap::Round, Worksheet::Join::Round},
         "stroke-linecap=\"round\" stroke-linejoin=\"round\""},
    };
    for (const auto& c : cases) {
        Worksheet::Page page;
        page.pen = c.pen;
        const std::string svg = SheetMarkup::PageSvg(page);
        EXPECT_NE(svg.substr(0, svg.find('>')).find(c.attributes), std::string::npos) << svg;
    }
}

// The view: its heading, the print button, the link to the same set's drill
// and the one to the tally before the pages.
TEST(SheetMarkup, WorksheetView) {
    const std::vector<Worksheet::Page> pages = Worksheet::ForSet(12);
    const std::string view = SheetMarkup::WorksheetView(12, pages);
    EXPECT_TRUE(view.starts_with("<div id=\"SheetBar\"><h1>" + pages[0].title + "</h1>"));
    const std::size_t button = view.find("<button id=\"Print\" type=\"button\">印刷</button>");
    const std::size_t link = view.find("<a id=\"Drill\" href=\"#set=12\">");
    ASSERT_NE(button, std::string::npos) << view.substr(0, 300);
    ASSERT_NE(link, std::string::npos) << view.substr(0, 300);
    EXPECT_EQ(Count(view, "<svg "), 2u);
    EXPECT_LT(link, view.find("<svg "));
    EXPECT_LT(view.find("<a id=\"TallyLink\" href=\"#tally\">"), view.find("<svg "));
    EXPECT_NE(view.find(SheetMarkup::PageSvg(pages[1])), std::string::npos);
}

} // namespace
