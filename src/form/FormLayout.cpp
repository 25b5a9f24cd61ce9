#include "form/FormLayout.h"

namespace FormLayout {

std::string NameOf(Control control) {
    switch (control.name) {
    case ControlName::Text1:
        return "Text1_" + std::to_string(control.index);
    case ControlName::Text2:
        return "Text2_" + std::to_string(control.index);
    case ControlName::Text3:
        return "Text3";
    case ControlName::Text4:
        return "Text4";
    case ControlName::Text6:
        return "Text6";
    case ControlName::Text7:
        return "Text7";
    case ControlName::Label8:
        return "Label8";
    }
    return {};
}

const ControlEntry* Find(std::string_view name) {
    for (const ControlEntry& control : Controls) {
        if (control.name == name) {
            return &control;
        }
    }
    return nullptr;
}

} // namespace FormLayout
