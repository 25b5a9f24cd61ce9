"""The web app (the page with its manifest and worker, density-drill/) as
a school serves it: from a subfolder of a server that lets nothing be kept
in the browser's own cache, in the engines the page tests drive. The server
logs what it is asked for and can be stopped, as a classroom's network
fails; its files can be replaced by another build's, as a teacher copies
an update.

    APP=build-web/src/web/app/density-drill PAGE=build-web/src/web/density-drill.html \\
        /usr/bin/python3 app_test.py ENGINE [TestClass ...]

ENGINE is chromium, firefox or webkit; or files, for AppFiles, which reads
the folder without a browser.
"""
import base64
import gzip
import hashlib
import html
import http.server
import json
import os
import pathlib
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.parse

from PIL import Image

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "pixels"))
# The other engines as the page tests start them.
import page_test  # noqa: E402
from page_test import Firefox, WebKit  # noqa: E402

APP = pathlib.Path(os.environ.get("APP", "build-web/src/web/app/density-drill")).resolve()
PAGE = pathlib.Path(os.environ.get("PAGE", "build-web/src/web/density-drill.html")).resolve()
MAKE_APP = HERE.parent.parent / "src" / "web" / "app" / "make_app.py"
# The withdrawing worker as the build writes it, beside the app.
WITHDRAWN = APP.parent / "density-drill-withdrawn"
ENGINE = sys.argv[1] if __name__ == "__main__" and len(sys.argv) > 1 else "chromium"

# Where the app stands on the server: a subfolder, as on a school's site.
FOLDER = "/school/drill/"
# And the one-file page beside it.
PAGE_PATH = "/school/density-drill.html"
WORKER = "service-worker.js"
# The Nu Html Checker, from the npm registry (tests/web/package.json, pinned
# by its package-lock.json), run with Debian's Java.
VNU = HERE / "node_modules" / "vnu-jar" / "build" / "dist" / "vnu.jar"
WIDTH, HEIGHT = 1000, 760


# Firefox loads apple-touch-icon.png as the tab's icon just after the page,
# through the worker; the next start that the tests make a moment later
# cancels that request, and Firefox says so, naming no address or the
# icon's (both seen in CI). A pupil never starts the app again within
# milliseconds; the icon is not the app.
def cancelled_icon(message):
    return re.fullmatch(r"error: Failed to load ‘(http://[^’]*/apple-touch-icon\.png)?’\. "
                        r"A ServiceWorker intercepted the request and encountered an "
                        r"unexpected error\.", message) is not None


def worker_files(folder):
    """The files the worker keeps, with their SHA-256, as written in it."""
    text = (folder / WORKER).read_text(encoding="utf-8")
    return json.loads(re.search(r"const FILES = (\{.*?\});", text, re.S).group(1))


def version_of(build):
    """The version the build's worker names its cache by."""
    return re.search(r'appCacheName\(SCOPE, "([0-9a-f]{16})"\)', (build / WORKER).read_text()).group(1)


def make_build(work, mark=None, worker_line=None):
    """Another build of the app, in the folder WORK: the page with a mark
    the tests read (<meta name="test-build" content="MARK">), the worker
    with a line of its own (a release that changes only the worker), or
    neither (the same build again); the icons the same. Made by make_app.py
    from a copy of its folder."""
    source = work / "source"
    shutil.copytree(MAKE_APP.parent, source)
    if worker_line:
        with open(source / WORKER, "a", encoding="utf-8") as f:
            f.write(worker_line + "\n")
    page = PAGE.read_text(encoding="utf-8")
    if mark:
        tag = policy_tag(page)
        page = page.replace(tag, tag + f'\n<meta name="test-build" content="{mark}">', 1)
    (work / "page.html").write_text(page, encoding="utf-8")
    subprocess.run(["/usr/bin/python3", str(source / MAKE_APP.name), str(work / "page.html"),
                    str(work / "density-drill"), *map(str, sorted(APP.glob("*.png")))], check=True)
    return work / "density-drill"


def policy_tag(page):
    """The page's one meta tag with its security policy."""
    tags = re.findall(r"<meta\b[^>]*Content-Security-Policy[^>]*>", page, re.I)
    assert len(tags) == 1, f"{len(tags)} policies"
    return tags[0]


def policy(page):
    """The page's security policy as {directive: [sources]}."""
    text = html.unescape(re.search(r'content="([^"]*)"', policy_tag(page)).group(1))
    return {d.split()[0]: d.split()[1:] for d in text.split(";") if d.strip()}


def inline_scripts(page):
    """The scripts that the page runs from itself (not those of a data
    type, which a browser does not run)."""
    return [m.group(2) for m in re.finditer(r"<script\b([^>]*)>(.*?)</script>", page, re.S)
            if "src=" not in m.group(1) and "application/octet-stream" not in m.group(1)]


def csp_hash(data):
    """A text's or a file's hash as the policy and the worker name it."""
    data = data.encode() if isinstance(data, str) else data
    return "'sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode() + "'"


def Chromium(profile):
    """Debian's chromium, headless, with a profile of its own that outlives
    it: a second start on the same profile is the next start of the app on
    the same device."""
    return page_test.Chromium(1, WIDTH, HEIGHT, profile=profile)


