// How whole numbers are written on the window.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

// The decimal digits of a whole number, "672" for 672, held without an
// allocation: for texts joined from parts (the worksheet's), where a
// std::string temporary at every number would take the more code in the
// page's module.
class PlainDigits {
  public:
    explicit PlainDigits(std::int64_t n)
        : size_(std::to_chars(text_, std::end(text_), n).ptr - text_) {}
    operator std::string_view() const { return {text_, static_cast<std::size_t>(size_)}; }

  private:
    char text_[20]; // "-9223372036854775808"
    std::ptrdiff_t size_;
};

// Decimal digits only: 672 is written "672". (Every number the program
// writes comes through PlainDigits: std::to_string beside it would be a
// second digit writer in the page's module.)
inline std::string PlainNumberText(std::int64_t n) {
    return std::string(std::string_view(PlainDigits(n)));
}

// One blank, then the digits: 3 is written " 3".
inline std::string BlankNumberText(std::int64_t n) {
    return " " + PlainNumberText(n);
}
