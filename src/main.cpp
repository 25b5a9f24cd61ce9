// Density drill: one window, ten questions.
#include <QApplication>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "window/QuizWindow.h"

int main(int argc, char* argv[]) {
    // Without any display the toolkit would abort with a page of advice;
    // one plain line serves better. (A chosen platform, such as offscreen,
    // needs no display.)
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("density-drill: no display to open the window on (DISPLAY is not set)\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // The toolkit treats all text as UTF-8, but writes the window's legacy
    // title (WM_NAME, which window lists and older tools read) through the C
    // library's character type; in the POSIX locale that would garble the
    // Japanese title. The QApplication constructor has just taken the locale
    // from the environment, so a character type other than UTF-8 is switched
    // to UTF-8 here, before the window exists.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    QApplication::setApplicationName("density-drill");
    QGuiApplication::setDesktopFileName(DRILL_APP_ID);
    QuizWindow window;
    window.ShowCentred();
    return QApplication::exec();
}
