#!/usr/bin/python3
"""Measures the drill's web page against its floor and prints figures.

Usage: page_load.py PAGE FLOOR BARE_PAGE RUNS

Loads the drill's page (PAGE, the one self-contained file), its floor
(FLOOR: the same file without its script, the form as plain HTML, which the
page's build writes beside it) and the bare page (BARE_PAGE: one canvas and
one label in the same font) in turn, RUNS times each, in the three engines
the page tests drive, as they drive them (tests/web/page_test.py), at
1024 x 768: headless Chromium over WebDriver and the DevTools protocol,
headless Firefox over WebDriver BiDi, WebKitGTK's MiniBrowser over WebDriver
on an Xvfb of its own. Each engine loads them served over http from a
private loopback port (nothing kept: the server says so, and Chromium's
cache is off too) and opened from the disk (file://); Chromium also with
its CPU slowed four times (the DevTools CPU throttling, as a low-end school
laptop). Firefox and WebKit have no CPU slowing in their automation (BiDi
and WebKitWebDriver offer none), so they load at full speed only. The
environment's PAGE_ENGINES (e.g. "firefox webkit") chooses engines.
For each load:
  paint:  navigation to the first contentful paint, as the engine's paint
          timing gives it (for the page and its floor: the whole form);
  figure: (the page) navigation to the first frame after the first figure
          was put on the canvas: a script run before the page's own
          watches the canvas for the first yellow pixels put on it, then
          takes the time at the next animation frame (not before the first
          paint); the page's own code sets no mark for it. Chromium runs
          that script through the DevTools protocol, Firefox as a BiDi
          preload script; WebKitWebDriver runs none before the page's own,
          so in WebKit the figure is timed on a copy of the page that holds
          the same script as the first thing in its head (allowed by its
          hash in the copy's policy), loaded in turn with the others;
  stages: in the same loads, when each stage of the page's start first
          happened (STAGES), as the same script sees them: where the
          milliseconds before the figure go, in each engine.
Then, in Chromium, times 入力 (Input) and 次 (Next) as a pupil's click runs
them (the handler, its DOM updates and drawing; not the frame painted
after), and prints the page's size, raw and gzip-compressed. Prints figures
only; nothing here passes or fails on timing.
"""
import base64
import gzip
import hashlib
import http.server
import os
import pathlib
import re
import shutil
import statistics
import sys
import tempfile
import threading
import time
from functools import partial

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "web"))
sys.path.insert(0, str(HERE.parent / "tests" / "pixels"))
# Firefox and WebKit as the page tests start them.
from page_test import Firefox, WebKit  # noqa: E402

page_file, floor_file, bare_file, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
ENGINES = os.environ.get("PAGE_ENGINES", "chromium firefox webkit").split()
WIDTH, HEIGHT = 1024, 768

# Before any page's own script: the first rectangle put on a canvas that
# holds yellow (255, 255, 0) sets window.__figure at the next frame. On the
# way it notes in window.__stages when each stage of the page's start first
# happens (milliseconds from navigation), from the calls the page makes and
# the events it gets, so that the page's own code sets no mark: the parse
# done (DOMContentLoaded) and the page loaded; the module's compiling asked
# for (WebAssembly.instantiate: the runtime script has run and the browser
# has decompressed the module) and done; the
# program's start (its first getContext), the first figure put on the canvas
# and the program's start done (its first focus()).
WATCHER = """(() => {
    const stages = window.__stages = {};
    const mark = (name) => { if (!(name in stages)) stages[name] = performance.now(); };
    const watch = (owner, method, before, after) => {
        const original = owner[method];
        owner[method] = function () {
            if (before) mark(before);
            const result = original.apply(this, arguments);
            if (after) mark(after);
            return result;
        };
    };
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = function () {
        mark("compile asked");
        return instantiate.apply(this, arguments).then((r) => { mark("compiled"); return r; });
    };
    watch(HTMLCanvasElement.prototype, "getContext", "program start");
    watch(HTMLElement.prototype, "focus", null, "start done");
    document.addEventListener("DOMContentLoaded", () => mark("parsed"));
    addEventListener("load", () => mark("loaded"));
    const put = CanvasRenderingContext2D.prototype.putImageData;
    let seen = false;
    CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, x, y, w, h) {
        put.apply(this, arguments);
        if (seen) return;
        const d = image.data, width = image.width;
        for (let row = y; row < y + h && !seen; ++row) {
            for (let i = (row * width + x) * 4, end = i + w * 4; i < end; i += 4) {
                if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 0) { seen = true; break; }
            }
        }
        if (seen) {
            mark("figure put");
            requestAnimationFrame(() => { window.__figure = performance.now(); });
        }
    };
})();"""

work = tempfile.mkdtemp(prefix="page-bench-")
site = pathlib.Path(work, "site")
site.mkdir()
PAGES = {"page": "density-drill.html", "floor": "floor.html", "bare": "bare.html",
         "watched": "watched.html"}
for name, path in (("page", page_file), ("floor", floor_file), ("bare", bare_file)):
    shutil.copy(path, site / PAGES[name])


