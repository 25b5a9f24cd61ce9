// The real window, headless (offscreen platform).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "RecordingForm.h"
#include "figure/CubeFigure.h"
#include "host/ProblemSet.h"
#include "window/QuizWindow.h"

// Texts of the toolkit as they read in a failure's message.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

QLineEdit* Edit(QWidget& w, const char* name) {
    return w.findChild<QLineEdit*>(name);
}

// The segments the rule draws for the window's current problem, found from
// the state and the weight text (cubes per layer differ for every footprint).
std::vector<Segment> ExpectedSegments(const QuizWindow& window) {
    const Form1::Variables& v = window.Quiz().State();
    const int weight = Edit(const_cast<QuizWindow&>(window), "Text3")->text().toInt();
    const int perLayer = weight / static_cast<int>(v.Density * v.Layers);
    RecordingForm replay;
    UnitCubeKey(replay);
    for (int f = 1; f <= FootprintCount; ++f) {
        if (FootprintTable[static_cast<std::size_t>(f)].CubesPerLayer == perLayer) {
            DrawCubeStack(replay, f, static_cast<int>(v.Layers));
        }
    }
    return replay.Segments();
}

double Distance(double px, double py, const Segment& s) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : ((px - s.x1) * dx + (py - s.y1) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (s.x1 + t * dx), py - (s.y1 + t * dy));
}

bool IsYellow(QRgb p) {
    return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 0;
}

TEST(Window, FirstProblemDrawsKeyAndFigureWhereTheRulePutsThem) {
    QuizWindow window;
    EXPECT_EQ(window.windowTitle(), QString("密度の練習問題"));
    EXPECT_EQ(Edit(window, "Text3")->text(), "");
    window.ShowCentred();
    EXPECT_EQ(window.size(), QSize(792, 573));
    ASSERT_FALSE(Edit(window, "Text3")->text().isEmpty());
    EXPECT_EQ(Edit(window, "Text6")->text(), "0");
    EXPECT_EQ(Edit(window, "Text1_10")->pos(), QPoint(370, 450));
    EXPECT_EQ(Edit(window, "Text2_1")->pos(), QPoint(82, 482));

    const std::vector<Segment> segments = ExpectedSegments(window);
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(792, 573));

    // Every yellow pixel outside the controls lies on a segment of the rule.
    QRegion controls;
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (child->isVisible()) {
            controls += child->geometry();
        }
    }
    int yellow = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (controls.contains(QPoint(x, y)) || !IsYellow(shot.pixel(x, y))) {
                continue;
            }
            ++yellow;
            const bool onSegment = std::any_of(segments.begin(), segments.end(),
                                               [&](auto& s) { return Distance(x, y, s) <= 1.0; });
            ASSERT_TRUE(onSegment) << "stray yellow pixel at " << x << "," << y;
            const bool inRegions = (x >= 15 && x <= 80 && y >= 75 && y <= 110) ||
                                   (x >= 55 && x <= 365 && y >= 180 && y <= 340);
            ASSERT_TRUE(inRegions) << x << "," << y;
        }
    }
    // And every segment is drawn along its whole length.
    for (const Segment& s : segments) {
        const int steps = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1));
        for (int k = 0; k <= steps; ++k) {
            const int x = static_cast<int>(std::lround(s.x1 + (s.x2 - s.x1) * k / double(steps)));
            const int y = static_cast<int>(std::lround(s.y1 + (s.y2 - s.y1) * k / double(steps)));
            EXPECT_TRUE(IsYellow(shot.pixel(x, y))) << "gap at " << x << "," << y;
        }
    }
    EXPECT_GT(yellow, 100);
}

