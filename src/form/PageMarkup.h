// Texts the web page is made of that are plain text rules, kept apart from
// the code that talks to the browser so that they build and are tested on
// the host too. Plain C++: no toolkit, no emscripten.
#pragma once

#include <string>

namespace PageMarkup {

// A media query that matches while the device pixel ratio stays within a
// hair of `ratio` and stops matching at any change of zoom or screen. (The
// ratio itself, written out, need not match: 1.3333333730697632 at 133 %
// zoom has no exact decimal form a browser would compare equal.)
std::string RatioQuery(double ratio);

} // namespace PageMarkup
