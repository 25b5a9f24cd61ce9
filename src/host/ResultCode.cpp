#include "host/ResultCode.h"

#include <cstdint>
#include <vector>

#include "quiz/EntryValue.h"

namespace {

constexpr std::string_view Alphabet = "0123456789ACDEFHJKMNPRTUWXY";
constexpr std::uint32_t Base = Alphabet.size(); // 27
constexpr char Format = 'D';
constexpr std::size_t NumberLength = 29;
constexpr std::uint32_t Prime = 727;

// The answers: none, right, the slips, wrong (value not kept), then the
// values kept.
constexpr std::uint32_t NoneSymbol = 0;
constexpr std::uint32_t RightSymbol = 1;
constexpr std::uint32_t SlipSymbol = 2;
constexpr std::uint32_t WrongSymbol = SlipSymbol + SlipCount;
constexpr std::uint32_t ValueSymbol = WrongSymbol + 1;
constexpr std::int64_t ValuesPerPlace = 3000;
constexpr int ValuePlaces = 3;
constexpr std::uint32_t AnswerSymbols = ValueSymbol + ValuesPerPlace * ValuePlaces; // 9010

// A character's place in the alphabet, the left-out letters read as what
// they are taken for; -1 for any other character.
int ValueOf(char c) {
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    switch (c) {
    case 'O':
    case 'Q':
        c = '0';
        break;
    case 'I':
    case 'L':
        c = '1';
        break;
    case 'Z':
        c = '2';
        break;
    case 'S':
        c = '5';
        break;
    case 'G':
        c = '6';
        break;
    case 'B':
        c = '8';
        break;
    case 'V':
        c = 'U';
        break;
    default:
        break;
    }
    const std::size_t at = Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool IsCodeCharacter(char c) {
    return ValueOf(c) >= 0;
}

constexpr std::uint32_t Weight(std::size_t place) {
    return place < ResultCodeLength - 2    ? static_cast<std::uint32_t>(place) + 2
           : place == ResultCodeLength - 2 ? Base
                                           : 1;
}

// The sum of the weighted values of the characters so far, modulo Prime.
std::uint32_t WeightedSum(const std::array<int, ResultCodeLength>& values, std::size_t count) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum = (sum + Weight(i) * static_cast<std::uint32_t>(values[i])) % Prime;
    }
    return sum;
}

// A number of up to 160 bits, the least significant 32 first: wide enough
// for 27^29 (under 2^138).
class Number {
  public:
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            carry += std::uint64_t{limb} * factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
    }
    std::uint32_t Divide(std::uint32_t divisor) {
        std::uint64_t rest = 0;
        for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
            rest = rest << 32 | *limb;
            *limb = static_cast<std::uint32_t>(rest / divisor);
            rest %= divisor;
        }
        return static_cast<std::uint32_t>(rest);
    }
    bool Zero() const {
        for (const std::uint32_t limb : limbs_) {
            if (limb != 0) {
                return false;
            }
        }
        return true;
    }

  private:
    std::array<std::uint32_t, 5> limbs_{};
};

std::uint32_t SymbolOf(const FirstAnswer& answer) {
    switch (answer.kind) {
    case FirstAnswer::Kind::None:
        return NoneSymbol;
    case FirstAnswer::Kind::Right:
        return RightSymbol;
    case FirstAnswer::Kind::Slip:
        return SlipSymbol + static_cast<std::uint32_t>(answer.slip);
    case FirstAnswer::Kind::Wrong:
        break;
    }
    if (!answer.value || !KeptInCode(*answer.value)) {
        return WrongSymbol;
    }
    return ValueSymbol +
           static_cast<std::uint32_t>(ValuesPerPlace * answer.value->scale + answer.value->units);
}

// The answer of a symbol; none for a value not written as the code writes
// it (a decimal place too many, 2.0 for 2).
std::optional<FirstAnswer> AnswerOf(std::uint32_t symbol) {
    FirstAnswer answer;
    if (symbol == RightSymbol) {
        answer.kind = FirstAnswer::Kind::Right;
    } else if (symbol >= SlipSymbol && symbol < WrongSymbol) {
        answer.kind = FirstAnswer::Kind::Slip;
        answer.slip = static_cast<Slip>(symbol - SlipSymbol);
    } else if (symbol >= WrongSymbol) {
        answer.kind = FirstAnswer::Kind::Wrong;
    }
    if (symbol > WrongSymbol) {
        const std::int64_t value = symbol - ValueSymbol;
        const Decimal d{value % ValuesPerPlace, static_cast<int>(value / ValuesPerPlace)};
        if (d.scale > 0 && d.units % 10 == 0) {
            return std::nullopt;
        }
        answer.value = d;
    }
    return answer;
}

} // namespace

bool KeptInCode(Decimal value) {
    return value.units >= 0 && value.units < ValuesPerPlace && value.scale < ValuePlaces;
}

CodedRun CodeRun(const RunResult& run, const ProblemSet& problems) {
    CodedRun coded;
    coded.set = run.set;
    for (std::size_t q = 0; q < coded.answers.size(); ++q) {
        const RunResult::Answer& given = run.answers[q];
        FirstAnswer& answer = coded.answers[q];
        if (!given.graded) {
            continue;
        }
        if (given.right) {
            answer.kind = FirstAnswer::Kind::Right;
            continue;
        }
        const std::optional<Decimal> value = EntryDecimal(given.entry);
        if (const auto slip = Diagnose(SlipsOf(problems[q]), value).Named()) {
            answer.kind = FirstAnswer::Kind::Slip;
            answer.slip = *slip;
            continue;
        }
        answer.kind = FirstAnswer::Kind::Wrong;
        if (value && KeptInCode(*value)) {
            answer.value = value;
        }
    }
    return coded;
}

