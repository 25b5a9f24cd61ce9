"""The web page in three engines, over the same test bodies: Debian's
chromium (headless, over WebDriver and the DevTools protocol), firefox-esr
(headless, over WebDriver BiDi) and WebKitGTK's MiniBrowser (over WebDriver,
on a private Xvfb). Read back as pixels (screenshots), used by mouse and
keyboard; in chromium also by touch and an input method, and read as the
accessibility tree.

    PAGE=build-web/src/web/density-drill.html /usr/bin/python3 page_test.py ENGINE \
        [TestClass ...]

ENGINE is chromium, firefox or webkit.
"""
import base64
import csv
import fractions
import functools
import glob
import hashlib
import html
import http.server
import io
import json
import math
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.remote.command import Command
from selenium.webdriver.webkitgtk.options import Options as WebKitGTKOptions
from selenium.webdriver.webkitgtk.service import Service as WebKitGTKService
import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pixels"))
from figure_rule import (DRAWING, FOOTPRINTS, dev, match_figure, segment_distance,  # noqa: E402
                         yellow_in_drawing)

FOOTPRINT_CUBES = {f: row[2] for f, row in FOOTPRINTS.items()}

# Every button and box of the form, which take input once the program runs.
INPUT_CONTROLS = (["Command1", "Command3", "Command5", "Text3", "Text4", "Text5", "Text6", "Text7"] +
                  [f"Command2_{k}" for k in range(12)] +
                  [f"Text{row}_{k}" for row in (1, 2) for k in range(1, 11)])

# Where each of the form's controls stands in the form, and its size.
PLACES = ("const f = document.getElementById('Form1').getBoundingClientRect();"
          " return [...document.querySelectorAll('#Form1 > [id]')].map(e => {"
          " const r = e.getBoundingClientRect();"
          " return [e.id, r.left - f.left, r.top - f.top, r.width, r.height]; })")

PAGE = pathlib.Path(os.environ.get("PAGE", "build-web/src/web/density-drill.html")).resolve()

# How long any wait for the page may take, everywhere: far more than the
# page needs, so that a machine loaded with other work does not fail a test
# that would pass.
DEADLINE = 30

YELLOW = (255, 255, 0)
BLACK = (0, 0, 0)

FOCUS_ORDER = ["Command1", "Command5", "Text7", "Command3", "Command2_11", "Command2_10",
               "Command2_9", "Command2_8", "Command2_7", "Command2_6", "Command2_5",
               "Command2_4", "Command2_3", "Command2_2", "Command2_1", "Command2_0",
               "Text3", "Text4", "Text6"]

# The labels and the box inside the drawing's region (their text is white
# and smoothed): Label2, Label3, Text3.
CONTROLS_IN_DRAWING = [(88, 88, 249, 25), (248, 152, 161, 25), (416, 146, 81, 31)]


def _png(data):
    return Image.open(io.BytesIO(data)).convert("RGB")


