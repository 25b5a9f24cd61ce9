// The density drill as a web page: one PageForm over the page's elements;
// or, where the address asks for it (#worksheet=N), a set's worksheet laid
// out for printing instead.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/SetTitle.h"
#include "host/Worksheet.h"
#include "web/PageForm.h"
#include "web/SheetMarkup.h"

namespace {

PageForm* page = nullptr;
// The set the address chose for the drill (#set=N), if any.
std::optional<int> chosenSet;

std::string Fragment() {
    std::string fragment(static_cast<std::size_t>(page_fragment_size()), '\0');
    page_take_value(fragment.data());
    return fragment;
}

// Built only when the address asks for it: the drill's start does none of
// this work.
void ShowWorksheet(int set) {
    const std::vector<Worksheet::Page> pages = Worksheet::ForSet(set);
    page_set_title(pages.front().title.c_str());
    page_show_sheets(SheetMarkup::WorksheetView(set, pages).c_str());
}

} // namespace

// The page's listeners call into the program here (page_dom.js).
extern "C" EMSCRIPTEN_KEEPALIVE void PageEvent(int kind, int row) {
    if (static_cast<PageEventKind>(kind) == PageEventKind::Painted) {
        // Lives as long as the page.
        page = new PageForm(chosenSet);
        page->Show();
    } else if (page != nullptr) {
        page->HandleEvent(static_cast<PageEventKind>(kind), row);
    }
}

// The form is on the screen before the program takes it over; the runtime
// stays after main returns.
int main() {
    const SheetMarkup::Request request = SheetMarkup::ReadFragment(Fragment());
    page_follow_fragment();
    if (!request.refused.empty()) {
        page_warn(SheetMarkup::RefusedWarning(request.refused).c_str());
    }
    if (request.worksheet) {
        ShowWorksheet(*request.set);
        return 0;
    }
    if (request.set) {
        chosenSet = request.set;
        page_set_title(FormTitle(chosenSet).c_str());
    }
    page_after_first_paint();
}
