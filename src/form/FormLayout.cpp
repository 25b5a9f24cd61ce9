#include "form/FormLayout.h"

#include <cmath>

namespace FormLayout {

const ControlEntry* FindRow(std::string_view name) {
    const std::size_t row = IndexNamed(name);
    return row < Controls.size() ? &Controls[row] : nullptr;
}

int BlankNarrowing(double excess, int count) {
    return excess > 0 && count > 0 ? static_cast<int>(std::ceil(excess / count)) : 0;
}

} // namespace FormLayout