class Chromium:
    """Debian's chromium, headless, over WebDriver and, for what WebDriver
    does not reach (screenshots in device pixels, emulation, the network
    log), the DevTools protocol. With a profile folder, the browser keeps
    what it stores there, for a later start on the same profile."""

    def __init__(self, ratio, width, height, mobile=False, profile=None):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for arg in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                    f"--window-size={width},{height}", f"--force-device-scale-factor={ratio}",
                    "--lang=ja"] + ([f"--user-data-dir={profile}"] if profile else []):
            options.add_argument(arg)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        if mobile:
            self.set_metrics(ratio, width, height, mobile)

    def set_metrics(self, ratio, width, height, mobile=False):
        self.cdp("Emulation.setDeviceMetricsOverride",
                 width=width, height=height, deviceScaleFactor=ratio, mobile=mobile)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def get(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def before_page(self, source):
        """Runs the script SOURCE before the page's own in every page from
        now on."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source=source)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def perform(self, actions):
        self.driver.execute(Command.W3C_ACTIONS, {"actions": actions})

    def screenshot(self):
        return _png(base64.b64decode(self.cdp("Page.captureScreenshot", format="png")["data"]))

    def console(self):
        return [f"{e['level']}: {e['message']}" for e in self.driver.get_log("browser")]

    def requests(self):
        return [json.loads(entry["message"])["message"]["params"]["request"]["url"]
                for entry in self.driver.get_log("performance")
                if '"Network.requestWillBeSent"' in entry["message"]]

    def quit(self):
        self.driver.quit()


class _Bidi:
    """A small WebDriver BiDi client: one command at a time over one
    WebSocket; the events that come meanwhile are kept in order."""

    def __init__(self, url):
        # The browser refuses a handshake that names a web origin.
        self.socket = websocket.create_connection(url, suppress_origin=True, timeout=60)
        self.last_id = 0
        self.events = []

    def __call__(self, method, **params):
        self.last_id += 1
        self.socket.send(json.dumps({"id": self.last_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("type") == "event":
                self.events.append(message)
            elif message.get("id") == self.last_id:
                if message.get("type") == "error":
                    raise AssertionError(f"{method}: {message.get('error')}: "
                                         f"{message.get('message')}")
                return message["result"]

    def close(self):
        self.socket.close()


def _remote_value(value):
    """A BiDi script result as the Python value WebDriver would give."""
    kind, inner = value["type"], value.get("value")
    if kind in ("undefined", "null"):
        return None
    if kind == "number" and isinstance(inner, str):
        return float(inner) if inner != "-0" else -0.0
    if kind in ("array", "set"):
        return [_remote_value(v) for v in inner]
    if kind == "object":
        return {k if isinstance(k, str) else _remote_value(k): _remote_value(v) for k, v in inner}
    if kind in ("string", "number", "boolean"):
        return inner
    return value


def _local_value(value):
    if value is None:
        return {"type": "null"}
    if isinstance(value, bool):
        return {"type": "boolean", "value": value}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, (list, tuple)):
        return {"type": "array", "value": [_local_value(v) for v in value]}
    raise TypeError(f"no BiDi value for {value!r}")


class Firefox:
    """Debian's firefox-esr, headless, over WebDriver BiDi, which it speaks
    itself (Debian has no geckodriver): a fresh profile whose preference
    sets the device pixel ratio, as a screen of that density would."""

    def __init__(self, ratio, width, height, mobile=False):
        if mobile:
            raise unittest.SkipTest("a phone's screen is emulated in chromium only")
        self.requests_seen = 0
        self.profile = tempfile.mkdtemp(prefix="page-test-firefox-")
        prefs = {"layout.css.devPixelsPerPx": str(ratio), "intl.accept_languages": "ja",
                 # The browser's own calls home (updates, experiments) go to
                 # a closed local port; the page's origin is not proxied.
                 "network.proxy.type": 1, "network.proxy.http": "127.0.0.1",
                 "network.proxy.http_port": 9, "network.proxy.ssl": "127.0.0.1",
                 "network.proxy.ssl_port": 9,
                 # A download goes to this folder without asking.
                 "browser.download.folderList": 2, "browser.download.useDownloadDir": True,
                 "browser.download.dir": os.path.join(self.profile, "downloads"),
                 "browser.download.always_ask_before_handling_new_types": False}
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            f.writelines(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n"
                         for k, v in prefs.items())
        self.process = subprocess.Popen(
            ["/usr/bin/firefox-esr", "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port", "0", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, start_new_session=True)
        self.output = []
        address = None
        for line in self.process.stderr:
            self.output.append(line)
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if found:
                address = found.group(1)
                break
        # Its further output is only read, lest a full pipe stop it.
        threading.Thread(target=lambda: self.output.extend(self.process.stderr),
                         daemon=True).start()
        if not address:
            self.quit()
            raise AssertionError("firefox-esr did not start:\n" + "".join(self.output[-20:]))
        self.bidi = _Bidi(address + "/session")
        self.bidi("session.new", capabilities={})
        self.bidi("session.subscribe", events=["log.entryAdded", "network.beforeRequestSent",
                                                "browsingContext.navigationStarted"])
        # The page gets a tab of its own, which has the focus, as a page the
        # pupil opened does (the tab the browser started with has none, and
        # a focused button there would take no Enter).
        first = self.bidi("browsingContext.getTree")["contexts"][0]["context"]
        self.context = self.bidi("browsingContext.create", type="tab")["context"]
        self.bidi("browsingContext.close", context=first)
        self.bidi("browsingContext.setViewport", context=self.context,
                  viewport={"width": width, "height": height})

    def get(self, url):
        self.bidi("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def reload(self):
        self.bidi("browsingContext.reload", context=self.context, wait="complete")

    def before_page(self, source):
        self.bidi("script.addPreloadScript", functionDeclaration=f"function() {{{source}\n}}",
                  contexts=[self.context])

    def js(self, script, *args):
        result = self.bidi("script.callFunction", functionDeclaration=f"function() {{{script}\n}}",
                           arguments=[_local_value(a) for a in args], awaitPromise=True,
                           target={"context": self.context})
        if result["type"] == "exception":
            raise AssertionError(f"the script failed: {result['exceptionDetails']['text']}")
        return _remote_value(result["result"])

    def perform(self, actions):
        self.bidi("input.performActions", context=self.context, actions=actions)

    def screenshot(self):
        data = self.bidi("browsingContext.captureScreenshot", context=self.context)["data"]
        return _png(base64.b64decode(data))

    def _events(self, method):
        return [e["params"] for e in self.bidi.events
                if e["method"] == method and
                e["params"].get("context", e["params"].get("source", {}).get("context"))
                == self.context]

    def console(self):
        return [f"{e['level']}: {e['text']}" for e in self._events("log.entryAdded")]

    def requests(self):
        # Since the last call: each page navigated to (BiDi reports no
        # network request for a file: address) and each request; data: (the
        # page's own icon) and about: (the new tab) fetch nothing and are
        # left out.
        sent = [e["params"]["url"] if e["method"] == "browsingContext.navigationStarted"
                else e["params"]["request"]["url"] for e in self.bidi.events
                if e["method"] in ("browsingContext.navigationStarted", "network.beforeRequestSent")
                and e["params"].get("context") == self.context]
        urls, self.requests_seen = sent[self.requests_seen:], len(sent)
        return [url for url in urls if not url.startswith(("data:", "about:"))]

    def quit(self):
        try:
            if hasattr(self, "bidi"):
                try:
                    self.bidi("browser.close")
                except Exception:  # the browser may close the socket first
                    pass
                self.bidi.close()
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, 9)
            self.process.wait()
        finally:
            self.process.stderr.close()
            shutil.rmtree(self.profile, ignore_errors=True)


class _MiniBrowserOptions(WebKitGTKOptions):
    # Only the browser's name: WebKitWebDriver matches every capability
    # given, and python3-selenium 4.8's defaults add an empty version.
    @property
    def default_capabilities(self):
        return {"browserName": "MiniBrowser"}


class WebKit:
    """WebKitGTK's MiniBrowser (the browser engine of Safari on iPads) over
    Debian's WebKitWebDriver, on an Xvfb of its own; GDK_SCALE gives the
    device pixel ratio, a whole number only."""

    def __init__(self, ratio, width, height, mobile=False):
        if mobile:
            raise unittest.SkipTest("a phone's screen is emulated in chromium only")
        if ratio != int(ratio):
            raise unittest.SkipTest(f"WebKitGTK has whole device pixel ratios only, not {ratio}")
        self.xvfb = self.xvfb_log = self.service = self.driver = None
        try:
            self._start(int(ratio), width, height)
        except BaseException:
            self.quit()
            raise

    def _start(self, ratio, width, height):
        read, write = os.pipe()
        # What the server says is kept, to be shown if it ends before the
        # browser is done with it (quit).
        self.xvfb_log = tempfile.TemporaryFile()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0",
             f"{(width + 100) * ratio}x{(height + 200) * ratio}x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=[write], stdout=subprocess.DEVNULL, stderr=self.xvfb_log)
        os.close(write)
        # The display's number comes once the server is ready, ended by a
        # newline, which must be read too: Xvfb stops if it cannot write it.
        with os.fdopen(read) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise AssertionError("Xvfb did not start")
        env = dict(os.environ, DISPLAY=f":{display}", GDK_SCALE=str(ratio))
        self.service = WebKitGTKService("/usr/bin/WebKitWebDriver", env=env)
        self.service.start()
        options = _MiniBrowserOptions()
        # The browser that the WebKitGTK library ships in its own folder.
        browsers = glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser")
        if not browsers:
            raise AssertionError("no MiniBrowser beside the WebKitGTK library (webkit2gtk-driver)")
        options.binary_location = browsers[0]
        options.add_argument("--automation")
        self.driver = webdriver.Remote(command_executor=self.service.service_url, options=options)
        # The window is the page's viewport plus the browser's toolbar.
        self.driver.set_window_rect(0, 0, width, height)
        inner = self.js("return [innerWidth, innerHeight]")
        self.driver.set_window_rect(0, 0, 2 * width - inner[0], 2 * height - inner[1])

    def get(self, url):
        self.driver.get(url)
        # WebKitWebDriver passes on neither the console nor the network, and
        # runs no script before the page's own: the page's errors, warnings
        # and policy refusals are gathered in the page itself from the end of
        # loading on. (A refusal while loading, the same markup in every
        # engine, shows in chromium's and firefox's console.)
        self.js("""
            const seen = window.__pageTestConsole = [];
            const note = (level, text) => seen.push(`${level}: ${text}`);
            for (const level of ['error', 'warn']) {
                const original = console[level];
                console[level] = (...args) => { note(level, args.join(' ')); original(...args); };
            }
            addEventListener('error', e => note('error', e.message));
            addEventListener('unhandledrejection', e => note('error', String(e.reason)));
            document.addEventListener('securitypolicyviolation',
                e => note('error', `refused ${e.blockedURI} (${e.violatedDirective})`));""")

    def reload(self):
        self.driver.refresh()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def perform(self, actions):
        self.driver.execute(Command.W3C_ACTIONS, {"actions": actions})

    def screenshot(self):
        # The snapshot is of what the browser last painted: let it paint the
        # page's latest changes first.
        self.js("return new Promise(done =>"
                " requestAnimationFrame(() => requestAnimationFrame(done)))")
        return _png(self.driver.get_screenshot_as_png())

    def console(self):
        return self.js("return window.__pageTestConsole || []")

    def requests(self):
        # The page itself and what it fetched, from its own resource timing
        # (a request refused by the policy is in the console instead).
        return self.js("return [location.href, ...performance.getEntriesByType('resource')"
                       ".map(e => e.name)]")

    def quit(self):
        # A display server that ended under the browser takes the browser
        # with it, whose errors then name only the browser: say so.
        if self.xvfb and self.xvfb.poll() is not None:
            self.xvfb_log.seek(0)
            print(f"Xvfb ended under the browser ({self.xvfb.returncode}):",
                  self.xvfb_log.read().decode(errors="replace"), file=sys.stderr)
        # Each in turn, whatever became of the one before (None: never
        # started). The server is asked to end, so that it removes its lock
        # and socket, and made to only if it does not.
        for stop in (lambda: self.driver.quit(), lambda: self.service.stop(),
                     lambda: self._stop_xvfb(), lambda: self.xvfb_log.close()):
            try:
                stop()
            except Exception:
                pass

    def _stop_xvfb(self):
        self.xvfb.terminate()
        try:
            self.xvfb.wait(5)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()
            self.xvfb.wait()


# Every engine the tests run in, by the name the command line and ctest use.
ENGINES = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}
# The engine under test: the command line's first word.
ENGINE = sys.argv[1] if __name__ == "__main__" and len(sys.argv) > 1 else "chromium"


def engines(*names, why):
    """For a test that needs a facility only these engines have: skipped in
    the others, saying why."""
    return unittest.skipUnless(ENGINE in names, f"only in {', '.join(names)}: {why}")


class Page:
    """One browser of the engine under test on the page: opened from the
    disk (file://), or served over http from a subfolder of the site, as a
    school's intranet might put it."""

    def __init__(self, ratio=1, width=1000, height=700, mobile=False, from_disk=False,
                 first_script=None):
        handler = functools.partial(_FirstScriptHandler if first_script else _QuietHandler,
                                    directory=PAGE.parent.parent)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.first_script = first_script
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.origin = f"http://127.0.0.1:{self.server.server_port}"
        self.url = PAGE.as_uri() if from_disk else \
            f"{self.origin}/{PAGE.parent.name}/{PAGE.name}"
        try:
            self.engine = ENGINES[ENGINE](ratio, width, height, mobile)
        except BaseException:
            self.cut_network()
            raise
        self.ratio = ratio

    def set_metrics(self, ratio, width, height, mobile=False):
        self.ratio = ratio
        self.engine.set_metrics(ratio, width, height, mobile)

    def open(self):
        started = time.monotonic()
        self.engine.get(self.url)
        # "" until the first problem is on the form.
        self.wait_for(lambda: self.value("Text3") not in (None, ""), "the first problem")
        seconds = time.monotonic() - started
        ratio = self.js("return devicePixelRatio")
        assert abs(ratio - self.ratio) < 1e-6, f"the device pixel ratio is {ratio}, not {self.ratio}"
        return seconds

    def cut_network(self):
        """The page's server stops: from now on nothing can be fetched."""
        self.server.shutdown()
        self.server.server_close()

    def close(self):
        try:
            self.engine.quit()
        finally:
            self.cut_network()

    def cdp(self, command, **params):
        return self.engine.cdp(command, **params)

    def js(self, script, *args):
        return self.engine.js(script, *args)

    def wait_for(self, condition, what):
        """Every wait for the page: until the condition holds, at most
        DEADLINE seconds."""
        end = time.monotonic() + DEADLINE
        while not condition():
            if time.monotonic() > end:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(0.02)

    def attached(self):
        """Whether the program has attached to the form: until then the
        file holds every control that takes input disabled."""
        return self.js("const e = document.getElementById('Command1'); return !!e && !e.disabled")

    def disabled(self):
        """The ids of the disabled buttons and boxes."""
        return self.js("return [...document.querySelectorAll('#Form1 :disabled')].map(e => e.id)")

    def value(self, name):
        return self.js("const e = document.getElementById(arguments[0]); return e ? e.value : null",
                       name)

    def displayed(self, name):
        return self.js("const e = document.getElementById(arguments[0]);"
                       "return !!e && e.getClientRects().length > 0 &&"
                       " getComputedStyle(e).visibility === 'visible'", name)

    def text(self, name):
        return self.js("return document.getElementById(arguments[0]).innerText", name)

    def click(self, name):
        """A real mouse click at the middle of the control."""
        x, y = self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2]", name)
        self.engine.perform([{"type": "pointer", "id": "mouse",
                              "parameters": {"pointerType": "mouse"},
                              "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                                          {"type": "pointerDown", "button": 0},
                                          {"type": "pointerUp", "button": 0}]}])

    def keys(self, *keys, shift=False):
        """Presses each key in turn (a string: each of its characters), with
        Shift held down throughout if asked."""
        actions = [{"type": "keyDown", "value": k} for k in [Keys.SHIFT] if shift]
        for key in "".join(keys):
            actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        actions += [{"type": "keyUp", "value": k} for k in [Keys.SHIFT] if shift]
        self.engine.perform([{"type": "key", "id": "keyboard", "actions": actions}])

    def screenshot(self):
        return self.engine.screenshot()

    def form_origin(self):
        """The form's top left corner in device pixels; it must be whole."""
        left, top = self.js("const r = document.getElementById('Form1').getBoundingClientRect();"
                            "return [r.left, r.top]")
        x, y = left * self.ratio, top * self.ratio
        assert abs(x - round(x)) < 0.02 and abs(y - round(y)) < 0.02, \
            f"the form stands at ({x}, {y}) device pixels"
        return round(x), round(y)

    def canvas_image(self):
        """The canvas's own pixels, as the page put them there, on the
        form's black as far as the drawing's region reaches (the canvas
        covers only the part of the form the figures are drawn on)."""
        url = self.js("return document.getElementById('Surface').toDataURL('image/png')")
        data = base64.b64decode(url.split(",", 1)[1])
        canvas = Image.open(io.BytesIO(data)).convert("RGB")
        ratio = self.drawing_ratio()
        image = Image.new("RGB", (max(canvas.width, dev(DRAWING[2], ratio)),
                                  max(canvas.height, dev(DRAWING[3], ratio))))
        image.paste(canvas, (0, 0))
        return image

    def canvas_ratio(self):
        """The canvas's device pixels per CSS pixel of its own width."""
        return self.js("const s = document.getElementById('Surface');"
                       "return s.width / parseFloat(getComputedStyle(s).width)")

    def drawing_ratio(self):
        """Device pixels per layout pixel of the drawing: the device pixel
        ratio times the scale the form is shown at, the largest up to 1 at
        which the whole form fits the viewport."""
        ratio, width, height = self.js("const r = document.documentElement;"
                                       "return [devicePixelRatio, r.clientWidth, r.clientHeight]")
        return ratio * min(1, width / 792, height / 573)

    def read_problem(self, from_canvas=False):
        """The figure on screen (or on the canvas only), checked pixel for
        pixel against the rule for the footprint and layers that fit the
        weight shown; returns (footprint, layers, density)."""
        weight = int(self.value("Text3"))
        ratio = self.drawing_ratio()
        if from_canvas:
            image, origin, controls = self.canvas_image(), (0, 0), []
        else:
            image, origin, controls = self.screenshot(), self.form_origin(), CONTROLS_IN_DRAWING
        yellow, stray = yellow_in_drawing(image.load(), origin, ratio, controls)
        assert not stray, f"neither black nor yellow at ratio {ratio}: {stray[:5]}"
        footprint, layers = match_figure(yellow, ratio, weight)
        cubes = FOOTPRINT_CUBES[footprint]
        return footprint, layers, weight // (cubes * layers)

    def ended(self):
        return self.js("return document.getElementById('Form1') === null && "
                       "document.getElementById('Ended') !== null")

    def active_id(self):
        return self.js("return document.activeElement.id")

    def requests(self):
        """Every address the browser has asked for since the last call."""
        return set(self.engine.requests())


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class _FirstScriptHandler(_QuietHandler):
    """Serves the page with a script of the test's (server.first_script)
    put in before its own, allowed by its hash in the page's policy: for an
    engine whose automation runs no script before the page's."""

    def do_GET(self):
        if self.path != f"/{PAGE.parent.name}/{PAGE.name}":
            return super().do_GET()
        # In a block of its own: its names stay out of the page's.
        script = "{" + self.server.first_script + "}"
        digest = base64.b64encode(hashlib.sha256(script.encode()).digest()).decode()
        page = PAGE.read_text(encoding="utf-8")
        page, policies = re.subn(r"script-src ", f"script-src 'sha256-{digest}' ", page, count=1)
        assert policies == 1, "the page's policy has no script-src"
        page = page.replace("<title>", f"<script>{script}</script>\n<title>", 1)
        body = page.encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class PageTest(unittest.TestCase):
    ratio, width, height, mobile, from_disk = 1, 1000, 760, False, False

    def setUp(self):
        self.page = Page(self.ratio, self.width, self.height, self.mobile, self.from_disk)
        self.load_seconds = self.page.open()

    def tearDown(self):
        self.page.close()

    def assert_graded(self, question, right, density, score):
        page = self.page
        # (An engine may deliver the click of a key a moment after the key.)
        page.wait_for(lambda: page.value(f"Text2_{question}") != "", "the grade")
        self.assertEqual(page.value(f"Text2_{question}"), "○" if right else "×")
        self.assertEqual(page.value("Text6"), str(score))
        self.assertEqual(page.displayed("Label8"), not right)
        if not right:
            self.assertEqual(page.text("Label8").strip(), f"正解は {density}".strip())


