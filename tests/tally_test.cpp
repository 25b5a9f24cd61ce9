// The teacher's tally: pasted lines read as a teacher pastes them, counted
// per set and question, and the CSV as a real reader reads it back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/Tally.h"

namespace {

using Kind = FirstAnswer::Kind;

FirstAnswer Answer(Kind kind, Slip slip = {}, std::optional<Decimal> value = {}) {
    return {.kind = kind, .slip = slip, .value = value};
}

CodedRun Run(int set, std::initializer_list<std::pair<std::size_t, FirstAnswer>> changes) {
    CodedRun run;
    run.set = set;
    run.answers.fill(Answer(Kind::Right));
    for (const auto& [q, answer] : changes) {
        run.answers[q] = answer;
    }
    return run;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return text;
}

std::string Grouped(const std::string& code, char separator) {
    std::string text;
    for (std::size_t i = 0; i < code.size(); i += 4) {
        text += (i > 0 ? std::string(1, separator) : "") + code.substr(i, 4);
    }
    return text;
}

const Decimal Big{2999, 0}, Bigger{2998, 0}; // no slip, no density
const std::string A = WriteResultCode(Run(23, {}));
const std::string B = WriteResultCode(Run(23, {{0, Answer(Kind::Slip, Slip::PointRight)},
                                               {1, Answer(Kind::Wrong, {}, Bigger)},
                                               {2, Answer(Kind::None)}}));
const std::string C = WriteResultCode(Run(5, {{0, Answer(Kind::Wrong)}, {9, Answer(Kind::None)}}));
const std::string D = WriteResultCode(Run(23, {{1, Answer(Kind::Wrong, {}, Big)}}));

std::string Damaged(std::string code) {
    code[12] = code[12] == 'A' ? 'C' : 'A';
    return code;
}

// A paste as it comes: a byte-order mark, CRLF, a header, blank lines, a
// name before and a time after, codes in lower case and in groups, a line
// pasted twice, the same code under another name, a mistyped and a cut one.
const std::string Paste = "\xEF\xBB\xBF"
                          "出席番号,名前,コード\r\n"
                          "1,田中," +
                          A +
                          "\r\n"
                          "\r\n"
                          "  \t　\r\n"
                          "佐藤\t" +
                          Lower(B) +
                          "\t9:03\r\n"
                          "1,田中," +
                          A +
                          "\r\n"
                          "鈴木 " +
                          A +
                          "\n"
                          "高橋 " +
                          Damaged(B) +
                          "\n"
                          "伊藤 " +
                          Grouped(C, '-') +
                          "\n"
                          "渡辺、" +
                          Grouped(D, ' ') + "\n" + B.substr(0, 30) +
                          "\n"
                          "\"小林\"," +
                          D;

TEST(Tally, EachLineIsAPupilARefusalOrARepeat) {
    const Tally tally = TallyCodes(Paste);
    const struct {
        std::size_t line;
        const char* label;
        int set, rightFirst;
    } pupils[] = {{2, "1,田中", 23, 10}, {5, "佐藤 9:03", 23, 7}, {7, "鈴木", 23, 10},
                  {9, "伊藤", 5, 8},     {10, "渡辺", 23, 9},     {12, "小林", 23, 9}};
    ASSERT_EQ(tally.pupils.size(), std::size(pupils));
    for (std::size_t i = 0; i < std::size(pupils); ++i) {
        EXPECT_EQ(tally.pupils[i].line, pupils[i].line);
        EXPECT_EQ(tally.pupils[i].label, pupils[i].label);
        EXPECT_EQ(tally.pupils[i].run.set, pupils[i].set);
        EXPECT_EQ(tally.pupils[i].rightFirst, pupils[i].rightFirst);
    }
    const struct {
        std::size_t line;
        CodeRefusal refusal;
    } refused[] = {
        {1, CodeRefusal::NoCode}, {8, CodeRefusal::BadCheck}, {11, CodeRefusal::WrongLength}};
    ASSERT_EQ(tally.refused.size(), std::size(refused));
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_EQ(tally.refused[i].line, refused[i].line);
        EXPECT_EQ(tally.refused[i].refusal, refused[i].refusal);
    }
    EXPECT_EQ(tally.refused[0].text, "出席番号,名前,コード");
    ASSERT_EQ(tally.repeated.size(), 1U);
    EXPECT_EQ(tally.repeated[0].line, 6U);
    EXPECT_EQ(tally.repeated[0].first, 2U);
    EXPECT_TRUE(TallyCodes("").pupils.empty());
    EXPECT_TRUE(TallyCodes("\n \n").refused.empty());
}

