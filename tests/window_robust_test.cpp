// The real window, headless (offscreen platform), against what a pupil can
// throw at it: anything typed or pasted into the editable boxes, and a whole
// lesson of questions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <climits>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <unistd.h>

#include "window/QuizWindow.h"

namespace {

// Resident memory of this process in bytes.
long ResidentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// What the pupil does with a box: types (one key event per character, as a
// keyboard or an input method delivers it), pastes from the clipboard over
// the whole text, or the text is set outright.
enum class How { Typed, Pasted, Set };

void Enter(QLineEdit* edit, How how, const QString& text) {
    switch (how) {
    case How::Typed:
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const char32_t c : text.toUcs4()) {
            const QString one = QString::fromUcs4(&c, 1);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
        break;
    case How::Pasted:
        QApplication::clipboard()->setText(text);
        edit->selectAll();
        edit->paste();
        break;
    case How::Set:
        edit->setText(text);
        break;
    }
}

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = std::make_unique<QuizWindow>();
        window_->ShowCentred();
        QApplication::processEvents();
    }

    QLineEdit* Edit(const char* name) const { return window_->findChild<QLineEdit*>(name); }
    QLabel* Label8() const { return window_->findChild<QLabel*>("Label8"); }
    void Press(const QString& name) {
        QPushButton* button = window_->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
        QApplication::processEvents();
    }
    void PressKey(int index) { Press("Command2_" + QString::number(index)); }
    // Clears the entry and keys in the expected answer.
    void KeyAnswer() {
        PressKey(10);
        for (const QChar d : DensityDigits()) {
            PressKey(d.digitValue());
        }
    }
    const Form1::Variables& State() const { return window_->Quiz().State(); }
    QString DensityDigits() const { return QString::number(static_cast<int>(State().Density)); }
    QString Mark() const {
        return Edit(("Text2_" + QByteArray::number(State().QuestionNumber)).constData())->text();
    }

    std::unique_ptr<QuizWindow> window_;
};