class FirstProblem(unittest.TestCase):
    """The first problem exactly on the screen at ratios 1, 1.5 and 2, in
    windows of odd and even sizes; and drawn afresh on the canvas when the
    ratio changes under the page (zoom, another screen)."""

    def test_on_screen_at_each_ratio(self):
        # Whole and fractional ratios in odd and even windows; a window
        # narrower than the form (600 wide: a split screen) and a phone's
        # (360 x 640 at 2), where the form is scaled down and the drawing
        # has fewer device pixels than layout pixels.
        for ratio, width, height, mobile in [(1, 1000, 760, False), (1.5, 1001, 761, False),
                                             (2, 999, 760, False), (1, 600, 700, False),
                                             (1, 683, 700, False), (2, 360, 640, True)]:
            with self.subTest(ratio=ratio, width=width, height=height):
                page = Page(ratio, width, height, mobile)
                try:
                    page.open()
                    page.read_problem()
                    # The score caption fits its label: 点 stays beside the box.
                    # (The program fits it as SetCaption fits any caption.)
                    self.assertLessEqual(page.js(
                        "const l = document.getElementById('Label7');"
                        "return l.scrollWidth - l.clientWidth"), 0)
                    self.assertEqual(page.js(
                        "const s = document.querySelector('#Label7 > span');"
                        "return s && s.textContent"), "　" * 6)
                    self.assertEqual(page.active_id(), "Command1")
                    self.assertEqual(page.js("return [document.title, document.documentElement.lang]"),
                                     ["密度の練習問題", "ja"])
                    # The line for browsers the program cannot run in is gone.
                    self.assertIsNone(page.js("return document.getElementById('Unsupported')"))
                finally:
                    page.close()

    # These three change the page's surroundings under it through the
    # DevTools protocol: a script that runs before the page's own, and the
    # emulated ratio of a page already open.
    @engines("chromium", why="the DevTools protocol's emulation")
    def test_watches_the_ratio_at_any_value(self):
        """The media query the page listens to for a change of ratio (zoom,
        another screen) matches the ratio it was made at, at ratios with no
        short decimal form (133 % and 90 % zoom, a phone's 2.625), so that
        its change is heard; and the figure is exact there too."""
        for ratio in [1.3333333730697632, 0.8999999761581421, 2.625]:
            with self.subTest(ratio=ratio):
                page = Page(ratio, 1000, 760)
                try:
                    page.cdp("Page.addScriptToEvaluateOnNewDocument", source=(
                        "window.queries = []; const made = window.matchMedia;"
                        " window.matchMedia = q => { const m = made.call(window, q);"
                        " window.queries.push([q, m.matches, devicePixelRatio]); return m; };"))
                    page.open()
                    queries = page.js("return window.queries")
                    self.assertTrue(queries)
                    for query, matched, at in queries:
                        self.assertTrue(matched, f"{query} does not match the ratio {at}")
                    page.read_problem()
                finally:
                    page.close()

    @engines("chromium", why="the DevTools protocol's emulation")
    def test_opened_in_background(self):
        """Opened in a background tab (the page is told it is hidden): no
        problem until it is shown, then exactly one."""
        page = Page(1, 1000, 760)
        try:
            page.cdp("Page.addScriptToEvaluateOnNewDocument", source=(
                "window.shown = false; Object.defineProperty(document, 'visibilityState',"
                " {get: () => window.shown ? 'visible' : 'hidden'});"))
            page.engine.get(page.url)
            # Once attached, the program has done all it does before the
            # page is shown.
            page.wait_for(page.attached, "the program")
            self.assertEqual(page.value("Text3"), "")
            self.assertNotIn(YELLOW, page.canvas_image().getdata())
            page.js("window.shown = true; document.dispatchEvent(new Event('visibilitychange'))")
            first = page.read_problem()
            weight = page.value("Text3")
            for _ in range(2):
                page.js("document.dispatchEvent(new Event('visibilitychange'))")
            self.assertEqual((page.read_problem(), page.value("Text3")), (first, weight))
        finally:
            page.close()

    @engines("chromium", why="the DevTools protocol's emulation")
    def test_ratio_changes(self):
        page = Page(1, 1000, 760)
        try:
            page.open()
            first = page.read_problem(from_canvas=True)
            # Zooming changes the viewport's size in CSS pixels with the ratio.
            # (The emulated ratio may change after the resize event and fires
            # no media query change: a second resize follows it.)
            for ratio, width in [(1.5, 900), (2, 910), (1.25, 920), (1, 930)]:
                with self.subTest(ratio=ratio):
                    page.set_metrics(ratio, width, 640)
                    page.wait_for(lambda: page.js("return devicePixelRatio") == ratio, "the ratio")
                    page.set_metrics(ratio, width + 1, 640)
                    page.wait_for(lambda: abs(page.canvas_ratio() - ratio) < 0.01,
                                  "the drawing at the new ratio")
                    self.assertEqual(page.read_problem(from_canvas=True), first)
            # The next problem clears what was drawn at the earlier ratios:
            # only the new figure is on the canvas.
            page.click("Command5")
            page.read_problem(from_canvas=True)
        finally:
            page.close()


class MouseRun(PageTest):
    """Ten questions by mouse on the keypad: right and wrong answers, the
    point and clear keys, the tenth Next ending the run, and a new run."""

    def test_whole_run(self):
        page = self.page
        score = 0
        for question in range(1, 11):
            *_, density = page.read_problem()
            right = question % 3 != 0
            answer = str(density if right else density + 1)
            if question == 2:
                page.click("Command2_5")
                page.click("Command2_10")  # clear
            keys = [f"Command2_{d}" for d in answer]
            if question == 4:
                keys += ["Command2_11", "Command2_0"]  # "12.0" is 12
            for key in keys:
                page.click(key)
            typed = page.value("Text7")
            page.click("Command3")
            self.assertEqual(page.value("Text4"), typed)
            score += 10 if right else 0
            self.assert_graded(question, right, density, score)
            page.click("Command5")
            if question < 10:
                self.assertEqual(page.value("Text7"), "")
        page.wait_for(page.ended, "the end of the run")
        self.assertEqual(page.text("Ended").splitlines()[0], "終了しました")
        click_in_view(page, "Restart")
        page.wait_for(lambda: page.value("Text6") == "0" and page.value("Text3") not in (None, ""),
                      "a new run")
        page.read_problem()

    def test_quit(self):
        page = self.page
        page.click("Command1")
        self.assertTrue(page.ended())

    def test_typed_text_copied_whole(self):
        """Whatever the entry box holds, Input copies it to the answer box
        unchanged: a pasted control character, zero included, does not cut
        it short."""
        page = self.page
        *_, density = page.read_problem()
        # Read as far as the zero byte: a number that is not the answer,
        # whichever problem came.
        typed = f"{density + 1}\u00002\t３ 😀"
        page.js("document.getElementById('Text7').value = arguments[0]", typed)
        page.click("Command3")
        self.assertEqual(page.value("Text4"), typed)
        self.assertEqual(page.value("Text2_1"), "×")


class KeyboardRun(PageTest):
    """The focus order, and a whole run by keyboard: digits typed into the
    answer box, Enter and Space on the focused buttons; Enter in the box
    grades nothing and submits nothing (the policy would refuse it, and
    say so on the console)."""

    def test_focus_order(self):
        page = self.page
        order = [page.active_id()]
        for _ in FOCUS_ORDER[1:]:
            page.keys(Keys.TAB)
            order.append(page.active_id())
        self.assertEqual(order, FOCUS_ORDER)

    def test_whole_run_and_quit(self):
        page = self.page
        keys = page.keys
        score = 0
        keys(Keys.TAB, Keys.TAB)
        for question in range(1, 11):
            self.assertEqual(page.active_id(), "Text7")
            *_, density = page.read_problem()
            right = question != 5
            keys(str(density if right else 0), Keys.ENTER)
            self.assertEqual(page.value("Text4"), "")
            keys(Keys.TAB, Keys.ENTER if question % 2 else Keys.SPACE)
            score += 10 if right else 0
            self.assert_graded(question, right, density, score)
            keys(Keys.TAB, Keys.TAB, shift=True)
            self.assertEqual(page.active_id(), "Command5")
            keys(Keys.SPACE)
            if question < 10:
                keys(Keys.TAB)
        page.wait_for(page.ended, "the end of the run")
        self.assertEqual(page.engine.console(), [])
        # The focus on the ended screen's heading; Tab past the copy button
        # and the table to もう一度はじめる.
        self.assertEqual(page.active_id(), "EndedHeading")
        keys(Keys.TAB, Keys.TAB, Keys.TAB)
        self.assertEqual(page.active_id(), "Restart")
        keys(Keys.ENTER)
        page.wait_for(lambda: page.value("Text3") not in (None, "") and
                      page.active_id() == "Command1", "a new run")
        keys(Keys.ENTER)
        page.wait_for(page.ended, "Quit by keyboard")


@engines("chromium", why="the DevTools protocol commits text as an input method does")
class InputMethod(PageTest):
    """A full-width answer committed by an input method is read as the
    desktop reads it."""

    def test_full_width_entry(self):
        page = self.page
        *_, density = page.read_problem()
        full_width = "".join(chr(0xFF10 + int(d)) for d in str(density))
        page.click("Text7")
        page.cdp("Input.imeSetComposition", text=full_width,
                 selectionStart=len(full_width), selectionEnd=len(full_width))
        page.cdp("Input.insertText", text=full_width)
        self.assertEqual(page.value("Text7"), full_width)
        page.click("Command3")
        self.assert_graded(1, True, density, 10)


@engines("chromium", why="the DevTools protocol reads the accessibility tree")
class Accessibility(PageTest):
    """Chromium's accessibility tree: every button and box with its role
    and Japanese name, as on the desktop."""

    BUTTONS = ["終了", "入力", "次の問題", "小数点のキー", "クリアのキー"] + \
        [chr(0xFF10 + d) + "のキー" for d in range(10)]
    BOXES = ["得点", "この物体の重さ（g重）", "採点した密度の答え（g重/立方cm）", "答えの入力欄",
             "制作者と制作年月"] + [f"第{k}問の{what}" for k in range(1, 11) for what in ("番号", "正誤")]

    def test_names_and_roles(self):
        nodes = self.page.cdp("Accessibility.getFullAXTree")["nodes"]
        found = {}
        for node in nodes:
            if node.get("ignored"):
                continue
            role = node.get("role", {}).get("value")
            name = node.get("name", {}).get("value")
            found.setdefault(role, []).append(name)
        self.assertCountEqual(found.get("button", []), self.BUTTONS)
        self.assertCountEqual(found.get("textbox", []), self.BOXES)
        self.assertIn("密度の練習問題", found.get("StaticText", []))
        self.assertIn("を1立方cmの直方体とします", found.get("StaticText", []))


class Isolation(PageTest):
    """Nothing asked for but the page itself (no icon either), nothing
    stored, no console message; with the network cut the page keeps
    working."""

    def test_own_origin_only(self):
        page = self.page
        page.cut_network()
        *_, density = page.read_problem()
        for digit in str(density):
            page.click(f"Command2_{digit}")
        page.click("Command3")
        self.assert_graded(1, True, density, 10)
        page.click("Command5")
        page.read_problem()

        self.assertEqual(page.requests(), {page.url})
        self.assertEqual(page.engine.console(), [])
        self.assertEqual(page.js("""return (async () => [
                document.cookie, localStorage.length, sessionStorage.length,
                indexedDB.databases ? (await indexedDB.databases()).map(d => d.name) : []])()"""),
            ["", 0, 0, []])


class FromDisk(MouseRun):
    """The page opened from the disk (file://), as from a shared folder or a
    USB stick: the whole run, the ending and a new run (the page loaded
    again), and quitting; nothing asked for but the file itself, no console
    message."""

    from_disk = True

    @engines("chromium", why="the DevTools protocol runs a script before the page's")
    def test_without_native_base64(self):
        """A browser without Uint8Array.fromBase64 (most in schools today)
        decodes the module byte by byte."""
        page = self.page
        page.cdp("Page.addScriptToEvaluateOnNewDocument", source="delete Uint8Array.fromBase64")
        page.open()
        self.assertIsNone(page.js("return Uint8Array.fromBase64"))
        page.read_problem()

    def tearDown(self):
        try:
            self.assertEqual(self.page.requests(), {self.page.url})
            self.assertEqual(self.page.engine.console(), [])
        finally:
            super().tearDown()