# Each file's type, as hosts send it; a host that declares a charset
# (Site.behaves) declares it for every text file instead of UTF-8.
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript",
         ".webmanifest": "application/manifest+json", ".png": "image/png"}
TEXT = (".html", ".js", ".webmanifest")


def content_type(suffix, charset=None):
    """The Content-Type a host sends for a file, with its declared charset."""
    kind = TYPES.get(suffix, "application/octet-stream")
    return f"{kind.split(';')[0]}; charset={charset}" if charset and suffix in TEXT else kind


class _HostHandler(http.server.BaseHTTPRequestHandler):
    """Serves the site's folder as its host behaves (Site.behaves); logs
    each path asked for. Like every static host, it answers a folder's
    name without its slash with a redirect to the folder, and the folder
    with its index.html. While the network is cut it drops every
    connection unanswered."""

    def do_GET(self):
        site = self.server.site
        site.server.asked.append(self.path)
        if not site.online:
            self.close_connection = True
            return
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        behaves = site.behaves
        file = site.root / path.lstrip("/")
        if path in site.failing:
            return self.answer(site.failing[path], b"failing for a while\n", TYPES[".html"])
        # A host that serves a file from another address than its own
        # (some hosts' "clean" or versioned addresses).
        query = urllib.parse.urlsplit(self.path).query
        worker = path.endswith("/" + WORKER)
        if worker:
            site.worker_answered.wait(60)
        if worker and behaves.get("redirect") == "the worker" and not query:
            return self.redirect(path + "?redirected")
        if file.is_dir() and not path.endswith("/"):
            return self.redirect(path + "/")
        if file.is_dir() and behaves.get("redirect") == "to index.html":
            return self.redirect(path + "index.html")
        if path.endswith("/index.html") and behaves.get("redirect") == "to the folder":
            return self.redirect(path.removesuffix("index.html"))
        if file.is_dir():
            file = file / "index.html"
        if not file.is_file():
            if not behaves.get("fallback"):
                return self.answer(404, b"not found\n", TYPES[".html"])
            # A single-page host's answer to any address it has no file for.
            file = site.root / FOLDER.strip("/") / "index.html"
        self.answer(200, file.read_bytes(), content_type(file.suffix, behaves.get("charset")))

    def redirect(self, location):
        self.answer(301, b"", TYPES[".html"], {"Location": location})

    def answer(self, status, body, kind, headers=()):
        behaves = self.server.site.behaves
        tag = '"' + hashlib.sha256(body).hexdigest()[:16] + '"'
        if status == 200 and self.headers.get("If-None-Match") == tag:
            status, body = 304, b""
        headers = {"Content-Type": kind, "ETag": tag, **dict(headers),
                   # By default the browser keeps nothing in its own cache, so
                   # that whatever comes without a request to the server comes
                   # from the worker.
                   "Cache-Control": behaves.get("cache", "no-store")}
        if behaves.get("gzip") and "gzip" in self.headers.get("Accept-Encoding", "") and body:
            body = gzip.compress(body, 9)
            headers.update({"Content-Encoding": "gzip", "Vary": "Accept-Encoding"})
        # Vary on every file but the worker's script, unless told.
        if behaves.get("vary") and (behaves.get("vary the worker") or
                                    not self.path.split("?")[0].endswith("/" + WORKER)):
            headers["Vary"] = behaves["vary"]
        try:
            self.send_response(status)
            for name, value in {**headers, "Content-Length": str(len(body))}.items():
                self.send_header(name, value)
            self.end_headers()
            self.wfile.write(body)
        except ConnectionError:  # the browser no longer wants it
            self.close_connection = True

    def log_message(self, *args):
        pass


class Site:
    """A web server with the app in a subfolder: on the loopback address,
    where a browser runs workers as it does on https, or on another of the
    machine's addresses, as a school's intranet serves plain http. BEHAVES
    says how its host behaves beyond serving the files (HOSTS)."""

    def __init__(self, host="127.0.0.1", behaves=None):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="app-test-site-"))
        self.behaves = behaves or {}
        # {path: the status it answers with, for a while}
        self.failing = {}
        self.online = True
        # Cleared, the worker's script is not answered until it is set
        # again: a test that reads the page's console only once the page
        # has loaded (WebKit's) holds the worker until it listens.
        self.worker_answered = threading.Event()
        self.worker_answered.set()
        self.put(APP)
        # The one-file page beside the app's folder, as a school may offer
        # both.
        shutil.copyfile(PAGE, self.root / PAGE_PATH.strip("/"))
        self.server = http.server.ThreadingHTTPServer((host, 0), _HostHandler)
        self.server.site = self
        self.server.asked = []
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.origin = f"http://{host}:{self.server.server_port}"
        self.url = self.origin + FOLDER
        self.running = True

    def put(self, app, only=None, folder=FOLDER):
        """Copies the app's files (or only those named) into the folder, as
        a teacher copies a build onto the server."""
        target = self.root / folder.strip("/")
        target.mkdir(parents=True, exist_ok=True)
        for path in sorted(app.iterdir()):
            if only is None or path.name in only:
                shutil.copyfile(path, target / path.name)

    def asked(self):
        """The paths asked for since the last call, in order."""
        paths, self.server.asked[:] = list(self.server.asked), []
        return paths

    def stop(self):
        """The network is cut: nothing more can be fetched, until start."""
        self.online = False

    def start(self):
        self.online = True

    def close(self):
        if self.running:
            self.running = False
            self.server.shutdown()
            self.server.server_close()
        shutil.rmtree(self.root, ignore_errors=True)


