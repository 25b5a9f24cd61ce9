// Density drill: one window, ten questions, and the run's result code
// printed when the tenth is done; or, from the command line, a class's
// worksheet and its answer key as a PDF file, or the tally of the pupils'
// result codes.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ResultCode.h"
#include "host/Tally.h"
#include "host/Worksheet.h"
#include "quiz/EntryValue.h"
#include "window/CommandLine.h"
#include "window/QuizWindow.h"
#include "window/WorksheetPdf.h"

namespace {

constexpr char Program[] = "density-drill";

// Status for a command line the program does not take, as usual for
// command-line tools.
constexpr int UsageStatus = 2;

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
void Say(std::string_view line) {
    std::fprintf(stderr, "%s: %.*s\n", Program, static_cast<int>(line.size()), line.data());
}

// Why a file cannot be written, naming it as it was given.
void CannotWrite(const std::string& path, const QString& why) {
    Say("cannot write " + CommandLine::Quoted(path) + ": " + why.toStdString());
}

// The arguments for the toolkit's application object: the program's name,
// then the toolkit's own options. The application object keeps both, so
// they are made before it and outlive it.
struct ToolkitArguments {
    ToolkitArguments(const ToolkitArguments&) = delete;
    ToolkitArguments& operator=(const ToolkitArguments&) = delete;
    ToolkitArguments(char* name, const std::vector<std::string>& options) : words(options) {
        pointers.push_back(name);
        for (std::string& word : words) {
            pointers.push_back(word.data());
        }
        pointers.push_back(nullptr);
        count = static_cast<int>(pointers.size()) - 1;
    }
    std::vector<std::string> words;
    std::vector<char*> pointers;
    int count = 0;
};

// Where the PDF goes, opened: a file is written into a new file beside it,
// which takes its name once whole, so that a failure leaves no partial file
// (and any file of that name as it was); "-" is the standard output, and a
// device or a pipe (/dev/stdout, a FIFO to a print queue) is written
// straight to, never replaced by a file. None where it cannot be opened,
// having said why.
std::unique_ptr<QFileDevice> OpenOutput(const std::string& given) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(given));
    std::unique_ptr<QFileDevice> file;
    bool opened = false;
    const QFileInfo target(path);
    if (given == "-") {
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
        CannotWrite(given, file->errorString());
        return nullptr;
    }
    return file;
}

// Ends the writing of an output opened by OpenOutput: a file written whole
// takes its name, one that was not is dropped, leaving any file of that name
// as it was; a device or a pipe is flushed. False where the writing failed,
// having said why.
bool Finish(QFileDevice& file, bool written, const std::string& given) {
    QString why = file.errorString();
    if (auto* save = qobject_cast<QSaveFile*>(&file)) {
        if (!written) {
            save->cancelWriting();
        } else if (!save->commit()) {
            written = false;
            why = save->errorString();
        }
    } else if (written && (!file.flush() || file.error() != QFileDevice::NoError)) {
        written = false;
        why = file.errorString();
    }
    if (!written) {
        CannotWrite(given, why);
    }
    return written;
}

// Writes the worksheet of one set, or of every set, with no display. The
// file is opened before the toolkit starts, so that a path that cannot be
// written is told at once; nothing is written to it unless the worksheet's
// Japanese font is found.
int WriteWorksheet(char* name, const CommandLine::Request& request) {
    const std::unique_ptr<QFileDevice> file = OpenOutput(request.output);
    if (!file) {
        return 1;
    }
    auto* save = qobject_cast<QSaveFile*>(file.get());
    // The offscreen platform gives the fonts and the PDF writer without a
    // display, whatever platform the environment asks for; the toolkit's
    // options are the window's, and none is given.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // While it starts, the toolkit looks for a Wayland display's socket in
    // the runtime directory; where XDG_RUNTIME_DIR is unset (cron, sudo,
    // ssh, a container) it makes /tmp/runtime-USER and says so on the
    // standard error. The worksheet needs no such directory: an empty
    // private one, removed at the end, answers the look-up.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace(QDir::tempPath() + QStringLiteral("/density-drill-runtime-XXXXXX"));
        if (runtime->isValid()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
        }
    }
    ToolkitArguments arguments(name, {});
    QGuiApplication app(arguments.count, arguments.pointers.data());
    if (!WorksheetPdf::DrawsJapanese(WorksheetPdf::TextFamilies())) {
        if (save) {
            save->cancelWriting();
        }
        Say("no Japanese font for the worksheet's text (" + std::string(Worksheet::Families[0]) +
            " or another fixed-pitch Japanese Gothic): install fonts-ipafont-gothic");
        return 1;
    }
    const std::vector<Worksheet::Page> pages =
        request.set ? Worksheet::ForSet(*request.set) : Worksheet::ForAllSets();
    const bool written =
        WorksheetPdf::Write(pages, *file, QStringLiteral("%1 %2").arg(Program, DRILL_VERSION));
    return Finish(*file, written, request.output) ? 0 : 1;
}

