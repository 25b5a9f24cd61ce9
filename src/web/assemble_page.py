#!/usr/bin/python3
"""Makes the web page one self-contained file.

Usage: assemble_page.py TEMPLATE SCRIPT MODULE ICON OUTPUT FLOOR

TEMPLATE is index.html with the form already in it (make_form) and four
marks, each replaced once:
  @SCRIPT@       the program: the WebAssembly MODULE, gzip-compressed and
                 then as base64, handed to the runtime as its instance
                 once the browser has decompressed it, then the runtime
                 SCRIPT that em++ made, so that the page asks for nothing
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
import gzip
import hashlib
import re
import sys
import urllib.parse

template_path, script_path, module_path, icon_path, output_path, floor_path = sys.argv[1:]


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
with open(module_path, "rb") as f:
    # mtime=0: the same module makes the same page, byte for byte.
    module = base64.b64encode(gzip.compress(f.read(), 9, mtime=0)).decode("ascii")
with open(icon_path, encoding="utf-8") as f:
    icon = f.read()

# The module is in the page gzip-compressed, then as base64: gzip finds
# little to compress in base64 of the module's bytes, so a host's own
# compression leaves it near its base64 size; compressed before, the page
# is 7.7 KB smaller over the wire and 41 KB smaller on the disk. The
# runtime hands Module.instantiateWasm the imports and a callback, and
# neither fetches the module nor asks for it by any other means (a data:
# URL would be fetched, and the policy refuses every fetch). The browser's
# own base64 decoder where it has one, else byte by byte; its own gzip
# (DecompressionStream: Safari 16.4, Chrome 80, Firefox 113). Where that
# is missing the runtime says so on the console and the page its line for
# old browsers; where the module fails after (it does not decompress or
# compile, the program fails as it starts), the console gets the error and
# the pupil the same line, at once.
script = ("var Module = { instantiateWasm: function (imports, ready) {\n"
          f'  var base64 = "{module}", bytes;\n'
          "  if (Uint8Array.fromBase64) bytes = Uint8Array.fromBase64(base64);\n"
          "  else {\n"
          "    var text = atob(base64);\n"
          "    bytes = new Uint8Array(text.length);\n"
          "    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);\n"
          "  }\n"
          '  new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip")))\n'
          "    .arrayBuffer().then(function (module) { return WebAssembly.instantiate(module, imports); })\n"
          "    .then(function (result) { ready(result.instance, result.module); })\n"
          "    .catch(function (error) {\n"
          "      console.error(error);\n"
          '      var notice = document.getElementById("Unsupported");\n'
          '      if (notice) notice.style.visibility = "visible";\n'
          "    });\n"
          "  return {};\n"
          "} };\n"
          f"{runtime}\n")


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