class App:
    """One browser of the engine under test on the app of a Site."""

    def __init__(self, site):
        self.site = site
        self.profile = tempfile.mkdtemp(prefix="app-test-profile-")
        self.engine = None
        try:
            self.start()
        except BaseException:
            self.close()
            raise

    def start(self):
        """Starts the browser (again, on the same profile, where the engine's
        automation allows)."""
        if ENGINE == "chromium":
            self.engine = Chromium(self.profile)
        else:
            self.engine = {"firefox": Firefox, "webkit": WebKit}[ENGINE](1, WIDTH, HEIGHT)

    def quit_browser(self):
        engine, self.engine = self.engine, None
        if engine:
            engine.quit()

    def close(self):
        try:
            self.quit_browser()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def js(self, script, *args):
        return self.engine.js(script, *args)

    # Every wait as the page tests wait, with their one deadline; the
    # form's boxes read as they read them.
    wait_for = page_test.Page.wait_for
    value = page_test.Page.value

    def open(self, path="index.html", folder=FOLDER):
        """Opens the app (a start, or with the same address again, a
        reload) and waits for its first problem."""
        self.engine.get(self.site.origin + folder + path)
        self.wait_for(lambda: self.value("Text3") not in (None, ""), "the first problem")

    def cached_headers(self):
        """{address: {header: value}} of every file the caches hold."""
        return self.js("""return (async () => {
            const found = {};
            for (const name of await caches.keys()) {
                const cache = await caches.open(name);
                for (const request of await cache.keys())
                    found[request.url] = Object.fromEntries((await cache.match(request)).headers);
            }
            return found; })()""")

    def caches(self):
        """{cache name: [the addresses it holds]}, as the page sees them."""
        return self.js("""return (async () => {
            const found = {};
            for (const name of await caches.keys())
                found[name] = (await (await caches.open(name)).keys()).map(r => r.url).sort();
            return found; })()""")

    def wait_for_worker(self):
        """Until a worker controls the page and no new one is on its way."""
        self.wait_for(lambda: self.js(
            "const c = navigator.serviceWorker.controller; return !!c && c.state === 'activated'"),
            "a worker in control")
        self.settle()

    def settle(self):
        """Until no new worker is installing or waiting and the one in
        charge has finished taking over (its old caches deleted)."""
        self.wait_for(lambda: self.js("""return (async () => {
            const r = await navigator.serviceWorker.getRegistration();
            return !!r && !r.installing && !r.waiting && r.active?.state === 'activated';
            })()"""), "the worker's update")

    def update(self):
        """The browser's check for a new worker, which it makes at a start
        with the network too, asked for now; then, by what the browser
        reports, until the check is done and a new worker it found has
        taken over or been refused (its install failed)."""
        self.js("""return navigator.serviceWorker.getRegistration()
            .then(r => r.update()).then(() => null, () => null)""")
        self.settle()

    # A real mouse click at the middle of the control, the problem read from
    # the canvas and the end of a run, as the page tests click, read and
    # see them.
    click = page_test.Page.click
    canvas_image = page_test.Page.canvas_image
    drawing_ratio = page_test.Page.drawing_ratio
    read_problem = page_test.Page.read_problem
    ended = page_test.Page.ended

    def whole_run(self):
        """Ten right answers on the keypad, to the end of the run."""
        for question in range(1, 11):
            *_, density = self.read_problem(from_canvas=True)
            for digit in str(density):
                self.click(f"Command2_{digit}")
            self.click("Command3")
            self.wait_for(lambda: self.value(f"Text2_{question}") == "○", "the grade")
            self.click("Command5")
        self.wait_for(self.ended, "the end of the run")

    def stored(self):
        """What the page could have kept besides the app's files."""
        return self.js("""return (async () => [
            document.cookie, localStorage.length, sessionStorage.length,
            indexedDB.databases ? (await indexedDB.databases()).map(d => d.name) : []])()""")


class AppTest(unittest.TestCase):
    host = "127.0.0.1"

    def setUp(self):
        self.site = Site(self.host)
        self.addCleanup(self.site.close)
        self.app = App(self.site)
        self.addCleanup(self.app.close)

    def cache_of(self, build, folder=FOLDER):
        """The one cache that the app BUILD served at FOLDER should have:
        the worker's files, all of them and nothing else, under a name with
        the folder and the build's version."""
        url = self.site.origin + folder
        return {f"{url} {version_of(build)}": sorted(url + name for name in worker_files(build))}

    def assert_quiet(self):
        self.assertEqual([m for m in self.app.engine.console() if not cancelled_icon(m)], [])

    def assert_shows(self, build):
        """The page on screen is of BUILD (1, or the second build's mark)."""
        self.assertEqual(self.app.js(
            "const m = document.querySelector('meta[name=test-build]'); return m && m.content"),
            None if build == 1 else str(build))


