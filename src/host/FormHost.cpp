#include "host/FormHost.h"

#include "host/Announcement.h"

FormHost::FormHost(Drawing::ByteOrder order)
    : form_(relay_), drawing_(FormLayout::Width, FormLayout::Height, FormLayout::Black, order) {}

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
    relay_.handled = {};
    switch (button.action) {
    case FormLayout::Action::Quit:
        form_.Command1_Click();
        break;
    case FormLayout::Action::Input:
        form_.Command3_Click();
        break;
    case FormLayout::Action::Next:
        form_.Command5_Click();
        break;
    case FormLayout::Action::Key:
        form_.Command2_Click(button.index);
        break;
    case FormLayout::Action::None:
        break;
    }
    if (form_.Ended()) {
        return; // the form is gone
    }
    const Relay::Handled& set = relay_.handled;
    if (!set.mark.empty()) {
        Announce(GradedAnnouncement(set.mark, set.correction, relay_.score));
    } else if (set.newFigure) {
        Announce(QuestionAnnouncement(form_.State().QuestionNumber, figureWords_, set.weight));
    }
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
    return chosenSet_ ? *chosenSet_ : LocalClockSeconds();
}

// The relay: every call goes on to the host as it is.

void FormHost::Relay::DrawLine(int x1, int y1, int x2, int y2, Colour colour) {
    host_.DrawLine(x1, y1, x2, y2, colour);
}

void FormHost::Relay::DrawBox(int x1, int y1, int x2, int y2, Colour colour) {
    host_.DrawBox(x1, y1, x2, y2, colour);
}

void FormHost::Relay::ClearDrawing() {
    host_.ClearDrawing();
}

void FormHost::Relay::DescribeFigure(std::string_view words) {
    handled.newFigure = true;
    host_.DescribeFigure(words);
}

std::string FormHost::Relay::GetText(Control box) const {
    return host_.GetText(box);
}

void FormHost::Relay::SetText(Control box, std::string_view text) {
    switch (box.name) {
    case ControlName::Text2:
        handled.mark = text;
        break;
    case ControlName::Text3:
        handled.weight = text;
        break;
    case ControlName::Text6:
        score = text;
        break;
    default:
        break;
    }
    host_.SetText(box, text);
}

void FormHost::Relay::SetCaption(Control label, std::string_view text) {
    if (label.name == ControlName::Label8) {
        handled.correction = text;
    }
    host_.SetCaption(label, text);
}

void FormHost::Relay::SetVisible(Control label, bool shown) {
    host_.SetVisible(label, shown);
}

void FormHost::Relay::SetPosition(Control box, int left, int top) {
    host_.SetPosition(box, left, top);
}

void FormHost::Relay::EndProgram() {
    host_.EndProgram();
}

void FormHost::Relay::SeedRandom(int seed) {
    host_.SeedRandom(seed);
}

double FormHost::Relay::NextRandom() {
    return host_.NextRandom();
}

int FormHost::Relay::ClockSeconds() {
    return host_.ClockSeconds();
}