TEST(Window, ClearDrawingKeepsControlsAndActivationHappensOnce) {
    QuizWindow window;
    window.ShowCentred();
    const QString weight = Edit(window, "Text3")->text();
    window.hide();
    window.show(); // showing again poses no second problem
    EXPECT_EQ(Edit(window, "Text3")->text(), weight);
    window.ClearDrawing();
    const QImage drawing = window.DrawingImage();
    bool anyLine = false;
    for (int y = 0; y < drawing.height() && !anyLine; ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            anyLine = anyLine || drawing.pixel(x, y) != qRgb(0, 0, 0);
        }
    }
    EXPECT_FALSE(anyLine);
    EXPECT_TRUE(Edit(window, "Text3")->isVisible());
    EXPECT_EQ(Edit(window, "Text3")->text(), weight);
}

// Presses the keypad keys that spell n, as a pupil would with the mouse.
void ClickNumber(QuizWindow& window, int n) {
    for (const char digit : std::to_string(n)) {
        const QString name = QString("Command2_%1").arg(digit - '0');
        QPushButton* key = window.findChild<QPushButton*>(name);
        ASSERT_NE(key, nullptr) << name.toStdString();
        QTest::mouseClick(key, Qt::LeftButton);
    }
}

void Click(QuizWindow& window, const char* name) {
    QPushButton* button = window.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST(Window, ClickingARightThenAWrongAnswer) {
    QuizWindow window;
    window.ShowCentred();
    QLabel* label8 = window.findChild<QLabel*>("Label8");
    ASSERT_NE(label8, nullptr);

    const int density = static_cast<int>(window.Quiz().State().Density);
    ClickNumber(window, density);
    QString entry;
    for (const char digit : std::to_string(density)) {
        entry += QString(" %1").arg(digit);
    }
    EXPECT_EQ(Edit(window, "Text7")->text(), entry);
    Click(window, "Command3");
    EXPECT_EQ(Edit(window, "Text4")->text(), entry);
    EXPECT_EQ(Edit(window, "Text6")->text(), "10");
    EXPECT_EQ(Edit(window, "Text2_1")->text(), "○");
    EXPECT_TRUE(label8->isHidden());

    Click(window, "Command5");
    EXPECT_EQ(Edit(window, "Text4")->text(), "");
    EXPECT_EQ(Edit(window, "Text7")->text(), "");
    const int second = static_cast<int>(window.Quiz().State().Density);
    ClickNumber(window, second + 1);
    Click(window, "Command2_11");
    ClickNumber(window, 5);
    Click(window, "Command3");
    EXPECT_EQ(Edit(window, "Text2_2")->text(), "×");
    EXPECT_EQ(Edit(window, "Text6")->text(), "10");
    EXPECT_TRUE(label8->isVisible());
    EXPECT_EQ(label8->text(), QString("正解は %1").arg(second));

    Click(window, "Command2_10");
    EXPECT_EQ(Edit(window, "Text7")->text(), "");
}

// Next paints only where something changed; what it leaves on screen must
// still be what painting the whole window afresh shows, with no line of an
// earlier figure left behind.
TEST(Window, NextLeavesOnScreenWhatAWholeRepaintShows) {
    QuizWindow window;
    window.ShowCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int question = 2; question <= Form1::Questions; ++question) {
        Click(window, "Command5");
        QCoreApplication::processEvents();
        const QImage onScreen = window.screen()->grabWindow(window.winId()).toImage();
        const QImage afresh = window.grab().toImage();
        ASSERT_EQ(onScreen.convertToFormat(QImage::Format_RGB32),
                  afresh.convertToFormat(QImage::Format_RGB32))
            << "question " << question;
    }
}

// The window's notification, where it announces by showing them one
// (before Qt 6.8; later releases send the announcement as an event, which
// only a screen reader's bus receives: the x11 tests listen there), or null.
QAccessibleInterface* Notification(QAccessibleInterface* form) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessibleInterface* last = form->child(form->childCount() - 1);
    if (last->role() == QAccessible::Notification && last->childCount() == 1) {
        return last;
    }
#else
    Q_UNUSED(form);
#endif
    return nullptr;
}

// What the notification's text reads now.
QString Announced(QAccessibleInterface* form) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessibleInterface* notification = Notification(form);
    return notification != nullptr ? notification->child(0)->text(QAccessible::Name)
                                   : "no notification";
