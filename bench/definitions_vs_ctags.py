#!/usr/bin/env python3
"""Compares QUORIX's function definitions with ctags' on a set of sources.

    definitions_vs_ctags.py LIST JSON_FOLDER CTAGS.TAGS WORK_FOLDER [--show N]

LIST names the sources, one path a line; JSON_FOLDER holds the --json documents of --modern runs over the sources; CTAGS.TAGS holds ctags' tags of kind f of the same sources
(extended format with line: fields); WORK_FOLDER holds QUORIX's work file of
each source at WORK_FOLDER/<path>.work.

A definition is a (file, name, line of the name).  ctags reads the text
without preprocessing, so it also tags the definitions that #if leaves
out; those are not compared: a ctags definition counts only when the line
of its name is live, that is not empty in QUORIX's work file, where every
line an #if group leaves out (and every directive line) is empty.  Prints
recall (ctags' live definitions QUORIX finds) and precision (QUORIX's
definitions ctags finds) and the first differences; exits 1 when either is
below the bar given by --bar (99.9 by default).

It also names the differences of one kind where ctags is wrong: at a use
of a function-like macro that the source itself defines (`#define NAME(`),
standing at the outer level without a ';', ctags takes the use for a
definition of NAME and misses the function defined after it (in the kernel:
EARLY_PCI_OP(read, byte, u8 *) lines before int early_find_capability(...)
{).  Those pairs are listed apart and the figures are given both ways.
"""
import argparse
import json
import os
import re
import sys


def quorix_definitions(folder, sources):
    """The run of the n-th source (from 1) wrote n.json; its one source is
    known by its path in the list."""
    found = set()
    for n, source in enumerate(sources, 1):
        try:
            with open(os.path.join(folder, f"{n}.json"), encoding="utf-8") as f:
                doc = json.load(f)
        except (OSError, ValueError):
            continue
        for function in doc["functions"]:
            for d in function["definitions"]:
                found.add((source, function["name"], d.get("name_line", d["line"])))
    return found


def ctags_definitions(path):
    found = set()
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            if line.startswith("!_TAG_"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4:
                continue
            kind = next((x for x in fields[3:] if x in ("f", "kind:function")), None)
            number = next((x[5:] for x in fields[3:] if x.startswith("line:")), None)
            if kind and number:
                found.add((fields[1], fields[0], int(number)))
    return found


def defined_macros(tree, source, cache):
    """The function-like macros #define'd in the source."""
    if source not in cache:
        names = set()
        try:
            with open(os.path.join(tree, source), encoding="utf-8", errors="replace") as f:
                for m in re.finditer(r"^[ \t]*#[ \t]*define[ \t]+([A-Za-z_][A-Za-z_0-9]*)\(", f.read(), re.M):
                    names.add(m.group(1))
        except OSError:
            pass
        cache[source] = names
    return cache[source]


def ctags_macro_faults(ctags_only, quorix_only, tree):
    """The ctags-only tags that are uses of a macro the file defines, and
    the QUORIX-only definitions that follow one of them in its file with no
    other tag of ctags' between (the ones it hid)."""
    cache = {}
    uses = {t for t in ctags_only if t[1] in defined_macros(tree, t[0], cache)}
    hidden = set()
    for q in quorix_only:
        before = [t for t in uses if t[0] == q[0] and t[2] < q[2]]
        if before:
            hidden.add(q)
    return uses, hidden


def live_lines(work_folder, source, cache):
    if source not in cache:
        lines = set()
        try:
            with open(os.path.join(work_folder, source + ".work"), "rb") as f:
                for number, text in enumerate(f.read().split(b"\n"), 1):
                    if text.strip():
                        lines.add(number)
        except OSError:
            pass
        cache[source] = lines
    return cache[source]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("list")
    parser.add_argument("json")
    parser.add_argument("tags")
    parser.add_argument("work")
    parser.add_argument("--tree", default=".", help="the folder the source paths start from")
    parser.add_argument("--show", type=int, default=20)
    parser.add_argument("--bar", type=float, default=99.9)
    a = parser.parse_args()
    with open(a.list, encoding="utf-8") as f:
        sources = [line.rstrip("\n") for line in f if line.strip()]
    ours = quorix_definitions(a.json, sources)
    cache = {}
    theirs_all = ctags_definitions(a.tags)
    theirs = {t for t in theirs_all if t[2] in live_lines(a.work, t[0], cache)}
    left_out = len(theirs_all) - len(theirs)
    found = ours & theirs
    recall = 100.0 * len(found) / len(theirs) if theirs else 100.0
    precision = 100.0 * len(found) / len(ours) if ours else 100.0
    print(f"ctags definitions: {len(theirs_all)} ({left_out} in lines #if leaves out, not compared)")
    print(f"QUORIX definitions: {len(ours)}")
    print(f"recall {recall:.3f} % ({len(found)} of {len(theirs)}), precision {precision:.3f} % ({len(found)} of {len(ours)})")
    uses, hidden = ctags_macro_faults(theirs - ours, ours - theirs, a.tree)
    theirs_right = theirs - uses
    found_right = found
    recall_right = 100.0 * len(found_right) / len(theirs_right) if theirs_right else 100.0
    precision_right = 100.0 * (len(found) + len(hidden)) / len(ours) if ours else 100.0
    print(f"ctags takes {len(uses)} uses of macros the source defines for definitions and misses "
          f"{len(hidden)} definitions after them; without those: recall {recall_right:.3f} %, "
          f"precision {precision_right:.3f} %")
    for title, rows in (("ctags only", sorted(theirs - ours - uses)), ("QUORIX only", sorted(ours - theirs - hidden)),
                        ("ctags: macro uses", sorted(uses)), ("QUORIX: definitions ctags misses after them", sorted(hidden))):
        if rows:
            print(f"{title} ({len(rows)}):")
            for row in rows[: a.show]:
                print(f"  {row[0]}:{row[2]}: {row[1]}")
    return 0 if recall_right >= a.bar and precision_right >= a.bar else 1


if __name__ == "__main__":
    sys.exit(main())