# A script before the page's own takes away what the program needs.
@engines("chromium", why="the DevTools protocol runs a script before the page's")
class OldBrowser(unittest.TestCase):
    """Where the program cannot run (a browser without WebAssembly, or
    without the decompression the module is packed for), the page says so
    after a few seconds, and the form it shows takes no input. (Where it
    runs, the line is gone: FirstProblem.)"""

    def test_says_why_nothing_shows(self):
        for missing in ("WebAssembly", "DecompressionStream"):
            with self.subTest(missing=missing):
                self.says_why(missing)

    def says_why(self, missing):
        page = Page(1, 1000, 760)
        try:
            page.cdp("Page.addScriptToEvaluateOnNewDocument", source=f"delete window.{missing}")
            page.engine.get(page.url)
            self.assertFalse(page.displayed("Unsupported"))
            page.wait_for(lambda: page.displayed("Unsupported"), "the line for old browsers")
            self.assertTrue(page.text("Unsupported").startswith(
                "しばらく待っても問題が出ないときは"))
            # The line stands above the form, which is all there but out of use.
            self.assertEqual(page.js("const r = document.getElementById('Unsupported')"
                                     ".getBoundingClientRect(); return document.elementFromPoint("
                                     "r.left + r.width / 2, r.top + r.height / 2).id"),
                             "Unsupported")
            self.assertCountEqual(page.disabled(), INPUT_CONTROLS)
            self.assertEqual(page.value("Text3"), "")
        finally:
            page.close()

    def test_says_why_when_the_module_fails(self):
        """A module that fails once the browser has it (here refused by the
        browser's compiler, stood in for): the same line at once, before the
        old browser's few seconds are out, and the error on the console."""
        page = Page(1, 1000, 760)
        self.addCleanup(page.close)
        page.cdp("Page.addScriptToEvaluateOnNewDocument",
                 source="WebAssembly.instantiate = () => Promise.reject(new Error('not compiled'))")
        page.engine.get(page.url)
        page.wait_for(lambda: page.displayed("Unsupported"), "the line for old browsers")
        # Shown by the loader, not by the line's own delay, still running.
        self.assertLess(page.js("return document.getElementById('Unsupported')"
                                ".getAnimations()[0].currentTime"), 5000)
        said = page.engine.console()
        self.assertTrue(any(m.startswith("SEVERE") and "not compiled" in m for m in said), said)


# A script before the page's own, in every page loaded, holds back the
# WebAssembly module until the test lets it go.
HOLD_MODULE = ("const instantiate = WebAssembly.instantiate;"
               " window.release = null;"
               " const held = new Promise(go => window.release = go);"
               " WebAssembly.instantiate = (...args) =>"
               " held.then(() => instantiate.apply(WebAssembly, args));")


class BeforeReady(unittest.TestCase):
    """Before the program is ready, the whole form shows without it, and
    every button and box is disabled, visibly: a click or a typed key does
    nothing, now or later. Once ready, the program takes the form as it is,
    nothing moved, and poses the first problem. So too after a restart
    (もう一度はじめる reloads the page) and a plain reload, where a browser
    may bring back the state the controls had before (Firefox does, unless
    told not to)."""

    def held_page(self):
        """The page opened with its module held back until
        window.release(), in this load and every later one: Chromium's and
        Firefox's automation run the script before the page's; WebKit's
        cannot, so the server puts it in the page."""
        in_file = ENGINE == "webkit"
        page = Page(1, 1000, 760, first_script=HOLD_MODULE if in_file else None)
        self.addCleanup(page.close)
        if not in_file:
            page.engine.before_page(HOLD_MODULE)
        page.engine.get(page.url)
        page.wait_for(lambda: page.js("return document.readyState") == "complete",
                      "the page read")
        return page

    @unittest.skipIf(ENGINE == "webkit", "WebKitGTK 2.50 places the form by the style sheet "
                     "upside down and at 0.45 before the program is ready: tan(atan2()) of a "
                     "viewport length comes out wrong")
    def test_form_shows_and_takes_nothing_until_ready(self):
        page = self.held_page()
        self.assertFalse(page.attached())
        self.assertCountEqual(page.disabled(), INPUT_CONTROLS)
        places = page.js(PLACES)
        form = page.js("return document.getElementById('Form1').getBoundingClientRect()"
                       ".toJSON()")
        # The title and the scoreboard, as start-up leaves it, are there.
        title = page.js("return document.getElementById('Label1').getBoundingClientRect()"
                        ".toJSON()")
        self.assertEqual(page.screenshot().getpixel(
            (round(title["right"]) - 5, round(title["top"]) + 20)), (0, 0, 192))
        self.assertEqual([page.value(f"Text1_{k}") for k in range(1, 11)],
                         [str(k) for k in range(1, 11)])
        self.assertEqual(page.value("Text6"), "0")
        # The buttons look out of use: their captions are grey, not black.
        self.assertEqual(page.js("return getComputedStyle(document.getElementById("
                                 "'Command2_7')).color"), "rgb(109, 109, 109)")
        page.click("Command2_7")
        page.click("Text7")
        page.keys("5")
        page.click("Command1")
        self.assertEqual(page.value("Text7"), "")

        page.js("window.release()")
        page.wait_for(lambda: page.value("Text3") not in (None, ""), "the first problem")
        # Nothing moved in the form; the form itself at most onto the
        # nearest whole device pixel.
        self.assertEqual(page.js(PLACES), places)
        moved = page.js("return document.getElementById('Form1').getBoundingClientRect()"
                        ".toJSON()")
        for side in ("left", "top"):
            self.assertLessEqual(abs(moved[side] - form[side]), 0.5)
        self.assertEqual(page.value("Text7"), "")
        self.assertFalse(page.ended())
        self.assertCountEqual(page.disabled(), [f"Text{row}_{k}" for row in (1, 2)
                                                for k in range(1, 11)] + ["Text5"])
        self.assertEqual(page.active_id(), "Command1")
        page.read_problem()

    def test_restart_and_reload(self):
        """A restart from the ended screen, then a plain reload: each new
        load, held back again, shows every control disabled until ready."""
        page = self.held_page()
        page.js("window.release()")
        page.wait_for(lambda: page.value("Text3") not in (None, ""), "the first problem")
        for how in ("restart", "reload"):
            with self.subTest(how=how):
                page.js("window.before = true")
                if how == "restart":
                    page.click("Command1")
                    page.wait_for(page.ended, "the ended screen")
                    click_in_view(page, "Restart")
                else:
                    page.engine.reload()
                page.wait_for(lambda: self.loaded_anew(page), "the page loaded anew")
                self.assertCountEqual(page.disabled(), INPUT_CONTROLS)
                self.assertFalse(page.attached())
                self.assertEqual(page.value("Text3"), "")
                page.js("window.release()")
                page.wait_for(lambda: page.value("Text3") not in (None, ""),
                              "the first problem")

    @staticmethod
    def loaded_anew(page):
        """Whether a new page has replaced the one marked before and been
        read whole (while it loads, a script may fail to run)."""
        try:
            return page.js("return !window.before && document.readyState === 'complete'")
        except Exception:
            return False


@engines("chromium", why="the DevTools protocol emulates a phone's screen and touch")
class Phone(PageTest):
    """On a phone the whole form is scaled down to fit, its inner geometry
    unchanged, and a tap presses a key at once."""

    ratio, width, height, mobile = 3, 390, 844, True

    def test_fits_and_taps(self):
        page = self.page
        rect = page.js("return document.getElementById('Form1').getBoundingClientRect().toJSON()")
        self.assertLessEqual(rect["right"], 390 + 0.01)
        self.assertGreaterEqual(rect["left"], 0)
        self.assertAlmostEqual(rect["width"] / rect["height"], 792 / 573, places=3)
        self.assertEqual(page.js("return document.getElementById('Text7').offsetWidth"), 145)
        self.assertEqual(page.js("return document.documentElement.scrollWidth"), 390)
        page.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        key = page.js("const r = document.getElementById('Command2_7').getBoundingClientRect();"
                      "return [r.left + r.width / 2, r.top + r.height / 2]")
        # When the finger left the screen and when the click came, by the
        # page's own clock (a browser that waits for a double tap clicks
        # 300 ms after).
        page.js("window.tapped = {}; for (const type of ['touchend', 'click'])"
                " addEventListener(type, e => window.tapped[type] = e.timeStamp, true)")
        point = [{"x": key[0], "y": key[1]}]
        page.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        page.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        page.wait_for(lambda: page.value("Text7") == " 7", "the tapped key")
        tapped = page.js("return window.tapped")
        self.assertLess(tapped["click"] - tapped["touchend"], 100)


# What a screen reader is told of the drawing: the key, and the figure as a
# pupil sees it (the cubes along the front, the cubes deep, the layers), not
# the number of cubes, which the pupil works out.
KEY_WORDS = "1立方cmの立方体"


def figure_words(footprint, layers):
    across, deep = FOOTPRINTS[footprint][:2]
    return f"横に{across}個、奥に{deep}個並んだ立方体が{layers}段に積まれています"


def accessible(page, element_id):
    """The role and name that the engine's accessibility gives the element,
    as far as its automation tells them. chromium and WebKit answer
    WebDriver's computed role and label (in their own words for a role:
    "image" for img); firefox's WebDriver BiDi only finds the nodes that
    have a role or a name, so there the element's role and name are looked
    for among the few roles the page uses."""
    if ENGINE == "firefox":
        def found(value):
            nodes = page.engine.bidi("browsingContext.locateNodes", context=page.engine.context,
                                     locator={"type": "accessibility", "value": value})["nodes"]
            return [n.get("value", {}).get("attributes", {}).get("id") for n in nodes]
        role = next((r for r in ("image", "status", "heading", "button", "textbox")
                     if element_id in found({"role": r})), None)
        if role is None:
            return None, None
        name = page.js("return document.getElementById(arguments[0]).getAttribute('aria-label')"
                       " || document.getElementById(arguments[0]).textContent", element_id)
        return role, name if element_id in found({"role": role, "name": name}) else None
    from selenium.webdriver.common.by import By
    element = page.engine.driver.find_element(By.ID, element_id)
    return element.aria_role, element.accessible_name


def chromium_tree(page):
    """Chromium's accessibility tree as a screen reader walks it, from the
    top: each node that is not ignored, as (role, name, properties)."""
    nodes = {n["nodeId"]: n for n in page.cdp("Accessibility.getFullAXTree")["nodes"]}
    children = {c for n in nodes.values() for c in n.get("childIds", [])}
    order = []

    def walk(node):
        if not node.get("ignored"):
            properties = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            properties["description"] = node.get("description", {}).get("value")
            order.append((node.get("role", {}).get("value"), node.get("name", {}).get("value"),
                          properties))
        for child in node.get("childIds", []):
            if child in nodes:
                walk(nodes[child])
    for root in (n for i, n in nodes.items() if i not in children):
        walk(root)
    return order


