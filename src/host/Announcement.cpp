#include "host/Announcement.h"

#include "form/FormLayout.h"
#include "form/NumberText.h"

namespace {

// A sentence ends where a sighted pupil's eye moves on: a screen reader
// pauses there.
constexpr std::string_view FullStop = "。";

constexpr std::string_view Caption(std::string_view name) {
    return FormLayout::Controls[FormLayout::IndexNamed(name)].text;
}

// The score label's words either side of the blanks its box covers (得点 …
// 点), and the words the weight box stands between, cut at compile time.
constexpr std::string_view ScoreCaption = Caption("Label7");
constexpr FormLayout::BlankRow ScoreBlanks = FormLayout::FindBlankRow(ScoreCaption);
constexpr std::string_view ScoreBefore = ScoreCaption.substr(0, ScoreBlanks.first);
constexpr std::string_view ScoreAfter = ScoreCaption.substr(ScoreBlanks.end);
constexpr std::string_view WeightBefore = Caption("Label3");
constexpr std::string_view WeightAfter = Caption("Label4");

} // namespace

std::string GradedAnnouncement(std::string_view mark, std::string_view correction,
                               std::string_view score) {
    std::string text(mark);
    text += FullStop;
    if (!correction.empty()) {
        text += correction;
        text += FullStop;
    }
    return text + ScoreWords(score);
}

std::string ScoreWords(std::string_view score) {
    std::string text(ScoreBefore);
    text += score;
    text += ScoreAfter;
    return text;
}

std::string EndAnnouncement(std::string_view score) {
    std::string text(EndedAnnouncement);
    text += FullStop;
    return text + ScoreWords(score);
}

std::string QuestionAnnouncement(int number, std::string_view figure, std::string_view weight) {
    std::string text = "第" + PlainNumberText(number) + "問";
    text += FullStop;
    text += figure;
    text += FullStop;
    text += WeightBefore;
    text += weight;
    text += WeightAfter;
    return text;
}
