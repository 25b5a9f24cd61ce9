#!/usr/bin/python3
"""Makes the web app: the finished page, plus what a browser needs to
install it and to start it without the network.

Usage: make_app.py PAGE OUTPUT_DIR ICON...

PAGE is the one self-contained page (density-drill.html). OUTPUT_DIR gets:
  index.html             the page with head.html's tags put in after its
                         security policy, and the policy amended to allow
                         the manifest, the worker and the icons from the
                         app's own origin and the one new inline script
                         (by its SHA-256), and nothing more;
  manifest.webmanifest   this folder's manifest, as it is;
  service-worker.js      this folder's worker with the app's files, their
                         SHA-256 and their types written in, and a version
                         made from them all and from the worker's own code;
  each ICON              copied by its name (the manifest and head.html name
                         them);
and beside OUTPUT_DIR, density-drill-withdrawn/service-worker.js, the worker
that withdraws the app (withdrawn/). Both workers get the rule of the
caches' names from cache_rule.js, written once.
Nothing else of the page is changed, so the app shows what the page shows,
and the page keeps the byte-order mark that assemble_page.py writes (it
makes browsers read it as UTF-8 whatever a server declares): a page
without one is refused.
"""
import base64
import hashlib
import html
import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MANIFEST = "manifest.webmanifest"
BOM = "\ufeff"
WORKER = "service-worker.js"
WITHDRAWN = "density-drill-withdrawn"
CACHE_RULE = "@CACHE_RULE@"

# What the app adds to the page's policy, besides the registration script's
# hash: that its manifest, its worker and the manifest's icons (which the
# browser loads as the page's images) may come from its own origin.
ADDED_SOURCES = {"manifest-src": "'self'", "worker-src": "'self'", "img-src": "'self'"}

# The type the worker stores each file with, by its name's ending: what the
# build knows of the file, whatever the host says (text is UTF-8).
TYPES = {".html": "text/html; charset=utf-8",
         ".webmanifest": "application/manifest+json; charset=utf-8", ".png": "image/png"}

# An HTML tag with its attributes, which may hold '>' inside quotes.
TAG = r"(?:[^>\"']|\"[^\"]*\"|'[^']*')*>"
ATTRIBUTE = re.compile(r"""([^\s=/>"']+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))?""")


def fail(message):
    sys.exit(f"make_app.py: {message}")


def sha256(data):
    return "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()


def attributes(tag):
    """The attributes of a start tag, by lower-case name, their values
    unescaped."""
    inner = re.match(r"<\w+(.*?)/?>$", tag, re.S).group(1)
    found = {}
    for match in ATTRIBUTE.finditer(inner):
        value = next((v for v in match.groups()[1:] if v is not None), "")
        found.setdefault(match.group(1).lower(), html.unescape(value))
    return found


def parse_policy(text):
    """A policy as an ordered list of [directive, [sources]]."""
    directives = []
    for part in text.split(";"):
        words = part.split()
        if words:
            directives.append([words[0].lower(), words[1:]])
    return directives


def allow(directives, name, source):
    """Adds SOURCE to the directive NAME, which is made if the policy has
    none (where default-src 'none' held instead)."""
    sources = next((d[1] for d in directives if d[0] == name), None)
    if sources is None:
        directives.append([name, [source]])
    elif sources == ["'none'"]:
        sources[:] = [source]
    elif source not in sources:
        sources.append(source)


# Script types a browser runs (a script of another type is data, which the
# policy need not allow).
SCRIPT_TYPES = {"", "text/javascript", "application/javascript", "module"}


def inline_scripts(page):
    """The text of every script element that the browser runs from the
    page itself (no src attribute)."""
    found = []
    for match in re.finditer(r"<script\b(" + TAG[:-1] + r")>(.*?)</script\s*>", page, re.S | re.I):
        named = attributes(f"<script{match.group(1)}>")
        if "src" not in named and named.get("type", "").strip().lower() in SCRIPT_TYPES:
            found.append(match.group(2))
    return found