class ScreenReader(PageTest):
    """What a screen reader finds: the title a heading, the form in main,
    the key and the figure as images named by their words (the figure's
    read back from its pixels), and a status, never seen, that says the
    grade after Input and the new question after Next, once each, the focus
    staying where it is; and at the end of the run, the end, with the focus
    on the restart button, which the ended screen's heading describes. In
    chromium from its accessibility tree (with the order a reader meets
    them); in firefox and WebKit as far as their automation tells the role
    and name of an element, the status's text from the page."""

    width, height = 1024, 768

    def status(self):
        """The status's words: in chromium as its accessibility tree holds
        them, elsewhere as the page holds them."""
        if ENGINE == "chromium":
            tree = chromium_tree(self.page)
            at = next(i for i, (role, *_) in enumerate(tree) if role == "status")
            self.assertEqual((tree[at][2].get("live"), tree[at][2].get("atomic")), ("polite", True))
            texts = [name for role, name, _ in tree[at + 1:at + 3] if role == "StaticText"]
            return texts[0] if texts else ""
        return self.page.js("return document.getElementById('Status').textContent")

    def press_by_keyboard(self, name):
        """Enter on the button, focused as a pupil's Tab would leave it: the
        focus stays on it."""
        self.page.js("document.getElementById(arguments[0]).focus()", name)
        self.page.keys(Keys.ENTER)
        self.assertEqual(self.page.active_id(), name)

    def enter(self, number):
        self.page.click("Command2_10")
        for digit in str(number):
            self.page.click(f"Command2_{digit}")

    def assert_status_unseen(self):
        """Nothing of the status shows: its box on the screen is the page's
        own colour behind it, every pixel."""
        page = self.page
        left, top, width, height = page.js(
            "const r = document.getElementById('Status').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height]")
        self.assertGreater(width * height, 0)
        shot = page.screenshot()
        box = [round(v * page.ratio) for v in (left, top, left + width, top + height)]
        colours = set(shot.crop(box).getdata())
        self.assertEqual(colours, {shot.getpixel((box[0], box[1]))}, "the status shows")

    def assert_figure(self):
        footprint, layers, density = self.page.read_problem()
        self.assertEqual(accessible(self.page, "Figure"), ("image", figure_words(footprint, layers)))
        return footprint, layers, density

    def test_figure_and_status(self):
        page = self.page
        footprint, layers, density = self.assert_figure()
        self.assertEqual(accessible(page, "Key"), ("image", KEY_WORDS))
        self.assertEqual(accessible(page, "Label1"), ("heading", "密度の練習問題"))
        self.assertEqual(accessible(page, "Status")[0], "status")
        self.assertEqual(self.status(), "")
        # The status is the one live region: nothing else is read on a change.
        self.assertEqual(page.js("return [...document.querySelectorAll('[aria-live], [role=status],"
                                 " [role=alert], [role=log], [role=marquee], [role=timer]')]"
                                 ".map(e => e.id)"), ["Status"])
        if ENGINE == "chromium":
            tree = chromium_tree(page)
            # From the top: the title, the key, its caption, the figure, the
            # weight's sentence and box.
            shown = [(role, name) for role, name, _ in tree]
            weight = ("textbox", "この物体の重さ（g重）")
            order = [("heading", "密度の練習問題"), ("image", KEY_WORDS),
                     ("StaticText", "を1立方cmの直方体とします"),
                     ("image", figure_words(footprint, layers)),
                     ("StaticText", "この物体の重さは"), weight, ("StaticText", "g重です")]
            at = [shown.index(item) for item in order]
            self.assertEqual(at, sorted(at), shown)
            self.assertIn(("main", None), [(r, n or None) for r, n in shown])
            self.assertEqual([p.get("level") for r, _, p in tree if r == "heading"], [1])
        elif ENGINE == "firefox":
            main = page.engine.bidi("browsingContext.locateNodes", context=page.engine.context,
                                    locator={"type": "accessibility", "value": {"role": "main"}})
            self.assertEqual(len(main["nodes"]), 1)

        # A wrong answer, twice: read each time; the focus stays on Input.
        self.enter(density + 1)
        self.press_by_keyboard("Command3")
        said = f"×。正解は {density}。得点0点"
        page.wait_for(lambda: self.status().strip() == said, "the wrong answer said")
        self.assert_status_unseen()
        first = page.js("return document.getElementById('Status').textContent")
        self.press_by_keyboard("Command3")
        page.wait_for(lambda: page.js("return document.getElementById('Status').textContent")
                      != first, "the wrong answer said again")
        self.assertEqual(self.status().strip(), said)
        # Then right: the mark and the score, not the message still shown.
        self.enter(density)
        self.press_by_keyboard("Command3")
        page.wait_for(lambda: self.status() == "○。得点10点", "the right answer said")
        self.assertEqual([page.value("Text2_1"), page.value("Text6")], ["○", "10"])
        self.assertTrue(page.displayed("Label8"))

        # Next: the new question, its figure and weight; the figure's name
        # is the new figure's.
        self.press_by_keyboard("Command5")
        page.wait_for(lambda: self.status().startswith("第2問。"), "the next question said")
        footprint, layers, density = self.assert_figure()
        self.assertEqual(self.status(), f"第2問。{figure_words(footprint, layers)}。"
                                        f"この物体の重さは{page.value('Text3')}g重です")
        # A key says nothing.
        self.page.click("Command2_1")
        self.assertEqual(self.status(), f"第2問。{figure_words(footprint, layers)}。"
                                        f"この物体の重さは{page.value('Text3')}g重です")

    def test_end_told(self):
        """The tenth Next: the form goes, the status says so with the score,
        once, and the focus moves to the review's heading; a screen reader
        finds the heading, the code under its own, and the table with its
        column and row headers."""
        page = self.page
        for question in range(2, 11):
            self.press_by_keyboard("Command5")
            page.wait_for(lambda: self.status().startswith(f"第{question}問。"),
                          f"question {question} said")
        page.js("document.getElementById('Command5').focus()")
        page.keys(Keys.ENTER)
        page.wait_for(page.ended, "the end of the run")
        page.wait_for(lambda: self.status() == "終了しました。得点0点", "the end said")
        self.assertEqual(page.active_id(), "EndedHeading")
        self.assertEqual(accessible(page, "EndedHeading"), ("heading", "終了しました"))
        if ENGINE == "chromium":
            tree = chromium_tree(page)
            headings = [(name, p.get("level")) for role, name, p in tree if role == "heading"]
            self.assertEqual(headings, [("終了しました", 1), ("結果コード", 2)])
            roles = [role for role, *_ in tree]
            self.assertIn("table", roles)
            self.assertEqual([name for role, name, _ in tree if role == "columnheader"],
                             REVIEW_COLUMNS)
            self.assertEqual([name for role, name, _ in tree if role == "rowheader"],
                             [str(q) for q in range(1, 11)])
            code = page.js("return document.getElementById('Code').textContent")
            shown = [name for _, name, _ in tree]
            self.assertLess(shown.index("結果コード"), shown.index(code))
        else:
            self.assertEqual(page.js("return [...document.querySelectorAll('#Ended th[scope]')]"
                                     ".map(e => e.scope)"), ["col"] * 7 + ["row"] * 10)
        # Said once: nothing else on the ended screen is a live region
        # that holds words.
        self.assertEqual(page.js("return [...document.querySelectorAll('#Ended [role=status]')]"
                                 ".map(e => e.id + ':' + e.textContent)"), ["CopyNote:"])


# axe-core, from the npm registry (tests/web/package.json, pinned by its
# lock file, which scripts/lib.sh installs with npm ci): Debian does not
# package it.
AXE = pathlib.Path(__file__).resolve().parent / "node_modules" / "axe-core" / "axe.min.js"

# The rules that the form's fixed design breaks on purpose, each on the
# elements it does, and why. Any other rule broken, or these on other
# elements, fails.
AXE_DESIGNED = {
    # The keyboard's focus order is the form's own (FOCUS_ORDER, checked by
    # Tab in KeyboardRun), not the order of the elements, which is the
    # order a pupil reads them in: only tabindex values give both.
    "tabindex": set(FOCUS_ORDER),
    # Captions spaced with ideographic spaces, as the form shows them (終　了,
    # 入　　力), are named without them (終了, 入力), as a screen reader
    # should say them; a pupil who speaks to the page says them so too.
    "label-content-name-mismatch": {"Command1", "Command3"},
}
# On a phone the whole form is scaled down to fit the screen, its keys and
# boxes with it, below 24 CSS pixels: the form's layout is fixed. (Any of
# them may be among those axe finds too close to another.)
AXE_PHONE_DESIGNED = {"target-size": set(INPUT_CONTROLS)}


class Axe(unittest.TestCase):
    """axe-core over the page and the web app, at start, after a wrong
    answer (the correct answer shown) and on the ended screen, in a window
    of 1024 x 768 and on a phone's screen (emulated in chromium, a window of
    its size elsewhere): no rule broken but those the design decides."""

    VIEWS = [(1, 1024, 768, False), (3, 390, 844, True)]

    def violations(self, page):
        if not page.js("return typeof axe !== 'undefined'"):
            page.js(AXE.read_text(encoding="utf-8"))
        # Every rule of the WCAG levels A and AA up to 2.2 and of axe's best
        # practices, those off by default (target-size) too.
        found = page.js("return axe.run(document, {resultTypes: ['violations'], runOnly:"
                        " ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice']"
                        "}).then(r => r.violations.map(v => [v.id,"
                        " v.nodes.map(n => n.target.join(' '))]))")
        return {rule: {t.lstrip("#") for t in targets} for rule, targets in found}

    def check(self, address):
        if not AXE.exists():
            self.fail(f"{AXE} is missing: run `npm ci` in {AXE.parent.parent.parent}"
                      " (scripts/test does)")
        for ratio, width, height, phone in self.VIEWS:
            with self.subTest(width=width, height=height):
                page = Page(ratio, width, height, phone and ENGINE == "chromium")
                designed = dict(AXE_DESIGNED, **(AXE_PHONE_DESIGNED if phone else {}))
                try:
                    page.url = page.origin + address
                    page.open()
                    *_, density = page.read_problem()
                    states = [("at start", None), ("after a wrong answer", lambda: (
                        page.click(f"Command2_{(density + 1) % 10}"), page.click("Command3"),
                        page.wait_for(lambda: page.displayed("Label8"), "the correct answer"))),
                        ("ended", lambda: (page.click("Command1"),
                                           page.wait_for(page.ended, "the ended screen")))]
                    for state, reach in states:
                        if reach:
                            reach()
                        broken = self.violations(page)
                        for rule, where in broken.items():
                            self.assertLessEqual(where, designed.get(rule, set()),
                                                 f"{state}: {rule}")
                finally:
                    page.close()

    def test_page(self):
        self.check(f"/{PAGE.parent.name}/{PAGE.name}")

    def test_app(self):
        self.check(f"/{PAGE.parent.name}/app/density-drill/index.html")

    def test_tally(self):
        """The tally with codes counted, a line refused and one repeated."""
        code = result_code(25, [1, 0, 9, 2, 10, 1, 1, 1, 1, 1])
        for ratio, width, height, phone in self.VIEWS:
            with self.subTest(width=width, height=height):
                page = Page(ratio, width, height, phone and ENGINE == "chromium")
                try:
                    page.engine.get(page.url + "#tally")
                    page.wait_for(lambda: page.js("return !!document.getElementById('Codes')"),
                                  "the tally")
                    page.js("document.getElementById('Codes').value = arguments[0]",
                            f"山田 {code}\n欠席\n山田 {code}\n")
                    click_in_view(page, "Count")
                    page.wait_for(lambda: page.js(
                        "return !!document.querySelector('#TallyResult section')"), "the tally")
                    self.assertEqual(self.violations(page), {})
                    self.assertLessEqual(page.js("return document.documentElement.scrollWidth"),
                                         page.js("return document.documentElement.clientWidth"))
                finally:
                    page.close()


class ScoreCaption(unittest.TestCase):
    """The page's first paint is the form as the started program leaves it
    (read from the page without its script, the form as the file paints it
    before any script runs): placed and scaled as the program places it,
    and the score caption whole, its blanks narrowed by the style sheet
    alone exactly as the program narrows them once started."""

    def test_form_placed_as_started(self):
        form = ("const r = document.getElementById('Form1').getBoundingClientRect();"
                "return [r.left, r.top, r.width, r.height, getComputedStyle("
                "document.getElementById('Form1')).transform.startsWith('matrix(-')]")
        for width, height in [(1000, 760), (700, 600)]:
            with self.subTest(width=width, height=height):
                page = Page(1, width, height)
                try:
                    page.engine.get(f"{page.origin}/{PAGE.parent.name}/form-floor.html")
                    page.wait_for(lambda: page.js("return document.readyState") == "complete",
                                  "the form")
                    first = page.js(form)
                    page.open()
                    started = page.js(form)
                    self.assertFalse(first[4], "the form is painted upside down")
                    # Its size to the half pixel, its place at most onto the
                    # nearest whole pixel; in WebKit (2.50) a whole pixel:
                    # its round() of a viewport's length takes a half pixel
                    # down, where the program takes it up (an odd number of
                    # pixels of room beside the form).
                    near = 1 if ENGINE == "webkit" else 0.5
                    for a, b, most in zip(first[:4], started[:4], [near, near, 0.5, 0.5]):
                        self.assertLessEqual(abs(a - b), most, (first, started))
                finally:
                    page.close()

    def measure(self, page):
        """The blanks' letter spacing, and how far the caption reaches past
        its label (its label clips it), in the label's own pixels."""
        page.js("return document.fonts.ready.then(() => true)")
        return page.js("const label = document.getElementById('Label7');"
                       "return [getComputedStyle(label.firstElementChild).letterSpacing,"
                       " label.scrollWidth - label.clientWidth]")

    def test_whole_in_first_paint(self):
        page = Page(1, 1000, 760)
        try:
            page.engine.get(f"{page.origin}/{PAGE.parent.name}/form-floor.html")
            page.wait_for(lambda: page.js("return document.readyState") == "complete",
                          "the form")
            first = self.measure(page)
            self.assertLessEqual(first[1], 0)
            page.open()
            self.assertEqual(self.measure(page), first)
        finally:
            page.close()


# A set a teacher chooses (#set=N) and its worksheet (#worksheet=N).
SET = 7
SET_TITLE = f"密度の練習問題（セット{SET}）"
# What the page refuses, falling back to the clock: a blank, out of range
# (in full-width digits too), a sign, a trailing letter, a huge number, a
# malformed percent escape, and a worksheet out of range.
REFUSED_FRAGMENTS = ["#set=", "#set=60", "#set=６０", "#set=-1", "#set=7abc",
                     "#set=99999999999999999999", "#set=%3", "#worksheet=60"]
# In WebKit, whose automation runs no script before the page's, the server
# puts this in the page: the console's warnings and errors from the start.
EARLY_CONSOLE = ("window.__early = []; for (const level of ['error', 'warn']) {"
                 " const original = console[level];"
                 " console[level] = (...args) => {"
                 " window.__early.push(`${level}: ${args.join(' ')}`);"
                 " original.apply(console, args); }; }")