// A file saved in another encoding (Shift_JIS from a spreadsheet, Latin-1)
// or cut mid-character: each byte that begins no UTF-8 character is read as
// U+FFFD, in a pupil's label and in a refused line alike, so that what the
// tally prints and writes is UTF-8; the codes are read all the same.
TEST(Tally, BytesThatAreNotUtf8ReadAsReplacementCharacters) {
    const struct {
        std::string given, read;
    } labels[] = {
        {"\x93\x63\x92\x86", "\uFFFDc\uFFFD\uFFFD"}, // 田中 in Shift_JIS
        {"caf\xE9", "caf\uFFFD"},
        {"\xE7\x94", "\uFFFD\uFFFD"},                     // 田 cut
        {"\xC0\xB1", "\uFFFD\uFFFD"},                     // "1" overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"田中\uFFFD", "田中\uFFFD"},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(testing::PrintToString(l.given));
        const Tally tally = TallyCodes(l.given + " " + A + "\n" + l.given + "\n");
        ASSERT_EQ(tally.pupils.size(), 1U);
        EXPECT_EQ(tally.pupils[0].label, l.read);
        ASSERT_EQ(tally.refused.size(), 1U);
        EXPECT_EQ(tally.refused[0].text, l.read);
    }
}

TEST(Tally, CountsEachQuestionAndItsCommonestWrongAnswers) {
    const Tally tally = TallyCodes(Paste);
    ASSERT_EQ(tally.sets.size(), 2U);
    EXPECT_EQ(tally.sets[0].set, 5);
    const SetTally& s23 = tally.sets[1];
    EXPECT_EQ(s23.set, 23);
    EXPECT_EQ(s23.pupils, (std::vector<std::size_t>{0, 1, 2, 4, 5}));
    const struct {
        std::size_t question;
        int answered, right;
        std::vector<std::pair<std::optional<Decimal>, int>> wrong; // value, count
    } questions[] = {
        {0, 5, 4, {{std::nullopt, 1}}}, // the slip's value is checked below
        {1, 5, 2, {{Big, 2}, {Bigger, 1}}},
        {2, 4, 4, {}},
        {9, 5, 5, {}},
    };
    for (const auto& q : questions) {
        const QuestionTally& counted = s23.questions[q.question];
        EXPECT_EQ(counted.answered, q.answered) << q.question;
        EXPECT_EQ(counted.right, q.right) << q.question;
        ASSERT_EQ(counted.wrong.size(), q.wrong.size()) << q.question;
        for (std::size_t i = 0; i < q.wrong.size(); ++i) {
            if (q.wrong[i].first) {
                EXPECT_EQ(counted.wrong[i].value, q.wrong[i].first);
                EXPECT_TRUE(counted.wrong[i].diagnosis.Other());
            }
            EXPECT_EQ(counted.wrong[i].count, q.wrong[i].second);
        }
    }
    const WrongAnswerCount& slip = s23.questions[0].wrong[0];
    EXPECT_EQ(slip.diagnosis.Named(), Slip::PointRight);
    EXPECT_EQ(slip.value, (Decimal{s23.problems[0].density * 10, 0}));
    EXPECT_EQ(tally.sets[0].questions[0].wrong[0].value, std::nullopt); // not kept
}

// The rows of a CSV file as Python's csv module reads them.
std::vector<std::vector<std::string>> ReadBack(const std::string& csv) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tally_test_" + std::to_string(getpid()) + ".csv");
    std::ofstream(file, std::ios::binary) << csv;
    const std::string command = "/usr/bin/python3 " READ_CSV_SCRIPT " " + file.string();
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    EXPECT_EQ(pclose(pipe), 0);
    std::filesystem::remove(file);
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    for (const char c : out) {
        if (c == '\x1e') {
            rows.emplace_back(1);
        } else if (c == '\x1f') {
            rows.back().emplace_back();
        } else {
            rows.back().back() += c;
        }
    }
    return rows;
}

