// The oracle of the worksheet's tests: a set's ten problems as the real
// window poses them, worked through as a pupil would, so that the PDF is
// held against the program's window, not against the code that wrote it.
// Usage: window_set N. Prints the window's title, then a line a problem:
// the weight box's text, the correct answer the window shows after a wrong
// one, and the layers of the block drawn.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "window/QuizWindow.h"

namespace {

void Click(QuizWindow& window, const char* name) {
    QPushButton* button = window.findChild<QPushButton*>(name);
    if (button == nullptr) {
        std::fprintf(stderr, "window_set: no button %s\n", name);
        std::exit(1);
    }
    button->click();
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: window_set N\n", stderr);
        return 2;
    }
    QuizWindow window(std::atoi(argv[1]));
    window.ShowCentred();
    std::printf("%s\n", window.windowTitle().toUtf8().constData());
    const QLabel* answer = window.findChild<QLabel*>("Label8");
    for (int question = 1; question <= Form1::Questions; ++question) {
        const QString weight = window.findChild<QLineEdit*>("Text3")->text();
        Click(window, "Command3"); // 入力 with nothing entered: wrong, so the answer shows
        const QString shown = answer->text();
        if (!shown.startsWith(QStringLiteral("正解は"))) {
            std::fprintf(stderr, "window_set: no answer shown: %s\n", shown.toUtf8().constData());
            return 1;
        }
        std::printf("%s %s %d\n", weight.toUtf8().constData(),
                    shown.mid(3).trimmed().toUtf8().constData(),
                    static_cast<int>(window.Quiz().State().Layers));
        Click(window, "Command5"); // 次
    }
    return 0;
}
