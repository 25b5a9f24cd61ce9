#include "host/FormHost.h"

#include "form/NumberText.h"
#include "host/Announcement.h"

FormHost::FormHost(Drawing::ByteOrder order, Clock clock)
    : form_(*this), clock_(clock),
      drawing_(FormLayout::Width, FormLayout::Height, FormLayout::Black, order) {}

void FormHost::Load() {
    form_.Form_Load();
}

bool FormHost::FollowScreenRatio(double ratio) {
    if (Drawing::UsableRatio(ratio) == drawing_.Ratio()) {
        return false;
    }
    drawing_.SetRatio(ratio);
    return true;
}

FormHost::CaptionParts FormHost::SplitCaption(std::string_view caption) {
    const FormLayout::BlankRow row = FormLayout::FindBlankRow(caption);
    if (row.count == 0) {
        return {caption, {}, {}, 0};
    }
    return {caption.substr(0, row.first), caption.substr(row.first, row.end - row.first),
            caption.substr(row.end), row.count};
}

bool FormHost::Activate() {
    if (activated_ || form_.Ended()) {
        return false;
    }
    activated_ = true;
    form_.Form_Activate();
    return true;
}

void FormHost::Press(const FormLayout::ControlEntry& button) {
    if (form_.Ended()) {
        return; // the form is gone; the handlers would do nothing
    }
    switch (button.action) {
    case FormLayout::Action::Quit:
        form_.Command1_Click();
        break;
    case FormLayout::Action::Input:
        form_.Command3_Click();
        RecordGrading();
        AnnounceGrading();
        break;
    case FormLayout::Action::Next: {
        const int question = form_.State().QuestionNumber;
        form_.Command5_Click();
        // Ignored while the weight box is empty; the tenth ends the run.
        if (!form_.Ended() && form_.State().QuestionNumber != question) {
            AnnounceQuestion();
        }
        break;
    }
    case FormLayout::Action::Key:
        form_.Command2_Click(button.index);
        break;
    case FormLayout::Action::None:
        break;
    }
    if (form_.Ended()) {
        Announce(EndAnnouncement(PlainNumberText(form_.State().Score)));
    }
}

void FormHost::AnnounceGrading() {
    const Form1::Variables& quiz = form_.State();
    const std::string mark = GetText({ControlName::Text2, quiz.QuestionNumber});
    Announce(GradedAnnouncement(mark, mark == Form1::WrongMark ? form_.CorrectAnswer() : "",
                                PlainNumberText(quiz.Score)));
}

void FormHost::RecordGrading() {
    const int question = form_.State().QuestionNumber;
    RunResult::Answer& answer = result_.answers[static_cast<std::size_t>(question - 1)];
    if (!answer.graded) {
        answer.graded = true;
        answer.entry = GetText({ControlName::Text4});
        answer.right = GetText({ControlName::Text2, question}) == Form1::RightMark;
    }
    result_.score = form_.State().Score;
}

void FormHost::AnnounceQuestion() {
    Announce(QuestionAnnouncement(form_.State().QuestionNumber, figureWords_,
                                  GetText({ControlName::Text3})));
}

void FormHost::DrawLine(int x1, int y1, int x2, int y2, Colour colour) {
    drawing_.Line(x1, y1, x2, y2, colour);
    DrawingChanged();
}

void FormHost::DrawBox(int x1, int y1, int x2, int y2, Colour colour) {
    drawing_.Box(x1, y1, x2, y2, colour);
    DrawingChanged();
}

void FormHost::ClearDrawing() {
    drawing_.Clear();
    DrawingChanged();
}

void FormHost::DescribeFigure(std::string_view words) {
    figureWords_ = std::string(words);
    FigureDescribed();
}

void FormHost::SeedRandom(int seed) {
    random_.Seed(seed);
}

double FormHost::NextRandom() {
    return random_.Next();
}

int FormHost::ClockSeconds() {
    // Read once, as the run starts: the second is the set it poses.
    result_.set = chosenSet_ ? *chosenSet_ : clock_();
    return result_.set;
}
