#include "host/Slips.h"

#include <bit>

#include "form/NumberText.h"
#include "quiz/EntryValue.h"

namespace {

constexpr int MaxDigits = 18; // 10^18 fits in std::int64_t

Decimal Normal(std::int64_t units, int scale) {
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    return {units, scale};
}

} // namespace

std::optional<Decimal> EntryDecimal(std::string_view entry) {
    const EntryNumber number = ReadEntry(entry);
    std::string_view digits = number.digits;
    std::size_t places = number.fractionDigits;
    while (places > 0 && digits.back() == '0') { // 12.50 is 12.5
        digits.remove_suffix(1);
        --places;
    }
    while (!digits.empty() && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    if (digits.size() > MaxDigits || places > MaxDigits) {
        return std::nullopt;
    }
    std::int64_t units = 0;
    for (const char d : digits) {
        units = units * 10 + (d - '0');
    }
    return Decimal{number.negative ? -units : units, static_cast<int>(places)};
}

std::optional<Decimal> ExactQuotient(std::int64_t p, std::int64_t q) {
    std::int64_t a = p < 0 ? -p : p, b = q;
    while (b != 0) { // Euclid: a becomes gcd(p, q)
        const std::int64_t r = a % b;
        a = b;
        b = r;
    }
    p /= a;
    q /= a;
    // p ÷ q = p × (10^scale ÷ q): q must divide a power of ten.
    int twos = 0, fives = 0;
    for (; q % 2 == 0; q /= 2) {
        ++twos;
    }
    for (; q % 5 == 0; q /= 5) {
        ++fives;
    }
    const int scale = twos > fives ? twos : fives;
    if (q != 1 || scale > MaxDigits) {
        return std::nullopt;
    }
    std::int64_t factor = 1;
    for (int i = twos; i < scale; ++i) {
        factor *= 2;
    }
    for (int i = fives; i < scale; ++i) {
        factor *= 5;
    }
    constexpr std::int64_t limit = 1'000'000'000'000'000'000;
    if ((p < 0 ? -p : p) >= limit / factor) {
        return std::nullopt;
    }
    return Normal(p * factor, scale);
}

std::string DecimalText(Decimal d) {
    std::string digits = PlainNumberText(d.units < 0 ? -d.units : d.units);
    const auto scale = static_cast<std::size_t>(d.scale);
    if (scale > 0) {
        if (digits.size() <= scale) {
            digits.insert(0, scale + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - scale, 1, '.');
    }
    return d.units < 0 ? "-" + digits : digits;
}

int VisibleCubes(int across, int deep, int layers) {
    return across * deep * layers - (across - 1) * (deep - 1) * (layers - 1);
}

SlipValues SlipsOf(const PosedProblem& p) {
    const std::int64_t w = p.weight;
    return {
        ExactQuotient(w, p.across * p.deep),
        ExactQuotient(w, p.across * p.layers),
        ExactQuotient(w, VisibleCubes(p.across, p.deep, p.layers)),
        ExactQuotient(p.cubes, 1),
        ExactQuotient(p.cubes, w),
        ExactQuotient(w * 10, p.cubes),
        ExactQuotient(w, p.cubes * std::int64_t{10}),
    };
}

std::optional<Slip> Diagnosis::Named() const {
    if (Other() || Ambiguous()) {
        return std::nullopt;
    }
    return static_cast<Slip>(std::countr_zero(slips));
}

Diagnosis Diagnose(const SlipValues& slips, std::optional<Decimal> answer) {
    Diagnosis diagnosis;
    for (std::size_t k = 0; k < slips.size(); ++k) {
        if (answer && slips[k] == answer) {
            diagnosis.slips |= 1U << k;
        }
    }
    return diagnosis;
}

std::string_view SlipWords(Slip slip) {
    static constexpr std::array<std::string_view, SlipCount> words{
        "1段分(横×奥)で割った",     "正面(横×段)で割った", "見える立方体の数で割った",
        "立方体の数を答えた",       "個数÷重さと割った",   "小数点が1けた右(10倍)",
        "小数点が1けた左(10分の1)",
    };
    return words[static_cast<std::size_t>(slip)];
}