class AppFiles(unittest.TestCase):
    """The folder as built: the manifest, the icons, the page's policy and
    the worker's list, against the one file they are made from."""

    def test_manifest_and_icons(self):
        manifest = json.loads((APP / "manifest.webmanifest").read_text(encoding="utf-8"))
        self.assertEqual({k: manifest[k] for k in ("name", "lang", "display", "background_color",
                                                  "theme_color")},
                         {"name": "密度の練習問題", "lang": "ja", "display": "standalone",
                          "background_color": "#000000", "theme_color": "#000000"})
        self.assertTrue(manifest["short_name"])
        # Relative, so the folder works at any path.
        for key in ("start_url", "scope", "id"):
            self.assertTrue(manifest[key].startswith("./"), key)
        # What the page tells the browser, and iPadOS for its home screen.
        app = (APP / "index.html").read_text(encoding="utf-8")
        links = dict(re.findall(r'<link rel="([^"]+)" href="([^"]+)">', app))
        metas = dict(re.findall(r'<meta name="([^"]+)" content="([^"]*)">', app))
        self.assertEqual(links["manifest"], "manifest.webmanifest")
        self.assertEqual({k: metas.get(k) for k in ("theme-color", "mobile-web-app-capable",
                                                    "apple-mobile-web-app-capable",
                                                    "apple-mobile-web-app-title")},
                         {"theme-color": "#000000", "mobile-web-app-capable": "yes",
                          "apple-mobile-web-app-capable": "yes",
                          "apple-mobile-web-app-title": manifest["short_name"]})
        icons = [(i["src"], i["sizes"], i.get("purpose", "any")) for i in manifest["icons"]]
        icons.append((links["apple-touch-icon"], "180x180", "apple"))
        self.assertTrue({("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")}
                        <= {(s, p) for _, s, p in icons})
        for src, sizes, purpose in icons:
            with self.subTest(icon=src):
                with Image.open(APP / src) as file:
                    self.assertEqual(file.format, "PNG")
                    self.assertEqual("x".join(map(str, file.size)), sizes)
                    image = file.convert("RGBA")
                if purpose == "any":
                    continue
                # Black to the edges (opaque: a launcher's shape or iPadOS's
                # rounding cuts it), with the whole cube inside the circle
                # that every mask keeps (radius 2/5 of the side) for a
                # maskable icon, and inside the square for iPadOS's.
                size = image.size[0]
                pixels = image.load()
                corners = [pixels[x, y] for x in (0, size - 1) for y in (0, size - 1)]
                self.assertEqual(corners, [(0, 0, 0, 255)] * 4)
                self.assertTrue(all(a == 255 for *_, a in image.getdata()))
                yellow = [(x, y) for x in range(size) for y in range(size)
                          if pixels[x, y][0] > 128 and pixels[x, y][1] > 128]
                self.assertGreater(len(yellow), size)  # the cube is there
                if purpose == "maskable":
                    far = max(((x + 0.5 - size / 2) ** 2 + (y + 0.5 - size / 2) ** 2) ** 0.5
                              for x, y in yellow)
                    self.assertLessEqual(far, 0.4 * size)

    def test_page_and_worker(self):
        page = PAGE.read_text(encoding="utf-8")
        app = (APP / "index.html").read_text(encoding="utf-8")
        # The one file neither installs nor registers anything.
        for word in ('rel="manifest"', "serviceWorker", "apple-touch-icon"):
            self.assertNotIn(word, page)

        # The app is the page with the new head lines, and its policy the
        # page's with only what the app needs added.
        before, after = policy(page), policy(app)
        scripts = inline_scripts(app)
        new = [s for s in scripts if s not in inline_scripts(page)]
        self.assertEqual(len(new), 1)
        self.assertIn("serviceWorker.register", new[0])
        self.assertEqual(after, {**before, "script-src": before["script-src"] + [csp_hash(new[0])],
                                 "img-src": before.get("img-src", []) + ["'self'"],
                                 "manifest-src": ["'self'"], "worker-src": ["'self'"]})
        for script in scripts:
            self.assertIn(csp_hash(script), after["script-src"])
        # Apart from the policy and the lines after it up to the new
        # script, the app's page is the one file, byte for byte.
        start = app.index(policy_tag(app))
        end = app.index("</script>", start) + len("</script>")
        self.assertEqual(app[:start] + app[end:], page.replace(policy_tag(page), "", 1))

        # The worker keeps exactly the other files of the folder, by their
        # hashes.
        files = worker_files(APP)
        self.assertEqual(set(files), {p.name for p in APP.iterdir()} - {WORKER})
        for name, digest in files.items():
            self.assertEqual("'" + digest + "'", csp_hash((APP / name).read_bytes()), name)


    def test_valid_markup(self):
        """The page and the app's index.html as the Nu Html Checker reads
        them: no error, but for its CSS parser's, which knows no division
        by a length (calc(100vw / 1px), in a condition of the style sheet
        that browsers without it skip)."""
        self.assertTrue(VNU.is_file(), f"{VNU} missing: run npm ci in {HERE}")
        done = subprocess.run(["java", "-jar", str(VNU), "--format", "json", str(PAGE),
                               str(APP / "index.html")], capture_output=True, text=True)
        errors = [f"{pathlib.Path(m.get('url', '')).name}:{m.get('lastLine')}: {m['message']}"
                  for m in json.loads(done.stderr)["messages"]
                  if m["type"] in ("error", "non-document-error")
                  and not re.fullmatch(r"CSS: “[a-z-]+”: Parse Error\.", m["message"])]
        self.assertEqual(errors, [])

    def test_read_as_utf8_by_any_host(self):
        """Whatever charset a host declares, a browser reads the page and
        the app as UTF-8: each starts with a byte-order mark, which outranks
        a charset in the host's Content-Type. And their scripts are ASCII,
        so no charset could change a script's hash, which the policy holds;
        so is the worker, which browsers read as UTF-8 anyway."""
        for path in (PAGE, APP / "index.html"):
            with self.subTest(file=path.name):
                data = path.read_bytes()
                self.assertTrue(data.startswith(b"\xef\xbb\xbf<!DOCTYPE html>"))
                for script in inline_scripts(data.decode("utf-8")):
                    self.assertTrue(script.isascii(), re.findall(r"[^\x00-\x7f]", script)[:5])
        self.assertTrue((APP / WORKER).read_bytes().isascii())

    def test_version(self):
        """The worker's version is the same for the same build made again,
        and another for a build that changes the page or only the worker's
        code (a release that mends the worker must not share a cache with
        the worker before it)."""
        work = pathlib.Path(tempfile.mkdtemp(prefix="app-test-make-"))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        builds = {"again": make_build(work / "again"), "page": make_build(work / "page", mark=2),
                  "worker": make_build(work / "worker", worker_line="// A mended worker.")}
        self.assertEqual(version_of(builds["again"]), version_of(APP))
        for changed in ("page", "worker"):
            with self.subTest(changed=changed):
                self.assertNotEqual(version_of(builds[changed]), version_of(APP))
        self.assertEqual(worker_files(builds["worker"]), worker_files(APP))

    def test_made_from_any_page(self):
        """make_app.py finds the policy and the scripts however the page
        writes them, and refuses a page whose policy it cannot tell, or
        without the byte-order mark that assemble_page.py writes."""
        script = "<script>go()</script>"
        data = '<script type="application/octet-stream">AAAA</script>'
        none = """<meta http-equiv="Content-Security-Policy" content="script-src 'none'">"""
        cases = [  # (the page's head, with the byte-order mark?, made?)
            (f"""<meta http-equiv="Content-Security-Policy" content="default-src 'none'; """
             f"""script-src {csp_hash("go()")}">{script}""", True, True),
            (f"""<meta content="script-src {csp_hash("go()")}; img-src data:"\n"""
             f"""      HTTP-EQUIV='content-security-policy'>{script}{data}""", True, True),
            ("<meta http-equiv=Content-Security-Policy content=\"script-src 'none'\">", True, True),
            (script, True, False),
            (none * 2, True, False),
            (none, False, False),
        ]
        work = pathlib.Path(tempfile.mkdtemp(prefix="app-test-make-"))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        for head, marked, made in cases:
            with self.subTest(head=head, marked=marked):
                page = work / "page.html"
                page.write_text(f"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=utf-8>\n{head}\n"
                                "<title>t</title>\n</head>\n<body></body>\n</html>\n",
                                encoding="utf-8-sig" if marked else "utf-8")
                done = subprocess.run(["/usr/bin/python3", str(MAKE_APP), str(page), str(work / "app"),
                                       *map(str, sorted(APP.glob("*.png")))],
                                      capture_output=True, text=True)
                self.assertEqual(done.returncode == 0, made, done.stderr)
                if not made:
                    continue
                app = (work / "app" / "index.html").read_text()
                directives = policy(app)
                for script in inline_scripts(app):
                    self.assertIn(csp_hash(script), directives["script-src"])
                self.assertNotIn("'none'", directives["script-src"])
                for name in ("manifest-src", "worker-src", "img-src"):
                    self.assertIn("'self'", directives[name])


