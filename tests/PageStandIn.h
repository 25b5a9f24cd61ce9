// A stand-in for the page (the functions of web/PageDom.h, which
// page_dom.js implements in a browser), so that PageForm runs natively: it
// keeps what the program set on the page's elements and the canvas's
// backing store as the browser would, and answers with the view and the
// visibility a test gives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct StandInPage {
    // What the program reads.
    double ratio = 1;    // the device pixel ratio
    double width = 1000; // the viewport, in CSS pixels
    double height = 800;
    bool visible = true;

    // What the program did: the CSS properties of the elements (a row, or
    // FormElement, SurfaceElement).
    std::map<std::pair<int, std::string>, std::string> styles;

    // The canvas's backing store, RGBA, transparent wherever nothing has
    // been put since it was last sized.
    int canvasWidth = 0;
    int canvasHeight = 0;
    std::vector<std::uint8_t> canvas;

    // What a screen reader is given: the figure image's name, and every
    // text the status said, in order.
    std::string figureName;
    std::vector<std::string> said;
    // Whether the form has gone for the ended screen, and how many texts
    // the status had said by then.
    bool ended = false;
    std::size_t saidBeforeEnd = 0;
    // The ended screen's markup; what the copy button copied; the fragment
    // the page was last reloaded with ("" for the same address).
    std::string endedMarkup, copied;
    std::optional<std::string> reloaded;

    std::string Style(int element, const std::string& property) const;
};

// The one page, as fresh as a page just loaded.
StandInPage& Page();
void ResetPage();
