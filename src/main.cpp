// Density drill: one window, ten questions.
#include <QApplication>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "window/QuizWindow.h"

namespace {

bool Utf8CharacterType() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The toolkit treats all text as UTF-8 and wants a UTF-8 character type. In
// another one (the POSIX locale of containers and minimal installs) Qt 6.4
// writes the window's legacy title (WM_NAME, which window lists and older
// tools read) as garbled Latin-1, and later releases switch to C.UTF-8
// themselves with a warning of four lines. So when the environment gives a
// character type other than UTF-8, LC_CTYPE=C.UTF-8 is put in the
// environment that QApplication reads; the other categories stay as they
// are. (LC_ALL, when set, outranks LC_CTYPE and is left alone.)
void PreferUtf8CharacterType() {
    std::setlocale(LC_ALL, "");
    if (!Utf8CharacterType() && qEnvironmentVariableIsEmpty("LC_ALL")) {
        qputenv("LC_CTYPE", "C.UTF-8");
    }
}

} // namespace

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
    PreferUtf8CharacterType();
    QApplication app(argc, argv);
    // With LC_ALL forcing another character type, Qt 6.4 keeps it, and would
    // write the legacy title garbled; the constructor has applied the
    // environment's locale by now, and the window does not exist yet.
    if (!Utf8CharacterType()) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    QApplication::setApplicationName("density-drill");
    QGuiApplication::setDesktopFileName(DRILL_APP_ID);
    QuizWindow window;
    window.ShowCentred();
    return QApplication::exec();
}
