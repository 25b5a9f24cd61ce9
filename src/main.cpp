// Density drill: one window, ten questions; or, from the command line, a
// class's worksheet and its answer key as a PDF file.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "host/SetNumber.h"
#include "host/Worksheet.h"
#include "window/QuizWindow.h"
#include "window/WorksheetPdf.h"

namespace {

constexpr char Program[] = "density-drill";

// Status for a command line the program does not take, as usual for
// command-line tools.
constexpr int UsageStatus = 2;

constexpr char Help[] = R"(Usage: density-drill [--set N]
  or:  density-drill --worksheet N|all -o FILE
Opens the density drill (密度の練習問題): ten questions, each a block of
one-centimetre cubes and its weight, whose density the pupil works out.

  --set N             pose set N (0 to 59) instead of the set the clock picks,
                      so that a whole class gets the same ten questions; the
                      window's title names the set
  --worksheet N|all   write set N's worksheet and its answer key (two A4
                      pages), or every set after a page listing their
                      answers, to a PDF file; needs no display
  -o, --output FILE   the PDF file that --worksheet writes (- for the
                      standard output)
  -h, --help          display this help and exit
  -v, --version       display the version and exit

Exit status: 0 when the drill ends or the file is written, 1 when there is no
display for the window or the file cannot be written, 2 for a command line
the program does not take.
)";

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

// One line on the standard error, after the program's name.
void Say(const QString& line) {
    std::fprintf(stderr, "%s: %s\n", Program, line.toLocal8Bit().constData());
}

// Something the user gave, quoted in a message: a control character (a line
// break pasted into an argument) is shown as its code, so that the message
// stays one line.
QString Quoted(const QString& given) {
    QString quoted = QStringLiteral("'");
    for (const QChar c : given) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            quoted += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
        } else {
            quoted += c;
        }
    }
    return quoted + '\'';
}

// An option's name as given, without its dashes or value: "bogus" for
// "--bogus=1".
QString OptionName(const QString& given) {
    QString name = given.section('=', 0, 0);
    while (name.startsWith('-')) {
        name.remove(0, 1);
    }
    return name;
}

// What the command line asks for.
struct Request {
    enum class Action { Window, Worksheet, Help, Version } action = Action::Window;
    std::optional<int> set; // the window's set, or the worksheet's (none: every set)
    QString output;         // the worksheet's file
};

// Reads the command line as given (the toolkit's own options included:
// the program takes none of them). Says why and gives nothing where it
// takes no such command line.
std::optional<Request> Parse(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const QCommandLineOption help({"h", "help"}, {});
    const QCommandLineOption version({"v", "version"}, {});
    const QCommandLineOption set("set", {}, "N");
    const QCommandLineOption worksheet("worksheet", {}, "N|all");
    const QCommandLineOption output({"o", "output"}, {}, "FILE");
    QCommandLineParser parser;
    // "-o FILE" and "--output FILE"; a word after one dash is one option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({help, version, set, worksheet, output});
    if (!parser.parse(arguments)) {
        // An unknown option as it was given ("--bogus"; the toolkit's text
        // drops the dashes).
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().first();
            for (const QString& given : arguments.mid(1)) {
                if (given.startsWith('-') && OptionName(given) == name) {
                    Say(QStringLiteral("unknown option %1").arg(Quoted(given.section('=', 0, 0))));
                    return std::nullopt;
                }
            }
        }
        // The toolkit's own text otherwise ("Missing value after '--set'."),
        // as a line of ours.
        QString why = parser.errorText().replace('\n', ' ');
        if (why.endsWith('.')) {
            why.chop(1);
        }
        if (!why.isEmpty()) {
            why[0] = why[0].toLower();
        }
        Say(why);
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        Say(QStringLiteral("unexpected argument %1")
                .arg(Quoted(parser.positionalArguments().first())));
        return std::nullopt;
    }
    for (const QCommandLineOption& option : {set, worksheet, output}) {
        if (parser.values(option).size() > 1) {
            Say(QStringLiteral("--%1 given more than once").arg(option.names().last()));
            return std::nullopt;
        }
    }

    Request request;
    if (parser.isSet(help)) {
        request.action = Request::Action::Help;
        return request;
    }
    if (parser.isSet(version)) {
        request.action = Request::Action::Version;
        return request;
    }
    const auto setNumber = [](const QString& text) { return ParseSetNumber(text.toStdString()); };
    if (parser.isSet(worksheet)) {
        const QString which = parser.value(worksheet);
        request.action = Request::Action::Worksheet;
        if (which != QLatin1String("all")) {
            request.set = setNumber(which);
            if (!request.set) {
                Say(QStringLiteral("--worksheet: %1 is neither a set number (0 to 59) nor all")
                        .arg(Quoted(which)));
                return std::nullopt;
            }
        }
        if (parser.isSet(set)) {
            Say(QStringLiteral("--set is for the window; --worksheet names its own set"));
            return std::nullopt;
        }
        if (!parser.isSet(output)) {
            Say(QStringLiteral("--worksheet needs the file to write: -o FILE"));
            return std::nullopt;
        }
        request.output = parser.value(output);
        if (request.output.isEmpty()) {
            Say(QStringLiteral("-o: the file's name is empty"));
            return std::nullopt;
        }
        return request;
    }
    if (parser.isSet(output)) {
        Say(QStringLiteral("-o is for --worksheet only"));
        return std::nullopt;
    }
    if (parser.isSet(set)) {
        request.set = setNumber(parser.value(set));
        if (!request.set) {
            Say(QStringLiteral("--set: %1 is not a set number (0 to 59)")
                    .arg(Quoted(parser.value(set))));
            return std::nullopt;
        }
    }
    return request;
}

