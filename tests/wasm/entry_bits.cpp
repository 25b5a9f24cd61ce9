// Reads hard decimal entries with EntryValue and prints each result's bit
// pattern, one line per entry. Built natively and by em++, the two outputs
// must be identical: the reading may not depend on the C library below it.
//
// The entries are the exact decimal midpoints between neighbouring doubles
// (all exponents, subnormals, the overflow threshold), the same a hair above
// and below, and cut to 17 significant digits; a few long and extreme
// numbers; and the fuzz seed inputs named on the command line. Where the
// correctly rounded value is known from the construction, it is checked too,
// so a single build already fails on a wrong rounding.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "quiz/EntryValue.h"

namespace {

int failures = 0;

// memcpy, not std::bit_cast: emscripten 3.1.6's libc++ lacks it.
std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double DoubleOf(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The entry's start as printable ASCII, other bytes as \xNN, so that every
// entry stays on its one line.
std::string Shown(const std::string& text) {
    std::string shown;
    for (const char c : text.substr(0, 32)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return text.size() <= 32 ? shown : shown + "... (" + std::to_string(text.size()) + " bytes)";
}

// Prints the label, the bits of the entry's value and the entry's start.
double Read(const std::string& label, const std::string& text) {
    const double value = EntryValue(text);
    std::printf("%s %016" PRIx64 " %s\n", label.c_str(), BitsOf(value), Shown(text).c_str());
    return value;
}

void Expect(const std::string& label, const std::string& text, double want) {
    const double got = Read(label, text);
    if (BitsOf(got) != BitsOf(want)) {
        ++failures;
        std::fprintf(stderr, "%s: got %.17g, want %.17g\n", label.c_str(), got, want);
    }
}

// The exact decimal expansion of n * 2^k.
std::string ExactDecimal(std::uint64_t n, int k) {
    std::vector<std::uint8_t> digits; // least significant first
    for (; n > 0; n /= 10) {
        digits.push_back(static_cast<std::uint8_t>(n % 10));
    }
    const auto multiply = [&digits](std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (auto& d : digits) {
            carry += d * factor;
            d = static_cast<std::uint8_t>(carry % 10);
            carry /= 10;
        }
        for (; carry > 0; carry /= 10) {
            digits.push_back(static_cast<std::uint8_t>(carry % 10));
        }
    };
    // n * 2^-k is n * 5^-k / 10^-k: multiply by 5s, then place the point.
    const std::uint64_t base = k >= 0 ? 2 : 5;
    for (int left = std::abs(k); left > 0;) {
        const int step = std::min(left, 13); // 5^13 and 2^13 keep the carry small
        std::uint64_t factor = 1;
        for (int i = 0; i < step; ++i) {
            factor *= base;
        }
        multiply(factor);
        left -= step;
    }
    std::string text;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
        text.push_back(static_cast<char>('0' + *d));
    }
    if (k < 0) {
        const auto fraction = static_cast<std::size_t>(-k);
        if (text.size() <= fraction) {
            text.insert(0, fraction + 1 - text.size(), '0');
        }
        text.insert(text.size() - fraction, ".");
    }
    return text;
}

// A decimal a little above or below the exact decimal `s`, closer to it
// than any double is: `s` followed by `zeros` zeros and a 1, or less by as
// much.
std::string JustAbove(const std::string& s, std::size_t zeros = 4) {
    return s + (s.find('.') == std::string::npos ? "." : "") + std::string(zeros, '0') + "1";
}

std::string JustBelow(std::string s, std::size_t nines = 5) {
    if (s.find('.') == std::string::npos) {
        s += '.';
    }
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] == '.') {
            continue;
        }
        if (s[i] != '0') {
            --s[i];
            break;
        }
        s[i] = '9';
    }
    return s + std::string(nines, '9');
}

// The first 17 significant digits of `s`, the rest dropped.
std::string Cut17(const std::string& s) {
    std::string out;
    int significant = 0;
    for (const char c : s) {
        if (c == '.') {
            if (significant >= 17) {
                break;
            }
            out += c;
        } else if (significant >= 17) {
            out += '0'; // still before the point
        } else {
            out += c;
            significant += (significant > 0 || c != '0') ? 1 : 0;
        }
    }
    return out;
}

