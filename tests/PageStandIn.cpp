#include "PageStandIn.h"

#include <algorithm>
#include <cstring>

#include "form/RandomSource.h"
#include "web/PageDom.h"

namespace {

StandInPage page;
// A box's text between page_value_size and page_take_value.
std::string value;
std::map<int, std::string> values;

} // namespace

StandInPage& Page() {
    return page;
}

void ResetPage() {
    page = StandInPage{};
    values.clear();
}

std::string StandInPage::Style(int element, const std::string& property) const {
    const auto at = styles.find({element, property});
    return at == styles.end() ? std::string() : at->second;
}

extern "C" {

void page_after_first_paint() {}
int page_clock_seconds() {
    return LocalClockSeconds();
}
void page_attach(const char*) {}

void page_set_value(int row, const char* bytes, int length) {
    values[row].assign(bytes, static_cast<std::size_t>(length));
}
int page_value_size(int row) {
    value = values[row];
    return static_cast<int>(value.size());
}
void page_take_value(char* bytes) {
    std::memcpy(bytes, value.data(), value.size());
}

void page_set_markup(int, const char*) {}
void page_set_hidden(int, int) {}
void page_set_disabled(int, int) {}
void page_set_style(int element, const char* property, const char* text) {
    page.styles[{element, property}] = text;
}
void page_set_blank_spacing(int, const char*) {}
void page_focus(int) {}

// Every caption fits.
double page_text_width(const char*, const char*) {
    return 0;
}
void page_view(double* ratioWidthHeight) {
    ratioWidthHeight[0] = page.ratio;
    ratioWidthHeight[1] = page.width;
    ratioWidthHeight[2] = page.height;
}
void page_watch_ratio(const char*) {}
int page_visible() {
    return page.visible ? 1 : 0;
}

// As a canvas's width and height do: a new backing store, transparent.
void page_size_canvas(int width, int height) {
    page.canvasWidth = width;
    page.canvasHeight = height;
    page.canvas.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

// As putImageData with a dirty rectangle does: the rectangle of the
// picture, cut to the picture and to the canvas, to the same place.
void page_put(const std::uint8_t* pixels, int width, int height, int left, int top, int right,
              int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min({right, width, page.canvasWidth});
    bottom = std::min({bottom, height, page.canvasHeight});
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* from = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
            std::copy(from, from + 4,
                      &page.canvas[(static_cast<std::size_t>(y) * page.canvasWidth + x) * 4]);
        }
    }
}

void page_describe_figure(const char* words) {
    page.figureName = words;
}
void page_say(const char* words) {
    page.said.emplace_back(words);
}
void page_end(const char* markup) {
    page.ended = true;
    page.endedMarkup = markup;
    page.saidBeforeEnd = page.said.size();
}
void page_copy(const char* text, const char*, const char*) {
    page.copied = text;
}
void page_reload(const char* fragment) {
    page.reloaded = fragment;
}

} // extern "C"
