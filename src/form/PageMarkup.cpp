#include "form/PageMarkup.h"

#include <cmath>
#include <cstdio>

namespace PageMarkup {

namespace {

// Six decimals, rounded down or up so that the range only grows.
std::string Decimal(double value, bool up) {
    const double scaled = value * 1e6;
    const double rounded = up ? std::ceil(scaled) : std::floor(scaled);
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", rounded / 1e6);
    return text;
}

} // namespace

std::string RatioQuery(double ratio) {
    // One part in ten thousand either side: far finer than any step of zoom
    // (at least 5 %) and far coarser than the float the browser rounds the
    // ratio through.
    const double margin = ratio * 1e-4;
    return "(min-resolution: " + Decimal(ratio - margin, false) +
           "dppx) and (max-resolution: " + Decimal(ratio + margin, true) + "dppx)";
}

} // namespace PageMarkup
