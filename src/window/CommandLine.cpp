#include "window/CommandLine.h"

#include <array>
#include <cstddef>
#include <cstdio>

#include "host/SetNumber.h"

namespace CommandLine {

namespace {

// Qt 6's own options, which its application object takes out of the
// argument list: QGuiApplication's and QApplication's, and the X11
// platform's (-display and the X forms of the window's geometry, title,
// icon and name; Qt reads those on X11 only and leaves them alone
// elsewhere). Each of these was seen taken by Qt 6.4's QApplication; the
// options of Qt 4 and 5 that it no longer takes (-sync, -cmap,
// -graphicssystem) are unknown options here as they are to Qt.
struct ToolkitOption {
    std::string_view name;
    // Takes the next word as its value.
    bool value = false;
    // Also takes its value after "=" ("-style=fusion").
    bool equals = false;
    // Chooses where the window goes, so that the window needs no DISPLAY.
    bool display = false;
};
constexpr ToolkitOption ToolkitOptions[] = {
    {.name = "platform", .value = true, .display = true},
    {.name = "platformpluginpath", .value = true},
    {.name = "platformtheme", .value = true},
    {.name = "plugin", .value = true},
    {.name = "qwindowgeometry", .value = true},
    {.name = "qwindowicon", .value = true},
    {.name = "qwindowtitle", .value = true},
    {.name = "session", .value = true},
    {.name = "style", .value = true, .equals = true},
    {.name = "stylesheet", .value = true, .equals = true},
    {.name = "qmljsdebugger", .value = true, .equals = true},
    {.name = "reverse"},
    {.name = "widgetcount"},
    {.name = "testability"},
    {.name = "display", .value = true, .display = true},
    {.name = "geometry", .value = true},
    {.name = "title", .value = true},
    {.name = "icon", .value = true},
    {.name = "name", .value = true},
    {.name = "visual", .value = true},
    {.name = "nograb"},
    {.name = "dograb"},
};

// The program's own options.
enum class Own { Set, Worksheet, Tally, Output, Help, Version };
struct OwnOption {
    Own option;
    std::string_view name;
    std::string_view shortName = {};
    bool value = false;
};
constexpr OwnOption OwnOptions[] = {
    {.option = Own::Set, .name = "set", .value = true},
    {.option = Own::Worksheet, .name = "worksheet", .value = true},
    {.option = Own::Tally, .name = "tally", .value = true},
    {.option = Own::Output, .name = "output", .shortName = "o", .value = true},
    {.option = Own::Help, .name = "help", .shortName = "h"},
    {.option = Own::Version, .name = "version", .shortName = "v"},
};

// An argument that starts with one dash or two, then a name: "--set=7" is
// "--set" (as given), "set" and the value "7".
struct Word {
    std::string_view given; // up to "=", dashes included
    std::string_view name;
    std::optional<std::string_view> value;
};
std::optional<Word> AsOption(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '-') {
        return std::nullopt;
    }
    Word word;
    const std::size_t equals = argument.find('=');
    word.given = argument.substr(0, equals);
    if (equals != std::string_view::npos) {
        word.value = argument.substr(equals + 1);
    }
    word.name = word.given.substr(word.given.starts_with("--") ? 2 : 1);
    return word;
}

const ToolkitOption* FindToolkitOption(std::string_view name) {
    for (const ToolkitOption& option : ToolkitOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

const OwnOption* FindOwnOption(std::string_view name) {
    for (const OwnOption& option : OwnOptions) {
        if (option.name == name || (!option.shortName.empty() && option.shortName == name)) {
            return &option;
        }
    }
    return nullptr;
}

// Whether an argument names an option the program knows, its own or the
// toolkit's: such a word is never taken as another option's value.
bool NamesAnOption(std::string_view argument) {
    const std::optional<Word> word = AsOption(argument);
    return word && (FindToolkitOption(word->name) || FindOwnOption(word->name));
}

std::string Range() {
    return "0 to " + std::to_string(SetCount - 1);
}

// One of the program's options as it was given, and its value.
struct Given {
    std::string name; // "-o", "--output", "-set"
    std::string value;
};

Request Refused(std::string why) {
    Request request;
    request.refused = std::move(why);
    return request;
}

} // namespace

std::string Quoted(std::string_view given) {
    std::string quoted = "'";
    for (const char c : given) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            std::array<char, 5> code{};
            std::snprintf(code.data(), code.size(), "\\x%02x", byte);
            quoted += code.data();
        } else {
            quoted += c;
        }
    }
    return quoted + '\'';
}

