// Checks of a Drawing shared by its tests and its fuzz target: a rectangle
// as a message shows it; one rectangle within another; what changed lies
// in the changed rectangles, and every pixel is opaque and of an expected
// colour (these two return what is wrong, or an empty text).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "host/Drawing.h"

// A rectangle in a test's message: [left, right) x [top, bottom).
inline void PrintTo(const Drawing::Area& a, std::ostream* out) {
    *out << "[" << a.left << ", " << a.right << ") x [" << a.top << ", " << a.bottom << ")";
}

// Whether the rectangle `inner` lies within `outer`.
inline bool Holds(const Drawing::Area& outer, const Drawing::Area& inner) {
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
}

inline std::vector<std::uint8_t> Snapshot(const Drawing& d) {
    return {d.Pixels(),
            d.Pixels() + static_cast<std::size_t>(d.DeviceWidth()) * d.DeviceHeight() * 4};
}

// Every rectangle lies in the buffer, and every pixel that differs from
// `before` (taken at the same ratio) lies in one of them.
inline std::string ChangesOutside(const Drawing& d, const std::vector<std::uint8_t>& before,
                                  const std::vector<Drawing::Area>& changed) {
    for (const Drawing::Area& a : changed) {
        if (a.Empty() || a.left < 0 || a.top < 0 || a.right > d.DeviceWidth() ||
            a.bottom > d.DeviceHeight()) {
            return "a changed rectangle outside the buffer";
        }
    }
    const std::vector<std::uint8_t> after = Snapshot(d);
    for (std::size_t i = 0; i < after.size(); i += 4) {
        if (std::equal(&after[i], &after[i] + 4, &before[i])) {
            continue;
        }
        const int x = static_cast<int>(i / 4 % d.DeviceWidth());
        const int y = static_cast<int>(i / 4 / d.DeviceWidth());
        if (std::none_of(changed.begin(), changed.end(), [x, y](const Drawing::Area& a) {
                return a.left <= x && x < a.right && a.top <= y && y < a.bottom;
            })) {
            return "pixel " + std::to_string(x) + "," + std::to_string(y) +
                   " changed outside every changed rectangle";
        }
    }
    return {};
}

// Every pixel opaque and of one of the colours (the buffer in RGBA order).
inline std::string StrayPixel(const Drawing& d, std::initializer_list<Colour> colours) {
    // Most pixels are the one before them, compared as a whole word.
    const std::uint8_t opaque[4] = {colours.begin()->red, colours.begin()->green,
                                    colours.begin()->blue, 255};
    std::uint32_t last = 0;
    std::memcpy(&last, opaque, sizeof last);
    const std::uint8_t* p = d.Pixels();
    for (int y = 0; y < d.DeviceHeight(); ++y) {
        for (int x = 0; x < d.DeviceWidth(); ++x, p += 4) {
            std::uint32_t word = 0;
            std::memcpy(&word, p, sizeof word);
            if (word == last) {
                continue;
            }
            const Colour c{p[0], p[1], p[2]};
            if (p[3] != 255 || std::find(colours.begin(), colours.end(), c) == colours.end()) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                       std::to_string(c.blue) + "," + std::to_string(p[3]);
            }
            last = word;
        }
    }
    return {};
}