// Where the PDF goes, opened: a file is written into a new file beside it,
// which takes its name once whole, so that a failure leaves no partial file
// (and any file of that name as it was); "-" is the standard output, and a
// device or a pipe (/dev/stdout, a FIFO to a print queue) is written
// straight to, never replaced by a file. None where it cannot be opened,
// having said why.
std::unique_ptr<QFileDevice> OpenOutput(const QString& path) {
    std::unique_ptr<QFileDevice> file;
    bool opened = false;
    const QFileInfo target(path);
    if (path == QLatin1String("-")) {
        auto out = std::make_unique<QFile>();
        opened = out->open(stdout, QIODevice::WriteOnly);
        file = std::move(out);
    } else if (target.exists() && !target.isFile() && !target.isDir()) {
        file = std::make_unique<QFile>(path);
        opened = file->open(QIODevice::WriteOnly);
    } else {
        file = std::make_unique<QSaveFile>(path);
        opened = file->open(QIODevice::WriteOnly);
    }
    if (!opened) {
        Say(QStringLiteral("cannot write %1: %2").arg(Quoted(path), file->errorString()));
        return nullptr;
    }
    return file;
}

// Writes the worksheet of one set, or of every set, with no display. The
// file is opened before the toolkit starts, so that a path that cannot be
// written is told at once.
int WriteWorksheet(int argc, char* argv[], const Request& request) {
    const std::unique_ptr<QFileDevice> file = OpenOutput(request.output);
    if (!file) {
        return 1;
    }
    // The offscreen platform gives the fonts and the PDF writer without a
    // display, whatever platform the environment asks for.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::vector<Worksheet::Page> pages =
        request.set ? Worksheet::ForSet(*request.set) : Worksheet::ForAllSets();
    bool written =
        WorksheetPdf::Write(pages, *file, QStringLiteral("%1 %2").arg(Program, DRILL_VERSION));
    QString why = file->errorString();
    if (auto* save = qobject_cast<QSaveFile*>(file.get())) {
        if (!written) {
            save->cancelWriting();
        } else if (!save->commit()) {
            written = false;
            why = save->errorString();
        }
    } else if (written && (!file->flush() || file->error() != QFileDevice::NoError)) {
        written = false;
        why = file->errorString();
    }
    if (!written) {
        Say(QStringLiteral("cannot write %1: %2").arg(Quoted(request.output), why));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    PreferUtf8CharacterType();
    const std::optional<Request> request = Parse(argc, argv);
    if (!request) {
        return UsageStatus;
    }
    switch (request->action) {
    case Request::Action::Help:
        std::fputs(Help, stdout);
        return 0;
    case Request::Action::Version:
        std::printf("%s %s\n", Program, DRILL_VERSION);
        return 0;
    case Request::Action::Worksheet:
        return WriteWorksheet(argc, argv, *request);
    case Request::Action::Window:
        break;
    }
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
    // With LC_ALL forcing another character type, Qt 6.4 keeps it, and would
    // write the legacy title garbled; the constructor has applied the
    // environment's locale by now, and the window does not exist yet.
    if (!Utf8CharacterType()) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    QApplication::setApplicationName(Program);
    QGuiApplication::setDesktopFileName(DRILL_APP_ID);
    QuizWindow window(request->set);
    window.ShowCentred();
    return QApplication::exec();
}
