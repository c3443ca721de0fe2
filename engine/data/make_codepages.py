#!/usr/bin/env python3
"""Writes the single-byte code-page mapping files from Python's codecs.

Run once when a page is added; the output is committed under codepages/.
Each file: a name line, then one line per byte 0x00-0xFF: "0xBB<TAB>0xCCCC<TAB># char",
or "0xBB<TAB><TAB># UNDEFINED" for a byte the page does not map.
"""
import os
import sys
import unicodedata

PAGES = [
    ("cp1250", "Central European (Windows-1250)"),
    ("cp1251", "Cyrillic (Windows-1251)"),
    ("cp1252", "Western European (Windows-1252)"),
    ("cp1253", "Greek (Windows-1253)"),
    ("cp1254", "Turkish (Windows-1254)"),
    ("cp1257", "Baltic (Windows-1257)"),
    ("iso8859_1", "Western European (ISO 8859-1)"),
    ("iso8859_2", "Central European (ISO 8859-2)"),
    ("iso8859_15", "Western European (ISO 8859-15)"),
    ("cp437", "OEM United States (437)"),
    ("cp850", "OEM Multilingual Latin 1 (850)"),
    ("cp866", "OEM Cyrillic (866)"),
    ("koi8_r", "Cyrillic (KOI8-R)"),
]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "codepages")
    os.makedirs(out, exist_ok=True)
    for codec, title in PAGES:
        lines = ["# Name: " + title]
        for b in range(256):
            try:
                ch = bytes([b]).decode(codec)
            except UnicodeDecodeError:
                lines.append("0x%02X\t\t# UNDEFINED" % b)
                continue
            name = unicodedata.name(ch, "<control>")
            lines.append("0x%02X\t0x%04X\t# %s" % (b, ord(ch), name))
        with open(os.path.join(out, codec + ".txt"), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