Request Read(std::span<const std::string> arguments) {
    Request request;
    std::array<std::optional<Given>, std::size(OwnOptions)> given;
    const auto of = [&given](Own option) -> std::optional<Given>& {
        return given[static_cast<std::size_t>(option)];
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            // The end of the options; the program takes no other words.
            if (i + 1 < arguments.size()) {
                return Refused("unexpected argument " + Quoted(arguments[i + 1]));
            }
            break;
        }
        const std::optional<Word> word = AsOption(argument);
        if (!word) {
            // The program takes no file or other word of its own.
            return Refused("unexpected argument " + Quoted(argument));
        }
        const bool valueFollows = i + 1 < arguments.size() && !NamesAnOption(arguments[i + 1]);
        if (const ToolkitOption* option = FindToolkitOption(word->name)) {
            if (word->value && !option->equals) {
                // Qt takes "-platform NAME" only; it would leave this alone.
                return Refused("unknown option " + Quoted(argument));
            }
            request.toolkit.push_back(argument);
            if (option->value && !word->value) {
                if (!valueFollows) {
                    return Refused("missing value after " + Quoted(word->given));
                }
                request.toolkit.push_back(arguments[++i]);
            }
            request.displayChosen = request.displayChosen || option->display;
            continue;
        }
        const OwnOption* option = FindOwnOption(word->name);
        if (!option) {
            return Refused("unknown option " + Quoted(word->given));
        }
        std::optional<Given>& seen = of(option->option);
        if (seen) {
            return Refused(std::string(word->given) + " given more than once");
        }
        seen = Given{.name = std::string(word->given), .value = {}};
        if (!option->value) {
            if (word->value) {
                return Refused("unexpected value after " + Quoted(word->given));
            }
        } else if (word->value) {
            seen->value = *word->value;
        } else if (valueFollows) {
            seen->value = arguments[++i];
        } else {
            return Refused("missing value after " + Quoted(word->given));
        }
    }

    if (of(Own::Help)) {
        request.action = Request::Action::Help;
        return request;
    }
    if (of(Own::Version)) {
        request.action = Request::Action::Version;
        return request;
    }
    const std::optional<Given>& set = of(Own::Set);
    const std::optional<Given>& output = of(Own::Output);
    const std::optional<Given>& worksheet = of(Own::Worksheet);
    const std::optional<Given>& tally = of(Own::Tally);
    if (worksheet && tally) {
        return Refused(tally->name + " and " + worksheet->name + " are two tasks: give one");
    }
    if (output && !worksheet && !tally) {
        return Refused(output->name + " is for --worksheet or --tally only");
    }
    if (output && output->value.empty()) {
        return Refused(output->name + ": the file's name is empty");
    }
    if (worksheet) {
        request.action = Request::Action::Worksheet;
        if (worksheet->value != "all") {
            request.set = ParseSetNumber(worksheet->value);
            if (!request.set) {
                return Refused(worksheet->name + ": " + Quoted(worksheet->value) +
                               " is neither a set number (" + Range() + ") nor all");
            }
        }
        if (set) {
            return Refused(set->name + " is for the window; " + worksheet->name +
                           " names its own set");
        }
        if (!output) {
            return Refused(worksheet->name + " needs the file to write: -o FILE");
        }
        request.output = output->value;
        return request;
    }
    if (tally) {
        // The codes name their sets; the text goes to the standard output
        // unless -o names the CSV file.
        request.action = Request::Action::Tally;
        if (tally->value.empty()) {
            return Refused(tally->name + ": the file's name is empty");
        }
        if (set) {
            return Refused(set->name + " is for the window; " + tally->name +
                           " reads the sets from the codes");
        }
        request.input = tally->value;
        request.output = output ? output->value : std::string();
        return request;
    }
    if (set) {
        request.set = ParseSetNumber(set->value);
        if (!request.set) {
            return Refused(set->name + ": " + Quoted(set->value) + " is not a set number (" +
                           Range() + ")");
        }
    }
    return request;
}

std::string Help() {
    const std::string range = "(" + Range() + ")";
    return R"(Usage: density-drill [--set N] [Qt's options]
  or:  density-drill --worksheet N|all -o FILE
  or:  density-drill --tally FILE [-o FILE]
Opens the density drill (密度の練習問題): ten questions, each a block of
one-centimetre cubes and its weight, whose density the pupil works out.

  --set N             pose set N )" +
           range + R"( instead of the set the clock picks,
                      so that a whole class gets the same ten questions; the
                      window's title names the set; N in half-width or
                      full-width digits (7, ７)
  --worksheet N|all   write set N's worksheet and its answer key (two A4
                      pages), or every set after a page listing their
                      answers, to a PDF file; needs no display, but a
                      Japanese font (fonts-ipafont-gothic)
  --tally FILE        read the pupils' result codes from FILE (- for the
                      standard input), one a line, each perhaps with a name
                      or other text beside it, and print the class's tally:
                      per set, each question's right first answers and the
                      commonest wrong ones with the slip each shows, and
                      each pupil's marks; a line with no code that reads
                      is listed with the reason
  -o, --output FILE   the PDF file that --worksheet writes, or the CSV file
                      (a row a pupil, UTF-8 with a byte-order mark) that
                      --tally writes instead of printing its text; - for
                      the standard output
  -h, --help          display this help and exit
  -v, --version       display the version and exit

The window takes the options of every Qt program, such as -style NAME,
-reverse, -platform NAME, -display DISPLAY, -qwindowgeometry WxH+X+Y and
-session ID; --worksheet and --tally do not use them. When the tenth
question's 次 ends the drill, the program prints the run's result code on
the standard output, one line for the pupil to hand in; 終了 and closing the
window before then print nothing.

Exit status: 0 when the drill ends, the file is written or the tally made; 1
when there is no display for the window, no Japanese font for the
worksheet, or a file cannot be read or written; 2 for a command line the
program does not take.
)";
}

} // namespace CommandLine
