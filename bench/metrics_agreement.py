#!/usr/bin/env python3
"""Compares the function metrics of QUORIX (--metrics CSV) with pmccabe's
output for the same sources: for the functions both find (matched by file
and name, the nearest definition line where a name repeats in a file), the
share whose complexity equals pmccabe's traditional McCabe figure and whose
line span (first line and number of lines) equals pmccabe's.  Each
difference is put in a category from the source text of the function:

  #if      a conditional directive stands inside the function's lines:
           pmccabe reads the first group of every #if whatever its
           condition (and never an #else or #elif group), QUORIX the code
           the preprocessor keeps; or the two spans do not meet: the tools
           took different groups of an #if that defines the function twice
  macro    no directive, but a name in capitals is called in the body or
           stands before the name: a macro that hides or adds branches or
           braces, which neither tool expands
  other    the rest (pmccabe's own parser giving up on a declarator, as
           for a function that returns a function pointer)

Every difference is listed, one per line.  The last column gives, for the
functions whose lines hold no conditional directive (where both tools
read the same text), how many there are and the share of equal
complexity.

usage: metrics_agreement.py LABEL QUORIX_CSV PMCCABE_OUTPUT SOURCE_FOLDER
Prints one Markdown table row of figures, then the differences.
"""
import csv
import os
import re
import sys
from collections import defaultdict

PM_LINE = re.compile(r"^(\d+)\t(\d+)\t(\d+)\t(\d+)\t(\d+)\t(.*)\((\d+)\): (.*)$")
DIRECTIVE = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b")
MACRO_NAME = re.compile(r"\b[A-Z_][A-Z0-9_]{2,}\s*\(")


def read_pmccabe(path):
    out = defaultdict(list)
    with open(path, encoding="latin-1") as f:
        for line in f:
            m = PM_LINE.match(line.rstrip("\n"))
            if not m:
                continue
            _, trad, _, first, lines, file, defline, name = m.groups()
            out[(os.path.basename(file), name)].append(
                {"complexity": int(trad), "first": int(first), "lines": int(lines), "line": int(defline)})
    return out


def read_quorix(path):
    out = defaultdict(list)
    with open(path, encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f):
            out[(os.path.basename(row["file"]), row["name"])].append(
                {"complexity": int(row["complexity"]), "first": int(row["first_line"]), "lines": int(row["lines"]),
                 "line": int(row["line"])})
    return out


def pairs(quorix, pmccabe):
    for key, ours in quorix.items():
        theirs = list(pmccabe.get(key, []))
        for q in ours:
            if not theirs:
                break
            best = min(theirs, key=lambda p: abs(p["line"] - q["line"]))
            theirs.remove(best)
            yield key, q, best


def category(source_lines, q, p):
    # Spans that do not meet: the tools read different branches of an #if
    # that defines the function twice.
    if q["first"] > p["first"] + p["lines"] - 1 or p["first"] > q["first"] + q["lines"] - 1:
        return "#if"
    first = min(q["first"], p["first"])
    last = max(q["first"] + q["lines"], p["first"] + p["lines"]) - 1
    text = source_lines[first - 1:last]
    if any(DIRECTIVE.match(line) for line in text):
        return "#if"
    if any(MACRO_NAME.search(line) for line in text):
        return "macro"
    return "other"


def main():
    label, quorix_csv, pmccabe_out, folder = sys.argv[1:5]
    sources = {}
    both = same_cx = same_span = 0
    plain = plain_cx = 0  # the functions with no conditional directive in their lines
    differences = defaultdict(lambda: defaultdict(int))
    listed = []
    for (file, name), q, p in pairs(read_quorix(quorix_csv), read_pmccabe(pmccabe_out)):
        both += 1
        cx = q["complexity"] == p["complexity"]
        span = q["first"] == p["first"] and q["lines"] == p["lines"]
        same_cx += cx
        same_span += span
        if file not in sources:
            with open(os.path.join(folder, file), encoding="latin-1") as f:
                sources[file] = f.read().split("\n")
        c = category(sources[file], q, p)
        if c != "#if":
            plain += 1
            plain_cx += cx
        if cx and span:
            continue
        if not cx:
            differences["complexity"][c] += 1
        if not span:
            differences["span"][c] += 1
        listed.append(f"  {c:6} {file}:{p['line']} {name}: complexity {q['complexity']} vs {p['complexity']}, "
                      f"lines {q['first']}+{q['lines']} vs {p['first']}+{p['lines']}")

    def pct(n, of=None):
        of = both if of is None else of
        return f"{100.0 * n / of:.2f}%" if of else "-"

    def cats(kind):
        return ", ".join(f"{c} {n}" for c, n in sorted(differences[kind].items())) or "none"

    print(f"| {label} | {both} | {pct(same_cx)} | {cats('complexity')} | {pct(same_span)} | {cats('span')} "
          f"| {plain}: {pct(plain_cx, plain)} |")
    for line in listed:
        print(line)


if __name__ == "__main__":
    main()
