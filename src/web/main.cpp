// The density drill as a web page: one PageForm over the page's elements.
#include <emscripten/bind.h>
#include <string>

#include "web/PageForm.h"

namespace {

PageForm* page = nullptr;

void OnPageEvent(emscripten::val event) {
    if (page != nullptr) {
        page->HandleEvent(event);
    }
}

// The page's tests set the score label's caption as the quiz would set a
// caption, to see the page fit it as the window does.
void SetScoreCaption(std::string caption) {
    if (page != nullptr) {
        page->SetCaption({ControlName::Label7}, caption);
    }
}

} // namespace

// The page's event listeners call into C++ through onPageEvent.
EMSCRIPTEN_BINDINGS(page) {
    emscripten::function("onPageEvent", &OnPageEvent);
    emscripten::function("setScoreCaption", &SetScoreCaption);
}

int main() {
    // Lives as long as the page; the runtime stays after main returns.
    page = new PageForm();
    page->Show();
}
