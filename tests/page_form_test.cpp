// The page's form natively, over a stand-in for the page (PageStandIn): the
// canvas the drawing is copied to covers the part of the form the figures
// are drawn on, or the whole drawing once a line has reached beyond that
// part; either way it shows exactly the drawing's pixels, at the size the
// page shows it, and no ink of the drawing lies off it. At the pixel
// ratios and viewports of real screens, a phone's among them, where the
// form is scaled down and the drawing follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "DrawingChecks.h"
#include "PageStandIn.h"
#include "figure/CubeFigure.h"
#include "form/FormLayout.h"
#include "host/ProblemSet.h"
#include "web/PageForm.h"
#include "web/PageMarkup.h"
#include "web/ReviewMarkup.h"

namespace {

struct View {
    double ratio, width, height;
};

constexpr View Views[] = {{1, 1000, 800}, {1.25, 1536, 864}, {1.5, 1280, 720}, {0.75, 1000, 800},
                          {2, 1000, 800}, {3, 360, 640},     {4, 900, 700}};

void PrintTo(const View& view, std::ostream* out) {
    *out << "ratio " << view.ratio << ", " << view.width << " x " << view.height;
}

void SetView(const View& view) {
    Page().ratio = view.ratio;
    Page().width = view.width;
    Page().height = view.height;
}

// The canvas's pixel as the page shows it: where nothing has been put,
// the form's black behind it.
Colour Shown(int x, int y) {
    const std::uint8_t* p =
        &Page().canvas[(static_cast<std::size_t>(y) * Page().canvasWidth + x) * 4];
    return p[3] == 0 ? FormLayout::Black : Colour{p[0], p[1], p[2]};
}

// The rectangles the canvas may cover, from the form's top left corner.
Drawing::Area FiguresPart(const PageForm& form) {
    return form.Picture().PenCovering({0, 0, FiguresRight, FiguresBottom});
}
Drawing::Area WholeDrawing(const PageForm& form) {
    return {0, 0, form.Picture().DeviceWidth(), form.Picture().DeviceHeight()};
}

// The canvas covers `covered`, in device pixels and, at the drawing's
// ratio, in CSS pixels; each of its pixels shows the drawing's; and the
// drawing has no ink beyond it.
::testing::AssertionResult ShowsTheDrawing(const PageForm& form, Drawing::Area covered) {
    const Drawing& drawing = form.Picture();
    const StandInPage& page = Page();
    if (page.canvasWidth != covered.right || page.canvasHeight != covered.bottom) {
        return ::testing::AssertionFailure()
               << "the canvas is " << page.canvasWidth << " x " << page.canvasHeight << ", not "
               << covered.right << " x " << covered.bottom;
    }
    for (const auto& [property, length] :
         {std::pair{"width", covered.right}, std::pair{"height", covered.bottom}}) {
        const std::string expected = PageMarkup::CssPixels(length / drawing.Ratio());
        if (page.Style(SurfaceElement, property) != expected) {
            return ::testing::AssertionFailure()
                   << "the canvas's " << property << " is " << page.Style(SurfaceElement, property)
                   << ", not " << expected;
        }
    }
    const std::uint8_t* pixels = drawing.Pixels();
    for (int y = 0; y < drawing.DeviceHeight(); ++y) {
        for (int x = 0; x < drawing.DeviceWidth(); ++x) {
            const std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * drawing.DeviceWidth() +
                                              static_cast<std::size_t>(x)) *
                                                 4;
            const Colour drawn{p[0], p[1], p[2]};
            if (x < page.canvasWidth && y < page.canvasHeight) {
                if (!(Shown(x, y) == drawn)) {
                    return ::testing::AssertionFailure()
                           << "the canvas shows pixel " << x << "," << y << " unlike the drawing";
                }
            } else if (!(drawn == FormLayout::Black)) {
                return ::testing::AssertionFailure()
                       << "ink at " << x << "," << y << ", off the canvas";
            }
        }
    }
    const Drawing::Area inked = drawing.InkedBounds();
    if (inked.right > page.canvasWidth || inked.bottom > page.canvasHeight) {
        return ::testing::AssertionFailure() << "the inked bounds reach past the canvas";
    }
    return ::testing::AssertionSuccess();
}