// Digits and point as a Japanese input method types them.
std::string FullWidth(const std::string& s) {
    static const char* const digits[] = {"０", "１", "２", "３", "４",
                                         "５", "６", "７", "８", "９"};
    std::string out;
    for (const char c : s) {
        out += c == '.' ? "．" : digits[c - '0'];
    }
    return out;
}

// The midpoint between a positive finite double and the next one up, and
// entries on and around it.
void Midpoint(const std::string& name, std::uint64_t bits, bool fullWidth) {
    const double low = DoubleOf(bits);
    const double high = std::nextafter(low, std::numeric_limits<double>::infinity());
    const std::uint64_t field = bits >> 52;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = field == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = field == 0 ? -1074 : static_cast<int>(field) - 1075;
    // low = m * 2^e, high = (m + 1) * 2^e; a tie goes to the even one.
    const std::string mid = ExactDecimal(2 * m + 1, e - 1);
    const double tie = m % 2 == 0 ? low : high;
    Expect(name + ".mid", mid, tie);
    Expect(name + ".-mid", "-" + mid, -tie);
    Expect(name + ".above", JustAbove(mid), high);
    Expect(name + ".below", JustBelow(mid), low);
    // Only the thousandth digit after the midpoint's own tells which way.
    Expect(name + ".far_above", JustAbove(mid, 1000), high);
    Expect(name + ".far_below", JustBelow(mid, 1000), low);
    Read(name + ".cut17", Cut17(mid));
    if (fullWidth) {
        Expect(name + ".wide", FullWidth(mid), tie);
    }
}

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

void Corpus(const char* path) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            files.push_back(entry.path());
        }
    } else {
        files.emplace_back(path);
    }
    std::sort(files.begin(), files.end()); // the same order in every build
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        Read("corpus." + file.filename().string(), bytes);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Edges: zero and the smallest subnormal, the largest subnormal and the
    // smallest normal, one, the largest finite (its midpoint with 2^1024 is
    // where reading overflows to infinity).
    const std::uint64_t edges[] = {0,
                                   1,
                                   0x000FFFFFFFFFFFFF,
                                   0x0010000000000000,
                                   0x3FF0000000000000,
                                   0x433FFFFFFFFFFFFF,
                                   0x7FEFFFFFFFFFFFFF};
    for (const std::uint64_t bits : edges) {
        char name[32];
        std::snprintf(name, sizeof name, "edge.%016" PRIx64, bits);
        Midpoint(name, bits, true);
    }
    // Every binary exponent alike, random fractions.
    std::uint64_t state = 2024;
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t r = SplitMix(state);
        const std::uint64_t field = (r >> 52) % 2047;
        Midpoint("random." + std::to_string(i), field << 52 | (r & ((std::uint64_t{1} << 52) - 1)),
                 i % 16 == 0);
    }

    Read("long.third", "0." + std::string(1000, '3'));
    Read("long.leading_zeros", std::string(2000, '0') + "1.5");
    Read("long.1e308", "1" + std::string(308, '0'));
    Read("long.1e309", "1" + std::string(309, '0'));
    Read("long.2^53+1", "9007199254740993");
    Read("long.below_smallest_normal", "0." + std::string(307, '0') + "22250738585072011");
    Read("long.3e-323", "0." + std::string(322, '0') + "3");
    Read("long.1e-324", "0." + std::string(323, '0') + "1");
    Read("long.2.5e-324", "0." + std::string(323, '0') + "25");
    Read("long.0.1", "0.1");
    Read("long.many_digits", "0.1000000000000000055511151231257827021181583404541015625000001");

    for (int i = 1; i < argc; ++i) {
        Corpus(argv[i]);
    }
    if (failures > 0) {
        std::fprintf(stderr, "%d entries read wrongly\n", failures);
        return 1;
    }
    return 0;
}
