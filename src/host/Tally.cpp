#include "host/Tally.h"

#include <initializer_list>
#include <utility>

#include "form/NumberText.h"
#include "host/TextParts.h"
#include "quiz/EntryValue.h"

namespace {

// What may stand between a code and the rest of its line: blanks, tabs, a
// spreadsheet's or a chat's separators and quotes.
constexpr std::string_view Separators[] = {" ",  "\t", "\v", "\f", ",",  ";", "|",
                                           "\"", "'",  "　", "、", "，", "："};

std::string_view Trimmed(std::string_view text) {
    for (bool more = true; more && !text.empty();) {
        more = false;
        for (const std::string_view s : Separators) {
            if (text.starts_with(s)) {
                text.remove_prefix(s.size());
                more = true;
            }
            if (text.ends_with(s)) {
                text.remove_suffix(s.size());
                more = true;
            }
        }
    }
    return text;
}

// Blanks, tabs and ideographic spaces only.
bool Blank(std::string_view line) {
    for (bool more = true; more;) {
        more = false;
        for (const std::string_view s : {" ", "\t", "\v", "\f", "　"}) {
            if (line.starts_with(s)) {
                line.remove_prefix(s.size());
                more = true;
            }
        }
    }
    return line.empty();
}

// The text with each byte that begins no well-formed UTF-8 character as
// U+FFFD.
std::string ValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const char32_t c = DecodeUtf8(text, i, length);
        valid += Malformed(c, length) ? "\uFFFD" : text.substr(i, length);
    }
    return valid;
}

SetTally& SetOf(Tally& tally, int set) {
    auto at = std::lower_bound(tally.sets.begin(), tally.sets.end(), set,
                               [](const SetTally& s, int n) { return s.set < n; });
    if (at == tally.sets.end() || at->set != set) {
        at = tally.sets.insert(at, SetTally{});
        at->set = set;
        at->problems = PoseSet(set);
    }
    return *at;
}

void Count(QuestionTally& question, const FirstAnswer& answer, const PosedProblem& problem) {
    if (answer.kind == FirstAnswer::Kind::None) {
        return;
    }
    ++question.answered;
    if (answer.kind == FirstAnswer::Kind::Right) {
        ++question.right;
        return;
    }
    WrongAnswerCount wrong;
    if (answer.kind == FirstAnswer::Kind::Slip) {
        wrong.value = SlipsOf(problem)[static_cast<std::size_t>(answer.slip)];
        wrong.diagnosis.slips = 1U << static_cast<unsigned>(answer.slip);
    } else {
        wrong.value = answer.value;
        if (wrong.value) {
            wrong.diagnosis = Diagnose(SlipsOf(problem), wrong.value);
        }
    }
    for (WrongAnswerCount& seen : question.wrong) {
        if (seen.value == wrong.value && seen.diagnosis.slips == wrong.diagnosis.slips) {
            ++seen.count;
            return;
        }
    }
    wrong.count = 1;
    question.wrong.push_back(wrong);
}

// A CSV field, quoted, a formula's start defused.
void AddField(std::string& csv, std::string_view field, bool first = false) {
    if (!first) {
        csv += ',';
    }
    csv += '"';
    for (const std::string_view start : {"=", "+", "-", "@", "\t", "\r", "＝", "＋", "－", "＠"}) {
        if (field.starts_with(start)) {
            csv += '\'';
            break;
        }
    }
    for (const char c : field) {
        csv += c;
        if (c == '"') {
            csv += '"';
        }
    }
    csv += '"';
}

} // namespace

