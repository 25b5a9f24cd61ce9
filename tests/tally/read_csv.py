#!/usr/bin/python3
"""Reads a CSV file as a spreadsheet's importer would (Python's csv module,
UTF-8 with its byte-order mark) and writes each field, fields parted by
U+001F and rows by U+001E, for the tally's test to compare."""
import csv
import sys

with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    rows = list(csv.reader(f, strict=True))
sys.stdout.buffer.write("\x1e".join("\x1f".join(row) for row in rows).encode("utf-8"))
