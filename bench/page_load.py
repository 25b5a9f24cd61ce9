#!/usr/bin/python3
"""Measures the drill's web page against the browser's floor and prints figures.

Usage: page_load.py PAGE BARE_PAGE RUNS

Loads the drill's page (PAGE, the one self-contained file) and the bare page
(one canvas, one label in the same font) alternately in one headless
Chromium, RUNS times each, in four ways: served over http from a private
loopback port with the browser's cache off, and opened from the disk
(file://); each at full speed and with the CPU slowed four times (the
DevTools CPU throttling, as a low-end school laptop). For each load:
  drill: navigation to the first figure on the canvas: the later of the
         page's "first-figure" mark (set once the first problem is drawn) and
         its first contentful paint, which shows it;
  bare:  navigation to its first contentful paint (the label).
Then, in the loaded drill page, times 入力 (Input) and 次 (Next) as a pupil's
click runs them (the handler, its DOM updates and drawing; not the frame
painted after), and prints the page's size, raw and gzip-compressed. Prints
figures only; nothing here passes or fails on timing.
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

page_file, bare_page, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

work = tempfile.mkdtemp(prefix="page-bench-")
site = pathlib.Path(work, "site")
site.mkdir()
shutil.copy(page_file, site / "density-drill.html")
shutil.copy(bare_page, site / "bare.html")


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

PAINT = "return (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime"
FIGURE = "return (performance.getEntriesByName('first-figure')[0] || {}).startTime"


def wait_for(script, what):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        value = driver.execute_script(script)
        if value is not None:
            return value
        time.sleep(0.005)
    raise SystemExit(f"page_load.py: {what} never came")


def load(url):
    driver.get(url)
    paint = wait_for(PAINT, f"the first paint of {url}")
    if url.endswith("bare.html"):
        return paint
    return max(paint, wait_for(FIGURE, "the first figure"))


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
try:
    times = {way: ([], []) for way in WAYS}
    for transport, rate in WAYS:
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": rate})
        drill, bare = times[transport, rate]
        base = BASES[transport]
        for round_number in range(runs):
            # Each round swaps which goes first, so neither always follows
            # the other.
            pair = [(drill, "density-drill.html"), (bare, "bare.html")]
            for results, name in pair if round_number % 2 == 0 else reversed(pair):
                results.append(load(base + name))
    driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
    # Input graded 50 times, then the nine Nexts that a run allows; again
    # in each of a few loads.
    inputs, nexts = [], []
    for _ in range(max(1, runs // 3)):
        load(BASES["http"] + "density-drill.html")
        inputs += clicks("Command3", 50)
        nexts += clicks("Command5", 9)
    # Next again on a screen of twice the pixels: four times the drawing's
    # pixels to clear and draw.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 1024, "height": 768, "deviceScaleFactor": 2, "mobile": False})
    nexts_2x = []
    for _ in range(max(1, runs // 3)):
        load(BASES["http"] + "density-drill.html")
        nexts_2x += clicks("Command5", 9)
    browser = driver.capabilities.get("browserVersion", "?")
finally:
    driver.quit()
    server.shutdown()

print(f"Page load in headless Chromium {browser}, {runs} loads each, alternating"
      " (http: cache off); medians [interquartile range], ms:")
print(f"{'':22} {'drill: to figure':>26} {'bare: to paint':>24}  ratio")
for transport, rate in WAYS:
    drill, bare = times[transport, rate]
    d, b = quartiles(drill), quartiles(bare)
    ratio = d[0] / b[0]
    label = f"{transport}, CPU {'full speed' if rate == 1 else f'slowed {rate}x'}"
    print(f"{label:22} {d[0]:8.1f} [{d[1]:6.1f}-{d[2]:6.1f}]   {b[0]:8.1f} [{b[1]:6.1f}-{b[2]:6.1f}]"
          f"  {ratio:.2f}x")

input_ms = statistics.median(inputs)
next_ms = statistics.median(nexts)
print(f"In the page, medians: 入力 (Input) {input_ms * 1000:.0f} µs over {len(inputs)} clicks, "
      f"次 (Next) {next_ms * 1000:.0f} µs over {len(nexts)} clicks (target < 1 ms each: "
      f"{'within target' if max(input_ms, next_ms) < 1 else 'MISSED'})")
next_2x_ms = statistics.median(nexts_2x)
print(f"At device pixel ratio 2: 次 (Next) {next_2x_ms * 1000:.0f} µs over {len(nexts_2x)} clicks "
      f"(target < 1 ms: {'within target' if next_2x_ms < 1 else 'MISSED'})")

with open(page_file, "rb") as f:
    data = f.read()
packed = len(gzip.compress(data, 9))
print(f"The page, {os.path.basename(page_file)}: {len(data):,d} bytes, gzip-compressed "
      f"{packed:,d} bytes (target ≤ 80 KB: {'within target' if packed <= 80_000 else 'MISSED'})")
shutil.rmtree(work, ignore_errors=True)