Tally TallyCodes(std::string_view given) {
    const std::string valid = ValidUtf8(given);
    std::string_view text = valid;
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    Tally tally;
    std::vector<std::string> codes; // of each pupil, as written
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (Blank(line)) {
            continue;
        }
        const CodeInLine found = FindResultCode(line);
        if (!found.reading.run) {
            tally.refused.push_back({number, std::string(Trimmed(line)), found.reading.refusal});
            continue;
        }
        TallyPupil pupil{.line = number, .label = {}, .run = *found.reading.run, .rightFirst = 0};
        const std::string_view before = Trimmed(line.substr(0, found.begin));
        const std::string_view after = Trimmed(line.substr(found.end));
        AppendParts(pupil.label, {before, before.empty() || after.empty() ? "" : " ", after});
        std::string code = WriteResultCode(pupil.run);
        bool repeated = false;
        for (std::size_t p = 0; p < tally.pupils.size() && !repeated; ++p) {
            if (codes[p] == code && tally.pupils[p].label == pupil.label) {
                tally.repeated.push_back({number, tally.pupils[p].line});
                repeated = true;
            }
        }
        if (repeated) {
            continue;
        }
        SetTally& set = SetOf(tally, pupil.run.set);
        for (std::size_t q = 0; q < pupil.run.answers.size(); ++q) {
            const FirstAnswer& answer = pupil.run.answers[q];
            pupil.rightFirst += answer.kind == FirstAnswer::Kind::Right ? 1 : 0;
            Count(set.questions[q], answer, set.problems[q]);
        }
        set.pupils.push_back(tally.pupils.size());
        tally.pupils.push_back(std::move(pupil));
        codes.push_back(std::move(code));
    }
    // The commonest first, ties in the order met: an insertion sort, which
    // keeps that order, in a fraction of std::stable_sort's code in the
    // page's module (a question has a few wrong answers).
    for (SetTally& set : tally.sets) {
        for (QuestionTally& question : set.questions) {
            std::vector<WrongAnswerCount>& wrong = question.wrong;
            for (std::size_t i = 1; i < wrong.size(); ++i) {
                for (std::size_t j = i; j > 0 && wrong[j - 1].count < wrong[j].count; --j) {
                    std::swap(wrong[j - 1], wrong[j]);
                }
            }
        }
    }
    return tally;
}

std::string AnswerText(const FirstAnswer& answer, const PosedProblem& problem) {
    switch (answer.kind) {
    case FirstAnswer::Kind::None:
        return "未回答";
    case FirstAnswer::Kind::Right:
        return PlainNumberText(problem.density);
    case FirstAnswer::Kind::Slip:
        if (const auto value = SlipsOf(problem)[static_cast<std::size_t>(answer.slip)]) {
            return DecimalText(*value);
        }
        return "?";
    case FirstAnswer::Kind::Wrong:
        break;
    }
    return answer.value ? DecimalText(*answer.value) : "?";
}

std::string_view MarkText(const FirstAnswer& answer) {
    switch (answer.kind) {
    case FirstAnswer::Kind::None:
        return "";
    case FirstAnswer::Kind::Right:
        return Form1::RightMark;
    default:
        return Form1::WrongMark;
    }
}

std::string ShareText(int part, int whole) {
    if (whole == 0) {
        return "－";
    }
    return PlainNumberText((200 * part + whole) / (2 * whole)) + "%";
}

std::string TallyCsv(const Tally& tally) {
    std::string csv = "\xEF\xBB\xBF";
    AddField(csv, "名前など", true);
    AddField(csv, "セット");
    AddField(csv, "1回目の正解数");
    for (int q = 1; q <= Form1::Questions; ++q) {
        const std::string n = PlainNumberText(q);
        AddField(csv, "問" + n + "の答え");
        AddField(csv, "問" + n + "の正誤");
    }
    csv += "\r\n";
    for (const TallyPupil& pupil : tally.pupils) {
        const ProblemSet problems = PoseSet(pupil.run.set);
        AddField(csv, pupil.label, true);
        AddField(csv, PlainNumberText(pupil.run.set));
        AddField(csv, PlainNumberText(pupil.rightFirst));
        for (std::size_t q = 0; q < pupil.run.answers.size(); ++q) {
            AddField(csv, AnswerText(pupil.run.answers[q], problems[q]));
            AddField(csv, MarkText(pupil.run.answers[q]));
        }
        csv += "\r\n";
    }
    return csv;
}