std::string WriteResultCode(const CodedRun& run) {
    Number number;
    number.MultiplyAdd(1, static_cast<std::uint32_t>(run.set));
    for (const FirstAnswer& answer : run.answers) {
        number.MultiplyAdd(AnswerSymbols, SymbolOf(answer));
    }
    std::array<int, ResultCodeLength> values{};
    values[0] = ValueOf(Format);
    for (std::size_t i = NumberLength; i > 0; --i) {
        values[i] = static_cast<int>(number.Divide(Base));
    }
    const std::uint32_t rest = (Prime - WeightedSum(values, ResultCodeLength - 2)) % Prime;
    values[ResultCodeLength - 2] = static_cast<int>(rest / Base);
    values[ResultCodeLength - 1] = static_cast<int>(rest % Base);
    std::string code;
    for (const int v : values) {
        code += Alphabet[static_cast<std::size_t>(v)];
    }
    return code;
}

std::string ResultCodeOf(const RunResult& run) {
    return WriteResultCode(CodeRun(run, PoseSet(run.set)));
}

CodeReading ReadResultCode(std::string_view code) {
    if (code.size() != ResultCodeLength) {
        return {.run = std::nullopt, .refusal = CodeRefusal::WrongLength};
    }
    std::array<int, ResultCodeLength> values{};
    for (std::size_t i = 0; i < code.size(); ++i) {
        values[i] = ValueOf(code[i]);
        if (values[i] < 0) {
            return {.run = std::nullopt, .refusal = CodeRefusal::NoCode};
        }
    }
    if (WeightedSum(values, ResultCodeLength) != 0) {
        return {.run = std::nullopt, .refusal = CodeRefusal::BadCheck};
    }
    if (values[0] != ValueOf(Format)) {
        return {.run = std::nullopt, .refusal = CodeRefusal::LaterVersion};
    }
    Number number;
    for (std::size_t i = 1; i <= NumberLength; ++i) {
        number.MultiplyAdd(Base, static_cast<std::uint32_t>(values[i]));
    }
    CodedRun run;
    for (std::size_t q = run.answers.size(); q > 0; --q) {
        const std::optional<FirstAnswer> answer = AnswerOf(number.Divide(AnswerSymbols));
        if (!answer) {
            return {.run = std::nullopt, .refusal = CodeRefusal::BadCheck};
        }
        run.answers[q - 1] = *answer;
    }
    run.set = static_cast<int>(number.Divide(SetCount));
    if (!number.Zero()) {
        return {.run = std::nullopt, .refusal = CodeRefusal::BadCheck};
    }
    return {.run = run, .refusal = CodeRefusal::None};
}

CodeInLine FindResultCode(std::string_view line) {
    // The runs of code characters in the line: [begin, end) each.
    struct Word {
        std::size_t begin, end;
    };
    std::vector<Word> words;
    for (std::size_t i = 0; i < line.size();) {
        if (!IsCodeCharacter(line[i])) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < line.size() && IsCodeCharacter(line[i])) {
            ++i;
        }
        words.push_back({begin, i});
    }
    CodeInLine found;
    std::size_t longest = 0;
    for (std::size_t first = 0; first < words.size(); ++first) {
        std::string joined;
        for (std::size_t last = first; last < words.size(); ++last) {
            if (last > first &&
                (words[last].begin != words[last - 1].end + 1 ||
                 (line[words[last - 1].end] != ' ' && line[words[last - 1].end] != '-'))) {
                break;
            }
            joined += line.substr(words[last].begin, words[last].end - words[last].begin);
            // Words without a digit (a name, a heading) are taken for no code.
            if (joined.find_first_of("0123456789") != std::string::npos) {
                longest = joined.size() > longest ? joined.size() : longest;
            }
            if (joined.size() > ResultCodeLength) {
                break;
            }
            if (joined.size() < ResultCodeLength) {
                continue;
            }
            const CodeReading reading = ReadResultCode(joined);
            if (reading.run) {
                return {.reading = reading, .begin = words[first].begin, .end = words[last].end};
            }
            // A later format's code rather than a mistyped one.
            if (found.reading.refusal != CodeRefusal::LaterVersion) {
                found.reading.refusal = reading.refusal;
            }
        }
    }
    // Letters and digits enough to be a code cut or lengthened, two thirds
    // of one, with a digit among them (all but one code in a million has
    // one).
    if (found.reading.refusal == CodeRefusal::NoCode && longest >= ResultCodeLength * 2 / 3) {
        found.reading.refusal = CodeRefusal::WrongLength;
    }
    return found;
}

std::string_view RefusalWords(CodeRefusal refusal) {
    switch (refusal) {
    case CodeRefusal::None:
        return "";
    case CodeRefusal::NoCode:
        return "コードがありません";
    case CodeRefusal::WrongLength:
        return "コードの長さが違います（欠けているか、余分な文字があります）";
    case CodeRefusal::BadCheck:
        return "コードの文字が違います（打ち間違い）";
    case CodeRefusal::LaterVersion:
        return "新しい形式のコードです（このプログラムでは読めません）";
    }
    return "";
}