class PageCanvas : public ::testing::TestWithParam<View> {
  protected:
    // A page just loaded, in the view of the test, as main.cpp starts it
    // once the first frame is painted.
    std::unique_ptr<PageForm> Start(bool visible = true) {
        ResetPage();
        SetView(GetParam());
        Page().visible = visible;
        auto form = std::make_unique<PageForm>();
        form->Show();
        return form;
    }
    // The end of an event, which copies what changed to the canvas: the
    // page shown again (after the lines a test drew as the logic would).
    static void EndOfEvent(PageForm& form) { form.HandleEvent(PageEventKind::Visibility, -1); }
    // The view changed: zoom, another screen, a rotated phone.
    static void ChangeView(PageForm& form, const View& view) {
        SetView(view);
        form.HandleEvent(PageEventKind::View, -1);
    }
    // The view after this one in the list, for a change of ratio.
    static View NextView() {
        for (std::size_t i = 0; i + 1 < std::size(Views); ++i) {
            if (Views[i].ratio == GetParam().ratio) {
                return Views[i + 1];
            }
        }
        return Views[0];
    }
};

// The first problem, and the largest figure with the key: they reach the
// figures' part's right and bottom edges, and the canvas stays that part.
TEST_P(PageCanvas, FiguresKeepItToTheirPart) {
    const std::unique_ptr<PageForm> form = Start();
    ASSERT_FALSE(form->Picture().Strokes().empty());
    EXPECT_TRUE(ShowsTheDrawing(*form, FiguresPart(*form)));
    form->ClearDrawing();
    UnitCubeKey(*form);
    DrawCubeStack(*form, FootprintCount, MaxLayers);
    EndOfEvent(*form);
    EXPECT_TRUE(ShowsTheDrawing(*form, FiguresPart(*form)));
}

// A line beyond the figures' part (no figure draws one), just past its
// right or its bottom edge or far beyond both: once its ink reaches past
// that part at the drawing's ratio (a line just past it may share the
// part's last device pixels below a ratio of 1), the canvas grows to the
// whole drawing, with the key and the figure on it; it stays so at another
// ratio and after Next, which clears that line too.
TEST_P(PageCanvas, ALineBeyondTheFiguresPartGrowsItToTheWholeDrawing) {
    const struct {
        int x1, y1, x2, y2;
        bool farBeyond;
    } lines[] = {{FiguresRight, 0, FiguresRight, FiguresBottom - 1, false},
                 {0, FiguresBottom, FiguresRight - 1, FiguresBottom, false},
                 {300, 200, 500, 260, true},
                 {0, 0, FormLayout::Width - 1, FormLayout::Height - 1, true}};
    for (const auto& line : lines) {
        SCOPED_TRACE(::testing::Message() << "(" << line.x1 << "," << line.y1 << ")-(" << line.x2
                                          << "," << line.y2 << ")");
        const std::unique_ptr<PageForm> form = Start();
        bool grown = false;
        const auto covered = [&form, &grown] {
            grown = grown || !Holds(FiguresPart(*form), form->Picture().InkedBounds());
            return grown ? WholeDrawing(*form) : FiguresPart(*form);
        };
        form->DrawLine(line.x1, line.y1, line.x2, line.y2, Yellow);
        EndOfEvent(*form);
        EXPECT_TRUE(ShowsTheDrawing(*form, covered()));
        EXPECT_TRUE(grown || !line.farBeyond);
        ChangeView(*form, NextView());
        EXPECT_TRUE(ShowsTheDrawing(*form, covered()));
        form->HandleEvent(PageEventKind::Press,
                          static_cast<int>(FormLayout::IndexNamed("Command5")));
        ASSERT_EQ(form->Quiz().State().QuestionNumber, 2);
        EXPECT_TRUE(ShowsTheDrawing(*form, covered()));
    }
}

// Opened in a background tab: nothing is drawn, the canvas is sized all
// the same, again at another ratio; the first problem shows once the page
// is looked at, and a line beyond still grows it.
TEST_P(PageCanvas, HiddenStart) {
    const std::unique_ptr<PageForm> form = Start(false);
    EXPECT_TRUE(form->Picture().Strokes().empty());
    EXPECT_TRUE(ShowsTheDrawing(*form, FiguresPart(*form)));
    ChangeView(*form, NextView());
    EXPECT_TRUE(ShowsTheDrawing(*form, FiguresPart(*form)));
    Page().visible = true;
    form->HandleEvent(PageEventKind::Visibility, -1);
    ASSERT_FALSE(form->Picture().Strokes().empty());
    EXPECT_TRUE(ShowsTheDrawing(*form, FiguresPart(*form)));
    form->DrawLine(FormLayout::Width - 1, FormLayout::Height - 1, FormLayout::Width - 1,
                   FormLayout::Height - 1, Yellow);
    EndOfEvent(*form);
    EXPECT_TRUE(ShowsTheDrawing(*form, WholeDrawing(*form)));
}

