#include "web/LoadedForm.h"

LoadedForm::LoadedForm() : FormHost(Drawing::ByteOrder::Rgba) {
    Load();
}

FormLayout::ControlEntry& LoadedForm::Row(Control control) {
    return rows_[FormLayout::IndexOf(control)];
}

std::string LoadedForm::GetText(Control box) const {
    return std::string(rows_[FormLayout::IndexOf(box)].text);
}

void LoadedForm::SetText(Control box, std::string_view text) {
    Row(box).text = texts_.emplace_back(text);
}

void LoadedForm::SetCaption(Control label, std::string_view text) {
    Row(label).text = texts_.emplace_back(text);
}

void LoadedForm::SetVisible(Control label, bool shown) {
    Row(label).visible = shown;
}

void LoadedForm::SetPosition(Control box, int left, int top) {
    FormLayout::ControlEntry& row = Row(box);
    row.rect.left = left;
    row.rect.top = top;
}
