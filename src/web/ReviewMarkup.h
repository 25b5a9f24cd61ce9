// The page's ended screen as markup: the review of the run (Review.h) as a
// heading, the set and the score, the result code with its copy button, a
// table of the ten questions and the buttons that start again. Made only
// once the run has ended, into the ended screen's place (PageMarkup). Plain
// text rules, kept apart from the code that talks to the browser so that
// they build and are tested on the host too.
// Plain C++: no toolkit, no emscripten.
#pragma once

#include <string>
#include <string_view>

#include "host/Review.h"

namespace ReviewMarkup {

// The ids of the ended screen's elements that the page's script reaches:
// its heading (focused as it shows), the code, the copy button and the
// line that says how the copy went, and the two buttons that start again.
inline constexpr std::string_view Heading = "EndedHeading";
inline constexpr std::string_view CodeElement = "Code";
inline constexpr std::string_view CopyButton = "Copy";
inline constexpr std::string_view CopyNote = "CopyNote";
inline constexpr std::string_view RestartButton = "Restart";
inline constexpr std::string_view SameSetButton = "Again";

// What the copy line says when the code was copied, and when the browser
// refused (the code's text is then selected for the platform's own copy).
inline constexpr std::string_view Copied = "コピーしました。";
inline constexpr std::string_view CopyRefused =
    "このブラウザではボタンでコピーできません。コードを選んであるので、Ctrl+C（タブレットは長押し）"
    "でコピーしてください。";

// A code as shown to be read and typed: in groups of four joined by one
// blank, as the tally reads it back too.
std::string GroupedCode(std::string_view code);

// The ended screen: the heading, the set and the score, the code, the table
// (its headers th with their scope, the pupil's answer as the answer box
// showed it) and the buttons, every text escaped.
std::string EndedView(const Review& review);

} // namespace ReviewMarkup