INSTANTIATE_TEST_SUITE_P(Views, PageCanvas, ::testing::ValuesIn(Views),
                         [](const ::testing::TestParamInfo<View>& info) {
                             std::string name = std::to_string(info.param.ratio);
                             name = name.substr(0, name.find_last_not_of("0.") + 1);
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "r" + name + "_" + std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

// A set chosen by the page's address (#set=N): the page poses that set's
// ten problems as PoseSet works them out, each graded right with the
// density its answer key gives.
TEST(PageChosenSet, PosesTheSetsProblems) {
    for (const int set : {0, 7, 59}) {
        SCOPED_TRACE(set);
        ResetPage();
        PageForm form(set);
        form.Show();
        ASSERT_EQ(form.ChosenSet(), set);
        const ProblemSet problems = PoseSet(set);
        const auto press = [&form](const std::string& name) {
            form.HandleEvent(PageEventKind::Press, static_cast<int>(FormLayout::IndexNamed(name)));
        };
        for (int q = 1; q <= static_cast<int>(problems.size()); ++q) {
            SCOPED_TRACE(q);
            const PosedProblem& problem = problems[static_cast<std::size_t>(q - 1)];
            EXPECT_EQ(form.GetText({ControlName::Text3}), problem.weightText);
            for (const char digit : std::to_string(problem.density)) {
                press(std::string("Command2_") + digit);
            }
            press("Command3");
            EXPECT_EQ(form.GetText({ControlName::Text2, q}), "○");
            press("Command5");
        }
    }
}

// What the page gives a screen reader: the figure's image named by the
// figure's words with each problem, and the status saying the host's
// announcement once after 入力 and after 次, nothing after a key, and the
// end once the form has gone for the ended screen.
TEST(PageScreenReader, FigureNamedAndEachPressSaidOnce) {
    ResetPage();
    PageForm form;
    form.Show();
    const auto press = [&form](std::string_view name) {
        form.HandleEvent(PageEventKind::Press, static_cast<int>(FormLayout::IndexNamed(name)));
    };
    EXPECT_EQ(Page().figureName, form.FigureWords());
    EXPECT_TRUE(Page().said.empty()); // the first problem is read from the form
    // 0: every density the drill poses is 1 or more, so the answer is wrong.
    press("Command2_0");
    EXPECT_TRUE(Page().said.empty());
    press("Command3");
    ASSERT_EQ(Page().said.size(), 1U);
    EXPECT_TRUE(Page().said.back().starts_with("×。正解は ")) << Page().said.back();
    press("Command5");
    ASSERT_EQ(Page().said.size(), 2U);
    EXPECT_EQ(Page().figureName, form.FigureWords());
    EXPECT_TRUE(Page().said.back().starts_with("第2問。" + form.FigureWords() + "。"))
        << Page().said.back();
    press("Command1");
    EXPECT_TRUE(Page().ended);
    EXPECT_EQ(Page().saidBeforeEnd, 2U);
    EXPECT_EQ(Page().said.size(), 3U);
    EXPECT_EQ(Page().said.back(), "終了しました。得点0点");
}

// At the end the ended screen shows the review of the run made from what
// the host recorded, its copy button copies the code, and the two buttons
// load the page again: as it is, and with the run's set in the address.
TEST(PageEnd, ReviewCopyAndStartingAgain) {
    ResetPage();
    PageForm form(std::optional<int>{23});
    form.Show();
    const auto press = [&form](std::string_view name) {
        form.HandleEvent(PageEventKind::Press, static_cast<int>(FormLayout::IndexNamed(name)));
    };
    press("Command2_7");
    press("Command3");
    press("Command1");
    ASSERT_TRUE(Page().ended);
    const Review review = ReviewOf(form.Result(), PoseSet(23));
    EXPECT_EQ(review.rows[0].answer, " 7");
    EXPECT_EQ(Page().endedMarkup, ReviewMarkup::EndedView(review));
    form.HandleEvent(PageEventKind::Copy, -1);
    EXPECT_EQ(Page().copied, review.code);
    form.HandleEvent(PageEventKind::SameSet, -1);
    EXPECT_EQ(Page().reloaded, "#set=23");
    form.HandleEvent(PageEventKind::Restart, -1);
    EXPECT_EQ(Page().reloaded, "");
}

} // namespace
