// The density drill as a web page: one PageForm over the page's elements.
#include <emscripten/emscripten.h>

#include "web/PageForm.h"

namespace {

PageForm* page = nullptr;

} // namespace

// The page's listeners call into the program here (page_dom.js).
extern "C" EMSCRIPTEN_KEEPALIVE void PageEvent(int kind, int row) {
    if (page != nullptr) {
        page->HandleEvent(static_cast<PageEventKind>(kind), row);
    }
}

int main() {
    // Lives as long as the page; the runtime stays after main returns.
    page = new PageForm();
    page->Show();
}
