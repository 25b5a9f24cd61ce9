#include "host/Announcement.h"

#include "form/FormLayout.h"

namespace {

// A sentence ends where a sighted pupil's eye moves on: a screen reader
// pauses there.
constexpr std::string_view Stop = "。";

std::string_view Caption(std::string_view name) {
    return FormLayout::Controls[FormLayout::IndexNamed(name)].text;
}

} // namespace

std::string GradedAnnouncement(std::string_view mark, std::string_view correction,
                               std::string_view score) {
    // The score label's words either side of the blanks its box covers:
    // 得点 … 点.
    const std::string_view label = Caption("Label7");
    const FormLayout::BlankRow blanks = FormLayout::FindBlankRow(label);
    std::string text(mark);
    text += Stop;
    if (!correction.empty()) {
        text += correction;
        text += Stop;
    }
    text += label.substr(0, blanks.first);
    text += score;
    text += label.substr(blanks.end);
    return text;
}

std::string QuestionAnnouncement(int number, std::string_view figure, std::string_view weight) {
    std::string text = "第" + std::to_string(number) + "問";
    text += Stop;
    text += figure;
    text += Stop;
    text += Caption("Label3");
    text += weight;
    text += Caption("Label4");
    return text;
}
