#!/usr/bin/env python3
"""Every relative link in the repository's Markdown files leads somewhere:
the file or folder it names exists, and an anchor (#...) names a heading of
the Markdown file it points into, by GitHub's rule for heading anchors.

usage: links.py SOURCE_DIR
"""
import os
import re
import subprocess
import sys

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")
LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s|$)")
CODE_SPAN = re.compile(r"(`+).*?\1")


def prose_lines(path):
    """The file's lines outside fenced code blocks, with their numbers."""
    fenced = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if FENCE.match(line):
                fenced = not fenced
            elif not fenced:
                yield number, line


def anchor(heading):
    """GitHub's anchor for a heading: its text as shown (links as their
    text, no code marks), lower case, everything but letters, digits, "_",
    "-" and spaces left out (Japanese letters stay), spaces as "-"."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = re.sub(r"<[^>]+>", "", text).lower()
    text = "".join(c for c in text if c in "-_ " or c.isalnum())
    return text.replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        found, seen = set(), {}
        for _, line in prose_lines(path):
            match = HEADING.match(line)
            if match:
                base = anchor(match.group(1))
                count = seen.get(base, 0)
                seen[base] = count + 1
                found.add(base if count == 0 else f"{base}-{count}")
        cache[path] = found
    return cache[path]


def markdown_files(root):
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard", "*.md"], check=True,
                                capture_output=True, text=True).stdout.split("\0")
        return [os.path.join(root, name) for name in listed if name]
    except (OSError, subprocess.CalledProcessError):  # not a git checkout
        return [os.path.join(folder, name) for folder, dirs, names in os.walk(root)
                for name in names if name.endswith(".md")
                if not re.search(r"/(\.git|build[^/]*|out)(/|$)", folder[len(root):])]


def broken_links(path):
    for number, line in prose_lines(path):
        prose = CODE_SPAN.sub("", line)
        targets = LINK.findall(prose) + REFERENCE.findall(prose)
        for target in targets:
            if not target or re.match(r"[a-z][a-z0-9+.-]*:", target, re.I):
                continue  # a web address or mail address: not ours to check
            name, _, fragment = target.partition("#")
            where = os.path.normpath(os.path.join(os.path.dirname(path), name)) if name else path
            if not os.path.exists(where):
                yield f"{path}:{number}: {target}: no such file"
            elif fragment and where.endswith(".md") and fragment not in anchors(where):
                yield f"{path}:{number}: {target}: no heading with that anchor in {where}"


def main():
    root = os.path.abspath(sys.argv[1])
    files = markdown_files(root)
    problems = [problem for path in sorted(files) for problem in broken_links(path)]
    for problem in problems:
        print(problem.replace(root + os.sep, ""))
    if problems or not files:
        print(f"FAIL: {len(problems)} broken links in {len(files)} Markdown files")
        return 1
    print(f"ok: {len(files)} Markdown files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
