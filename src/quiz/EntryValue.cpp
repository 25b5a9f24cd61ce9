#include "quiz/EntryValue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

char32_t DecodeUtf8(std::string_view text, std::size_t i, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        length = 1;
        return U'\uFFFD';
    }
    if (i + extra >= text.size()) {
        length = 1;
        return U'\uFFFD';
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            length = 1;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms are malformed too: "1" may not hide in two bytes; so
    // are surrogates and what lies beyond U+10FFFF.
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < smallest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        length = 1;
        return U'\uFFFD';
    }
    length = extra + 1;
    return cp;
}

namespace {

bool IsIgnored(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\n' || cp == U'\r' || cp == U'\u3000';
}

int DigitOf(char32_t cp) {
    if (cp >= U'0' && cp <= U'9') {
        return static_cast<int>(cp - U'0');
    }
    if (cp >= U'\uFF10' && cp <= U'\uFF19') { // full-width digits
        return static_cast<int>(cp - U'\uFF10');
    }
    return -1;
}

bool IsPoint(char32_t cp) {
    return cp == U'.' || cp == U'\uFF0E';
}

// +1 or -1 for a sign character, 0 otherwise.
int SignOf(char32_t cp) {
    switch (cp) {
    case U'+':
    case U'\uFF0B': // full-width plus
        return 1;
    case U'-':
    case U'\uFF0D': // full-width hyphen-minus
    case U'\u2212': // minus sign
        return -1;
    default:
        return 0;
    }
}

} // namespace

EntryNumber ReadEntry(std::string_view text) {
    EntryNumber number;
    int sign = 0;
    bool point = false;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const char32_t cp = DecodeUtf8(text, i, length);
        if (IsIgnored(cp)) {
            continue;
        }
        if (const int d = DigitOf(cp); d >= 0) {
            number.digits.push_back(static_cast<char>('0' + d));
            number.fractionDigits += point ? 1 : 0;
        } else if (IsPoint(cp) && !point) {
            point = true;
        } else if (number.digits.empty() && !point && sign == 0 && SignOf(cp) != 0) {
            sign = SignOf(cp);
        } else {
            break;
        }
    }
    number.negative = sign < 0;
    return number;
}

namespace {

// A natural number in 32-bit limbs, least significant first, with no zero
// limb on top (zero is no limb at all): just what rounding a decimal to a
// double needs, so that the reading owes nothing to the C library's strtod
// and its wide arithmetic, which would be most of the page's module.
using Natural = std::vector<std::uint32_t>;

void MultiplyAdd(Natural& n, std::uint32_t factor, std::uint32_t add) {
    std::uint64_t carry = add;
    for (auto& limb : n) {
        carry += std::uint64_t{limb} * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) {
        n.push_back(static_cast<std::uint32_t>(carry));
    }
}

// n times 2^bits, by factors of at most 2^31.
void ShiftLeft(Natural& n, std::size_t bits) {
    for (; bits > 31; bits -= 31) {
        MultiplyAdd(n, 1U << 31, 0);
    }
    MultiplyAdd(n, 1U << bits, 0);
}

// The bits of n, which is not zero.
std::size_t BitLength(const Natural& n) {
    std::size_t bits = 32 * n.size();
    for (std::uint32_t top = n.back(); (top & 0x80000000U) == 0; top <<= 1) {
        --bits;
    }
    return bits;
}

int Compare(const Natural& a, const Natural& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

// a -= b, where a >= b.
void Subtract(Natural& a, const Natural& b) {
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::uint64_t take = std::uint64_t{i < b.size() ? b[i] : 0U} + borrow;
        borrow = a[i] < take ? 1 : 0;
        a[i] = static_cast<std::uint32_t>(a[i] - take);
    }
    while (!a.empty() && a.back() == 0) {
        a.pop_back();
    }
}

// Enough significant digits to round any decimal correctly: no midpoint
// between two doubles has more than 767, so digits past the 800th only
// matter by whether any of them is not zero.
constexpr std::size_t KeptDigits = 800;

// n / 10^scale, rounded to the nearest double, ties to even.
double Quotient(Natural n, std::size_t scale) {
    Natural d{1};
    for (std::size_t i = 0; i < scale; ++i) {
        MultiplyAdd(d, 10, 0);
    }
    // Shift one of the two so that d <= n < 2d; the value is then n/d
    // times 2^e2.
    auto e2 = static_cast<long>(BitLength(n)) - static_cast<long>(BitLength(d));
    if (e2 >= 0) {
        ShiftLeft(d, static_cast<std::size_t>(e2));
    } else {
        ShiftLeft(n, static_cast<std::size_t>(-e2));
    }
    if (Compare(n, d) < 0) {
        ShiftLeft(n, 1);
        --e2;
    }
    // A double's 53 bits, fewer below 2^-1022 where the subnormals have a
    // fixed last place, 2^-1074. Under half of that the value is 0.
    const long bits = std::min(53L, e2 + 1075);
    if (bits < 0) {
        return 0.0;
    }
    // The quotient bit by bit; then n/d is twice what remains of the last
    // place, which decides the rounding.
    std::uint64_t q = 0;
    for (long i = 0; i < bits; ++i) {
        q <<= 1;
        if (Compare(n, d) >= 0) {
            Subtract(n, d);
            q |= 1;
        }
        ShiftLeft(n, 1);
    }
    const int half = Compare(n, d);
    if (half > 0 || (half == 0 && (q & 1) != 0)) {
        ++q; // exact as a double even when it carries into a new place
    }
    // Past the largest double, ldexp gives infinity.
    return std::ldexp(static_cast<double>(q), static_cast<int>(e2 - bits + 1));
}

} // namespace

double EntryValue(std::string_view text) {
    const EntryNumber number = ReadEntry(text);
    if (number.digits.empty()) {
        return 0.0; // a sign alone is no number
    }
    const std::string& digits = number.digits;
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    const std::size_t significant = digits.size() - first;
    // The value lies in [10^(whole-1), 10^whole).
    const auto whole =
        static_cast<long long>(significant) - static_cast<long long>(number.fractionDigits);
    double value = 0.0;
    if (significant == 0 || whole < -324) {
        value = 0.0; // zero, or under half the smallest double, 2.5e-324
    } else if (whole > 309) {
        value = HUGE_VAL; // 1e309 and over, past the largest, 1.8e308
    } else {
        // The digits as one number n, the value being n / 10^scale; those
        // past the kept ones (after the point, as whole <= 309) count by a
        // last digit 1 if any of them is not zero, or by nothing.
        const std::size_t kept = std::min(significant, KeptDigits);
        Natural n;
        for (std::size_t i = first; i < first + kept; ++i) {
            MultiplyAdd(n, 10, static_cast<std::uint32_t>(digits[i] - '0'));
        }
        std::size_t scale = number.fractionDigits - (significant - kept);
        if (digits.find_first_not_of('0', first + kept) != std::string::npos) {
            MultiplyAdd(n, 10, 1);
            ++scale;
        }
        value = Quotient(std::move(n), scale);
    }
    return number.negative ? -value : value;
}