def make_page(page, head):
    """The page with HEAD put in after its security policy, whose meta tag is
    written again with the app's additions."""
    policies = [m for m in re.finditer(r"<meta\b" + TAG, page, re.I)
                if attributes(m.group(0)).get("http-equiv", "").lower() ==
                "content-security-policy"]
    if len(policies) != 1:
        fail(f"the page must have one Content-Security-Policy meta tag, not {len(policies)}")
    meta = policies[0]
    directives = parse_policy(attributes(meta.group(0)).get("content", ""))
    scripts = [sources for name, sources in directives if name == "script-src"]
    if len(scripts) != 1:
        fail("the page's policy must have one script-src")
    for script in inline_scripts(head):
        allow(directives, "script-src", f"'{sha256(script.encode())}'")
    for name, source in ADDED_SOURCES.items():
        allow(directives, name, source)
    policy = "; ".join(" ".join([name] + sources) for name, sources in directives)
    # Its sources' single quotes as they are, for a reader of the page.
    content = html.escape(policy, quote=False).replace('"', "&quot;")
    tag = f'<meta http-equiv="Content-Security-Policy" content="{content}">'
    app = page[:meta.start()] + tag + "\n" + head.rstrip("\n") + page[meta.end():]

    # Every inline script must be allowed by its hash, or the browser refuses
    # it; and the character set must still be declared where a browser looks
    # for it (the first 1024 bytes).
    allowed = set(scripts[0])
    for script in inline_scripts(app):
        if f"'{sha256(script.encode())}'" not in allowed:
            fail("an inline script of the page is not named in its policy")
    charset = re.search(r"<meta\s+charset\b" + TAG, app, re.I)
    if charset and len(app[:charset.end()].encode()) > 1024:
        fail("the page's <meta charset> would move beyond its first 1024 bytes")
    return app


def make_worker(template, files):
    """The worker with the app's files, their hashes and their types written
    in. Its version is a hash of them all and of the worker's own code, so
    any change to either makes a new worker, which the browser sees as an
    update, with a cache of its own: a release that mends only the worker
    never shares a cache with the worker before it. It is ASCII (browsers
    read a worker as UTF-8 whatever the server declares, and so it reads
    the same in any case)."""
    hashes = {name: sha256(data) for name, data in sorted(files.items())}
    types = {}
    for name in hashes:
        kind = TYPES.get(os.path.splitext(name)[1])
        if kind is None:
            fail(f"no type is known for {name}")
        types[name] = kind
    version = hashlib.sha256(json.dumps([hashes, types, template]).encode()).hexdigest()[:16]
    return written_in(template, WORKER, (("@VERSION@", version),
                                         ("@FILES@", json.dumps(hashes, indent=2)),
                                         ("@TYPES@", json.dumps(types, indent=2))))


def with_cache_rule(worker, name):
    """The worker with the rule of the caches' names written in."""
    with open(os.path.join(HERE, "cache_rule.js"), encoding="utf-8") as f:
        return written_in(worker, name, ((CACHE_RULE, f.read().strip()),))


def written_in(worker, name, marks):
    """The worker with each (mark, value) written in: each mark must stand in
    it once, and what comes out must be ASCII."""
    for mark, value in marks:
        if worker.count(mark) != 1:
            fail(f"{name} must hold {mark} once, not {worker.count(mark)} times")
        worker = worker.replace(mark, value)
    if not worker.isascii():
        fail(f"{name} must be ASCII")
    return worker


def main():
    if len(sys.argv) < 4:
        fail("usage: make_app.py PAGE OUTPUT_DIR ICON...")
    page_path, output, icons = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    if not page.startswith(BOM):
        fail(f"{page_path} must start with the byte-order mark that assemble_page.py writes")
    with open(os.path.join(HERE, "head.html"), encoding="utf-8") as f:
        # Its comment, for the reader of this folder, stays out of the page.
        head = re.sub(r"<!--.*?-->\s*", "", f.read(), flags=re.S)
    with open(os.path.join(HERE, MANIFEST), "rb") as f:
        manifest = f.read()
    with open(os.path.join(HERE, WORKER), encoding="utf-8") as f:
        worker = with_cache_rule(f.read(), WORKER)
    with open(os.path.join(HERE, "withdrawn", WORKER), encoding="utf-8") as f:
        withdrawing = with_cache_rule(f.read(), f"withdrawn/{WORKER}")

    files = {"index.html": make_page(page, head).encode(), MANIFEST: manifest}
    for icon in icons:
        with open(icon, "rb") as f:
            files[os.path.basename(icon)] = f.read()
    named = [i["src"] for i in json.loads(manifest)["icons"]]
    named += re.findall(r'<link rel="apple-touch-icon" href="([^"]+)"', head)
    for name in named:
        if name not in files:
            fail(f"{name} is named as an icon but not given")
    files[WORKER] = make_worker(worker, files).encode()

    # The folder holds this app's files and nothing left from an earlier one.
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    for name, data in files.items():
        with open(os.path.join(output, name), "wb") as f:
            f.write(data)
    withdrawn = os.path.join(os.path.dirname(os.path.abspath(output)), WITHDRAWN)
    os.makedirs(withdrawn, exist_ok=True)
    with open(os.path.join(withdrawn, WORKER), "w", encoding="utf-8") as f:
        f.write(withdrawing)


if __name__ == "__main__":
    main()
