// The page's elements as the program reaches them (declared in PageDom.h):
// the only JavaScript of the page besides emscripten's runtime, which links
// these in (em++ --js-library). Everything here finds, changes or measures
// what the page's file already holds; what to do is the program's.
(typeof addToLibrary === "function" ? addToLibrary : function (library) {
  mergeInto(LibraryManager.library, library);
})({
  $PageDom: {
    // The controls' elements in the order of the control table.
    rows: null,
    form: null,
    canvas: null,
    context: null,
    // A box's text (or the address's fragment) as UTF-8, between
    // page_value_size (page_fragment_size) and page_take_value.
    valueBytes: null,
    ratioQuery: null,
    decoder: null,
    // A text of the module's memory, UTF-8 of `length` bytes or, without
    // a length, ending with a zero byte.
    text: function (at, length) {
      PageDom.decoder = PageDom.decoder || new TextDecoder();
      var end = length === undefined ? HEAPU8.indexOf(0, at) : at + length;
      return PageDom.decoder.decode(HEAPU8.subarray(at, end));
    },
    element: function (code) {
      return code === -1 ? PageDom.form : code === -2 ? PageDom.canvas :
        code < -2 ? document.getElementById(code === -3 ? "Codes" : "TallyResult") :
        PageDom.rows[code];
    },
    // The buttons outside the form, by id, as the kind of event their click
    // is (PageEventKind).
    buttons: { Restart: 1, Again: 5, Copy: 6, Count: 7 },
    // Every event the page listens to, to the program as its kind and the
    // row of the control it concerns (PageEventKind).
    listener: function (event) {
      var kind = 2, row = -1;
      if (event.type === "click") {
        var button = event.target.closest("button");
        if (!button) return;
        row = PageDom.rows ? PageDom.rows.indexOf(button) : -1;
        if (row >= 0) kind = 0;
        else if (PageDom.buttons[button.id]) kind = PageDom.buttons[button.id];
        else return;
      } else if (event.type === "visibilitychange") {
        kind = 3;
      }
      _PageEvent(kind, row);
    }
  },

  // The page's script watches for the form's first frame as it runs, before
  // the module is ready, which is often after that frame, and hands the
  // watch to the runtime as Module.frame: whether the frame was painted,
  // and what to do once it is (assemble_page.py).
  page_after_first_paint: function () {
    var frame = Module["frame"];
    var started = false;
    var start = function () {
      if (!started) {
        started = true;
        _PageEvent(4, -1);
      }
    };
    // A hidden page gets no frames and starts at once. Where a visible page
    // gets none (a browser that draws the page without animation frames,
    // as a headless one taking a picture does), the program starts all the
    // same a moment later.
    if (frame.framed || document.visibilityState !== "visible") {
      start();
    } else {
      frame.onFramed = start;
      setTimeout(start, 200);
    }
  },

  page_attach__deps: ["$PageDom"],
  page_attach: function (names) {
    var find = function (id) { return document.getElementById(id); };
    PageDom.rows = PageDom.text(names).split(" ").map(find);
    PageDom.form = find("Form1");
    PageDom.canvas = find("Surface");
    PageDom.context = PageDom.canvas.getContext("2d");
    var notice = find("Unsupported");
    if (notice) notice.remove();
    document.body.addEventListener("click", PageDom.listener);
    document.addEventListener("visibilitychange", PageDom.listener);
    addEventListener("resize", PageDom.listener);
  },

  page_set_value__deps: ["$PageDom"],
  page_set_value: function (row, bytes, length) {
    PageDom.rows[row].value = PageDom.text(bytes, length);
  },

  page_value_size__deps: ["$PageDom"],
  page_value_size: function (row) {
    PageDom.valueBytes = new TextEncoder().encode(PageDom.element(row).value);
    return PageDom.valueBytes.length;
  },

  page_take_value__deps: ["$PageDom"],
  page_take_value: function (bytes) {
    HEAPU8.set(PageDom.valueBytes, bytes);
    PageDom.valueBytes = null;
  },

  page_set_markup__deps: ["$PageDom"],
  page_set_markup: function (row, markup) {
    PageDom.element(row).innerHTML = PageDom.text(markup);
  },

  page_set_hidden__deps: ["$PageDom"],
  page_set_hidden: function (row, hidden) {
    PageDom.rows[row].hidden = !!hidden;
  },

  page_set_disabled__deps: ["$PageDom"],
  page_set_disabled: function (row, disabled) {
    PageDom.rows[row].disabled = !!disabled;
  },

  page_set_style__deps: ["$PageDom"],
  page_set_style: function (element, property, value) {
    PageDom.element(element).style.setProperty(PageDom.text(property), PageDom.text(value));
  },

  page_set_blank_spacing__deps: ["$PageDom"],
  page_set_blank_spacing: function (row, value) {
    PageDom.rows[row].firstElementChild.style.letterSpacing = PageDom.text(value);
  },

  page_focus__deps: ["$PageDom"],
  page_focus: function (row) {
    // The form is placed to fit the view: nothing to scroll to, and no
    // layout for the browser to make just to find that out.
    PageDom.rows[row].focus({ preventScroll: true });
  },

  page_text_width__deps: ["$PageDom"],
  page_text_width: function (font, text) {
    // The canvas's own context measures: its font is set for nothing else.
    PageDom.context.font = PageDom.text(font);
    return PageDom.context.measureText(PageDom.text(text)).width;
  },

  page_view: function (out) {
    var root = document.documentElement;
    HEAPF64[out >> 3] = devicePixelRatio;
    HEAPF64[(out >> 3) + 1] = root.clientWidth;
    HEAPF64[(out >> 3) + 2] = root.clientHeight;
  },

  page_watch_ratio__deps: ["$PageDom"],
  page_watch_ratio: function (query) {
    if (PageDom.ratioQuery) PageDom.ratioQuery.removeEventListener("change", PageDom.listener);
    PageDom.ratioQuery = matchMedia(PageDom.text(query));
    PageDom.ratioQuery.addEventListener("change", PageDom.listener);
  },

  page_visible: function () {
    return document.visibilityState === "visible";
  },

  page_size_canvas__deps: ["$PageDom"],
  page_size_canvas: function (width, height) {
    PageDom.canvas.width = width;
    PageDom.canvas.height = height;
  },

  page_put__deps: ["$PageDom"],
  page_put: function (pixels, width, height, left, top, right, bottom) {
    // A view straight onto the module's memory: no copy of the pixels.
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                              width, height);
    PageDom.context.putImageData(image, 0, 0, left, top, right - left, bottom - top);
  },

  page_describe_figure__deps: ["$PageDom"],
  page_describe_figure: function (words) {
    var figure = document.getElementById("Figure");
    figure.setAttribute("aria-label", PageDom.text(words));
    figure.removeAttribute("aria-hidden");
  },

  page_say__deps: ["$PageDom"],
  page_say: function (words) {
    var status = document.getElementById("Status");
    words = PageDom.text(words);
    // Unchanged text is not read again: the same words once more end in a
    // no-break space, which a screen reader does not speak.
    status.textContent = status.textContent == words ? words + "\u00a0" : words;
  },

  page_fragment_size__deps: ["$PageDom"],
  page_fragment_size: function () {
    PageDom.valueBytes = new TextEncoder().encode(location.hash);
    return PageDom.valueBytes.length;
  },

  page_clock_seconds: function () {
    return new Date().getSeconds();
  },

  page_follow_fragment: function () {
    addEventListener("hashchange", function () { location.reload(); });
  },

  page_warn__deps: ["$PageDom"],
  page_warn: function (text) {
    console.warn(PageDom.text(text));
  },

  page_set_title__deps: ["$PageDom"],
  page_set_title: function (title) {
    document.title = PageDom.text(title);
  },

  page_show_sheets__deps: ["$PageDom"],
  page_show_sheets: function (markup) {
    var notice = document.getElementById("Unsupported");
    if (notice) notice.remove();
    document.documentElement.classList.add("sheets");
    // The sheets' size and the printed page's (SheetMarkup::SheetStyle).
    document.getElementById("SheetSize").media = "all";
    document.querySelector("main").innerHTML = PageDom.text(markup);
    // The print button (SheetMarkup::PrintButton); Ctrl+P prints the same.
    document.getElementById("Print").addEventListener("click", function () { print(); });
  },

  page_show_tally__deps: ["page_show_sheets", "$PageDom"],
  page_show_tally: function (markup) {
    _page_show_sheets(markup);
    document.body.addEventListener("click", PageDom.listener);
  },

  page_offer_download__deps: ["$PageDom"],
  page_offer_download: function (bytes, length, name) {
    var link = document.getElementById("Csv");
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + length)],
                                             { type: "text/csv" }));
    link.download = PageDom.text(name);
    link.hidden = false;
  },

  page_end__deps: ["$PageDom"],
  page_end: function (markup) {
    PageDom.form.remove();
    document.documentElement.classList.add("ended");
    var ended = document.getElementById("Ended");
    ended.innerHTML = PageDom.text(markup);
    ended.hidden = false;
    ended.firstElementChild.focus();
  },

  page_copy__deps: ["$PageDom"],
  page_copy: function (text, copied, refused) {
    var note = document.getElementById("CopyNote");
    copied = PageDom.text(copied);
    refused = PageDom.text(refused);
    var select = function () {
      var range = document.createRange();
      range.selectNodeContents(document.getElementById("Code"));
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      note.textContent = refused;
    };
    // Only in a secure context (the disk counts as one in some engines),
    // and then the browser may still refuse.
    if (navigator.clipboard) {
      navigator.clipboard.writeText(PageDom.text(text))
        .then(function () { note.textContent = copied; }, select);
    } else {
      select();
    }
  },

  page_reload__deps: ["$PageDom"],
  page_reload: function (fragment) {
    fragment = PageDom.text(fragment);
    // The same address with the new fragment, in place of this one: the
    // Back button does not return to the ended screen.
    if (fragment) history.replaceState(null, "", fragment);
    location.reload();
  }
});
