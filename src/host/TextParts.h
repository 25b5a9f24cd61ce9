// Texts joined from parts (fixed words, numbers as PlainDigits, texts of
// the problem), appended to one string: the page's module carries every
// writer of the key's working, the tally and its markup, and one loop here
// takes less of it than a chain of std::string temporaries at each text.
// Plain C++: no toolkit.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

inline void AppendParts(std::string& text, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) {
        text += part;
    }
}