// The whole of a file, or of the standard input for "-", as bytes. None
// where it cannot be read (missing, a folder, not allowed), having said why.
std::optional<std::string> ReadWhole(const std::string& given) {
    const bool standard = given == "-";
    const int fd = standard ? STDIN_FILENO : open(given.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes;
    int error = fd < 0 ? errno : 0;
    std::vector<char> buffer(1 << 16);
    while (error == 0) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            bytes.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    if (fd >= 0 && !standard) {
        close(fd);
    }
    if (error != 0) {
        Say("cannot read " + CommandLine::Quoted(given) + ": " + std::strerror(error));
        return std::nullopt;
    }
    return bytes;
}

// Text for a terminal: a control character (an escape sequence in a pasted
// name, which a terminal would obey) as U+FFFD; tabs and line ends stay.
std::string ForTerminal(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const char32_t c = DecodeUtf8(text, i, length);
        const bool control = IsControl(c) && c != U'\t' && c != U'\n';
        shown += control ? "\uFFFD" : text.substr(i, length);
    }
    return shown;
}

// The tally of the result codes in a file or the standard input: its text
// on the standard output, or its CSV file written as the worksheet's PDF
// is, the lines not counted then told on the standard error. Plain file
// work: no toolkit starts.
int WriteTally(const CommandLine::Request& request) {
    const std::optional<std::string> codes = ReadWhole(request.input);
    if (!codes) {
        return 1;
    }
    const Tally tally = TallyCodes(*codes);
    if (request.output.empty()) {
        const std::string text = ForTerminal(TallyText(tally));
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0) {
            Say("cannot write the standard output: " + std::string(std::strerror(errno)));
            return 1;
        }
        return 0;
    }
    const std::unique_ptr<QFileDevice> file = OpenOutput(request.output);
    if (!file) {
        return 1;
    }
    const std::string csv = TallyCsv(tally);
    const bool written =
        file->write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size());
    if (!Finish(*file, written, request.output)) {
        return 1;
    }
    for (const RefusedLine& line : tally.refused) {
        Say(ForTerminal(RefusedLineText(line)));
    }
    for (const RepeatedLine& line : tally.repeated) {
        Say(ForTerminal(std::string(RepeatedLinesWords) + ": " + RepeatedLineText(line)));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    PreferUtf8CharacterType();
    // The arguments are read once, here: the toolkit's own options are set
    // apart for the window's application object, which never sees the
    // program's.
    const std::vector<std::string> given(argv + std::min(argc, 1), argv + argc);
    const CommandLine::Request request = CommandLine::Read(given);
    if (!request.refused.empty()) {
        Say(request.refused);
        return UsageStatus;
    }
    static char unnamed[] = "density-drill";
    char* name = argc > 0 ? argv[0] : unnamed;
    switch (request.action) {
    case CommandLine::Request::Action::Help:
        std::fputs(CommandLine::Help().c_str(), stdout);
        return 0;
    case CommandLine::Request::Action::Version:
        std::printf("%s %s\n", Program, DRILL_VERSION);
        return 0;
    case CommandLine::Request::Action::Worksheet:
        return WriteWorksheet(name, request);
    case CommandLine::Request::Action::Tally:
        return WriteTally(request);
    case CommandLine::Request::Action::Window:
        break;
    }
    // Without any display the toolkit would abort with a page of advice;
    // one plain line serves better. (A chosen platform, such as offscreen,
    // needs no display, and -display names one.)
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !request.displayChosen) {
        Say("no display to open the window on (DISPLAY is not set)");
        return 1;
    }
    ToolkitArguments arguments(name, request.toolkit);
    QApplication app(arguments.count, arguments.pointers.data());
    // With LC_ALL forcing another character type, Qt 6.4 keeps it, and would
    // write the legacy title garbled; the constructor has applied the
    // environment's locale by now, and the window does not exist yet.
    if (!Utf8CharacterType()) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    QApplication::setApplicationName(Program);
    QGuiApplication::setDesktopFileName(DRILL_APP_ID);
    QuizWindow window(request.set);
    window.ShowCentred();
    const int status = QApplication::exec();
    // The window has closed. A run the tenth 次 ended hands its result code
    // on, one line, to whatever started the program (a terminal, a script);
    // 終了 and a close before the end print nothing.
    if (window.RunFinished()) {
        std::printf("%s\n", ResultCodeOf(window.Result()).c_str());
    }
    return status;
}
