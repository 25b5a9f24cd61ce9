#!/usr/bin/env python3
"""The teachers' guide in Japanese and in English state the same facts:
every figure written in digits appears in both as often (a month, which
Japanese writes as a number and English as a name, aside), and the two
figures that come from the build agree with docs/maintainers.md and the
page: the oldest browser versions (the page's own line for old browsers
names Safari's) and the size of density-drill.html. Given the built page
(PAGE in the environment, as the web build's tests set it), its size must be
no more than the stated one (to the rounding of a figure written to the
kilobyte) and no less than nine tenths of it: Debian's emscripten releases
build pages of different sizes (bookworm's 70.8 KB, 40.2 KB compressed;
trixie's 68.8 KB, 38.7 KB), and the guides give a teacher the larger.

usage: guides.py SOURCE_DIR
"""
import collections
import gzip
import os
import re
import sys
import unicodedata

BROWSERS = ("Chrome", "Firefox", "Safari")


def read(root, name):
    with open(os.path.join(root, name), encoding="utf-8") as f:
        return unicodedata.normalize("NFKC", f.read())


def figures(text):
    text = re.sub(r"\]\([^)]*\)|https?://\S+", "", text)  # addresses are not figures
    text = re.sub(r"(\d{4})\s*年\s*\d{1,2}\s*月", r"\1", text)
    return collections.Counter(re.findall(r"\d+(?:\.\d+)*", text))


def browser_table(text):
    """{browser: version} from the rows of a guide's table of browsers."""
    found = {}
    for cells in re.findall(r"^\|([^|\n]*)\|\s*(\d+(?:\.\d+)?)\s*\|$", text, re.M):
        for key in BROWSERS:
            if key in cells[0]:
                found[key] = cells[1]
    return found


def page_size(text):
    """The page's size and its size compressed, in KB, as the first mention
    of its file followed by two sizes gives them."""
    sizes = re.search(r"density-drill\.html\D{0,30}?(\d+(?:\.\d+)?) KB\D{0,30}?(\d+(?:\.\d+)?) KB",
                      text)
    return [float(kb) for kb in sizes.groups()] if sizes else None


def main():
    root = sys.argv[1]
    guides = {name: read(root, f"docs/teachers.{name}.md") for name in ("ja", "en")}
    maintainers = read(root, "docs/maintainers.md")
    page_source = read(root, "src/web/index.html")
    problems = []

    ja, en = (figures(guides[name]) for name in ("ja", "en"))
    if ja != en:
        problems.append(f"figures only in the Japanese guide: {sorted((ja - en).elements())}; "
                        f"only in the English one: {sorted((en - ja).elements())}")

    version = r"(\d+(?:\.\d+)?)"
    stated = re.search(rf"Chrome\s+or\s+Edge\s+{version},\s+Firefox {version},\s+Safari {version}",
                       maintainers)
    oldest = dict(zip(BROWSERS, stated.groups()))
    safari = re.search(rf"iPadOS {version} 以降の Safari", page_source)
    if safari.group(1) != oldest["Safari"]:
        problems.append(f"the page's line for old browsers names Safari {safari.group(1)}, "
                        f"docs/maintainers.md {oldest['Safari']}")
    size = page_size(maintainers)
    for name, text in guides.items():
        if browser_table(text) != oldest:
            problems.append(f"teachers.{name}.md's browsers {browser_table(text)}, "
                            f"docs/maintainers.md's {oldest}")
        if page_size(text) != size:
            problems.append(f"teachers.{name}.md gives the page as {page_size(text)} KB, "
                            f"docs/maintainers.md as {size} KB")

    if os.environ.get("PAGE"):
        with open(os.environ["PAGE"], "rb") as f:
            data = f.read()
        built = [len(data) / 1000, len(gzip.compress(data, 9)) / 1000]
        if any(kb > want + 0.5 or kb < 0.9 * want for kb, want in zip(built, size)):
            problems.append(f"the built page is {built[0]:.1f} KB, {built[1]:.1f} KB "
                            f"gzip-compressed; the guides say {size}")

    for problem in problems:
        print("FAIL:", problem)
    if not problems:
        print(f"ok: {sum(ja.values())} figures in each guide; browsers {oldest}; page {size} KB")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
