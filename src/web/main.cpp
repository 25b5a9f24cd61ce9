// The density drill as a web page: one PageForm over the page's elements.
#include <emscripten/emscripten.h>

#include "web/PageForm.h"

namespace {

PageForm* page = nullptr;

} // namespace

// The page's listeners call into the program here (page_dom.js).
extern "C" EMSCRIPTEN_KEEPALIVE void PageEvent(int kind, int row) {
    if (static_cast<PageEventKind>(kind) == PageEventKind::Painted) {
        // Lives as long as the page.
        page = new PageForm();
        page->Show();
    } else if (page != nullptr) {
        page->HandleEvent(static_cast<PageEventKind>(kind), row);
    }
}

// The form is on the screen before the program takes it over; the runtime
// stays after main returns.
int main() {
    page_after_first_paint();
}
