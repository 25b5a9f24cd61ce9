#!/usr/bin/python3
"""Makes the web page one self-contained file.

Usage: assemble_page.py TEMPLATE SCRIPT MODULE ICON OUTPUT FLOOR ZOPFLI

TEMPLATE is index.html with the form already in it (make_form) and four
marks, each replaced once:
  @SCRIPT@       the program: the runtime SCRIPT that em++ made, then
                 the few lines that start it, then the WebAssembly MODULE,
                 gzip-compressed (by the program ZOPFLI, whose gzip
                 streams are the smallest any gzip reader reads) and as
                 base64, which the browser decompresses and the runtime
                 is handed as its bytes, so that the page asks for nothing
                 from anywhere;
  @SCRIPT_HASH@  and @STYLE_HASH@: the SHA-256 of that script and of each
                 of the template's style sheets, in the page's security
                 policy, which allows them and nothing else inline;
  @ICON@         the program's ICON (SVG) as a data: URL, so that no browser
                 asks for /favicon.ico.
The result opens the same from the disk (file://) as from any web server,
and reads as UTF-8 whatever charset a server declares for it: it starts
with a byte-order mark, which outranks the charset of an HTTP Content-Type
in every browser (many school servers declare Shift_JIS or another legacy
charset for every HTML file), and its script is ASCII, so that no charset
could change the script's hash in the policy.
FLOOR is the same page without its script: the form as plain HTML, against
which the benchmark measures the page (bench/page_load.py).
The template's comments, for its readers, are left out of both: every
pupil's browser would load them.
"""
import base64
import hashlib
import re
import subprocess
import sys
import urllib.parse

(template_path, script_path, module_path, icon_path, output_path, floor_path,
 zopfli) = sys.argv[1:]


def fail(message):
    sys.exit(f"assemble_page.py: {message}")


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


with open(template_path, encoding="utf-8") as f:
    page = f.read()
# Its comments, in its markup and in its style sheet (neither holds a
# string that looks like one), with the blank lines they leave.
page = re.sub(r"\n?[ \t]*(<!--.*?-->|/\*.*?\*/)[ \t]*(?=\n)", "", page, flags=re.S)
with open(script_path, encoding="utf-8") as f:
    runtime = f.read().strip()
# Its gzip header has no time and no name: the same module makes the same
# page, byte for byte.
compressed = subprocess.run([zopfli, "-c", module_path], capture_output=True, check=True).stdout
if not compressed.startswith(b"\x1f\x8b\x08\x00\x00\x00\x00\x00"):
    fail(f"{zopfli} did not write a gzip stream without a time and a name")
module = base64.b64encode(compressed).decode("ascii")
with open(icon_path, encoding="utf-8") as f:
    icon = f.read()