#else
    Q_UNUSED(form);
    return {};
#endif
}

QString Expected(const std::string& announcement) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    return QString::fromStdString(announcement);
#else
    Q_UNUSED(announcement);
    return {};
#endif
}

// The footprint whose block, with the state's layers and density, weighs
// what the weight box says.
int FootprintShown(const QuizWindow& window) {
    const Form1::Variables& v = window.Quiz().State();
    const int weight = Edit(const_cast<QuizWindow&>(window), "Text3")->text().toInt();
    for (int f = 1; f <= FootprintCount; ++f) {
        if (FootprintTable[static_cast<std::size_t>(f)].CubesPerLayer * v.Layers * v.Density ==
            weight) {
            return f;
        }
    }
    return 0;
}

// The window's shown children as a screen reader reading by position meets
// them: from the top, and those at one height from the left.
std::vector<QAccessibleInterface*> ReadByPosition(QAccessibleInterface* form) {
    std::vector<QAccessibleInterface*> shown;
    for (int i = 0; i < form->childCount(); ++i) {
        QAccessibleInterface* child = form->child(i);
        if (!child->state().invisible && !child->rect().isEmpty()) {
            shown.push_back(child);
        }
    }
    std::stable_sort(shown.begin(), shown.end(), [](auto* a, auto* b) {
        return std::pair(a->rect().top(), a->rect().left()) <
               std::pair(b->rect().top(), b->rect().left());
    });
    return shown;
}

// A screen reader finds the key and the figure as images named by their
// words, read just before the caption and the weight's sentence beside them
// and found at their places, where nothing hidden is found; the figure's
// name follows each problem; after 入力 and 次, and at the end, the window
// announces what changed, and takes the words away again a moment later.
// (Offscreen, Qt sends no accessibility event: the x11 tests hear them.)
TEST(Window, ScreenReadersFindTheFigureAndWhatChanged) {
    QuizWindow window;
    window.ShowCentred();
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(form, nullptr);
    auto named = [&](const char* name) {
        return QAccessible::queryAccessibleInterface(window.findChild<QWidget*>(name));
    };
    auto figureWords = [&] {
        return CubeStackWords(FootprintShown(window),
                              static_cast<int>(window.Quiz().State().Layers));
    };
    const int label2 = form->indexOfChild(named("Label2"));
    const int label3 = form->indexOfChild(named("Label3"));
    ASSERT_GT(label2, 0);
    ASSERT_GT(label3, label2);
    QAccessibleInterface* key = form->child(label2 - 1);
    QAccessibleInterface* figure = form->child(label3 - 1);
    EXPECT_EQ(key->role(), QAccessible::Graphic);
    EXPECT_EQ(key->text(QAccessible::Name).toStdString(), UnitCubeKeyWords);
    EXPECT_EQ(figure->role(), QAccessible::Graphic);
    EXPECT_EQ(figure->text(QAccessible::Name).toStdString(), figureWords());
    EXPECT_EQ(form->indexOfChild(figure), label3 - 1);
    EXPECT_EQ(figure->parent(), form);
    // Read by position, the key comes before its caption, and the figure
    // before the weight's row: its sentence, its box and its unit.
    const std::vector<QAccessibleInterface*> byPosition = ReadByPosition(form);
    auto at = [&](QAccessibleInterface* child) {
        return std::find(byPosition.begin(), byPosition.end(), child) - byPosition.begin();
    };
    EXPECT_LT(at(key), at(named("Label2")));
    EXPECT_LT(at(named("Label2")), at(figure));
    for (const char* weightRow : {"Label3", "Text3", "Label4"}) {
        EXPECT_LT(at(figure), at(named(weightRow))) << weightRow;
    }
    // Found where they are drawn, the figure up to the weight's row; a
    // control over the figure's area is found as itself; a hidden control
    // (Label8, until a wrong answer) is not found.
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(key->rect(), QRect(origin + QPoint(KeyArea.left, KeyArea.top),
                                 QSize(KeyArea.width, KeyArea.height)));
    const struct {
        int x, y;
        QAccessibleInterface* found;
    } probes[] = {{60, 300, figure},   {60, 150, figure}, {360, 340, figure},
                  {40, 100, key},      {80, 110, key},    {300, 160, named("Label3")},
                  {600, 280, nullptr}, {5, 300, nullptr}};
    for (const auto& probe : probes) {
        EXPECT_EQ(form->childAt(origin.x() + probe.x, origin.y() + probe.y), probe.found)
            << probe.x << "," << probe.y;
    }

    const int density = static_cast<int>(window.Quiz().State().Density);
    Click(window, "Command3"); // nothing entered: wrong
    EXPECT_EQ(Announced(form), Expected("×。正解は " + std::to_string(density) + "。得点0点"));
    EXPECT_EQ(form->childAt(origin.x() + 600, origin.y() + 280), named("Label8"));
    ClickNumber(window, density);
    Click(window, "Command3");
    EXPECT_EQ(Announced(form), Expected("○。得点10点"));
    if (Notification(form) != nullptr) {
        // Kept while a screen reader takes it (a few hundred milliseconds
        // later it still reads so), then taken away once said: read from
        // the top, the window does not end with it.
        QTest::qWait(300);
        EXPECT_EQ(Announced(form), Expected("○。得点10点"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Announced(form).isEmpty(); }, 10000));
    }
    for (int question = 2; question <= Form1::Questions; ++question) {
        Click(window, "Command5");
        EXPECT_EQ(figure->text(QAccessible::Name).toStdString(), figureWords());
        EXPECT_EQ(Announced(form),
                  Expected("第" + std::to_string(question) + "問。" + figureWords() +
                           "。この物体の重さは" + Edit(window, "Text3")->text().toStdString() +
                           "g重です"));
    }
    // The tenth 次 ends the run: the window closes, saying so.
    Click(window, "Command5");
    EXPECT_TRUE(window.Quiz().Ended());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Announced(form),
              Expected("終了しました。得点" + Edit(window, "Text6")->text().toStdString() + "点"));
}

