// Puts the form into the page's template at build time: the title, the
// form's style rules and its markup, made by PageMarkup from the control
// table as start-up leaves it, and the worksheet view's page size from the
// worksheet's layout (SheetMarkup). Built by em++ and run under Node.js, which
// the page's build has already, with the same compiler and code as the page.
//
// Usage: make_form TEMPLATE OUTPUT
// TEMPLATE holds @TITLE@, @FORM_STYLE@, @FORM@ and @SHEET_STYLE@, each once.
#include <cstdio>
#include <string>
#include <string_view>

#include "web/LoadedForm.h"
#include "web/PageMarkup.h"
#include "web/SheetMarkup.h"

namespace {

bool Read(const char* path, std::string& text) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        text.append(block, got);
    }
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

bool Write(const char* path, std::string_view text) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

bool ReplaceOnce(std::string& text, std::string_view mark, const std::string& value) {
    const std::size_t at = text.find(mark);
    if (at == std::string::npos || text.find(mark, at + 1) != std::string::npos) {
        std::fprintf(stderr, "make_form: the template must hold %.*s once\n",
                     static_cast<int>(mark.size()), mark.data());
        return false;
    }
    text.replace(at, mark.size(), value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_form TEMPLATE OUTPUT\n");
        return 2;
    }
    std::string page;
    if (!Read(argv[1], page)) {
        std::fprintf(stderr, "make_form: cannot read %s\n", argv[1]);
        return 1;
    }
    const LoadedForm form;
    if (!ReplaceOnce(page, "@TITLE@", PageMarkup::Escaped(FormLayout::Title)) ||
        !ReplaceOnce(page, "@FORM_STYLE@", PageMarkup::FormStyle(form.Rows())) ||
        !ReplaceOnce(page, "@FORM@", PageMarkup::FormMarkup(form.Rows())) ||
        !ReplaceOnce(page, "@SHEET_STYLE@", SheetMarkup::SheetStyle())) {
        return 1;
    }
    if (!Write(argv[2], page)) {
        std::fprintf(stderr, "make_form: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
