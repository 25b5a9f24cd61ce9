// The program's command line, read once: the toolkit's own options set apart
// for the window's application object with their values, the program's own
// read into what it asks for, and a command line it does not take refused
// with one line naming what was given as it was given. (The whole line
// through the real program: tests/worksheet/pdf_test.py.)
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "window/CommandLine.h"

namespace {

using Action = CommandLine::Request::Action;

TEST(CommandLine, ToolkitsOptionsSetApart) {
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> toolkit;
        Action action = Action::Window;
        std::optional<int> set = std::nullopt;
        bool displayChosen = false;
        std::string input = {}, output = {};
    } cases[] = {
        {.arguments = {}, .toolkit = {}},
        // A session manager's restart line, with the name Qt may add.
        {.arguments = {"-session", "10d7b3f1a0_1700000000"},
         .toolkit = {"-session", "10d7b3f1a0_1700000000"}},
        {.arguments = {"-session", "s1", "-name", "density-drill"},
         .toolkit = {"-session", "s1", "-name", "density-drill"}},
        {.arguments = {"-style", "fusion", "--set", "7", "-reverse"},
         .toolkit = {"-style", "fusion", "-reverse"},
         .set = 7},
        {.arguments = {"-style=fusion", "--stylesheet", "a.qss"},
         .toolkit = {"-style=fusion", "--stylesheet", "a.qss"}},
        {.arguments = {"-qwindowgeometry", "600x500+10+10", "-qwindowtitle", "理科"},
         .toolkit = {"-qwindowgeometry", "600x500+10+10", "-qwindowtitle", "理科"}},
        // An X geometry may start with a minus: a value, not an option.
        {.arguments = {"-geometry", "-0-0"}, .toolkit = {"-geometry", "-0-0"}},
        {.arguments = {"-platform", "offscreen"},
         .toolkit = {"-platform", "offscreen"},
         .displayChosen = true},
        {.arguments = {"--display", ":1", "-set", "０７"},
         .toolkit = {"--display", ":1"},
         .set = 7,
         .displayChosen = true},
        // The worksheet uses none of them, but takes them all the same.
        {.arguments = {"-reverse", "--worksheet", "７", "-o", "-"},
         .toolkit = {"-reverse"},
         .action = Action::Worksheet,
         .set = 7,
         .output = "-"},
        {.arguments = {"--worksheet=all", "--output=x.pdf"},
         .toolkit = {},
         .action = Action::Worksheet,
         .output = "x.pdf"},
        {.arguments = {"-h", "-style", "fusion"},
         .toolkit = {"-style", "fusion"},
         .action = Action::Help},
        {.arguments = {"--version"}, .toolkit = {}, .action = Action::Version},
        // What each task reads and writes, as given: "-" is the standard
        // input or output; the tally's text goes to the standard output
        // unless -o names its CSV file.
        {.arguments = {"--tally", "codes.txt"},
         .toolkit = {},
         .action = Action::Tally,
         .input = "codes.txt"},
        {.arguments = {"-tally=-", "-o", "-"},
         .toolkit = {},
         .action = Action::Tally,
         .input = "-",
         .output = "-"},
        {.arguments = {"-o", "組 1.csv", "--tally", "組 1.txt", "-reverse"},
         .toolkit = {"-reverse"},
         .action = Action::Tally,
         .input = "組 1.txt",
         .output = "組 1.csv"},
        {.arguments = {"--tally", "x", "--help"}, .toolkit = {}, .action = Action::Help},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine::Request request = CommandLine::Read(c.arguments);
        EXPECT_EQ(request.refused, "");
        EXPECT_EQ(request.toolkit, c.toolkit);
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.set, c.set);
        EXPECT_EQ(request.displayChosen, c.displayChosen);
        EXPECT_EQ(request.input, c.input);
        EXPECT_EQ(request.output, c.output);
    }
}

// Each refusal names the option, or the word, as it was given.
TEST(CommandLine, RefusedNamingWhatWasGiven) {
    const struct {
        std::vector<std::string> arguments;
        std::string why;
    } cases[] = {
        {{"--set", "60"}, "--set: '60' is not a set number (0 to 59)"},
        {{"-set", "６０"}, "-set: '６０' is not a set number (0 to 59)"},
        {{"--set=7\n8"}, "--set: '7\\x0a8' is not a set number (0 to 59)"},
        {{"--worksheet", "-o", "x.pdf"}, "missing value after '--worksheet'"},
        {{"--worksheet", "7", "-o"}, "missing value after '-o'"},
        {{"-o", "--set", "7"}, "missing value after '-o'"},
        {{"-o", "a.pdf", "-o", "b.pdf"}, "-o given more than once"},
        {{"--output", "a.pdf", "-o", "b.pdf"}, "-o given more than once"},
        {{"-o", "a.pdf", "--output=b.pdf"}, "--output given more than once"},
        {{"--output", "x.pdf"}, "--output is for --worksheet or --tally only"},
        {{"-o", ""}, "-o is for --worksheet or --tally only"},
        {{"--set", "7", "-o", "x.csv"}, "-o is for --worksheet or --tally only"},
        {{"--tally"}, "missing value after '--tally'"},
        {{"--tally", "--set", "7"}, "missing value after '--tally'"},
        {{"--tally="}, "--tally: the file's name is empty"},
        {{"--tally", "-", "-o", ""}, "-o: the file's name is empty"},
        {{"--tally", "a", "--tally", "b"}, "--tally given more than once"},
        {{"--tally", "-", "--set", "7"},
         "--set is for the window; --tally reads the sets from the codes"},
        {{"--worksheet", "7", "-o", "x", "-tally", "-"},
         "-tally and --worksheet are two tasks: give one"},
        {{"--tally", "a.txt", "b.txt"}, "unexpected argument 'b.txt'"},
        {{"--worksheet", "3", "--output="}, "--output: the file's name is empty"},
        {{"-worksheet", "3"}, "-worksheet needs the file to write: -o FILE"},
        {{"-worksheet", "3", "-set", "4", "-o", "x"},
         "-set is for the window; -worksheet names its own set"},
        {{"--worksheet", "ALL", "-o", "x"},
         "--worksheet: 'ALL' is neither a set number (0 to 59) nor all"},
        {{"--help=yes"}, "unexpected value after '--help'"},
        {{"--bogus=1", "--set", "7"}, "unknown option '--bogus'"},
        {{"-sync"}, "unknown option '-sync'"},
        {{"-platform=offscreen"}, "unknown option '-platform=offscreen'"},
        // A toolkit's option whose value is missing or is another option:
        // the line is refused before the toolkit would take "--worksheet"
        // for a platform's name and abort.
        {{"-o", "-", "-platform", "--worksheet", "7"}, "missing value after '-platform'"},
        {{"-session"}, "missing value after '-session'"},
        {{"x.pdf"}, "unexpected argument 'x.pdf'"},
        {{"--", "--set", "7"}, "unexpected argument '--set'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(CommandLine::Read(c.arguments).refused, c.why);
    }
}

} // namespace
