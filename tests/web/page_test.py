"""The web page in Debian's chromium, headless, driven over WebDriver and the
DevTools protocol: read back as pixels (screenshots), used by mouse, keyboard,
touch and an input method, and read as the accessibility tree.

    PAGE=build-web/src/web/density-drill.html /usr/bin/python3 page_test.py [TestClass ...]
"""
import base64
import functools
import http.server
import io
import json
import math
import os
import pathlib
import threading
import sys
import time
import unittest

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pixels"))
from figure_rule import FOOTPRINTS, dev, match_figure, yellow_in_drawing  # noqa: E402

FOOTPRINT_CUBES = {f: row[2] for f, row in FOOTPRINTS.items()}

PAGE = pathlib.Path(os.environ.get("PAGE", "build-web/src/web/density-drill.html")).resolve()

YELLOW = (255, 255, 0)
BLACK = (0, 0, 0)

FOCUS_ORDER = ["Command1", "Command5", "Text7", "Command3", "Command2_11", "Command2_10",
               "Command2_9", "Command2_8", "Command2_7", "Command2_6", "Command2_5",
               "Command2_4", "Command2_3", "Command2_2", "Command2_1", "Command2_0",
               "Text3", "Text4", "Text6"]

# The labels and the box inside the drawing's region (their text is white
# and smoothed): Label2, Label3, Text3.
CONTROLS_IN_DRAWING = [(88, 88, 249, 25), (248, 152, 161, 25), (416, 146, 81, 31)]


