#!/usr/bin/python3
"""Measures the drill's web page against the browser's floor and prints figures.

Usage: page_load.py PAGE_DIR BARE_PAGE RUNS

Serves PAGE_DIR (the built page) with the bare page beside it on a private
loopback port, and loads the drill's page and the bare page (one canvas, one
label in the same font) alternately in one headless Chromium, RUNS times each,
with the browser's cache off, so that every load fetches and compiles the page
afresh. For each load:
  drill: navigation to the first figure on the canvas: the later of the
         page's "first-figure" mark (set once the first problem is drawn) and
         its first contentful paint, which shows it;
  bare:  navigation to its first contentful paint (the label).
Then, in the loaded drill page, times 入力 (Input) and 次 (Next) as a pupil's
click runs them (the handler, its DOM updates and drawing; not the frame
painted after), and prints the bytes of the page's files as served and
gzip-compressed. Prints figures only; nothing here passes or fails on timing.
"""
import gzip
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time
from functools import partial

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

page_dir, bare_page, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

work = tempfile.mkdtemp(prefix="page-bench-")
site = os.path.join(work, "site")
shutil.copytree(page_dir, site)
shutil.copy(bare_page, os.path.join(site, "bare.html"))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), partial(QuietHandler, directory=site))
threading.Thread(target=server.serve_forever, daemon=True).start()
origin = f"http://127.0.0.1:{server.server_address[1]}"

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


def load(name):
    driver.get(f"{origin}/{name}")
    paint = wait_for(PAINT, f"the first paint of {name}")
    if name == "bare.html":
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


try:
    drill, bare, inputs, nexts = [], [], [], []
    for round_number in range(runs):
        order = ("index.html", "bare.html") if round_number % 2 == 0 else ("bare.html", "index.html")
        for name in order:
            (drill if name == "index.html" else bare).append(load(name))
        # Input graded 50 times, then the nine Nexts that a run allows.
        driver.get(f"{origin}/index.html")
        wait_for(FIGURE, "the first figure")
        inputs += clicks("Command3", 50)
        nexts += clicks("Command5", 9)
    browser = driver.capabilities.get("browserVersion", "?")
finally:
    driver.quit()
    server.shutdown()

d, b = quartiles(drill), quartiles(bare)
print(f"Page load in headless Chromium {browser}, {runs} loads each, alternating, cache off:")
print(f"{'':34} {'median':>8}  {'[interquartile]':<17}")
print(f"{'drill: navigation to figure (ms)':34} {d[0]:8.1f}  [{d[1]:.1f}-{d[2]:.1f}]")
print(f"{'bare: navigation to paint (ms)':34} {b[0]:8.1f}  [{b[1]:.1f}-{b[2]:.1f}]")
ratio = d[0] / b[0]
print(f"Page start-up {ratio:.2f}x the bare page (target ≤ 1.5x: "
      f"{'within target' if ratio <= 1.5 else 'MISSED'})")

input_ms = statistics.median(inputs)
next_ms = statistics.median(nexts)
print(f"In the page, medians: 入力 (Input) {input_ms * 1000:.0f} µs over {len(inputs)} clicks, "
      f"次 (Next) {next_ms * 1000:.0f} µs over {len(nexts)} clicks (target < 1 ms each: "
      f"{'within target' if max(input_ms, next_ms) < 1 else 'MISSED'})")

total_raw = total_gzip = 0
for name in sorted(os.listdir(page_dir)):
    with open(os.path.join(page_dir, name), "rb") as f:
        data = f.read()
    packed = len(gzip.compress(data, 9))
    total_raw += len(data)
    total_gzip += packed
    print(f"  {name:28} {len(data):9,d} bytes, gzip {packed:9,d}")
print(f"Page files: {total_raw:,d} bytes, gzip-compressed {total_gzip:,d} bytes "
      f"(target ≤ 150 KB: {'within target' if total_gzip <= 150_000 else 'MISSED'})")
shutil.rmtree(work, ignore_errors=True)
