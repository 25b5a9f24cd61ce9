// Reads the pupil's entry as a number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Decodes the UTF-8 character at text[i] (i < text.size()) and sets length
// to its bytes; a byte that does not begin a well-formed character (cut,
// overlong, a surrogate, beyond U+10FFFF) decodes as U+FFFD with length 1,
// so that any byte string is walked in linear time.
char32_t DecodeUtf8(std::string_view text, std::size_t i, std::size_t& length);

// Whether what DecodeUtf8 gave, a character of `length` bytes, stands for a
// byte that begins no character (not for a U+FFFD the text holds).
constexpr bool Malformed(char32_t c, std::size_t length) {
    return c == U'\uFFFD' && length == 1;
}

// A C0 or C1 control character, or DEL.
constexpr bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The number an entry reads as, before it is rounded to a double: its sign,
// its decimal digits as ASCII (without the point, leading zeros kept) and
// how many of them stand after the point. "－１２．５" reads as negative,
// "125", 1. No digit gives empty digits.
struct EntryNumber {
    bool negative = false;
    std::string digits;
    std::size_t fractionDigits = 0;
};
EntryNumber ReadEntry(std::string_view text);

// The value of a UTF-8 entry text. Blanks (also the ideographic space),
// tabs, carriage returns and line feeds are ignored wherever they stand.
// After an optional sign (+ or -, half- or full-width), digits with at most
// one decimal point are read from the start; ASCII and full-width digits and
// points ("０"-"９", "．") count alike. Reading stops at the first character
// that cannot continue the number; exponents, radix prefixes and other
// scripts' digits are not read. No digit gives 0; a value beyond double range
// gives infinity. Runs in time linear in the length of the text. It is
// ReadEntry's number, rounded correctly.
double EntryValue(std::string_view text);