def printed_pdf(page, a4=False):
    """The page printed to PDF by the engine itself, the PDF's bytes:
    Chromium on the paper the page's style sheet asks for (DevTools'
    printToPDF, whose own paper is Letter), Firefox on A4 without margins
    (WebDriver BiDi's print, which sets the paper itself); with a4, on A4
    in both, with the engine's own margins (a centimetre or so), as a page
    that asks for no paper of its own prints there. Never shrunk to fit.
    WebKitGTK's WebDriver does not print."""
    if ENGINE == "chromium":
        paper = {"paperWidth": 210 / 25.4, "paperHeight": 297 / 25.4} if a4 else \
            {"preferCSSPageSize": True}
        data = page.cdp("Page.printToPDF", **paper)["data"]
    else:
        margins = {} if a4 else {"margin": {"top": 0, "bottom": 0, "left": 0, "right": 0}}
        data = page.engine.bidi("browsingContext.print", context=page.engine.context,
                                page={"width": 21.0, "height": 29.7}, shrinkToFit=False,
                                **margins)["data"]
    return base64.b64decode(data)


def print_to_pdf(page, a4=False):
    """The page printed (printed_pdf): (pages, [(width, height)] in points,
    text laid out as printed)."""
    with tempfile.NamedTemporaryFile(suffix=".pdf") as pdf:
        pdf.write(printed_pdf(page, a4))
        pdf.flush()
        info = subprocess.run(["pdfinfo", "-f", "1", "-l", "99", pdf.name], check=True,
                              capture_output=True, text=True).stdout
        text = subprocess.run(["pdftotext", "-layout", pdf.name, "-"], check=True,
                              capture_output=True, text=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    sizes = [(float(w), float(h)) for w, h in
             re.findall(r"^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)]
    return pages, sizes, text


class ChosenSet(unittest.TestCase):
    """A set chosen by the address: its worksheet (the pupil's page and the
    answer key as SVG, the figures named, a print button and a link to the
    drill, neither printed; printed, one A4 page each, in Chromium and
    Firefox, read back with pdftotext); the link, a new fragment in the open
    tab, loads the drill of that set, which poses the worksheet's ten
    problems and grades the key's answers right; and the fragments the page
    refuses, each with one warning on the console and a title that names
    no set."""

    def sheet(self, page):
        """The worksheet's problems as its own text gives them: each
        problem's weight (pupil's page), shape and answer (the key)."""
        texts = page.js("return [...document.querySelectorAll('svg.sheet')]"
                        ".map(s => [...s.querySelectorAll('text')].map(t => t.textContent))")
        self.assertEqual(len(texts), 2)
        weights = [int(w) for t in texts[0] for w in re.findall(r"^この物体の重さは(\d+)g重です。$", t)]
        shapes = [tuple(map(int, m)) for t in texts[1]
                  for m in re.findall(r"^横(\d+)個×奥行き(\d+)個×(\d+)段＝\d+個$", t)]
        answers = [int(a) for t in texts[1] for a in re.findall(r"^答え　(\d+)g重/立方cm$", t)]
        self.assertEqual((len(weights), len(shapes), len(answers)), (10, 10, 10), texts)
        return weights, shapes, answers

    def test_worksheet_then_its_drill(self):
        page = Page(1, 1000, 760)
        self.addCleanup(page.close)
        page.engine.get(f"{page.url}#worksheet={SET}")
        page.wait_for(lambda: page.js("return document.querySelectorAll('svg.sheet').length") == 2,
                      "the worksheet")
        # The worksheet's title is the set's one title, the drill's.
        self.assertEqual(page.js("return document.title"), SET_TITLE)
        self.assertIsNone(page.js("return document.getElementById('Form1')"))
        weights, shapes, answers = self.sheet(page)
        # The key and each figure named by its words, as in the drill.
        page.js("document.querySelectorAll('svg [role=img]').forEach((e, i) => e.id = 'Picture' + i)")
        named = [accessible(page, f"Picture{i}") for i in range(11)]
        self.assertEqual(named, [("image", KEY_WORDS)] +
                         [("image", f"横に{a}個、奥に{d}個並んだ立方体が{l}段に積まれています")
                          for a, d, l in shapes])
        self.assertEqual(accessible(page, "Print"), ("button", "印刷"))
        self.assertTrue(page.displayed("Print") and page.displayed("Drill"))
        # 印刷 prints (here into a stand-in for the browser's print).
        page.js("window.printed = 0; window.print = () => ++window.printed")
        page.click("Print")
        page.wait_for(lambda: page.js("return window.printed") == 1, "print()")

        if ENGINE != "webkit":
            pages, sizes, text = print_to_pdf(page)
            self.assertEqual(pages, 2, text)
            for width, height in sizes:
                self.assertAlmostEqual(width, 595.3, delta=1)
                self.assertAlmostEqual(height, 841.9, delta=1)
            printed = {int(q): int(w) for q, w in
                       re.findall(r"\((\d+)\)\s*この物体の重さは(\d+)g重です", text)}
            self.assertEqual([printed.get(q) for q in range(1, 11)], weights, text)
            rows = re.findall(r"\((\d+)\)\s+横(\d+)個×奥行き(\d+)個×(\d+)段＝\d+個"
                              r"\s+(\d+)÷\d+＝(\d+)\s+答え\s+(\d+)g重/立方cm", text)
            self.assertEqual([(int(q), (int(a), int(d), int(l)), int(w), int(x), int(y))
                              for q, a, d, l, w, x, y in rows],
                             [(q + 1, shapes[q], weights[q], answers[q], answers[q])
                              for q in range(10)], text)
            self.assertNotIn("印刷", text)
            self.assertNotIn(page.text("Drill"), text)
        if ENGINE == "chromium":
            # As printed: each sheet exactly A4, the bar left out.
            page.cdp("Emulation.setEmulatedMedia", media="print")
            sizes = page.js("return [...document.querySelectorAll('svg.sheet')].map(s => {"
                            " const r = s.getBoundingClientRect(); return [r.width, r.height]; })")
            self.assertEqual(len(sizes), 2)
            for width, height in sizes:
                # 96 CSS pixels to the inch, to the browser's layout unit.
                self.assertAlmostEqual(width, 210 * 96 / 25.4, delta=0.05)
                self.assertAlmostEqual(height, 297 * 96 / 25.4, delta=0.05)
            self.assertFalse(page.displayed("Print"))
            page.cdp("Emulation.setEmulatedMedia", media="")

        # The link to the drill: the open tab loads it afresh, with the set.
        page.click("Drill")
        page.wait_for(lambda: page.js("return document.title") == SET_TITLE and
                      page.value("Text3") not in (None, ""), "the drill of the set")
        self.assertIsNone(page.js("return document.querySelector('svg')"))
        if ENGINE == "chromium":
            # The drill prints on the browser's own paper (Letter, in
            # DevTools): the sheets' page and margins are the worksheet's.
            _, sizes, _ = print_to_pdf(page)
            self.assertEqual(sizes, [(612, 792)])
        for question in range(1, 11):
            self.assertEqual(page.value("Text3"), str(weights[question - 1]), question)
            for digit in str(answers[question - 1]):
                page.click(f"Command2_{digit}")
            page.click("Command3")
            page.wait_for(lambda: page.value(f"Text2_{question}") != "", "the grade")
            self.assertEqual(page.value(f"Text2_{question}"), "○", question)
            page.click("Command5")
        page.wait_for(page.ended, "the end of the run")
        if ENGINE != "webkit":
            self.assertEqual(page.engine.console(), [])

    def test_from_disk(self):
        """Opened from the disk, as from a shared folder: the worksheet, and
        its link to the drill of the set."""
        page = Page(1, 1000, 760, from_disk=True)
        self.addCleanup(page.close)
        page.engine.get(f"{page.url}#worksheet={SET}")
        page.wait_for(lambda: page.js("return document.querySelectorAll('svg.sheet').length") == 2,
                      "the worksheet")
        weights, *_ = self.sheet(page)
        page.click("Drill")
        page.wait_for(lambda: page.js("return document.title") == SET_TITLE and
                      page.value("Text3") not in (None, ""), "the drill of the set")
        self.assertEqual(page.value("Text3"), str(weights[0]))
        self.assertEqual(page.js("return location.protocol"), "file:")

    def warnings(self, page):
        """The console's messages since the page was last opened."""
        if ENGINE == "webkit":
            return page.js("return window.__early || []")
        seen = page.engine.console()
        if ENGINE == "firefox":  # every message the tab has had
            seen, self.seen = seen[self.seen:], len(seen)
        return seen

    def test_refused_fragments(self):
        self.seen = 0
        page = Page(1, 1000, 760, first_script=EARLY_CONSOLE if ENGINE == "webkit" else None)
        self.addCleanup(page.close)
        for fragment in REFUSED_FRAGMENTS:
            with self.subTest(fragment=fragment):
                page.engine.get("about:blank")
                page.engine.get(page.url + fragment)
                page.wait_for(lambda: page.value("Text3") not in (None, ""), "the first problem")
                self.assertEqual(page.js("return document.title"), "密度の練習問題")
                said = self.warnings(page)
                self.assertEqual(len(said), 1, said)
                self.assertTrue(said[0].lower().startswith("warn"), said)
                # Named as the teacher typed it, though the browser gives
                # what is not ASCII percent-encoded.
                self.assertIn(f"「{fragment}」", said[0])
        # Typed with the input method on: full-width digits, which the
        # browser hands the page percent-encoded.
        page.engine.get("about:blank")
        page.engine.get(page.url + "#set=０７")
        page.wait_for(lambda: page.js("return document.title") == SET_TITLE and
                      page.value("Text3") not in (None, ""), "the drill of the set")
        self.assertEqual(self.warnings(page), [])
        # A teacher's link pasted into the open tab: the page loads afresh
        # and poses the set.
        page.js(f"location.hash = '#set={SET}'")
        page.wait_for(lambda: page.js("return document.title") == SET_TITLE and
                      page.value("Text3") not in (None, ""), "the drill of the set")

# The program whose PDF the page's print is held against (PrintAsTheProgram):
# the native build's, as tests/web/CMakeLists.txt names it.
PROGRAM = os.environ.get("PROGRAM")


def pdf_families(path):
    """The families of the fonts a PDF embeds by name, a subset's tag taken
    off ("AAAAAA+IPAGothic"); the nameless Type 3 fonts in which Chromium
    draws a synthesised bold are left out."""
    rows = subprocess.run(["pdffonts", path], check=True, capture_output=True,
                          text=True).stdout.splitlines()[2:]
    return {row.split()[0].split("+")[-1] for row in rows if not row.startswith("[none]")}


def pdf_words(path, number):
    """The words pdftotext reads on page NUMBER of a PDF: (text, left, top,
    right, bottom), in points."""
    out = subprocess.run(["pdftotext", "-bbox", "-f", str(number), "-l", str(number), path, "-"],
                         check=True, capture_output=True, text=True).stdout
    return [(html.unescape(text), *map(float, box)) for *box, text in re.findall(
        r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>', out)]


def pdf_gray(path, number, dpi):
    """Page NUMBER of a PDF rendered by pdftoppm in grey at DPI."""
    data = subprocess.run(["pdftoppm", "-gray", "-r", str(dpi), "-f", str(number), "-l",
                           str(number), "-singlefile", path], check=True,
                          capture_output=True).stdout
    return Image.open(io.BytesIO(data))


def outer_corners(figure):
    """Where two lines of a figure (x1, y1, x2, y2, width in mm) end at a
    right angle: for each such corner with no other line near, the point
    just outside it, a quarter of the lines' width back along each. A
    square end inks it; a butt end leaves it white, a notch in the
    corner."""
    ends = {}
    for i, (x1, y1, x2, y2, width) in enumerate(figure):
        length = math.hypot(x2 - x1, y2 - y1)
        for x, y, sign in ((x1, y1, 1), (x2, y2, -1)):
            ends.setdefault((round(x, 3), round(y, 3)), []).append(
                (i, sign * (x2 - x1) / length, sign * (y2 - y1) / length, width))
    corners = []
    for (x, y), meeting in ends.items():
        if len(meeting) != 2:
            continue
        (i, ux, uy, width), (j, vx, vy, _) = meeting
        if abs(ux * vx + uy * vy) > 1e-6:
            continue
        px, py = x - width / 4 * (ux + vx), y - width / 4 * (uy + vy)
        if all(segment_distance(px, py, line[:4]) > width for k, line in enumerate(figure)
               if k not in (i, j)):
            corners.append((px, py))
    return corners


class PrintAsTheProgram(unittest.TestCase):
    """The worksheet printed from the page and the program's PDF of the same
    set, the same paper: the same typeface embedded (IPA Gothic, installed
    here), every word at the same place (pdftotext), and the figures'
    corners square in both, rendered at 300 dpi. Chromium only: its print is
    on the paper the page asks for."""

    def test_typeface_places_and_corners(self):
        self.assertTrue(PROGRAM and os.access(PROGRAM, os.X_OK),
                        f"no program to compare with (PROGRAM={PROGRAM})")
        folder = tempfile.mkdtemp(prefix="print-as-the-program-")
        self.addCleanup(shutil.rmtree, folder)
        page = Page(1, 1000, 760)
        self.addCleanup(page.close)
        page.engine.get(f"{page.url}#worksheet={SET}")
        page.wait_for(lambda: page.js("return document.querySelectorAll('svg.sheet').length") == 2,
                      "the worksheet")
        figures = page.js("return [...document.querySelector('svg.sheet')"
                          ".querySelectorAll('[role=img]')].map(g => [...g.querySelectorAll('line')]"
                          ".map(l => ['x1', 'y1', 'x2', 'y2', 'stroke-width']"
                          ".map(a => +l.getAttribute(a))))")
        printed = os.path.join(folder, "printed.pdf")
        with open(printed, "wb") as f:
            f.write(printed_pdf(page))
        written = os.path.join(folder, "written.pdf")
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        subprocess.run([PROGRAM, "--worksheet", str(SET), "-o", written],
                       env={**env, "XDG_RUNTIME_DIR": runtime}, check=True, timeout=60)

        self.assertEqual(pdf_families(printed), pdf_families(written))
        self.assertIn("IPAGothic", pdf_families(written))
        for number in (1, 2):
            with self.subTest(page=number):
                ours, theirs = pdf_words(printed, number), pdf_words(written, number)
                # The same characters; every word that both set alike (a
                # run of bold may be cut into words otherwise) at the same
                # place, to a tenth of a millimetre or so; top and bottom
                # where both give a word the same height (Chromium's bold
                # is a Type 3 font of other heights).
                self.assertEqual(sorted("".join(w[0] for w in ours)),
                                 sorted("".join(w[0] for w in theirs)))
                texts = [w[0] for w in theirs]
                for text, *box in theirs:
                    alike = [w[1:] for w in ours if w[0] == text]
                    if len(alike) != texts.count(text):
                        continue
                    near = min(alike, key=lambda b: abs(b[0] - box[0]) + abs(b[1] - box[1]))
                    sides = [0, 2]
                    if abs((near[3] - near[1]) - (box[3] - box[1])) < 0.5:
                        sides += [1, 3]
                    # A line's end lies where its glyphs' advances add up
                    # to, which each engine keeps to its own precision: the
                    # end may drift by a little more along a long line (half
                    # a point over a line of 450 points was seen), never by
                    # what another typeface's widths would make of it.
                    for side in sides:
                        delta = 0.5 + (0.002 * (box[2] - box[0]) if side == 2 else 0)
                        self.assertAlmostEqual(near[side], box[side], delta=delta,
                                               msg=(text, box, near))
        # Every figure's outer corners: inked, in both.
        dpi = 300
        corners = [c for figure in figures for c in outer_corners(figure)]
        self.assertTrue(corners)
        for pdf in (printed, written):
            gray = pdf_gray(pdf, 1, dpi)
            for x, y in corners:
                shade = gray.getpixel((int(x / 25.4 * dpi), int(y / 25.4 * dpi)))
                self.assertLess(shade, 128, f"{os.path.basename(pdf)}: a notch at {x:.2f}, {y:.2f} mm")


# The result code as ResultCode.h states its format, written here from that
# statement alone: what the page shows and the tally reads must agree with it.
CODE_ALPHABET = "0123456789ACDEFHJKMNPRTUWXY"
SLIP_WORDS = ["1段分(横×奥)で割った", "正面(横×段)で割った", "見える立方体の数で割った",
              "立方体の数を答えた", "個数÷重さと割った", "小数点が1けた右(10倍)",
              "小数点が1けた左(10分の1)"]
REVIEW_COLUMNS = ["問", "重さ（g重）", "横×奥×段", "あなたの答え", "○×", "正解（g重/立方cm）", "考え方"]


def result_code(set_number, answers):
    """The code of a run: answers as the format numbers them (0 none, 1
    right, 2 + k slip k, 9 wrong, 10 + 3000 p + u the wrong value u / 10^p)."""
    number = set_number
    for answer in answers:
        number = number * 9010 + answer
    digits = []
    for _ in range(29):
        number, digit = divmod(number, 27)
        digits.append(digit)
    assert number == 0
    values = [CODE_ALPHABET.index("D")] + digits[::-1]
    check = -sum(v * (i + 2) for i, v in enumerate(values)) % 727
    return "".join(CODE_ALPHABET[v] for v in values + [check // 27, check % 27])


def slip_values(across, deep, layers, weight):
    """Each slip's value (Slips.h's order), as a fraction."""
    cubes = across * deep * layers
    visible = cubes - (across - 1) * (deep - 1) * (layers - 1)
    F = fractions.Fraction
    return [F(weight, across * deep), F(weight, across * layers), F(weight, visible), F(cubes),
            F(cubes, weight), F(weight * 10, cubes), F(weight, cubes * 10)]


def decimal_text(value):
    """A fraction that is a finite decimal, as the keypad writes it; None
    for one that is not."""
    for places in range(19):
        scaled = value * 10 ** places
        if scaled.denominator == 1:
            digits = str(scaled.numerator).rjust(places + 1, "0")
            return digits[:-places] + "." + digits[-places:] if places else digits
    return None


def diagnosis(value, slips):
    """A wrong answer's words in the tally."""
    matching = [k for k, v in enumerate(slips) if v == value]
    return SLIP_WORDS[matching[0]] if len(matching) == 1 else \
        "どのつまずきか決まらない" if matching else "その他"


def coded_wrong(value, slips):
    """How the code keeps a wrong answer's value (a fraction)."""
    matching = [k for k, v in enumerate(slips) if v == value]
    if len(matching) == 1:
        return 2 + matching[0]
    for places in range(3):
        units = value * 10 ** places
        if units.denominator == 1 and 0 <= units.numerator < 3000:
            return 10 + 3000 * places + units.numerator
    return 9


def read_worksheet(page, set_number):
    """A set's problems as its worksheet gives them: [(across, deep,
    layers, weight, density)]."""
    page.engine.get(f"{page.url}#worksheet={set_number}")
    page.wait_for(lambda: page.js("return document.querySelectorAll('svg.sheet').length") == 2,
                  "the worksheet")
    texts = page.js("return [...document.querySelectorAll('svg.sheet')]"
                    ".map(s => [...s.querySelectorAll('text')].map(t => t.textContent))")
    weights = [int(w) for t in texts[0] for w in re.findall(r"^この物体の重さは(\d+)g重です。$", t)]
    shapes = [tuple(map(int, m)) for t in texts[1]
              for m in re.findall(r"^横(\d+)個×奥行き(\d+)個×(\d+)段＝\d+個$", t)]
    answers = [int(a) for t in texts[1] for a in re.findall(r"^答え　(\d+)g重/立方cm$", t)]
    return [(*shape, weight, density) for shape, weight, density in zip(shapes, weights, answers)]


def slip_to_type(problem):
    """A slip that names itself on the problem (its value a finite decimal
    that no other slip gives, and not the answer): (index, value)."""
    across, deep, layers, weight, density = problem
    slips = slip_values(across, deep, layers, weight)
    for k, value in enumerate(slips):
        if decimal_text(value) and slips.count(value) == 1 and value != density:
            return k, value
    raise AssertionError(f"no slip told apart on {problem}")


def click_in_view(page, name):
    """A real click on an element of a page that scrolls, brought into the
    viewport first as a pupil would scroll to it."""
    page.js("document.getElementById(arguments[0]).scrollIntoView({block: 'center'})", name)
    page.click(name)


def type_answer(page, text):
    """The answer on the keypad, the entry cleared first, then 入力."""
    page.click("Command2_10")
    for c in text:
        page.click("Command2_11" if c == "." else f"Command2_{c}")
    page.click("Command3")


# What a run's pupil hands in, as ReviewAndTally leaves it for the tally of
# another engine (TallyFromAnotherEngine): a JSON file that ctest names,
# each engine's run for the next engine's tally (tests/web/CMakeLists.txt).
HANDED_IN = os.environ.get("HANDED_IN")


class ReviewAndTally(unittest.TestCase):
    """A whole run of set 25 on a phone's width, answered with right answers,
    slips, another wrong answer and none: the ended screen reviews exactly
    what was entered (each answer as the answer box showed it, the mark, the
    correct density and the key's working where it was not right), says the
    end once with the score, fits the width, and shows the code the format
    gives for those answers; 同じセットでもう一度 poses the set again. The
    code as shown, with the run's problems and answers, is handed in
    (HANDED_IN) for another engine's tally, TallyFromAnotherEngine."""

    SET = 25

    def test_run_and_review(self):
        # Nothing is handed in from an earlier run that failed.
        if HANDED_IN:
            pathlib.Path(HANDED_IN).unlink(missing_ok=True)
        page = Page(2, 360, 740)
        self.addCleanup(page.close)
        problems = read_worksheet(page, self.SET)
        self.assertEqual(len(problems), 10)
        page.engine.get(f"{page.url}#set={self.SET}")
        page.wait_for(lambda: page.value("Text3") not in (None, ""), "the first problem")
        # What each question gets: right, a slip, none, another wrong answer.
        plan = ["right", "slip", "none", "other", "right", "slip", "twice", "none", "right", "right"]
        coded, shown, score = [], [], 0
        for q, (across, deep, layers, weight, density) in enumerate(problems):
            self.assertEqual(page.value("Text3"), str(weight), q + 1)
            slips = slip_values(across, deep, layers, weight)
            answer = {"right": str(density), "slip": decimal_text(slip_to_type(problems[q])[1]),
                      "other": "0", "twice": str(density + 20), "none": None}[plan[q]]
            if answer is not None:
                type_answer(page, answer)
                page.wait_for(lambda: page.value(f"Text2_{q + 1}") != "", "the grade")
                shown.append(page.value("Text4"))
                value = fractions.Fraction(answer)
                coded.append(1 if value == density else coded_wrong(value, slips))
                score += 10 if value == density else 0
                if plan[q] == "twice":
                    type_answer(page, str(density))
                    score += 10
            else:
                page.click("Command2_1")  # typed, never graded
                shown.append("未回答")
                coded.append(0)
            page.click("Command5")
        page.wait_for(page.ended, "the end of the run")
        said = page.js("return document.getElementById('Status').textContent")
        self.assertEqual(said, f"終了しました。得点{score}点")
        self.assertEqual(page.active_id(), "EndedHeading")
        self.assertEqual(page.js("return document.querySelector('#Ended p').textContent"),
                         f"セット{self.SET}　得点{score}点")
        headers = page.js("return [...document.querySelectorAll('#Ended thead th')]"
                          ".map(e => [e.textContent, e.scope])")
        self.assertEqual(headers, [[c, "col"] for c in REVIEW_COLUMNS])
        rows = page.js("return [...document.querySelectorAll('#Ended tbody tr')]"
                       ".map(r => [...r.cells].map(c => c.textContent))")
        expected = []
        for q, (across, deep, layers, weight, density) in enumerate(problems):
            mark = "" if coded[q] == 0 else "○" if coded[q] == 1 else "×"
            cubes = across * deep * layers
            working = "" if mark == "○" else \
                f"横{across}個×奥行き{deep}個×{layers}段＝{cubes}個　{weight}÷{cubes}＝{density}"
            expected.append([str(q + 1), str(weight), f"{across}×{deep}×{layers}", shown[q], mark,
                             str(density), working])
        self.assertEqual(rows, expected)
        code = page.js("return document.getElementById('Code').textContent")
        self.assertEqual(code.replace(" ", ""), result_code(self.SET, coded))
        # On a phone's width the page does not scroll sideways.
        self.assertLessEqual(page.js("return document.documentElement.scrollWidth"),
                             page.js("return document.documentElement.clientWidth"))

        if HANDED_IN:
            pathlib.Path(HANDED_IN).write_text(json.dumps({
                "engine": ENGINE, "set": self.SET, "problems": problems, "code": code,
                "answers": coded}, ensure_ascii=False), encoding="utf-8")

        # 同じセットでもう一度: the same set's first problem.
        click_in_view(page, "Again")
        page.wait_for(lambda: page.value("Text3") == str(problems[0][3]) and
                      page.js("return location.hash") == f"#set={self.SET}", "the same set again")


class TallyFromAnotherEngine(unittest.TestCase):
    """The code a pupil's run showed in another engine (ReviewAndTally's,
    handed in through HANDED_IN), pasted as it was shown into this engine's
    tally on a phone's width with thirty other codes written here from the
    format, a line that holds none and a repeated line: the counts and the
    slips worked out here from that run's answers, each pupil's marks; the
    CSV's link offers the core's CSV."""

    def test_tally(self):
        self.assertTrue(HANDED_IN and os.path.exists(HANDED_IN),
                        f"no run handed in (HANDED_IN={HANDED_IN}): ctest's fixture runs"
                        " another engine's ReviewAndTally first")
        run = json.loads(pathlib.Path(HANDED_IN).read_text(encoding="utf-8"))
        self.assertNotEqual(run["engine"], ENGINE, "the run is this engine's own")
        set_number, problems, code, coded = run["set"], run["problems"], run["code"], run["answers"]
        page = Page(2, 360, 740)
        self.addCleanup(page.close)
        # That code, thirty others, a line with no code and a line repeated.
        others = []
        for pupil in range(30):
            answers = []
            for q, problem in enumerate(problems):
                kind = (pupil + q) % 5
                slips = slip_values(*problem[:4])
                answers.append([0, 2 + slip_to_type(problem)[0], coded_wrong(
                    fractions.Fraction(2999), slips), 1, 1][kind])
            others.append((f"3年{pupil % 3 + 1}組\t生徒{pupil + 1:02}",
                           result_code(set_number, answers), answers))
        lines = [f"わたし {code}"] + [f"{label}\t{c}" for label, c, _ in others] + \
            ["欠席", f"{others[0][0]}\t{others[0][1]}"]
        page.engine.get(f"{page.url}#tally")
        page.wait_for(lambda: page.js("return !!document.getElementById('Codes')"), "the tally")
        page.js("document.getElementById('Codes').value = arguments[0]", "\n".join(lines))
        click_in_view(page, "Count")
        page.wait_for(lambda: page.js("return !!document.querySelector('#TallyResult section')"),
                      "the tally's tables")
        self.assertEqual(page.js("return document.querySelector('#TallyResult p').textContent"),
                         "集計: 31人、読めなかった行 1、同じ行 1")
        items = page.js("return [...document.querySelectorAll('#TallyResult > ul li')]"
                        ".map(e => e.textContent)")
        self.assertEqual(items, ["32行目「欠席」: コードがありません", "33行目（2行目と同じ）"])
        table = page.js("return [...document.querySelectorAll('section.set table')[0].tBodies[0]"
                        ".rows].map(r => [...r.cells].slice(2).map(c => c.innerText.trim()))")
        runs = [coded] + [answers for *_, answers in others]
        for q, (across, deep, layers, weight, density) in enumerate(problems):
            slips = slip_values(across, deep, layers, weight)
            answered = sum(1 for r in runs if r[q] != 0)
            right = sum(1 for r in runs if r[q] == 1)
            wrong = {}
            for r in runs:
                if r[q] >= 2:
                    value = slips[r[q] - 2] if r[q] < 9 else \
                        fractions.Fraction((r[q] - 10) % 3000, 10 ** ((r[q] - 10) // 3000))
                    key = (decimal_text(value), diagnosis(value, slips))
                    wrong[key] = wrong.get(key, 0) + 1
            commonest = sorted(wrong.items(), key=lambda item: -item[1])  # stable: order met
            self.assertEqual(table[q][:3], [str(density), str(answered),
                                            f"{right}（{(200 * right + answered) // (2 * answered)}%）"], q + 1)
            self.assertEqual(table[q][3].splitlines(),
                             [f"{v}　{n}人　{w}" for (v, w), n in commonest[:3]], q + 1)
        pupils = page.js("return [...document.querySelectorAll('section.set table')[1].tBodies[0]"
                         ".rows].map(r => [...r.cells].map(c => c.textContent))")
        self.assertEqual(pupils[0], ["わたし", str(coded.count(1))] +
                         ["－" if a == 0 else "○" if a == 1 else "×" for a in coded])
        self.assertEqual(len(pupils), 31)
        link = page.js("const a = document.getElementById('Csv');"
                       "return [a.hidden, a.protocol, a.download]")
        self.assertEqual(link, [False, "blob:", "結果コードの集計.csv"])
        # The download itself where the engine's automation can keep it:
        # allowed by the page's policy, as the teacher's click asks.
        if ENGINE != "webkit":
            with tempfile.TemporaryDirectory() as folder:
                if ENGINE == "chromium":
                    page.cdp("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)
                    click_in_view(page, "Csv")
                else:
                    # (WebDriver BiDi's pointer actions wait on past a
                    # download's start in Firefox: the link is clicked by
                    # the page's own event.)
                    folder = os.path.join(page.engine.profile, "downloads")
                    page.js("document.getElementById('Csv').click()")
                path = pathlib.Path(folder) / "結果コードの集計.csv"
                page.wait_for(path.exists, "the CSV downloaded")
                page.wait_for(lambda: path.stat().st_size > 0, "the CSV written")
                data = path.read_bytes()
            self.assertTrue(data.startswith(b"\xef\xbb\xbf"))
            table = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline="")))
            self.assertEqual(len(table), 32)  # the header and a row a pupil
            self.assertEqual(table[1][:3], ["わたし", str(set_number), str(coded.count(1))])
            # The program's tally of the same lines: the same CSV, byte for
            # byte.
            self.assertTrue(PROGRAM and os.access(PROGRAM, os.X_OK),
                            f"no program to compare with (PROGRAM={PROGRAM})")
            ran = subprocess.run([PROGRAM, "--tally", "-", "-o", "-"], capture_output=True,
                                 input="\n".join(lines).encode(), timeout=60)
            self.assertEqual(ran.returncode, 0, ran.stderr)
            self.assertEqual(ran.stdout, data)


# One run of set 7 key by key and the code it ends with, which the window's
# test (tests/x11/result_code.sh) plays too: the window and the page are
# held to the one code for the same answers.
WINDOW_RUN = pathlib.Path(__file__).resolve().parent.parent / "tally" / "set7_run.txt"
# The file's keys, as the page's controls.
RUN_KEYS = {**{str(d): f"Command2_{d}" for d in range(10)}, ".": "Command2_11",
            "C": "Command2_10", "入力": "Command3"}


def read_run(path):
    """A run to play, as its file writes it: (set, code, [(weight, [key,
    ...]) a question])."""
    words = [line.split("#")[0].split() for line in path.read_text(encoding="utf-8").splitlines()]
    fields = {w[0]: w[1] for w in words if w and w[0] in ("set", "code")}
    questions = [(w[0], w[1:]) for w in words if w and w[0].isdigit()]
    assert len(questions) == 10 and fields.keys() == {"set", "code"}, f"{path} is not a run of ten"
    return fields["set"], fields["code"], questions


class SameCodeAsTheWindow(unittest.TestCase):
    """The run the window's test plays (WINDOW_RUN), played with the mouse
    on the page's keypad, each question on the weight the file gives: the
    ended screen shows the file's code, the one the window prints for the
    same keys."""

    def test_same_code(self):
        set_number, code, questions = read_run(WINDOW_RUN)
        page = Page(1, 1000, 760)
        self.addCleanup(page.close)
        page.engine.get(f"{page.url}#set={set_number}")
        for number, (weight, keys) in enumerate(questions, 1):
            page.wait_for(lambda: page.value("Text3") == weight, f"question {number}, {weight}g重")
            for key in keys:
                page.click(RUN_KEYS[key])
            page.click("Command5")
        page.wait_for(page.ended, "the end of the run")
        self.assertEqual(page.js("return document.getElementById('Code').textContent")
                         .replace(" ", ""), code)


@engines("chromium", "firefox", why="WebKitGTK's WebDriver has no print command (WebKitWebDriver "
         "2.50 answers /print with 'Unknown command')")
class ReviewPrinted(unittest.TestCase):
    """The ended screen printed on A4 at full size, with the engine's own
    margins (Chromium's printToPDF, Firefox's WebDriver BiDi print), is one
    page that holds the code and the tenth row's working, counted by
    pdfinfo: after 終了 at once (ten rows unanswered, each with its
    working), after a whole run answered wrong ten times with a long
    answer, on the set whose workings are longest, and after an answer far
    wider than the paper's column, which is printed whole, broken where it
    must be, the working beside it too. Not in WebKit, whose WebDriver
    cannot print."""

    # Set 4's workings are the longest of all sets' (482 bytes over the ten
    # rows; 51 the longest row's).
    SET = 4
    WRONG = "1234.56"

    def test_one_page(self):
        for ending, answers in (("終了 at once", []), ("ten wrong answers", [self.WRONG] * 10),
                                ("a 40-digit answer, then 終了", ["9" * 40])):
            with self.subTest(ending=ending):
                page = Page(1, 1000, 760)
                try:
                    page.engine.get(f"{page.url}#set={self.SET}")
                    page.wait_for(lambda: page.value("Text3") not in (None, ""),
                                  "the first problem")
                    for question, answer in enumerate(answers, 1):
                        type_answer(page, answer)
                        page.wait_for(lambda: page.value(f"Text2_{question}") == "×",
                                      "the grade")
                        if len(answers) == 10:
                            page.click("Command5")
                    if len(answers) < 10:
                        page.click("Command1")
                    page.wait_for(page.ended, "the ended screen")
                    code = page.js("return document.getElementById('Code').textContent")
                    last = page.js("return document.querySelector('#Ended tbody tr:last-child')"
                                   ".lastElementChild.textContent")
                    pages, sizes, text = print_to_pdf(page, a4=True)
                    self.assertEqual(pages, 1, text)
                    self.assertEqual(len(sizes), 1)
                    self.assertAlmostEqual(sizes[0][0], 595.3, delta=1)
                    self.assertAlmostEqual(sizes[0][1], 841.9, delta=1)
                    # (Compared without blanks: pdftotext sets its own.)
                    printed = "".join(text.split())
                    for shown in (code, last):
                        self.assertTrue(shown.strip())
                        self.assertIn("".join(shown.split()), printed)
                    # Each answer whole, in its pieces where it broke over
                    # lines (the words made of its characters alone).
                    for answer in set(answers):
                        pieces = [w for w in text.split() if set(w) <= set(answer)]
                        self.assertGreaterEqual(len("".join(pieces)),
                                                len(answer) * answers.count(answer), text)
                finally:
                    page.close()


@engines("chromium", why="the DevTools protocol grants the clipboard's permission")
class Clipboard(unittest.TestCase):
    """結果をコピー copies the code where the browser allows it and says so;
    where it refuses, the code is selected and the page says how to copy."""

    def test_copy(self):
        page = Page(1, 1000, 760)
        self.addCleanup(page.close)
        page.open()
        page.click("Command1")
        page.wait_for(page.ended, "the ended screen")
        code = page.js("return document.getElementById('Code').textContent").replace(" ", "")
        page.cdp("Browser.grantPermissions", origin=page.origin,
                 permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        click_in_view(page, "Copy")
        page.wait_for(lambda: page.js("return document.getElementById('CopyNote').textContent"),
                      "the copy said")
        self.assertEqual(page.js("return document.getElementById('CopyNote').textContent"),
                         "コピーしました。")
        self.assertEqual(page.js("return navigator.clipboard.readText()"), code)
        # Refused: the code selected, the page saying so.
        page.js("document.getElementById('CopyNote').textContent = '';"
                "navigator.clipboard.writeText = () => Promise.reject(new Error('refused'))")
        click_in_view(page, "Copy")
        page.wait_for(lambda: page.js("return document.getElementById('CopyNote').textContent"),
                      "the refusal said")
        self.assertIn("Ctrl+C", page.js("return document.getElementById('CopyNote').textContent"))
        self.assertEqual(page.js("return getSelection().toString()").replace(" ", ""), code)


if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in ENGINES:
        sys.exit(f"usage: page_test.py {{{'|'.join(ENGINES)}}} [TestClass ...]")
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