def watched_copy(page):
    """The page with the watcher first in its head, allowed by its hash."""
    digest = base64.b64encode(hashlib.sha256(WATCHER.encode()).digest()).decode()
    page, policies = re.subn(r"script-src ", f"script-src 'sha256-{digest}' ", page, count=1)
    page, heads = re.subn(r"<head>", f"<head><script>{WATCHER}</script>", page, count=1)
    if (policies, heads) != (1, 1):
        sys.exit("page_load.py: the page has no script-src or no <head> to watch it from")
    return page


(site / PAGES["watched"]).write_text(
    watched_copy(pathlib.Path(page_file).read_text(encoding="utf-8")), encoding="utf-8")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        # Every load reads the file afresh, in every engine.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), partial(QuietHandler, directory=site))
threading.Thread(target=server.serve_forever, daemon=True).start()
BASES = {"http": f"http://127.0.0.1:{server.server_address[1]}/", "file": site.as_uri() + "/"}

PAINT = "return (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime"
FIGURE = "return window.__figure"


class ChromiumBench:
    name, rates, watches = "Chromium", (1, 4), True

    def __init__(self):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     f"--window-size={WIDTH},{HEIGHT}", "--no-first-run", "--disable-extensions"):
            options.add_argument(flag)
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.cdp("Network.enable")
        self.cdp("Network.setCacheDisabled", cacheDisabled=True)
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source=WATCHER)
        self.version = self.driver.capabilities.get("browserVersion", "?")

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def slow(self, rate):
        self.cdp("Emulation.setCPUThrottlingRate", rate=rate)

    def get(self, url):
        self.driver.get(url)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def quit(self):
        self.driver.quit()


class FirefoxBench:
    name, rates, watches = "Firefox", (1,), True

    def __init__(self):
        self.engine = Firefox(1, WIDTH, HEIGHT)
        bidi = self.engine.bidi
        # The page tests' log of events is not needed here: the browser
        # need not report them.
        bidi("session.unsubscribe", events=["log.entryAdded", "network.beforeRequestSent",
                                            "browsingContext.navigationStarted"])
        bidi("script.addPreloadScript", functionDeclaration=f"() => {{{WATCHER}}}")
        agent = self.engine.js("return navigator.userAgent")
        self.version = re.search(r"Firefox/(\S+)", agent).group(1)

    def get(self, url):
        self.engine.get(url)

    def js(self, script, *args):
        return self.engine.js(script, *args)

    def quit(self):
        self.engine.quit()


class WebKitBench:
    name, rates, watches = "WebKit", (1,), False

    def __init__(self):
        self.engine = WebKit(1, WIDTH, HEIGHT)
        self.version = self.engine.driver.capabilities.get("browserVersion", "?")

    def get(self, url):
        # Without the page tests' console hooks, which run after loading.
        self.engine.driver.get(url)

    def js(self, script, *args):
        return self.engine.js(script, *args)

    def quit(self):
        self.engine.quit()


BENCHES = {"chromium": ChromiumBench, "firefox": FirefoxBench, "webkit": WebKitBench}


def wait_for(browser, script, what):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        value = browser.js(script)
        if value is not None:
            return value
        time.sleep(0.005)
    raise SystemExit(f"page_load.py: {what} never came")


# The stages of the page's start that the watcher notes, in their order.
STAGES = ("compile asked", "parsed", "loaded", "first paint", "compiled", "program start",
          "figure put", "start done")


def load(browser, url, figure=False):
    """Milliseconds to the first paint, and to the first figure and each
    stage of the start (STAGES: milliseconds) if asked."""
    browser.get(url)
    paint = wait_for(browser, PAINT, f"the first paint of {url}")
    if not figure:
        return paint, None, None
    shown = max(paint, wait_for(browser, FIGURE, "the first figure"))
    # The program's start is done in the same task as its figure is put.
    stages = dict(browser.js("return window.__stages"), **{"first paint": paint})
    return paint, shown, stages


def clicks(browser, element_id, count):
    """Milliseconds that each of `count` clicks on the element takes."""
    return browser.js(
        """const button = document.getElementById(arguments[0]);
           const times = [];
           for (let i = 0; i < arguments[1]; ++i) {
               const start = performance.now();
               button.click();
               times.push(performance.now() - start);
           }
           return times;""", element_id, count)


def quartiles(values):
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[1], q[0], q[2]


def measure(browser):
    """{(transport, rate): {series: [ms, ...]}} over RUNS rounds each."""
    times = {}
    for rate in browser.rates:
        if rate != 1:
            browser.slow(rate)
        for transport in ("http", "file"):
            got = times[transport, rate] = {}
            # WebKit's figure comes from the watched copy, loaded in turn.
            order = ["page", "floor", "bare"] + ([] if browser.watches else ["watched"])
            for round_number in range(runs):
                # Each round turns the order, so that none always follows another.
                shift = round_number % len(order)
                for name in order[shift:] + order[:shift]:
                    paint, figure, stages = load(browser, BASES[transport] + PAGES[name],
                                                 figure=name == "watched" or
                                                 (name == "page" and browser.watches))
                    if name != "watched":
                        got.setdefault(f"{name} paint", []).append(paint)
                    if figure is not None:
                        got.setdefault("page figure", []).append(figure)
                        for stage, ms in stages.items():
                            got.setdefault(f"stage {stage}", []).append(ms)
        if rate != 1:
            browser.slow(1)
    return times