// Any digit string in another script's digits 0..9 (first code point given).
QString InScript(const QString& digits, char32_t zero) {
    QString out;
    for (const QChar d : digits) {
        const char32_t c = zero + static_cast<char32_t>(d.digitValue());
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

struct EntryCase {
    const char* what;
    How how;
    std::function<QString(const QString& answer)> text;
    bool right;                                                   // graded ○
    std::function<QString(const QString& answer)> kept = nullptr; // if the box keeps other text
};

// What is entered, built around the expected answer's digits.
const std::vector<EntryCase>& EntryCases() {
    static const std::vector<EntryCase> cases{
        {"a megabyte of digits", How::Pasted, [](auto&) { return QString(1 << 20, '9'); }, false},
        {"a megabyte of zeros, then the answer", How::Pasted,
         [](auto& a) { return QString((1 << 20) - a.size(), '0') + a; }, true},
        {"four hundred digits", How::Typed, [](auto&) { return QString(400, '9'); }, false},
        {"four hundred zeros, then the answer", How::Typed,
         [](auto& a) { return QString(400, '0') + a; }, true},
        {"the answer, a point and four hundred zeros", How::Typed,
         [](auto& a) { return a + "." + QString(400, '0'); }, true},
        {"a point, four hundred zeros and a one", How::Typed,
         [](auto&) { return "0." + QString(400, '0') + "1"; }, false},
        {"tab, CR and LF around the answer", How::Pasted, [](auto& a) { return "\t" + a + "\r\n"; },
         true},
        {"control keys typed around the answer are dropped", How::Typed,
         [](auto& a) { return "\x01" + a + "\x1b"; }, true, [](auto& a) { return a; }},
        {"a bell after the answer ends the number", How::Pasted, [](auto& a) { return a + "\a5"; },
         true},
        {"a bell before the answer", How::Pasted, [](auto& a) { return "\a" + a; }, false},
        {"a NUL before the answer", How::Set, [](auto& a) { return QChar(0) + a; }, false},
        {"full-width digits", How::Typed, [](auto& a) { return InScript(a, U'０'); }, true},
        {"ideographic space, full-width digits, point and zero", How::Typed,
         [](auto& a) { return "　" + InScript(a, U'０') + "．０"; }, true},
        {"full-width plus", How::Typed, [](auto& a) { return "＋" + a; }, true},
        {"full-width minus", How::Typed, [](auto& a) { return "－" + a; }, false},
        {"minus sign", How::Typed, [](auto& a) { return "−" + a; }, false},
        {"Arabic-Indic digits", How::Typed, [](auto& a) { return InScript(a, U'٠'); }, false},
        {"Devanagari digits", How::Typed, [](auto& a) { return InScript(a, U'०'); }, false},
        {"mathematical bold digits", How::Typed, [](auto& a) { return InScript(a, U'𝟎'); }, false},
        {"the answer, then an Arabic-Indic five", How::Typed, [](auto& a) { return a + "٥"; },
         true},
        {"emoji before the answer", How::Typed, [](auto& a) { return "😀" + a; }, false},
        {"emoji after the answer", How::Pasted, [](auto& a) { return a + "👍🏽"; }, true},
        {"right-to-left mark before the answer", How::Typed, [](auto& a) { return "\u200F" + a; },
         false},
        {"left-to-right mark after the answer", How::Typed, [](auto& a) { return a + "\u200E"; },
         true},
        {"right-to-left override around the answer", How::Pasted,
         [](auto& a) { return "\u202E" + a + "\u202C"; }, false},
        {"zero-width space after the answer", How::Pasted, [](auto& a) { return a + "\u200B5"; },
         true},
        {"a lone surrogate after the answer", How::Set, [](auto& a) { return a + QChar(0xDC00); },
         true},
        {"a lone surrogate before the answer", How::Set, [](auto& a) { return QChar(0xD800) + a; },
         false},
    };
    return cases;
}

// Typed or pasted text is cut at a line edit's usual limit of 32767
// characters; these boxes keep it whole.
TEST_F(RealWindow, EditableBoxesKeepTextOfAnyLength) {
    for (const char* name : {"Text3", "Text4", "Text6", "Text7"}) {
        Edit(name)->clear();
        Edit(name)->insert(QString(40000, '1'));
        EXPECT_EQ(Edit(name)->text().size(), 40000) << name;
    }
}

TEST_F(RealWindow, KeypadKeepsExtendingAnEntryPastQtsDefaultLimit) {
    // 32767 characters is a line edit's usual limit; the keypad goes on.
    Edit("Text7")->setText(QString(32760, '0'));
    for (int i = 0; i < 10; ++i) {
        PressKey(i);
    }
    EXPECT_EQ(Edit("Text7")->text().size(), 32760 + 20);
    EXPECT_TRUE(Edit("Text7")->text().endsWith(" 0 1 2 3 4 5 6 7 8 9"));
    Press("Command3");
    EXPECT_EQ(Edit("Text4")->text().size(), 32760 + 20);
    EXPECT_EQ(Mark(), "×"); // reads 123456789
}

TEST(BadEntry, EveryEntryIsKeptWholeAndGradedByTheReadingRule) {
    for (const EntryCase& c : EntryCases()) {
        SCOPED_TRACE(c.what);
        QuizWindow window;
        window.ShowCentred();
        QLineEdit* text7 = window.findChild<QLineEdit*>("Text7");
        const int density = static_cast<int>(window.Quiz().State().Density);
        const QString answer = QString::number(density);
        const QString entered = c.text(answer);

        Enter(text7, c.how, entered);
        const QString kept = c.kept ? c.kept(answer) : entered;
        ASSERT_EQ(text7->text().size(), kept.size());
        ASSERT_TRUE(text7->text() == kept);

        window.findChild<QPushButton*>("Command3")->click();
        QApplication::processEvents();
        // The answer box gets the entry as the logic saw it, in UTF-8: the
        // same text, except that a lone surrogate (which no keyboard and no
        // X11 clipboard delivers) becomes a replacement character.
        EXPECT_TRUE(window.findChild<QLineEdit*>("Text4")->text() ==
                    QString::fromUtf8(kept.toUtf8()));
        EXPECT_TRUE(text7->text() == kept);
        EXPECT_EQ(window.findChild<QLineEdit*>("Text2_1")->text(), c.right ? "○" : "×");
        EXPECT_EQ(window.Quiz().State().Score, c.right ? 10 : 0);
        EXPECT_EQ(window.findChild<QLineEdit*>("Text6")->text(), c.right ? "10" : "0");
        const QLabel* label8 = window.findChild<QLabel*>("Label8");
        EXPECT_EQ(label8->isVisible(), !c.right);
        if (!c.right) {
            EXPECT_EQ(label8->text(), "正解は " + answer);
        }
    }
}

TEST_F(RealWindow, EmptiedWeightBoxMakesNextDoNothing) {
    QLineEdit* text3 = Edit("Text3");
    text3->selectAll();
    QTest::keyClick(text3, Qt::Key_Backspace);
    ASSERT_EQ(text3->text(), "");
    PressKey(4);
    Press("Command3");
    const QImage drawing = window_->DrawingImage().copy();
    for (int i = 0; i < 3; ++i) {
        Press("Command5");
    }
    EXPECT_EQ(State().QuestionNumber, 1);
    EXPECT_EQ(Edit("Text7")->text(), " 4");
    EXPECT_EQ(Edit("Text4")->text(), " 4");
    EXPECT_EQ(Label8()->isVisible(), State().Density != 4);
    EXPECT_EQ(text3->text(), "");
    EXPECT_TRUE(window_->DrawingImage() == drawing);

    // Anything typed back in lets Next go on.
    Enter(text3, How::Typed, "?");
    Press("Command5");
    EXPECT_EQ(State().QuestionNumber, 2);
    EXPECT_TRUE(text3->text().contains(QRegularExpression("^[0-9]+$")));
}

TEST_F(RealWindow, LettersInTheWeightBoxLeaveGradingToTheStoredDensity) {
    for (const How how : {How::Typed, How::Pasted}) {
        Enter(Edit("Text3"), how, "おもさ abc");
        EXPECT_EQ(Edit("Text3")->text(), "おもさ abc");
        const int question = State().QuestionNumber;
        KeyAnswer();
        Press("Command3");
        EXPECT_EQ(Mark(), "○");
        EXPECT_EQ(State().Score, 10 * question);
        Press("Command5");
        EXPECT_EQ(State().QuestionNumber, question + 1);
        EXPECT_TRUE(Edit("Text3")->text().contains(QRegularExpression("^[0-9]+$")));
    }
}

TEST_F(RealWindow, HandEditedScoreIsReplacedByTheTrueScoreOnTheNextCorrectGrading) {
    KeyAnswer();
    Press("Command3");
    ASSERT_EQ(Edit("Text6")->text(), "10");
    Enter(Edit("Text6"), How::Typed, "9999");
    EXPECT_EQ(Edit("Text6")->text(), "9999");
    EXPECT_EQ(State().Score, 10);
    // A wrong grading leaves the box alone; the next correct one rewrites it.
    PressKey(10);
    Press("Command3");
    EXPECT_EQ(Edit("Text6")->text(), "9999");
    KeyAnswer();
    Press("Command3");
    EXPECT_EQ(Edit("Text6")->text(), "20");
    Enter(Edit("Text6"), How::Pasted, "-50 点");
    Press("Command5");
    KeyAnswer();
    Press("Command3");
    EXPECT_EQ(Edit("Text6")->text(), "30");
}

// Resident memory that the process still uses: the heap's free memory is
// handed back first, so only what is still allocated counts.
long ResidentInUse() {
    malloc_trim(0);
    return ResidentBytes();
}

void ReportGrowth(const char* what, long growth) {
    std::printf("resident memory %s: %+.2f MiB\n", what, static_cast<double>(growth) / (1 << 20));
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back in quarantine, so only the
    // ordinary build judges the growth; this one looks for leaks and misuse.
    std::printf("(not judged under AddressSanitizer)\n");
#else
    EXPECT_LT(growth, 5L << 20) << what;
#endif
}

void Press(QuizWindow& window, const QString& name) {
    window.findChild<QPushButton*>(name)->click();
    QApplication::processEvents(); // repaints
}

// Ten questions: a wrong try, then the answer, then Next.
void TenQuestions(QuizWindow& window, int variant) {
    for (int q = 1; q <= Form1::Questions; ++q) {
        ASSERT_EQ(window.Quiz().State().QuestionNumber, q);
        Press(window, "Command2_" + QString::number((variant + q) % 10));
        Press(window, "Command2_11");
        Press(window, "Command3");
        Press(window, "Command2_10");
        const QString answer = QString::number(static_cast<int>(window.Quiz().State().Density));
        for (const QChar d : answer) {
            Press(window, "Command2_" + QString::number(d.digitValue()));
        }
        Press(window, "Command3");
        Press(window, "Command5");
    }
    ASSERT_TRUE(window.Quiz().Ended());
}

// A thousand questions: a hundred windows of ten questions each, one after
// the other. Each new window stands for the program started again, so the
// style's picture cache is emptied as a new process would find it (Qt keys
// those pictures by each window's own palette; kept, they would fill Qt's
// 10 MiB cache limit and say nothing about this program).
TEST(Endurance, ThousandQuestionsKeepResidentMemoryFlat) {
    constexpr int Windows = 100;
    long afterQuestion10 = 0;
    for (int w = 0; w < Windows; ++w) {
        {
            QuizWindow window;
            window.ShowCentred();
            QApplication::processEvents();
            TenQuestions(window, w);
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QPixmapCache::clear();
        if (w == 0) {
            afterQuestion10 = ResidentInUse();
        }
    }
    ReportGrowth("from question 10 to question 1000", ResidentInUse() - afterQuestion10);
}

// One window left open all lesson: thousands of presses, gradings and
// repaints.
TEST(Endurance, TenThousandPressesInOneWindowKeepResidentMemoryFlat) {
    QuizWindow window;
    window.ShowCentred();
    QApplication::processEvents();
    long afterWarmUp = 0;
    for (int i = 0; i < 10000; ++i) {
        if (i == 500) {
            afterWarmUp = ResidentInUse();
        }
        if (i % 1000 == 999 && i < 9000) {
            Press(window, "Command5"); // nine Nexts in all: the window stays
        } else if (i % 20 == 19) {
            Press(window, "Command2_10");
        } else if (i % 7 == 6) {
            Press(window, "Command3");
        } else {
            Press(window, "Command2_" + QString::number(i % 12));
        }
    }
    ASSERT_FALSE(window.Quiz().Ended());
    ReportGrowth("from press 500 to press 10000 in one window", ResidentInUse() - afterWarmUp);
}

} // namespace
