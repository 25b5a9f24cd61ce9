// The teacher's tally in the page (#tally) as markup: the view with the box
// that takes the pasted lines, and the tally the core computed (Tally.h)
// drawn as tables: the lines refused with the reason, the lines counted
// once, then per set each question's figure, how many answered it, how many
// were right on the first answer, the commonest wrong answers with the slip
// each shows, and each pupil's first answers. Nothing of it leaves the tab.
// Plain text rules, kept apart from the code that talks to the browser so
// that they build and are tested on the host too.
// Plain C++: no toolkit, no emscripten.
#pragma once

#include <string>
#include <string_view>

#include "host/ProblemSet.h"
#include "host/Tally.h"

namespace TallyMarkup {

// The ids the page's script reaches: the box of pasted lines (CodesElement
// in PageDom.h), the button that counts them, where the tally goes
// (TallyElement), the CSV's link, and the print button.
inline constexpr std::string_view CodesBox = "Codes";
inline constexpr std::string_view CountButton = "Count";
inline constexpr std::string_view ResultElement = "TallyResult";
inline constexpr std::string_view CsvLink = "Csv";
inline constexpr std::string_view PrintButton = "Print";

// The page's title and the CSV's file name.
inline constexpr std::string_view Title = "結果コードの集計 - 密度の練習問題";
inline constexpr std::string_view CsvName = "結果コードの集計.csv";

// A problem's figure, small: its lines as one path, named by its words.
std::string FigureSvg(const PosedProblem& problem);

// The view before anything is pasted: the heading, what to paste and that
// nothing is sent or stored, the box, 集計する, 印刷 and the CSV's link
// (hidden until there is a tally), and the tally's empty place.
std::string TallyView();

// The tally, for the tally's place.
std::string TallyResult(const Tally& tally);

} // namespace TallyMarkup
