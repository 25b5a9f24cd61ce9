#include "form/FormLayout.h"

#include <cmath>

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
    case ControlName::Label7:
        return "Label7";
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

BlankRow FindBlankRow(std::string_view caption) {
    const std::size_t first = caption.find(IdeographicSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    BlankRow row{first, first, 0};
    while (caption.substr(row.end, IdeographicSpace.size()) == IdeographicSpace) {
        row.end += IdeographicSpace.size();
        ++row.count;
    }
    return row;
}

int BlankNarrowing(double excess, int count) {
    return excess > 0 && count > 0 ? static_cast<int>(std::ceil(excess / count)) : 0;
}

} // namespace FormLayout