class Page:
    """One headless chromium on the page: opened from the disk (file://), or
    served over http from a subfolder of the site, as a school's intranet
    might put it."""

    def __init__(self, ratio=1, width=1000, height=700, mobile=False, from_disk=False):
        handler = functools.partial(_QuietHandler, directory=PAGE.parent.parent)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.origin = f"http://127.0.0.1:{self.server.server_port}"
        self.url = PAGE.as_uri() if from_disk else \
            f"{self.origin}/{PAGE.parent.name}/{PAGE.name}"
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for arg in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                    f"--window-size={width},{height}", f"--force-device-scale-factor={ratio}",
                    "--lang=ja"]:
            options.add_argument(arg)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.ratio = ratio
        if mobile:
            self.set_metrics(ratio, width, height, mobile)

    def set_metrics(self, ratio, width, height, mobile=False):
        self.ratio = ratio
        self.cdp("Emulation.setDeviceMetricsOverride",
                 width=width, height=height, deviceScaleFactor=ratio, mobile=mobile)

    def open(self):
        started = time.monotonic()
        self.driver.get(self.url)
        # None until the page has made its controls, "" until the first
        # problem is on them.
        self.wait_for(lambda: self.value("Text3") not in (None, ""), "the first problem")
        return time.monotonic() - started

    def close(self):
        self.driver.quit()
        self.server.shutdown()
        self.server.server_close()

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, condition, what, timeout=10):
        end = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > end:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(0.02)

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def value(self, name):
        return self.js("const e = document.getElementById(arguments[0]); return e ? e.value : null",
                       name)

    def click(self, name):
        """A real mouse click at the control's place."""
        ActionChains(self.driver).move_to_element(self.element(name)).click().perform()

    def screenshot(self):
        data = self.cdp("Page.captureScreenshot", format="png")["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def form_origin(self):
        """The form's top left corner in device pixels; it must be whole."""
        left, top = self.js("const r = document.getElementById('Form1').getBoundingClientRect();"
                            "return [r.left, r.top]")
        x, y = left * self.ratio, top * self.ratio
        assert abs(x - round(x)) < 0.02 and abs(y - round(y)) < 0.02, \
            f"the form stands at ({x}, {y}) device pixels"
        return round(x), round(y)

    def canvas_image(self):
        """The canvas's own pixels, as the page put them there."""
        url = self.js("return document.getElementById('Surface').toDataURL('image/png')")
        data = base64.b64decode(url.split(",", 1)[1])
        return Image.open(io.BytesIO(data)).convert("RGB")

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
        return {json.loads(entry["message"])["message"]["params"]["request"]["url"]
                for entry in self.driver.get_log("performance")
                if '"Network.requestWillBeSent"' in entry["message"]}


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class PageTest(unittest.TestCase):
    ratio, width, height, mobile, from_disk = 1, 1000, 760, False, False

    def setUp(self):
        self.page = Page(self.ratio, self.width, self.height, self.mobile, self.from_disk)
        self.load_seconds = self.page.open()

    def tearDown(self):
        self.page.close()

    def assert_graded(self, question, right, density, score):
        page = self.page
        self.assertEqual(page.value(f"Text2_{question}"), "○" if right else "×")
        self.assertEqual(page.value("Text6"), str(score))
        label8 = page.element("Label8")
        self.assertEqual(label8.is_displayed(), not right)
        if not right:
            self.assertEqual(label8.text.strip(), f"正解は {density}".strip())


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
                    # The score caption fits its label: 点 stays beside the box;
                    # and again when set as the quiz sets captions.
                    for step in ["built", "set"]:
                        if step == "set":
                            page.js("Module.setScoreCaption('得点　　　　　　点')")
                        self.assertLessEqual(page.js(
                            "const l = document.getElementById('Label7');"
                            "return l.scrollWidth - l.clientWidth"), 0, step)
                        self.assertEqual(page.js(
                            "const s = document.querySelector('#Label7 > span');"
                            "return s && s.textContent"), "　" * 6, step)
                    self.assertEqual(page.active_id(), "Command1")
                    self.assertEqual(page.js("return [document.title, document.documentElement.lang]"),
                                     ["密度の練習問題", "ja"])
                    # The line for browsers the program cannot run in is gone.
                    self.assertIsNone(page.js("return document.getElementById('Unsupported')"))
                finally:
                    page.close()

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

    def test_opened_in_background(self):
        """Opened in a background tab (the page is told it is hidden): no
        problem until it is shown, then exactly one."""
        page = Page(1, 1000, 760)
        try:
            page.cdp("Page.addScriptToEvaluateOnNewDocument", source=(
                "window.shown = false; Object.defineProperty(document, 'visibilityState',"
                " {get: () => window.shown ? 'visible' : 'hidden'});"))
            page.driver.get(page.url)
            page.wait_for(lambda: page.value("Text6") == "0", "the form")
            time.sleep(0.3)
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
                    page.wait_for(lambda: page.js("return document.getElementById('Surface').width")
                                  == dev(792, ratio), "the drawing at the new ratio")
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
        self.assertEqual(page.element("Ended").text.splitlines()[0], "終了しました")
        page.click("Restart")
        page.wait_for(lambda: page.value("Text6") == "0" and page.value("Text3") not in (None, ""),
                      "a new run")
        page.read_problem()

    def test_quit(self):
        page = self.page
        page.click("Command1")
        self.assertTrue(page.ended())


class KeyboardRun(PageTest):
    """The focus order, and a whole run by keyboard: digits typed into the
    answer box, Enter and Space on the focused buttons; Enter in the box
    grades nothing."""

    def test_focus_order(self):
        page = self.page
        order = [page.active_id()]
        for _ in FOCUS_ORDER[1:]:
            ActionChains(page.driver).send_keys(Keys.TAB).perform()
            order.append(page.active_id())
        self.assertEqual(order, FOCUS_ORDER)

    def test_whole_run_and_quit(self):
        page = self.page
        keys = lambda *k: ActionChains(page.driver).send_keys(*k).perform()  # noqa: E731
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
            ActionChains(page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB, Keys.TAB) \
                .key_up(Keys.SHIFT).perform()
            self.assertEqual(page.active_id(), "Command5")
            keys(Keys.SPACE)
            if question < 10:
                keys(Keys.TAB)
        page.wait_for(page.ended, "the end of the run")
        self.assertEqual(page.active_id(), "Restart")
        keys(Keys.ENTER)
        page.wait_for(lambda: page.value("Text3") not in (None, "") and
                      page.active_id() == "Command1", "a new run")
        keys(Keys.ENTER)
        page.wait_for(page.ended, "Quit by keyboard")


class InputMethod(PageTest):
    """A full-width answer committed by an input method is read as the
    desktop reads it."""

    def test_full_width_entry(self):
        page = self.page
        *_, density = page.read_problem()
        full_width = "".join(chr(0xFF10 + int(d)) for d in str(density))
        page.element("Text7").click()
        page.cdp("Input.imeSetComposition", text=full_width,
                 selectionStart=len(full_width), selectionEnd=len(full_width))
        page.cdp("Input.insertText", text=full_width)
        self.assertEqual(page.value("Text7"), full_width)
        page.click("Command3")
        self.assert_graded(1, True, density, 10)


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
        page.cdp("Network.enable")
        page.cdp("Network.emulateNetworkConditions", offline=True, latency=0,
                 downloadThroughput=-1, uploadThroughput=-1)
        *_, density = page.read_problem()
        for digit in str(density):
            page.click(f"Command2_{digit}")
        page.click("Command3")
        self.assert_graded(1, True, density, 10)
        page.click("Command5")
        page.read_problem()

        self.assertEqual(page.requests(), {page.url})
        self.assertEqual([e for e in page.driver.get_log("browser")], [])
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
            self.assertEqual(self.page.driver.get_log("browser"), [])
        finally:
            super().tearDown()


class OldBrowser(unittest.TestCase):
    """Where the program cannot run (here: a browser without WebAssembly),
    the page says so after a few seconds. (Where it runs, the line is gone:
    FirstProblem.)"""

    def test_says_why_nothing_shows(self):
        page = Page(1, 1000, 760)
        try:
            page.cdp("Page.addScriptToEvaluateOnNewDocument", source="delete window.WebAssembly")
            page.driver.get(page.url)
            notice = page.element("Unsupported")
            self.assertFalse(notice.is_displayed())
            page.wait_for(notice.is_displayed, "the line for old browsers")
            self.assertTrue(notice.text.startswith("しばらく待っても問題が出ないときは"))
            self.assertIsNone(page.value("Form1"))
        finally:
            page.close()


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
        point = [{"x": key[0], "y": key[1]}]
        page.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        page.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        page.wait_for(lambda: page.value("Text7") == " 7", "the tapped key", timeout=0.3)


if __name__ == "__main__":
    unittest.main(verbosity=2)
