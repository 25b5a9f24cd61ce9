// What the page's address asks for, and the worksheet view as markup: a
// chosen set (#set=N) or a set's worksheet laid out for printing
// (#worksheet=N), each page of Worksheet::ForSet as SVG. Plain text rules,
// kept apart from the code that talks to the browser so that they build and
// are tested on the host too.
// Plain C++: no toolkit, no emscripten.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/Worksheet.h"

namespace SheetMarkup {

// What the address's fragment asks for.
struct Request {
    // The worksheet of `set` instead of the drill.
    bool worksheet = false;
    // The teacher's tally of result codes instead of the drill (#tally).
    bool tally = false;
    // The drill poses this set (or the worksheet shows it); none: the
    // clock's second picks it, as without a fragment.
    std::optional<int> set;
    // A fragment the page does not understand, as the teacher typed it
    // ("#set=60"; "#set=６０", which the browser gives percent-encoded):
    // its number decoded where that makes readable text, else as given.
    // The drill falls back to the clock and says so on the console.
    std::string refused;
};

// The fragment as location.hash gives it: "" (none), "#set=7",
// "#worksheet=7", "#tally". The number is percent-decoded (browsers give
// what is not ASCII that way: a full-width ７ typed with the input method
// on as "%EF%BC%97"), then read by ParseSetNumber alone, as the window's
// --set reads it; a malformed escape is refused.
Request ReadFragment(std::string_view fragment);

// The console's line for a refused fragment, naming it.
std::string RefusedWarning(std::string_view fragment);

// The address of the drill that poses a set, relative to the page: "#set=7".
std::string SetFragment(int set);

// A number of millimetres (or points) as markup writes it: at most three
// decimals, without trailing zeros: "15", "0.3", "3.351".
std::string Millimetres(double value);

// One page as SVG: the layout's page size in user units, one a millimetre,
// drawn in black on the page's white with the layout's line ends and
// corners; the texts as real text in the layout's families, escaped; each
// picture (the key, each figure) an image named by its words, holding its
// own lines, where the layout reads it among the texts.
std::string PageSvg(const Worksheet::Page& page);

// The worksheet view's style rules that hold the layout's page size: each
// sheet as wide as the page on the screen (or the window), and printed on a
// page of that size without margins, one sheet a page. The page's build
// writes them into a style sheet of their own, which the worksheet view
// turns on, so that printing the drill keeps the browser's own page.
std::string SheetStyle();

// The ids of the worksheet view's controls: the print button, the link
// back to the drill and the link to the tally; none is printed.
inline constexpr std::string_view PrintButton = "Print";
inline constexpr std::string_view DrillLink = "Drill";
inline constexpr std::string_view TallyLink = "TallyLink";
// The tally's address, relative to the page.
inline constexpr std::string_view TallyFragment = "#tally";

// The worksheet view of set 0..59: a bar with the worksheet's title as the
// page's heading, 印刷, a link to the drill of the same set and one to the
// tally of the pupils' result codes, then each
// page of Worksheet::ForSet as SVG. It takes the place of the form, in the
// page's main landmark.
std::string WorksheetView(int set, const std::vector<Worksheet::Page>& pages);

} // namespace SheetMarkup
