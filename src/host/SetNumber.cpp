#include "host/SetNumber.h"

namespace {

// The full-width digits ０..９ (U+FF10..U+FF19) in UTF-8: EF BC 90..99.
constexpr std::string_view FullWidthLead = "\xEF\xBC";
constexpr unsigned char FullWidthZero = 0x90;

// The value of the digit that `text` starts with, and takes `length` bytes;
// none when it starts with something else.
std::optional<int> LeadingDigit(std::string_view text, std::size_t& length) {
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        length = 1;
        return text[0] - '0';
    }
    if (text.size() >= 3 && text.starts_with(FullWidthLead)) {
        const auto last = static_cast<unsigned char>(text[2]);
        if (last >= FullWidthZero && last <= FullWidthZero + 9) {
            length = 3;
            return last - FullWidthZero;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<int> ParseSetNumber(std::string_view text) {
    int set = 0;
    int digits = 0;
    while (!text.empty()) {
        std::size_t length = 0;
        const std::optional<int> digit = LeadingDigit(text, length);
        if (!digit || ++digits > 2) {
            return std::nullopt;
        }
        set = set * 10 + *digit;
        text.remove_prefix(length);
    }
    if (digits == 0 || set >= SetCount) {
        return std::nullopt;
    }
    return set;
}
