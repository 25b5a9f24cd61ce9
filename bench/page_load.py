#!/usr/bin/python3
"""Measures the drill's web page against its floor and prints figures.

Usage: page_load.py PAGE FLOOR BARE_PAGE RUNS

Loads the drill's page (PAGE, the one self-contained file), its floor
(FLOOR: the same file without its script, the form as plain HTML, which the
page's build writes beside it) and the bare page (BARE_PAGE: one canvas and
one label in the same font) in turn in one headless Chromium at 1024 x 768,
RUNS times each, in four ways: served over http from a private loopback
port with the browser's cache off, and opened from the disk (file://); each
at full speed and with the CPU slowed four times (the DevTools CPU
throttling, as a low-end school laptop). For each load:
  paint:  navigation to the first contentful paint (for the page and its
          floor: the whole form);
  figure: (the page) navigation to the first frame after the first figure
          was put on the canvas: a script the benchmark runs before the
          page's own watches the canvas for the first yellow pixels put on
          it, then takes the time at the next animation frame (not before
          the first paint); the page's own code sets no mark for it.
Then, in the loaded page, times 入力 (Input) and 次 (Next) as a pupil's click
runs them (the handler, its DOM updates and drawing; not the frame painted
after), and prints the page's size, raw and gzip-compressed. Prints figures
only; nothing here passes or fails on timing.
"""
import gzip
import http.server
import os
import pathlib
import shutil
import statistics
import sys
import tempfile
import threading
import time
from functools import partial

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

page_file, floor_file, bare_file, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

work = tempfile.mkdtemp(prefix="page-bench-")
site = pathlib.Path(work, "site")
site.mkdir()
PAGES = {"page": "density-drill.html", "floor": "floor.html", "bare": "bare.html"}
for name, path in (("page", page_file), ("floor", floor_file), ("bare", bare_file)):
    shutil.copy(path, site / PAGES[name])


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), partial(QuietHandler, directory=site))
threading.Thread(target=server.serve_forever, daemon=True).start()
BASES = {"http": f"http://127.0.0.1:{server.server_address[1]}/", "file": site.as_uri() + "/"}

options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
             "--window-size=1024,768", "--no-first-run", "--disable-extensions"):
    options.add_argument(flag)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
driver.execute_cdp_cmd("Network.enable", {})
driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
# Before any page's own script: the first rectangle put on a canvas that
# holds yellow (255, 255, 0) sets window.__figure at the next frame.
driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
    (() => {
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
            if (seen) requestAnimationFrame(() => { window.__figure = performance.now(); });
        };
    })();"""})

PAINT = "return (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime"
FIGURE = "return window.__figure"


def wait_for(script, what):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        value = driver.execute_script(script)
        if value is not None:
            return value
        time.sleep(0.005)
    raise SystemExit(f"page_load.py: {what} never came")


def load(url, figure=False):
    """Milliseconds to the first paint, and to the first figure if asked."""
    driver.get(url)
    paint = wait_for(PAINT, f"the first paint of {url}")
    return paint, max(paint, wait_for(FIGURE, "the first figure")) if figure else None


def clicks(element_id, count):
    """Milliseconds that each of `count` clicks on the element takes."""
    return driver.execute_script(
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


WAYS = [(transport, rate) for rate in (1, 4) for transport in ("http", "file")]
SERIES = ("page paint", "page figure", "floor paint", "bare paint")
try:
    times = {way: {series: [] for series in SERIES} for way in WAYS}
    for transport, rate in WAYS:
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": rate})
        got = times[transport, rate]
        base = BASES[transport]
        for round_number in range(runs):
            # Each round turns the order, so that none always follows another.
            order = ["page", "floor", "bare"]
            shift = round_number % 3
            for name in order[shift:] + order[:shift]:
                paint, figure = load(base + PAGES[name], figure=name == "page")
                got[f"{name} paint"].append(paint)
                if figure is not None:
                    got["page figure"].append(figure)
    driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
    # Input graded 50 times, then the nine Nexts that a run allows; again
    # in each of a few loads.
    inputs, nexts = [], []
    for _ in range(max(1, runs // 3)):
        load(BASES["http"] + PAGES["page"], figure=True)
        inputs += clicks("Command3", 50)
        nexts += clicks("Command5", 9)
    # Next again on a screen of twice the pixels: four times the drawing's
    # pixels to clear and draw.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 1024, "height": 768, "deviceScaleFactor": 2, "mobile": False})
    nexts_2x = []
    for _ in range(max(1, runs // 3)):
        load(BASES["http"] + PAGES["page"], figure=True)
        nexts_2x += clicks("Command5", 9)
    browser = driver.capabilities.get("browserVersion", "?")
finally:
    driver.quit()
    server.shutdown()


def verdict(ok):
    return "within target" if ok else "MISSED"


print(f"Page load in headless Chromium {browser} at 1024 x 768, {runs} loads each, in turn"
      " (http: cache off); medians [interquartile range], ms:")
print(f"{'':22}" + "".join(f"{series:>24}" for series in SERIES) +
      "   paint/floor  figure/floor")
for transport, rate in WAYS:
    got = times[transport, rate]
    medians = {}
    line = f"{transport}, CPU {'full speed' if rate == 1 else f'slowed {rate}x'}"
    line = f"{line:22}"
    for series in SERIES:
        m, low, high = quartiles(got[series])
        medians[series] = m
        line += f"{m:8.1f} [{low:6.1f}-{high:6.1f}]".rjust(24)
    paint_ratio = medians["page paint"] / medians["floor paint"]
    figure_ratio = medians["page figure"] / medians["floor paint"]
    figure_target = 1.25 if rate == 1 else 1.5
    line += f"   {paint_ratio:5.2f}x {'' if paint_ratio <= 1.15 else '!'}"
    line += f"   {figure_ratio:5.2f}x {'' if figure_ratio <= figure_target else '!'}"
    print(line)
print("Targets: the page's first paint within 1.15x its floor's; its first figure within 1.25x"
      " at full speed, 1.5x slowed ('!': missed).")

input_ms = statistics.median(inputs)
next_ms = statistics.median(nexts)
print(f"In the page, medians: 入力 (Input) {input_ms * 1000:.0f} µs over {len(inputs)} clicks, "
      f"次 (Next) {next_ms * 1000:.0f} µs over {len(nexts)} clicks (target < 1 ms each: "
      f"{verdict(max(input_ms, next_ms) < 1)})")
next_2x_ms = statistics.median(nexts_2x)
print(f"At device pixel ratio 2: 次 (Next) {next_2x_ms * 1000:.0f} µs over {len(nexts_2x)} clicks "
      f"(target < 1 ms: {verdict(next_2x_ms < 1)})")

with open(page_file, "rb") as f:
    data = f.read()
packed = len(gzip.compress(data, 9))
print(f"The page, {os.path.basename(page_file)}: {len(data):,d} bytes, gzip-compressed "
      f"{packed:,d} bytes (target ≤ 40 KB: {verdict(packed <= 40_000)})")
shutil.rmtree(work, ignore_errors=True)
