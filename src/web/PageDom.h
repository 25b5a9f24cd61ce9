// What the program reaches of the page, in page_dom.js: the only JavaScript
// of the page besides emscripten's runtime. The page's file already holds
// every element (PageMarkup); these find them, change them, measure text,
// copy the drawing's pixels to the canvas, and pass the page's events to
// PageEvent. Texts are UTF-8 and end with a zero byte, but for a box's
// text, which is passed with its length.
#pragma once

#include <cstdint>

// The elements besides the controls, which are given by their row of the
// control table.
inline constexpr int FormElement = -1;    // the form, #Form1
inline constexpr int SurfaceElement = -2; // the drawing's canvas, #Surface
// The tally's box of pasted codes, #Codes, and its result, #TallyResult
// (TallyMarkup).
inline constexpr int CodesElement = -3;
inline constexpr int TallyElement = -4;

// What happened, as page_dom.js passes it to PageEvent with the row of the
// control it concerns (else -1).
enum class PageEventKind : int {
    Press = 0,      // a click on a control's button (or Enter or Space on it)
    Restart = 1,    // a click on the ended screen's button
    View = 2,       // the viewport's size or the device pixel ratio changed
    Visibility = 3, // the page became visible or hidden
    Painted = 4,    // the page has shown its first frame (page_after_first_paint)
    SameSet = 5,    // a click on the ended screen's 同じセットでもう一度
    Copy = 6,       // a click on the ended screen's 結果をコピー
    Count = 7,      // a click on the tally's 集計する
};

extern "C" {

// Calls PageEvent(Painted) once the browser has shown the page's first
// frame (at once where the page is hidden, which paints nothing), so that
// the form the file holds shows before the program's work.
void page_after_first_paint();

// Finds the controls' elements, named in the order of the control table
// and separated by single spaces, and the form's; takes away the line for
// browsers the program cannot run in; starts listening.
void page_attach(const char* names);

// A box's text, `length` bytes of UTF-8 (it may hold a zero byte, as a
// pasted text may).
void page_set_value(int row, const char* bytes, int length);
// A box's text (a row, or CodesElement): its length in bytes, then the
// bytes (no zero byte).
int page_value_size(int row);
void page_take_value(char* bytes);

// An element's content (a row, or TallyElement).
void page_set_markup(int row, const char* markup);
void page_set_hidden(int row, int hidden);
void page_set_disabled(int row, int disabled);
// A CSS property of an element (a row, or FormElement, SurfaceElement).
void page_set_style(int element, const char* property, const char* value);
// The CSS letter-spacing of the row of blanks in a label's caption (the
// label's span).
void page_set_blank_spacing(int row, const char* value);
void page_focus(int row);

// The width in CSS pixels of the text in the CSS font, as the page draws it.
double page_text_width(const char* font, const char* text);
// The device pixel ratio and the viewport's width and height in CSS pixels.
void page_view(double* ratioWidthHeight);
// Calls PageEvent(View) once the device pixel ratio leaves the media query.
void page_watch_ratio(const char* query);
int page_visible();

// The canvas's size in device pixels (its backing store, cleared).
void page_size_canvas(int width, int height);
// Copies the rectangle [left, right) x [top, bottom) of the picture, rows of
// width RGBA pixels, to the same place on the canvas.
void page_put(const std::uint8_t* pixels, int width, int height, int left, int top, int right,
              int bottom);

// The figure's image, for screen readers: named by its words, and no longer
// hidden from them.
void page_describe_figure(const char* words);
// Tells a screen reader these words, once and politely, without moving the
// focus, as the status's text; the same words again are read again too.
void page_say(const char* words);

// The seconds field, 0..59, of the browser's local time.
int page_clock_seconds();

// The address's fragment (location.hash, "" for none): its length in bytes,
// then the bytes by page_take_value.
int page_fragment_size();
// From now on, a new fragment (a teacher's link pasted into the open tab,
// the worksheet's link to the drill) loads the page afresh, which then
// reads it.
void page_follow_fragment();
// A warning on the browser's console.
void page_warn(const char* text);
// The page's title (document.title).
void page_set_title(const char* title);
// The worksheet view's markup (SheetMarkup) takes the form's place in the
// page's main landmark; its print button prints the page.
void page_show_sheets(const char* markup);

// The form goes and the ended screen shows with this markup
// (ReviewMarkup), its heading focused; the page scrolls from then on.
void page_end(const char* markup);
// Copies the text to the clipboard where the browser allows it, and the
// ended screen's copy line says `copied`; where it refuses, the code's
// element is selected for the platform's own copy and the line says
// `refused`. Called from the copy button's click, which allows the copy.
void page_copy(const char* text, const char* copied, const char* refused);
// Loads the page afresh: a new run, with the address's fragment as it is
// ("") or replaced by this one ("#set=7").
void page_reload(const char* fragment);

// The tally's view (TallyMarkup) takes the form's place, as the worksheet
// view does (page_show_sheets); its 集計する calls PageEvent(Count).
void page_show_tally(const char* markup);
// The tally's CSV, `length` bytes, offered as the download of the link
// #Csv under the file's name, until the next.
void page_offer_download(const char* bytes, int length, const char* name);

} // extern "C"
