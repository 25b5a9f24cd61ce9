#include "host/SetTitle.h"

#include "form/FormLayout.h"
#include "form/NumberText.h"

std::string FormTitle(std::optional<int> set) {
    std::string title(FormLayout::Title);
    if (set) {
        title += "（セット" + PlainNumberText(*set) + "）";
    }
    return title;
}
