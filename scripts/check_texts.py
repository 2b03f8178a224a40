#!/usr/bin/env python3
"""Every text the program and the lab show is defined once, in the catalogue (text/catalogue.cpp).

Fails, naming the line, when a string literal outside the catalogue holds a word of the
catalogue's Dutch texts. The words are taken from the catalogue itself, less those that are
English or the protocol's and the lab's own words as well (the lab's JSON keys, "OK", "level").
Usage: scripts/check_texts.py [source tree]
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
os.chdir(root)

# Words that the catalogue shares with English, or with what the lab and the engines' protocol
# write as keys and status words; a literal holding only these is not a catalogued text.
SHARED = {
    "quintor", "level", "computer", "ok", "password", "help", "start", "stop", "page", "up",
    "down", "debug", "checksum", "error", "format", "software", "nr", "r", "b", "fivo",
    "kennisfiles", "toe", "file", "is", "info", "menu", "in", "op", "of", "an",
}
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
WORD = re.compile(r"[a-zà-ÿ]+")
# The opening of a raw string literal after its R (and encoding prefix): R"delim( ... )delim".
RAW_OPENING = re.compile(r'"([^()\\\s"]{0,16})\(')


def catalogue_words():
    words = set()
    with open("text/catalogue.cpp", encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\s*return "(.*)";\s*$', line)
            if m:
                words |= set(WORD.findall(m.group(1).lower()))
    return {w for w in words if len(w) > 1} - SHARED


def raw_prefix(text, i):
    """Whether the quote at i opens a raw string literal: R, u8R, uR, UR or LR before it, not
    the end of a longer name."""
    for prefix in ("u8R", "uR", "UR", "LR", "R"):
        start = i - len(prefix)
        if start >= 0 and text.startswith(prefix, start):
            return start == 0 or not (text[start - 1].isalnum() or text[start - 1] == "_")
    return False


def as_literal(part):
    """A piece of a raw string, written as an ordinary literal on its line."""
    return '"' + part.replace("\\", "\\\\").replace('"', '\\"') + '"'


def code_lines(path):
    """The file's lines with comments blanked out (strings kept). A raw string literal over
    several lines is kept as one literal on each of its lines."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    out, i, n, in_block = [], 0, len(text), False
    line = []
    while i < n:
        c = text[i]
        if in_block:
            if text.startswith("*/", i):
                in_block, i = False, i + 2
                continue
            if c == "\n":
                out.append("".join(line))
                line = []
            i += 1
            continue
        if text.startswith("/*", i):
            in_block, i = True, i + 2
            continue
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
            continue
        if c == '"' and raw_prefix(text, i):
            m = RAW_OPENING.match(text, i)
            if m:
                begin = m.end()
                end = text.find(")" + m.group(1) + '"', begin)
                if end < 0:
                    end = n
                parts = text[begin:end].split("\n")
                for k, part in enumerate(parts):
                    if k > 0:
                        out.append("".join(line))
                        line = []
                    line.append(as_literal(part))
                i = min(n, end + len(m.group(1)) + 2)
                continue
        if c == '"':
            m = LITERAL.match(text, i)
            if m:
                line.append(m.group(0))
                i = m.end()
                continue
        if c == "'":  # a character literal such as '"'
            m = re.compile(r"'(?:[^'\\\n]|\\.)'").match(text, i)
            if m:
                line.append(m.group(0))
                i = m.end()
                continue
        if c == "\n":
            out.append("".join(line))
            line = []
        else:
            line.append(c)
        i += 1
    out.append("".join(line))
    return out


def main():
    dutch = catalogue_words()
    failures = 0
    for folder in ("app", "ui", "store", "play", "learn", "game", "tools", "assets"):
        for dirpath, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, name)
                for number, line in enumerate(code_lines(path), 1):
                    if re.match(r"\s*#\s*include", line):
                        continue
                    for m in LITERAL.finditer(line):
                        found = set(WORD.findall(m.group(1).lower())) & dutch
                        if found:
                            print(f'text check: {path}:{number} writes "{m.group(1)}" '
                                  f"({', '.join(sorted(found))}): put it in the catalogue",
                                  file=sys.stderr)
                            failures += 1
    if failures:
        print(f"text check: {failures} texts outside the catalogue", file=sys.stderr)
        return 1
    print("text check: every text the program shows is in the catalogue")
    return 0


if __name__ == "__main__":
    sys.exit(main())
