// The density drill as a web page: one PageForm over the page's elements.
#include <emscripten/bind.h>

#include "web/PageForm.h"

namespace {

PageForm* page = nullptr;

void OnPageEvent(emscripten::val event) {
    if (page != nullptr) {
        page->HandleEvent(event);
    }
}

} // namespace

// The page's event listeners call into C++ through this one function.
EMSCRIPTEN_BINDINGS(page) {
    emscripten::function("onPageEvent", &OnPageEvent);
}

int main() {
    // Lives as long as the page; the runtime stays after main returns.
    page = new PageForm();
    page->Show();
}
