// The program's command line, read once: which words are the toolkit's own
// options (Qt's -style, -session, -platform, ... that every Qt program
// takes), and what the rest asks for. Plain C++: no toolkit, so that it is
// tested on the host, and so that it is read before the toolkit starts:
// the worksheet needs the offscreen platform, and the window the check for
// a display, before the application object exists.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CommandLine {

// What the command line asks for.
struct Request {
    enum class Action { Window, Worksheet, Tally, Help, Version } action = Action::Window;
    // The window's set, or the worksheet's (none: the clock's set, or every
    // set's worksheet).
    std::optional<int> set;
    // The worksheet's file, or the tally's CSV file ("-": the standard
    // output); empty for the tally: its text goes to the standard output.
    std::string output;
    // The file of result codes the tally reads ("-": the standard input).
    std::string input;
    // The toolkit's options with their values, in order and as given, for
    // the window's application object; the worksheet, drawn by the layout
    // alone whatever the window's style, direction or platform, takes none.
    std::vector<std::string> toolkit;
    // Whether those choose a platform or a display (-platform, -display),
    // so that the window needs no DISPLAY from the environment.
    bool displayChosen = false;
    // Why the program takes no such command line, as one line naming what
    // was given as it was given; empty when it does.
    std::string refused;
};

// Reads the arguments after the program's name. Qt's own options are taken
// with one dash or two, each with its value as the next word (-style and
// -stylesheet also as -style=NAME); the program's own are --set N,
// --worksheet N|all, --tally FILE, -o/--output FILE, -h/--help and
// -v/--version, with
// one dash or two and the value as the next word or after "=". A word that
// names an option, the toolkit's or the program's, is never taken as a
// value: the value is missing. A set number is read by ParseSetNumber.
Request Read(std::span<const std::string> arguments);

// --help's text, the set range from SetCount.
std::string Help();

// Something the user gave, quoted in a message: a control character (a line
// break pasted into an argument) shown as its code, so that the message
// stays one line.
std::string Quoted(std::string_view given);

} // namespace CommandLine