# The module is in the page gzip-compressed, then as base64: gzip finds
# little to compress in base64 of the module's bytes, so a host's own
# compression leaves it near its base64 size; compressed before, the page
# is 7.7 KB smaller over the wire and 41 KB smaller on the disk, and by
# zopfli rather than gzip -9 another 1.9 KB smaller either way. It stands
# last in the script, where a host's compression meets it apart from the
# page's text (0.5 KB less than amid them), and is read once the script
# has run to its end. Nothing fetches it or asks for it by any other means
# (a data: URL would be fetched, and the policy refuses every fetch). The
# browser's own base64 decoder where it has one, else byte by byte; its
# own gzip (DecompressionStream: Safari 16.4, Chrome 80, Firefox 113); then
# the runtime, startProgram, instantiates it and runs the program.
# The form's first frame is watched for from the script's start, and the
# watch handed to the runtime (page_after_first_paint in page_dom.js): the
# script stands after the form, so it runs once the form is read, before
# the form is painted; a frame's callbacks run before it is painted, and a
# task queued there runs after it.
# Where WebAssembly or DecompressionStream is missing, the console says so
# and the page shows its line for old browsers after its delay; where the
# module fails once the browser has it (it does not decompress or compile,
# or the program fails as it starts, in the runtime's own promise), the
# console gets the error and the pupil the same line, at once. Once the
# program runs, the line is gone, and a failure is only logged.
# (The runtime ends with its function expression: the semicolon keeps the
# next line from being read as a call of it.)
script = (f"{runtime};\n"
          "(function () {\n"
          "  var frame = { framed: false, onFramed: null };\n"
          "  requestAnimationFrame(function () {\n"
          "    setTimeout(function () { frame.framed = true; if (frame.onFramed) frame.onFramed(); });\n"
          "  });\n"
          "  var failed = function (error) {\n"
          "    console.error(error);\n"
          '    var notice = document.getElementById("Unsupported");\n'
          '    if (notice) notice.style.visibility = "visible";\n'
          "  };\n"
          '  addEventListener("unhandledrejection", function (event) { failed(event.reason); });\n'
          '  if (typeof WebAssembly !== "object" || typeof DecompressionStream !== "function") {\n'
          '    console.error("密度の練習問題: このブラウザには WebAssembly と DecompressionStream がありません");\n'
          "    return;\n"
          "  }\n"
          "  Promise.resolve().then(function () {\n"
          "    var bytes;\n"
          "    if (Uint8Array.fromBase64) bytes = Uint8Array.fromBase64(moduleBase64);\n"
          "    else {\n"
          "      var text = atob(moduleBase64);\n"
          "      bytes = new Uint8Array(text.length);\n"
          "      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);\n"
          "    }\n"
          '    var inflate = new DecompressionStream("gzip");\n'
          "    return new Response(new Blob([bytes]).stream().pipeThrough(inflate)).arrayBuffer();\n"
          "  }).then(function (module) { startProgram({ wasm: module, frame: frame }); })\n"
          "    .catch(failed);\n"
          "})();\n"
          f'var moduleBase64 = "{module}";')


def ascii_escaped(text):
    """Every character beyond ASCII as a JavaScript escape of its UTF-16
    units, which means the same in a string, a regular expression or a
    name, and nothing in a comment (the minifier writes page_dom.js's
    "\u00a0" as the character itself)."""
    if re.search(r"\\[^\x00-\x7f]", text):
        fail("the script escapes a character beyond ASCII, which cannot be written as \\u")
    encoded = []
    for c in text:
        units = c.encode("utf-16-be")
        encoded.append(c if c.isascii() else "".join(
            f"\\u{int.from_bytes(units[i:i + 2], 'big'):04x}" for i in range(0, len(units), 2)))
    return "".join(encoded)


script = ascii_escaped(script)
# Inside <script> these would end the element or change how it is parsed.
for bad in ("</script", "<!--", "<script"):
    if bad in script.lower():
        fail(f"the script holds {bad!r}, which cannot stand inside the page")

styles = re.findall(r"<style\b[^>]*>(.*?)</style>", page, re.S)
if not styles:
    fail("the template has no <style> element")

# The icon in fewer bytes, drawn the same: its comments and the white space
# between its lines dropped, its attributes in single quotes (which need no
# escape in the page's attribute), and percent-encoded.
icon = re.sub(r"<!--.*?-->", "", icon, flags=re.S)
icon = re.sub(r">\s+<", "><", re.sub(r"\s*\n\s*", " ", icon)).strip()
if "'" not in icon:
    icon = icon.replace('"', "'")
icon_url = "data:image/svg+xml," + urllib.parse.quote(icon, safe="/:=;,()'")

for mark, value in (("@SCRIPT_HASH@", csp_hash(script)),
                    ("@STYLE_HASH@", " ".join(csp_hash(style) for style in styles)),
                    ("@ICON@", icon_url), ("@SCRIPT@", script)):
    if page.count(mark) != 1:
        fail(f"the template must hold {mark} once, not {page.count(mark)} times")
    page = page.replace(mark, value)

script_element = f"<script>{script}</script>"
if page.count(script_element) != 1:
    fail("the script must stand in the page once, as a <script> element of its own")
for path, text in ((output_path, page), (floor_path, page.replace(script_element, ""))):
    with open(path, "w", encoding="utf-8-sig", newline="\n") as f:
        f.write(text)