std::string_view SlipText(const Diagnosis& diagnosis) {
    if (const auto slip = diagnosis.Named()) {
        return SlipWords(*slip);
    }
    return diagnosis.Ambiguous() ? "どのつまずきか決まらない" : "その他";
}

std::string TallySummary(const Tally& tally) {
    std::string text;
    AppendParts(text,
                {"集計: ", PlainDigits(static_cast<std::int64_t>(tally.pupils.size())), "人"});
    if (!tally.refused.empty()) {
        AppendParts(text, {"、読めなかった行 ",
                           PlainDigits(static_cast<std::int64_t>(tally.refused.size()))});
    }
    if (!tally.repeated.empty()) {
        AppendParts(text,
                    {"、同じ行 ", PlainDigits(static_cast<std::int64_t>(tally.repeated.size()))});
    }
    return text;
}

std::string TallyText(const Tally& tally) {
    std::string text = TallySummary(tally) + "\n";
    for (const SetTally& set : tally.sets) {
        AppendParts(text,
                    {"\nセット", PlainNumberText(set.set), "（",
                     PlainNumberText(static_cast<std::int64_t>(set.pupils.size())), "人）\n"});
        for (std::size_t q = 0; q < set.questions.size(); ++q) {
            const QuestionTally& question = set.questions[q];
            const PosedProblem& p = set.problems[q];
            AppendParts(text,
                        {"  問", PlainNumberText(static_cast<std::int64_t>(q + 1)), "　",
                         p.weightText, "g重　横", PlainNumberText(p.across), "×奥",
                         PlainNumberText(p.deep), "×", PlainNumberText(p.layers), "段　正解",
                         PlainNumberText(p.density), "　答えた", PlainNumberText(question.answered),
                         "人　1回目の正解", PlainNumberText(question.right), "人（",
                         ShareText(question.right, question.answered), "）\n"});
            for (const WrongAnswerCount& wrong : question.wrong) {
                AppendParts(text, {"    ", wrong.value ? DecimalText(*wrong.value) : "?", "　",
                                   PlainNumberText(wrong.count), "人　", SlipText(wrong.diagnosis),
                                   "\n"});
            }
        }
        text += "  人ごと\n";
        for (const std::size_t index : set.pupils) {
            const TallyPupil& pupil = tally.pupils[index];
            AppendParts(text, {"    ", pupil.label.empty() ? "（名前なし）" : pupil.label, "　",
                               PlainNumberText(pupil.rightFirst), "/",
                               PlainNumberText(Form1::Questions), "　"});
            for (const FirstAnswer& answer : pupil.run.answers) {
                const std::string_view mark = MarkText(answer);
                text += mark.empty() ? "－" : mark;
            }
            text += "\n";
        }
    }
    if (!tally.refused.empty()) {
        text += "\n読めなかった行\n";
        for (const RefusedLine& line : tally.refused) {
            AppendParts(text, {"  ", RefusedLineText(line), "\n"});
        }
    }
    if (!tally.repeated.empty()) {
        AppendParts(text, {"\n", RepeatedLinesWords, "\n"});
        for (const RepeatedLine& line : tally.repeated) {
            AppendParts(text, {"  ", RepeatedLineText(line), "\n"});
        }
    }
    return text;
}

std::string RefusedLineText(const RefusedLine& line) {
    std::string text;
    AppendParts(text, {PlainNumberText(static_cast<std::int64_t>(line.line)), "行目「", line.text,
                       "」: ", RefusalWords(line.refusal)});
    return text;
}

std::string RepeatedLineText(const RepeatedLine& line) {
    std::string text;
    AppendParts(text, {PlainNumberText(static_cast<std::int64_t>(line.line)), "行目（",
                       PlainNumberText(static_cast<std::int64_t>(line.first)), "行目と同じ）"});
    return text;
}
