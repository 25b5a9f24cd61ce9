// The result code as a file format: written, read, compared, for every set
// and every kind of answer; every damaged form refused; found in a line of
// other text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ResultCode.h"

namespace {

using Kind = FirstAnswer::Kind;

FirstAnswer Answer(Kind kind, Slip slip = {}, std::optional<Decimal> value = {}) {
    return {.kind = kind, .slip = slip, .value = value};
}
FirstAnswer Wrong(std::optional<Decimal> value = {}) {
    return Answer(Kind::Wrong, {}, value);
}

// Every kind of first answer the code keeps, with values at the edges of
// what it keeps.
std::vector<FirstAnswer> EveryKind() {
    std::vector<FirstAnswer> kinds{Answer(Kind::None), Answer(Kind::Right), Wrong()};
    for (int k = 0; k < SlipCount; ++k) {
        kinds.push_back(Answer(Kind::Slip, static_cast<Slip>(k)));
    }
    for (const Decimal value :
         {Decimal{0, 0}, Decimal{2999, 0}, Decimal{25, 0}, Decimal{1, 1}, Decimal{2999, 1},
          Decimal{125, 1}, Decimal{1, 2}, Decimal{2999, 2}, Decimal{4, 2}}) {
        kinds.push_back(Wrong(value));
    }
    return kinds;
}

// Every set, each question taking every kind of answer in turn across them.
std::vector<CodedRun> Runs() {
    const std::vector<FirstAnswer> kinds = EveryKind();
    std::vector<CodedRun> runs;
    for (int set = 0; set < SetCount; ++set) {
        CodedRun run;
        run.set = set;
        for (std::size_t q = 0; q < run.answers.size(); ++q) {
            run.answers[q] = kinds[(static_cast<std::size_t>(set) * 3 + q) % kinds.size()];
        }
        runs.push_back(run);
    }
    // The extremes: all right, all none, the last set with the last value.
    runs.push_back(CodedRun{});
    CodedRun right;
    right.set = 59;
    right.answers.fill(Answer(Kind::Right));
    runs.push_back(right);
    CodedRun last;
    last.set = 59;
    last.answers.fill(Wrong(Decimal{2999, 2}));
    runs.push_back(last);
    return runs;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return text;
}

TEST(ResultCode, EveryRunReadsBackAsWritten) {
    for (const CodedRun& run : Runs()) {
        const std::string code = WriteResultCode(run);
        SCOPED_TRACE(code);
        ASSERT_EQ(code.size(), ResultCodeLength);
        EXPECT_EQ(code.find_first_not_of("0123456789ACDEFHJKMNPRTUWXY"), std::string::npos);
        EXPECT_TRUE(code[0] >= 'A' && code[0] <= 'Z'); // never read as a number
        for (const std::string& typed : {code, Lower(code)}) {
            const CodeReading read = ReadResultCode(typed);
            ASSERT_TRUE(read.run.has_value()) << typed;
            EXPECT_EQ(read.refusal, CodeRefusal::None);
            EXPECT_EQ(*read.run, run) << typed;
        }
    }
}

// A value beyond what the code keeps is written as a wrong answer only.
TEST(ResultCode, ValuesNotKeptAreWrittenAsWrongOnly) {
    for (const Decimal value :
         {Decimal{3000, 0}, Decimal{3000, 1}, Decimal{3000, 2}, Decimal{1, 3}, Decimal{-1, 0}}) {
        EXPECT_FALSE(KeptInCode(value)) << DecimalText(value);
        CodedRun run;
        run.set = 7;
        run.answers[4] = Wrong(value);
        CodedRun kept = run;
        kept.answers[4].value.reset();
        EXPECT_EQ(ReadResultCode(WriteResultCode(run)).run, kept) << DecimalText(value);
    }
}

// Characters a pupil may take for one another read alike; every other
// change of one character, every character dropped or added and every two
// neighbours swapped is refused.
TEST(ResultCode, EveryCharacterChangedDroppedOrSwappedIsRefused) {
    const std::string same[] = {"0Oo0Qq", "1Ii1Ll", "2Zz", "5Ss", "6Gg", "8Bb", "UuVv"};
    auto alike = [&](char a, char b) {
        if (Lower(std::string(1, a)) == Lower(std::string(1, b))) {
            return true;
        }
        for (const std::string& group : same) {
            if (group.find(a) != std::string::npos && group.find(b) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    std::string others = "-_ .+=@\t日";
    for (char c = '0'; c <= '9'; ++c) {
        others += c;
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        others += std::string{c, static_cast<char>(c - 'A' + 'a')};
    }
    for (const CodedRun& run : Runs()) {
        const std::string code = WriteResultCode(run);
        SCOPED_TRACE(code);
        for (std::size_t i = 0; i < code.size(); ++i) {
            for (const char c : others) {
                std::string changed = code;
                changed[i] = c;
                const CodeReading read = ReadResultCode(changed);
                if (alike(c, code[i])) {
                    EXPECT_EQ(read.run, run) << changed;
                } else {
                    EXPECT_FALSE(read.run.has_value()) << changed;
                    EXPECT_NE(read.refusal, CodeRefusal::None) << changed;
                }
            }
            std::string dropped = code;
            dropped.erase(i, 1);
            EXPECT_EQ(ReadResultCode(dropped).refusal, CodeRefusal::WrongLength) << dropped;
            EXPECT_FALSE(FindResultCode("田中 " + dropped).reading.run) << dropped;
            std::string added = code;
            added.insert(i, 1, 'X');
            EXPECT_FALSE(ReadResultCode(added).run) << added;
            if (i + 1 < code.size() && code[i] != code[i + 1]) {
                std::string swapped = code;
                std::swap(swapped[i], swapped[i + 1]);
                EXPECT_EQ(ReadResultCode(swapped).refusal, CodeRefusal::BadCheck) << swapped;
            }
        }
    }
}

// In a line of other text, grouped or not, in either case; where a line has
// no code, or a refused one, why.
TEST(ResultCode, FoundInALineOfOtherText) {
    CodedRun run;
    run.set = 23;
    run.answers[0] = Answer(Kind::Right);
    run.answers[3] = Answer(Kind::Slip, Slip::FrontFace);
    run.answers[9] = Wrong(Decimal{125, 1});
    const std::string code = WriteResultCode(run);
    auto grouped = [&](char separator) {
        std::string text;
        for (std::size_t i = 0; i < code.size(); i += 4) {
            text += (i > 0 ? std::string(1, separator) : "") + code.substr(i, 4);
        }
        return text;
    };
    std::string badCheck = code;
    badCheck[10] = badCheck[10] == 'A' ? 'C' : 'A';
    // A later format: another first letter, with a good check.
    std::string later = code;
    later[0] = 'E';
    for (int v = 0; v < 27 * 27 && !ReadResultCode(later).run; ++v) {
        const std::string_view alphabet = "0123456789ACDEFHJKMNPRTUWXY";
        later[30] = alphabet[static_cast<std::size_t>(v / 27)];
        later[31] = alphabet[static_cast<std::size_t>(v % 27)];
        if (ReadResultCode(later).refusal == CodeRefusal::LaterVersion) {
            break;
        }
    }
    ASSERT_EQ(ReadResultCode(later).refusal, CodeRefusal::LaterVersion);
    const struct {
        std::string line;
        CodeRefusal refusal;
        std::string before, after; // the line's text around the code
    } cases[] = {
        {code, CodeRefusal::None, "", ""},
        {"田中\t" + code + "\t2024/05/01 9:03", CodeRefusal::None, "田中\t", "\t2024/05/01 9:03"},
        {"Tanaka Taro " + Lower(code), CodeRefusal::None, "Tanaka Taro ", ""},
        {"Taro " + grouped(' ') + " 3-2", CodeRefusal::None, "Taro ", " 3-2"},
        {"\"" + grouped('-') + "\",Sato", CodeRefusal::None, "\"", "\",Sato"},
        {"3年2組 鈴木", CodeRefusal::NoCode, "", ""},
        {"Student name and result code", CodeRefusal::NoCode, "", ""},
        {"", CodeRefusal::NoCode, "", ""},
        {"鈴木 " + code.substr(0, 31), CodeRefusal::WrongLength, "", ""},
        {"鈴木 " + code + "X", CodeRefusal::WrongLength, "", ""},
        {"鈴木 " + badCheck, CodeRefusal::BadCheck, "", ""},
        {"鈴木 " + later, CodeRefusal::LaterVersion, "", ""},
    };
    for (const auto& c : cases) {
        const CodeInLine found = FindResultCode(c.line);
        EXPECT_EQ(found.reading.refusal, c.refusal) << c.line;
        ASSERT_EQ(found.reading.run.has_value(), c.refusal == CodeRefusal::None) << c.line;
        if (found.reading.run) {
            EXPECT_EQ(*found.reading.run, run) << c.line;
            EXPECT_EQ(c.line.substr(0, found.begin), c.before);
            EXPECT_EQ(c.line.substr(found.end), c.after);
        }
    }
}

} // namespace