def verdict(ok):
    return "within target" if ok else "MISSED"


def report(browser, times):
    series = ("page paint", "page figure", "floor paint", "bare paint")
    print(f"{browser.name} {browser.version}, {runs} loads each, in turn; medians"
          " [interquartile range], ms:")
    print(f"{'':22}" + "".join(f"{s:>24}" for s in series) + "   paint/floor  figure/floor")
    for (transport, rate), got in times.items():
        medians = {}
        line = f"{transport}, CPU {'full speed' if rate == 1 else f'slowed {rate}x'}"
        line = f"{line:22}"
        for s in series:
            m, low, high = quartiles(got[s])
            medians[s] = m
            line += f"{m:8.1f} [{low:6.1f}-{high:6.1f}]".rjust(24)
        paint_ratio = medians["page paint"] / medians["floor paint"]
        figure_ratio = medians["page figure"] / medians["floor paint"]
        figure_target = 1.25 if rate == 1 else 1.5
        line += f"   {paint_ratio:5.2f}x {'' if paint_ratio <= 1.15 else '!'}"
        line += f"   {figure_ratio:5.2f}x {'' if figure_ratio <= figure_target else '!'}"
        print(line)
    if not browser.watches:
        print("  (page figure: the page with the watching script in its head, WebKitWebDriver"
              " running none before the page's own)")
    if browser.rates == (1,):
        print(f"  ({browser.name}'s automation has no CPU slowing: full speed only)")
    # Where the page's start goes, in the loads that timed its figure: when
    # each stage first happened, in the order a start goes through them.
    print("  Where the start goes (medians, ms from navigation, in the loads timing the figure):")
    print(f"  {'':20}" + "".join(f"{stage:>14}" for stage in STAGES))
    for (transport, rate), got in times.items():
        line = f"{transport}, CPU {'full speed' if rate == 1 else f'slowed {rate}x'}"
        cells = (f"{statistics.median(got[f'stage {stage}']):14.1f}"
                 if got.get(f"stage {stage}") else f"{'-':>14}" for stage in STAGES)
        print(f"  {line:20}" + "".join(cells))


print(f"Page load at {WIDTH} x {HEIGHT}, {os.cpu_count()} cores, load"
      f" {' '.join(f'{v:.2f}' for v in os.getloadavg())} at the start")
try:
    chromium_extra = None
    for engine in ENGINES:
        browser = BENCHES[engine]()
        try:
            times = measure(browser)
            if engine == "chromium":
                # Input graded 50 times, then the nine Nexts that a run
                # allows; again in each of a few loads.
                inputs, nexts = [], []
                for _ in range(max(1, runs // 3)):
                    load(browser, BASES["http"] + PAGES["page"], figure=True)
                    inputs += clicks(browser, "Command3", 50)
                    nexts += clicks(browser, "Command5", 9)
                # Next again on a screen of twice the pixels: four times the
                # drawing's pixels to clear and draw.
                browser.cdp("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                            deviceScaleFactor=2, mobile=False)
                nexts_2x = []
                for _ in range(max(1, runs // 3)):
                    load(browser, BASES["http"] + PAGES["page"], figure=True)
                    nexts_2x += clicks(browser, "Command5", 9)
                chromium_extra = inputs, nexts, nexts_2x
        finally:
            browser.quit()
        report(browser, times)
        print()
finally:
    server.shutdown()

print("Targets: the page's first paint within 1.15x its floor's; its first figure within 1.25x"
      " at full speed, 1.5x slowed ('!': missed).")
print(f"Load {' '.join(f'{v:.2f}' for v in os.getloadavg())} at the end.")

if chromium_extra:
    inputs, nexts, nexts_2x = chromium_extra
    input_ms = statistics.median(inputs)
    next_ms = statistics.median(nexts)
    print(f"In the page (Chromium), medians: 入力 (Input) {input_ms * 1000:.0f} µs over"
          f" {len(inputs)} clicks, 次 (Next) {next_ms * 1000:.0f} µs over {len(nexts)} clicks"
          f" (target < 1 ms each: {verdict(max(input_ms, next_ms) < 1)})")
    next_2x_ms = statistics.median(nexts_2x)
    print(f"At device pixel ratio 2: 次 (Next) {next_2x_ms * 1000:.0f} µs over {len(nexts_2x)}"
          f" clicks (target < 1 ms: {verdict(next_2x_ms < 1)})")

with open(page_file, "rb") as f:
    data = f.read()
packed = len(gzip.compress(data, 9))
print(f"The page, {os.path.basename(page_file)}: {len(data):,d} bytes, gzip-compressed "
      f"{packed:,d} bytes (target ≤ 42 KB: {verdict(packed <= 42_000)})")
shutil.rmtree(work, ignore_errors=True)