class AppOffline(AppTest):
    """The first visit leaves the app's files with the worker; then, with
    the server stopped, the app starts again, poses a problem and a whole
    run works; nothing but the app's own files is kept."""

    def test_starts_without_the_network(self):
        app, site = self.app, self.site
        app.open()
        app.wait_for_worker()
        first = site.asked()
        # The server was asked for the worker and each of its files, and
        # for nothing else (the page and the manifest by the browser too).
        files = set(worker_files(APP))
        self.assertEqual({p.removeprefix(FOLDER) for p in first}, files | {WORKER})
        self.assertEqual(app.caches(), self.cache_of(APP))

        # Online, a reload is the worker's: the server sees at most the
        # browser's check for a new worker.
        app.open()
        app.settle()
        self.assertLessEqual(set(site.asked()), {FOLDER + WORKER})

        site.stop()
        app.open()
        app.whole_run()
        # The folder's address is the page too.
        app.open("")
        self.assertEqual(app.caches(), self.cache_of(APP))
        self.assertEqual(app.stored(), ["", 0, 0, []])
        self.assert_quiet()

        if ENGINE == "chromium":
            # The browser closed and started again, the network still cut:
            # the next start of the app on the device.
            app.quit_browser()
            app.start()
            app.open()
            app.whole_run()
            self.assert_quiet()


