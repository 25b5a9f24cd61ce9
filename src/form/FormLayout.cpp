#include "form/FormLayout.h"

#include <cmath>

namespace FormLayout {

const ControlEntry* FindRow(std::string_view name) {
    const std::size_t row = IndexNamed(name);
    return row < Controls.size() ? &Controls[row] : nullptr;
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
