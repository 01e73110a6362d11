#!/usr/bin/env python3
"""Writes the game's three language files from the text tables in tools/languages/texts/.

    tools/languages/make_languages.py [--out DIR]

Each table (one per part of the game, *.tsv) holds one text a line: the key, then the English,
Spanish and German texts, separated by tabs; blank lines and lines starting with # are skipped.
The files written (into content/languages/ by default) are the ones the game ships, one in each
format it reads:
    English.json     {"LI_Items": [{"key": ..., "value": ...}, ...]}
    Spanish.strings  "key" = "value";
    German.csv       key;value
Every key is written to all three, in the tables' order (tables by name). The formats have no
escapes, so a text must not hold what ends it: a double quote (use typographic quotes), a semicolon
or a line break. A key given twice, a missing translation or such a character stops the run with
the table and line that hold it.
"""
import argparse
import glob
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LANGUAGES = ("English", "Spanish", "German")


def read_tables(folder):
    entries, seen, problems = [], {}, []
    for path in sorted(glob.glob(os.path.join(folder, "*.tsv"))):
        name = os.path.relpath(path, ROOT)
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not line.strip() or line.startswith("#"):
                    continue
                cells = line.split("\t")
                where = f"{name}:{number}"
                if len(cells) != 1 + len(LANGUAGES):
                    problems.append(f"{where}: expected a key and {len(LANGUAGES)} texts, found {len(cells)} cells")
                    continue
                key, texts = cells[0], cells[1:]
                if not key or any(c in key for c in ' ";'):
                    problems.append(f"{where}: the key '{key}' is empty or holds a space, a quote or a semicolon")
                if key in seen:
                    problems.append(f"{where}: the key '{key}' is given already at {seen[key]}")
                    continue
                seen[key] = where
                for language, text in zip(LANGUAGES, texts):
                    if '"' in text or ";" in text:
                        problems.append(f"{where}: the {language} text of '{key}' holds a double quote or a semicolon")
                    if not text.strip() and key not in EMPTY_ALLOWED:
                        problems.append(f"{where}: the {language} text of '{key}' is missing")
                entries.append((key, texts))
    return entries, problems


# Keys whose text may be empty in every language (a label cleared on purpose).
EMPTY_ALLOWED = set()


def write(out, entries):
    os.makedirs(out, exist_ok=True)
    # One item a line, so that a changed text is a changed line.
    items = [json.dumps({"key": k, "value": t[0]}, ensure_ascii=False) for k, t in entries]
    with open(os.path.join(out, "English.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write('{"LI_Items": [\n  ' + ",\n  ".join(items) + "\n]}\n")
    with open(os.path.join(out, "Spanish.strings"), "w", encoding="utf-8", newline="\n") as f:
        f.write("/* Undervein en español: escrito por tools/languages/make_languages.py */\n")
        for k, t in entries:
            f.write(f'"{k}" = "{t[1]}";\n')
    with open(os.path.join(out, "German.csv"), "w", encoding="utf-8", newline="\n") as f:
        for k, t in entries:
            f.write(f"{k};{t[2]}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "languages"))
    args = parser.parse_args()
    entries, problems = read_tables(os.path.join(HERE, "texts"))
    if problems:
        for p in problems:
            print(p, file=sys.stderr)
        return 1
    write(args.out, entries)
    return 0


if __name__ == "__main__":
    sys.exit(main())
