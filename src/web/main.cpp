// The density drill as a web page: one PageForm over the page's elements;
// or, where the address asks for it, a set's worksheet laid out for
// printing (#worksheet=N) or the teacher's tally of result codes (#tally)
// instead.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/SetTitle.h"
#include "host/Tally.h"
#include "host/Worksheet.h"
#include "web/PageForm.h"
#include "web/SheetMarkup.h"
#include "web/TallyMarkup.h"

namespace {

PageForm* page = nullptr;
// The set the address chose for the drill (#set=N), if any.
std::optional<int> chosenSet;

// The bytes page_take_value hands over after page_fragment_size or
// page_value_size said how many.
std::string Taken(int size) {
    std::string text(static_cast<std::size_t>(size), '\0');
    page_take_value(text.data());
    return text;
}

// Built only when the address asks for it: the drill's start does none of
// this work.
void ShowWorksheet(int set) {
    const std::vector<Worksheet::Page> pages = Worksheet::ForSet(set);
    page_set_title(pages.front().title.c_str());
    page_show_sheets(SheetMarkup::WorksheetView(set, pages).c_str());
}

// The tally's view, built only when the address asks for it; its counting
// is done when the teacher asks (CountCodes), on what the box holds then.
void ShowTally() {
    page_set_title(TallyMarkup::Title.data()); // a literal: ends with a zero byte
    page_show_tally(TallyMarkup::TallyView().c_str());
}

void CountCodes() {
    const Tally tally = TallyCodes(Taken(page_value_size(CodesElement)));
    page_set_markup(TallyElement, TallyMarkup::TallyResult(tally).c_str());
    const std::string csv = TallyCsv(tally);
    page_offer_download(csv.data(), static_cast<int>(csv.size()), TallyMarkup::CsvName.data());
}

} // namespace

// The page's listeners call into the program here (page_dom.js).
extern "C" EMSCRIPTEN_KEEPALIVE void PageEvent(int kind, int row) {
    if (static_cast<PageEventKind>(kind) == PageEventKind::Painted) {
        // Lives as long as the page.
        page = new PageForm(chosenSet);
        page->Show();
    } else if (static_cast<PageEventKind>(kind) == PageEventKind::Count) {
        CountCodes();
    } else if (page != nullptr) {
        page->HandleEvent(static_cast<PageEventKind>(kind), row);
    }
}

// The form is on the screen before the program takes it over; the runtime
// stays after main returns.
int main() {
    const SheetMarkup::Request request = SheetMarkup::ReadFragment(Taken(page_fragment_size()));
    page_follow_fragment();
    if (!request.refused.empty()) {
        page_warn(SheetMarkup::RefusedWarning(request.refused).c_str());
    }
    if (request.worksheet) {
        ShowWorksheet(*request.set);
        return 0;
    }
    if (request.tally) {
        ShowTally();
        return 0;
    }
    if (request.set) {
        chosenSet = request.set;
        page_set_title(FormTitle(chosenSet).c_str());
    }
    page_after_first_paint();
}