class AppLostCache(AppTest):
    """The browser loses the app's cache (storage evicted, or another app's
    worker on the same origin deleted it) while the worker stays: the first
    start with the network is answered from the network, and the worker
    fills its cache again as it installs (every file fetched and checked,
    all stored at once); so the app starts offline again after two starts
    online, and says nothing."""

    def test_filled_again(self):
        app, site = self.app, self.site
        app.open()
        app.wait_for_worker()
        app.js("return caches.keys().then(names => Promise.all(names.map(n => caches.delete(n))))"
               ".then(() => null)")
        self.assertEqual(app.caches(), {})
        site.asked()
        for path in ("", "index.html"):
            app.open(path)
        self.assertIn(FOLDER + "index.html", site.asked())
        # Filled again in the background of the first start; a pupil's next
        # start is much later than the test's.
        app.wait_for(lambda: app.caches() == self.cache_of(APP), "the cache filled again")
        site.stop()
        for path in ("", "index.html"):
            app.open(path)
        app.whole_run()
        self.assertEqual(app.caches(), self.cache_of(APP))
        self.assert_quiet()

    def test_not_filled_from_a_half_copied_update(self):
        """Lost while the server holds another build half copied: the files
        do not match this version's hashes, so nothing is stored, and the
        app goes on from the network until the files match again."""
        app, site = self.app, self.site
        app.open()
        app.wait_for_worker()
        work = pathlib.Path(tempfile.mkdtemp(prefix="app-test-build-"))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        site.put(make_build(work, mark=2), only={"index.html"})
        app.js("return caches.keys().then(names => Promise.all(names.map(n => caches.delete(n))))"
               ".then(() => null)")
        site.asked()
        app.open()
        app.wait_for(lambda: FOLDER + "icon-192.png" in site.server.asked,
                     "the worker asking for its files")
        app.open()
        self.assertEqual(app.caches(), {})
        site.put(APP)
        app.open()
        app.wait_for(lambda: app.caches() == self.cache_of(APP), "the cache filled again")
        self.assert_quiet()


# Hosts whose worker script a browser refuses to register, and the engines
# that refuse it: every browser a script behind a redirect (some hosts'
# "clean" or versioned addresses); Firefox one sent with Vary: * (it keeps
# the script in a cache of its own, which takes no such answer).
REFUSING_HOSTS = [  # (what the host does, Site.behaves, the engines that refuse)
    ("answers service-worker.js through a redirect", {"redirect": "the worker"},
     {"chromium", "firefox", "webkit"}),
    ("sends service-worker.js with Vary: *", {"vary": "*", "vary the worker": True}, {"firefox"}),
]


class AppWorkerRefused(AppTest):
    """Hosts whose worker a browser refuses (REFUSING_HOSTS): the app is
    not kept, it works online as the page does, and the console says why,
    for whoever looks after the site. Where the engine takes the worker,
    the app starts offline."""

    def setUp(self):
        pass

    def test_each_host(self):
        for name, behaves, refusing in REFUSING_HOSTS:
            with self.subTest(host=name):
                self.site = Site(behaves=behaves)
                try:
                    self.app = App(self.site)
                    try:
                        self.on_host(ENGINE in refusing)
                    finally:
                        self.app.close()
                finally:
                    self.site.close()

    def on_host(self, refused):
        app = self.app
        # The refusal comes once the worker's script is answered: only once
        # the console is heard in every engine.
        self.site.worker_answered.clear()
        try:
            app.open()
        finally:
            self.site.worker_answered.set()
        if not refused:
            app.wait_for_worker()
            self.site.stop()
            app.open()
            self.assert_quiet()
            return
        warning = "not kept for use offline"
        said = []

        def heard():
            # A command first: firefox's client takes in the console's
            # events as it reads a command's answer. Chromium's log gives
            # each message once, the others all so far.
            app.js("return null")
            said[:] = (said if ENGINE == "chromium" else []) + app.engine.console()
            return any(warning in m for m in said)

        app.wait_for(heard, "a warning on the console")
        # The page's warning, with the browser's reason; besides it, at
        # most the browser's own word on the redirect (chromium's).
        ours = [m for m in said if warning in m]
        self.assertEqual(len(ours), 1, said)
        self.assertRegex(ours[0], r"^(warn|WARNING): .*Error\b", said)
        self.assertEqual([m for m in said if m not in ours and not cancelled_icon(m)
                          and "redirect" not in m], [])
        self.assertIsNone(app.js("return navigator.serviceWorker.getRegistration()"
                                 ".then(r => r ? r.scope : null)"))
        self.assertEqual(app.caches(), {})
        app.whole_run()