TEST(Window, ClosingTheWindowEndsTheQuizLikeQuit) {
    QuizWindow window;
    window.ShowCentred();
    EXPECT_FALSE(window.Quiz().Ended());
    window.close();
    EXPECT_TRUE(window.Quiz().Ended());
    // Clicks after the end reach nothing.
    const QString weight = Edit(window, "Text3")->text();
    Click(window, "Command5");
    EXPECT_EQ(Edit(window, "Text3")->text(), weight);
}

// A chosen set (the program's --set): the window poses that set's ten
// problems, problem by problem, the lines it draws for each included, and
// its title names the set; without one the title is the form's own.
TEST(Window, ChosenSetPosesItsProblemsAndItsTitleNamesIt) {
    EXPECT_EQ(QuizWindow().windowTitle(), QString("密度の練習問題"));
    const ProblemSet expected = PoseSet(7);
    const std::vector<FigureLine> key(UnitCubeKeyEdges.begin(), UnitCubeKeyEdges.end());
    QuizWindow window(7);
    EXPECT_EQ(window.windowTitle(), QString("密度の練習問題（セット7）"));
    window.ShowCentred();
    for (std::size_t q = 0; q < expected.size(); ++q) {
        SCOPED_TRACE(q + 1);
        EXPECT_EQ(Edit(window, "Text3")->text().toStdString(), expected[q].weightText);
        EXPECT_EQ(window.Quiz().State().Density, expected[q].density);
        std::vector<FigureLine> drawn;
        for (const Drawing::Stroke& s : window.Picture().Strokes()) {
            drawn.push_back({s.x1, s.y1, s.x2, s.y2});
        }
        std::vector<FigureLine> lines = key;
        lines.insert(lines.end(), expected[q].lines.begin(), expected[q].lines.end());
        EXPECT_EQ(drawn, lines);
        Click(window, "Command5");
    }
    EXPECT_TRUE(window.Quiz().Ended());
}

} // namespace