TEST(Tally, CsvReadsBackOneRowAPupilWithLabelsSafe) {
    const struct {
        std::string label, read;
    } labels[] = {
        {"田中", "田中"},
        {"He said \"hi\"", "He said \"hi\""},
        {"a,b", "a,b"},
        {"two\r\nlines", "two\r\nlines"},
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+81 3", "'+81 3"},
        {"-1", "'-1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"＝全角", "'＝全角"},
        {"", ""},
    };
    Tally tally = TallyCodes(Paste);
    const TallyPupil sato = tally.pupils[1];
    tally.pupils.clear();
    for (const auto& l : labels) {
        tally.pupils.push_back(sato);
        tally.pupils.back().label = l.label;
    }
    const std::string csv = TallyCsv(tally);
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF\"名前など\","));
    EXPECT_TRUE(csv.ends_with("\"\r\n"));
    const std::vector<std::vector<std::string>> rows = ReadBack(csv);
    ASSERT_EQ(rows.size(), std::size(labels) + 1);
    ASSERT_EQ(rows[0].size(), 23U);
    EXPECT_EQ(rows[0][3], "問1の答え");
    const std::string density = std::to_string(tally.sets[1].problems[0].density);
    const std::vector<std::string> answers{density + "0",
                                           "×",
                                           "2998",
                                           "×",
                                           "未回答",
                                           "",
                                           std::to_string(tally.sets[1].problems[3].density),
                                           "○"};
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        const std::vector<std::string>& row = rows[i + 1];
        ASSERT_EQ(row.size(), 23U) << labels[i].label;
        EXPECT_EQ(row[0], labels[i].read);
        EXPECT_EQ(row[1], "23");
        EXPECT_EQ(row[2], "7");
        EXPECT_EQ(std::vector<std::string>(row.begin() + 3, row.begin() + 11), answers);
    }
}

// The text for a terminal: each set's questions with their counts and
// commonest wrong answers, each pupil's marks, and every line refused or
// repeated.
TEST(Tally, TextForATerminal) {
    const std::string text = TallyText(TallyCodes(Paste));
    const PosedProblem p = PoseSet(23)[1];
    for (const std::string& expected : {
             std::string("集計: 6人、読めなかった行 3、同じ行 1\n"),
             std::string("\nセット5（1人）\n"),
             std::string("\nセット23（5人）\n"),
             "  問2　" + p.weightText + "g重　横" + std::to_string(p.across) + "×奥" +
                 std::to_string(p.deep) + "×" + std::to_string(p.layers) + "段　正解" +
                 std::to_string(p.density) +
                 "　答えた5人　1回目の正解2人（40%）\n"
                 "    2999　2人　その他\n"
                 "    2998　1人　その他\n",
             std::string("    佐藤 9:03　7/10　××－○○○○○○○\n"),
             std::string("  8行目「高橋 ") + Damaged(B) +
                 "」: コードの文字が違います（打ち間違い）\n",
             std::string("  6行目（2行目と同じ）\n"),
         }) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n---\n" << text;
    }
}

// A share of right first answers as a whole percentage, rounded half up;
// a question nobody answered has none, not 0%.
TEST(Tally, ShareOfRightFirstAnswers) {
    const struct {
        int part, whole;
        std::string_view text;
    } cases[] = {{0, 0, "－"},  {0, 3, "0%"},  {1, 3, "33%"}, {2, 3, "67%"},
                 {1, 8, "13%"}, {2, 5, "40%"}, {5, 5, "100%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShareText(c.part, c.whole), c.text) << c.part << "/" << c.whole;
    }
    // A pupil who answered nothing: each question answered by none.
    const std::string text = TallyText(TallyCodes(WriteResultCode(CodedRun{.set = 5})));
    EXPECT_NE(text.find("答えた0人　1回目の正解0人（－）\n"), std::string::npos) << text;
}

} // namespace