class AppWithdrawn(AppTest):
    """The school withdraws the app: its folder on the server holds only
    the withdrawing worker. The next start with the network ends the app on
    the device: no worker, no cache, and the window loaded again from the
    server, which no longer has the app."""

    def test_withdrawn(self):
        app, site = self.app, self.site
        app.open()
        app.wait_for_worker()
        folder = site.root / FOLDER.strip("/")
        shutil.rmtree(folder)
        site.put(WITHDRAWN)
        app.open()
        app.js("""return navigator.serviceWorker.getRegistration()
            .then(r => r && r.update()).then(() => null, () => null)""")
        app.wait_for(self.withdrawn, "the app withdrawn")
        site.asked()
        app.engine.get(site.url + "index.html")
        self.assertEqual(app.value("Text3"), None)
        self.assertIn(FOLDER + "index.html", site.asked())

    def withdrawn(self):
        """Whether the page sees no worker and no cache (while the worker
        loads the window again, a script may fail to run)."""
        try:
            return self.app.js("""return (async () =>
                !(await navigator.serviceWorker.getRegistration()) &&
                (await caches.keys()).length === 0)()""")
        except Exception:
            return False


class AppUpdate(AppTest):
    """A second build copied onto the server: while the copy is half done
    the app stays the first build, whole; once it is done, the next start
    with the network fetches the second build and the start after shows it
    (or already that one), with only its files kept. Another copy of the
    app in another folder of the server keeps its own."""

    def test_second_build(self):
        app, site = self.app, self.site
        work = pathlib.Path(tempfile.mkdtemp(prefix="app-test-build-"))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        # The second build: the page changed (a mark the test reads).
        second = make_build(work, mark=2)
        self.assertNotEqual(self.cache_of(second), self.cache_of(APP))

        other = "/school/other-class/"
        site.put(APP, folder=other)
        app.open(folder=other)
        app.wait_for_worker()
        kept = self.cache_of(APP, other)
        app.open()
        app.wait_for_worker()
        self.assertEqual(app.caches(), {**kept, **self.cache_of(APP)})
        site.asked()

        # Half copied: the new worker, the old page. At the next start the
        # browser finds the new worker, which asks for its files (the
        # page's request is the sign: the worker answers the start itself);
        # they do not match its hashes, so it is not taken, and the first
        # build goes on, whole.
        site.put(second, only={WORKER})
        app.open()
        app.wait_for(lambda: FOLDER + "index.html" in site.server.asked,
                     "the new worker asking for its files")
        app.settle()
        self.assert_shows(1)
        self.assertEqual(app.caches(), {**kept, **self.cache_of(APP)})
        site.asked()

        # Copied whole: a start with the network, then the browser's check
        # for a new worker, waited for by its worker's state, and the
        # second build is the one kept.
        site.put(second)
        app.open()
        app.update()
        self.assertEqual(app.caches(), {**kept, **self.cache_of(second)})
        app.open()
        self.assert_shows(2)
        site.stop()
        app.open()
        self.assert_shows(2)
        app.whole_run()
        self.assertEqual(app.caches(), {**kept, **self.cache_of(second)})
        self.assert_quiet()


# How static hosts behave beyond serving the files (Site.behaves), each
# with how an update copied onto it stays unfinished for a while: one file
# missing (answered as the host answers for any missing file) or failing
# with a status; and what that update changes: the page (a mark the test
# reads) or only the worker's code.
IMMUTABLE = "max-age=31536000, immutable"
HOSTS = [  # (what the host does, Site.behaves, the unfinished copy's file, the update)
    ("redirects index.html to the folder", {"redirect": "to the folder"}, "missing", "page"),
    ("redirects the folder to index.html", {"redirect": "to index.html"}, "missing", "page"),
    ("answers a missing file with index.html", {"fallback": True}, "missing", "page"),
    ("lets browsers keep every file a year", {"cache": IMMUTABLE}, "missing", "page"),
    ("compresses every file", {"gzip": True}, "missing", "page"),
    ("all these but the folder's redirect", {"redirect": "to the folder", "fallback": True,
                                            "cache": IMMUTABLE, "gzip": True}, "missing", "page"),
    ("answers a missing file with 404", {}, "missing", "worker"),
    ("answers a file with 500 for a while", {}, 500, "worker"),
    # Many school servers declare a legacy Japanese charset (or their
    # region's) for every text file, which outranks the page's <meta
    # charset>.
    ("declares Shift_JIS", {"charset": "Shift_JIS"}, "missing", "page"),
    ("declares EUC-JP", {"charset": "EUC-JP"}, 500, "worker"),
    ("declares ISO-2022-JP", {"charset": "ISO-2022-JP"}, "missing", "worker"),
    ("declares windows-1252", {"charset": "windows-1252"}, 500, "page"),
    ("sends Vary: * with every file but the worker", {"vary": "*"}, "missing", "page"),
    ("Shift_JIS, Vary: * and the rest at once",
     {"charset": "Shift_JIS", "vary": "*", "redirect": "to the folder", "fallback": True,
      "cache": IMMUTABLE, "gzip": True}, 500, "page"),
]


# The type each file is kept with, whatever the host sent.
STORED_TYPES = {".html": "text/html; charset=utf-8",
                ".webmanifest": "application/manifest+json; charset=utf-8",
                ".png": "image/png"}


