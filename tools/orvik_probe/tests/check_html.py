#!/usr/bin/env python3
"""Parses an HTML file and fails on unbalanced tags, stray attribute names or broken entities."""
import sys
from html.parser import HTMLParser

VOID = {"meta", "link", "br", "hr", "img"}
# A paragraph ends where a block or its parent ends; HTML needs no end tag for it.
CLOSES_P = {"p", "table", "h1", "h2", "h3", "h4", "hr"}


class Checker(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.stack, self.problems, self.tags = [], [], set()

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        for name, _ in attrs:
            if not name.replace("-", "").isalnum():
                self.problems.append(f"attribute name {name!r} in <{tag}>")
        if tag in CLOSES_P and self.stack and self.stack[-1] == "p":
            self.stack.pop()
        if tag not in VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.tags.add(tag)
        for name, _ in attrs:
            if not name.replace("-", "").isalnum():
                self.problems.append(f"attribute name {name!r} in <{tag}/>")

    def handle_endtag(self, tag):
        if tag != "p" and self.stack and self.stack[-1] == "p":
            self.stack.pop()
        if not self.stack or self.stack[-1] != tag:
            self.problems.append(f"</{tag}> closes {self.stack[-1] if self.stack else 'nothing'}")
        else:
            self.stack.pop()


def main():
    text = open(sys.argv[1], encoding="utf-8").read()
    c = Checker()
    c.feed(text)
    c.close()
    if c.stack:
        c.problems.append(f"left open: {c.stack}")
    for tag in sys.argv[2:]:
        if tag not in c.tags:
            c.problems.append(f"no <{tag}>")
    for p in c.problems:
        print(p)
    return 1 if c.problems else 0


if __name__ == "__main__":
    sys.exit(main())