class AppHosts(AppTest):
    """The app on hosts as they really behave (HOSTS): it starts again and
    offline at the folder and at the manifest's start_url; an update whose
    copy is unfinished is not taken, and the version before stays whole
    and starts offline; once the copy is whole, the update is taken whole
    and starts offline too."""

    def setUp(self):
        work = pathlib.Path(tempfile.mkdtemp(prefix="app-test-build-"))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        self.updates = {"page": make_build(work / "page", mark=2),
                        "worker": make_build(work / "worker", worker_line="// A mended worker.")}

    def test_each_host(self):
        for name, behaves, unfinished, update in HOSTS:
            with self.subTest(host=name):
                self.site = Site(behaves=behaves)
                try:
                    self.app = App(self.site)
                    try:
                        self.on_host(unfinished, self.updates[update], update == "page")
                    finally:
                        self.app.close()
                finally:
                    self.site.close()

    def starts(self, build):
        """Starts online and offline, at the folder and at start_url, each
        posing a problem of BUILD (1 or 2) and read as UTF-8; a start at the
        folder's bare name, which the worker cannot answer (the host
        redirects it to the folder), online only."""
        app, site = self.app, self.site
        app.open("", folder=FOLDER.rstrip("/"))
        self.assert_utf8()
        for online in (True, False):
            site.online = online
            for path in ("", "index.html"):
                app.open(path)
                self.assert_shows(build)
                self.assert_utf8()
        site.start()

    def assert_utf8(self):
        self.assertEqual(self.app.js("return [document.characterSet, document.title]"),
                         ["UTF-8", "密度の練習問題"])

    def on_host(self, unfinished, second, shows_second):
        app, site = self.app, self.site
        # The one-file page beside the app, read as UTF-8 too. (Before the
        # app's first visit: after a page outside the app's folder,
        # WebKitGTK 2.50 showed the version before an update at the app's
        # address, with only the new version's cache and its worker in
        # control, where the host let it keep the files a year: from its
        # own cache, past the worker.)
        app.open(PAGE_PATH, folder="")
        self.assert_utf8()
        # The first visit at the address the pupils are given: the folder.
        app.open("")
        app.wait_for_worker()
        self.assertEqual(app.caches(), self.cache_of(APP))
        # Each file kept with the headers the worker makes from what the
        # build knows (its type; text as UTF-8), none of the host's.
        for url, headers in app.cached_headers().items():
            headers.pop("content-length", None)
            self.assertEqual(headers, {"content-type": STORED_TYPES[pathlib.Path(url).suffix]},
                             url)
        self.starts(1)

        site.put(second)
        file = FOLDER + "icon-192.png"
        if unfinished == "missing":
            (site.root / file.lstrip("/")).unlink()
        else:
            site.failing[file] = unfinished
        app.update()
        self.assertEqual(app.caches(), self.cache_of(APP))
        self.starts(1)

        site.failing.clear()
        site.put(second)
        app.update()
        self.assertEqual(app.caches(), self.cache_of(second))
        self.starts(2 if shows_second else 1)
        self.assert_quiet()


def own_address():
    """One of this machine's addresses other than the loopback's, or None."""
    # The address a datagram to another network would leave from: connecting
    # sends nothing, it only picks the route.
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        try:
            probe.connect(("198.51.100.1", 9))
            address = probe.getsockname()[0]
        except OSError:
            return None
    return None if address.startswith("127.") else address


@unittest.skipIf(ENGINE == "firefox", "not in firefox: the page tests' profile sends every "
                 "address but the loopback's to a closed proxy")
@unittest.skipUnless(own_address(), "the machine has no address but the loopback's")
class AppPlainHttp(AppTest):
    """Served over plain http from another machine (a school intranet
    without https): the browser gives the page no worker; the app works
    online as the page does, asks for nothing more and says nothing."""

    host = own_address()

    def test_works_online(self):
        app = self.app
        app.open()
        self.assertEqual(app.js("return [isSecureContext, 'serviceWorker' in navigator]"),
                         [False, False])
        app.whole_run()
        self.assertLessEqual(set(self.site.asked()), {FOLDER + "index.html",
                                                      FOLDER + "manifest.webmanifest"})
        self.assert_quiet()


@unittest.skipUnless(ENGINE == "chromium", "only in chromium: the DevTools protocol")
class AppInstall(AppTest):
    """What chromium's DevTools report of the app: its manifest read without
    an error, with its icons, and no reason not to install it."""

    def test_installable(self):
        app = self.app
        app.open()
        app.wait_for_worker()
        manifest = app.engine.cdp("Page.getAppManifest")
        self.assertEqual(manifest["errors"], [])
        self.assertEqual(manifest["url"], self.site.url + "manifest.webmanifest")
        self.assertEqual(json.loads(manifest["data"])["name"], "密度の練習問題")
        app.wait_for(lambda: app.engine.cdp("Page.getInstallabilityErrors")
                     ["installabilityErrors"] == [], "no installability error")
        self.assert_quiet()


if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in ("chromium", "firefox", "webkit", "files"):
        sys.exit("usage: app_test.py {chromium|firefox|webkit|files} [TestClass ...]")
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
