#!/usr/bin/env python3
"""Compares QUORIX's function definitions with ctags' on a set of sources.

    definitions_vs_ctags.py LIST JSON_FOLDER CTAGS.TAGS WORK_FOLDER
        [--plain PLAIN.TAGS] [--tree DIR] [--show N] [--bar PERCENT]

LIST names the sources, one path a line; JSON_FOLDER holds the --json
documents of --modern runs over the sources (the n-th source's as n.json);
CTAGS.TAGS holds ctags' tags of kind f of the same sources, extended format
with the line: and end: fields, made the way the tree itself runs ctags
(with its list of identifiers to ignore); PLAIN.TAGS, if given, the same
made without that list; WORK_FOLDER holds QUORIX's work file of each source
at WORK_FOLDER/<path>.work.

A definition is a (file, name, line of the name).  ctags reads the text
without preprocessing, so it also tags the definitions that #if leaves
out; those are never compared: a ctags definition counts only when the
line of its name is live, that is, holds code in QUORIX's work file, where
every line an #if group leaves out (and every directive line) holds none.
That gives the raw figures: recall (ctags' live definitions QUORIX finds)
and precision (QUORIX's definitions ctags finds).

The adjusted figures leave out, besides, the differences of two kinds that
the script tells from ctags' own output and the source's directives, never
from a list of names or places:

- merged: a function ctags reports (name line to end: line) holds the name
  line of another definition QUORIX finds, and QUORIX does not find
  ctags' one.  C has no function inside a function: ctags has read a macro
  use standing without a ';' (`EARLY_PCI_OP(read, byte, u8 *)`,
  `module_init(x)`) as the head of a definition whose body is the next
  function's.  Both sides of the pair are left out.
- unread branch: a QUORIX definition in an #elif or #else branch in which
  ctags tags nothing.  ctags follows only the first branch of a group that
  it meets inside what it takes for one statement, and of some groups at
  the outer level, so it never reads those lines.
- head over lines #if leaves out: a ctags function QUORIX does not find,
  whose head (the lines after its name's up to the '{' of its body) holds
  a branch of an #if group with text but no live line.  ctags has read
  that head from text the preprocessor takes out (NOKPROBE_SYMBOL(f)
  followed by a definition under #ifdef CONFIG_PCI).

Every left-out difference is printed with its reason, so that each can be
read by hand.  Exits 1 when an adjusted figure is below --bar (99.9).
"""
import argparse
import bisect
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
    """(file, name, line) -> the end: line (None where ctags gives none)."""
    found = {}
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            if line.startswith("!_TAG_"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4:
                continue
            extra = fields[3:]
            kind = next((x for x in extra if x in ("f", "kind:function")), None)
            number = next((x[5:] for x in extra if x.startswith("line:")), None)
            end = next((x[4:] for x in extra if x.startswith("end:")), None)
            if kind and number:
                found[(fields[1], fields[0], int(number))] = int(end) if end else None
    return found


COMMENT_TEXT = re.compile(rb"#[^\xff]*(\xff|$)")


def live_lines(work_folder, source, cache):
    """The lines of the work file that hold code: comment text ('#' up to
    the comment-end mark or the end of the line) is no code, and a comment
    at the start of a line that #if leaves out keeps its text there."""
    if source not in cache:
        lines = set()
        try:
            with open(os.path.join(work_folder, source + ".work"), "rb") as f:
                for number, text in enumerate(f.read().split(b"\n"), 1):
                    if COMMENT_TEXT.sub(b"", text).strip():
                        lines.add(number)
        except OSError:
            pass
        cache[source] = lines
    return cache[source]


DIRECTIVE = re.compile(rb"^[ \t]*#[ \t]*(if|ifdef|ifndef|elif|else|endif)\b")


def read_lines(path):
    try:
        with open(path, "rb") as f:
            return f.read().split(b"\n")
    except OSError:
        return []


def branches_of(text):
    """The (first, last, later) of every branch of every #if group of the
    source: from its directive line to the line before the next directive
    of its group; later is true for #elif and #else branches.  Lines inside
    a block comment are no directives."""
    branches, open_groups, in_comment = [], [], False
    for number, line in enumerate(text, 1):
        if not in_comment:
            m = DIRECTIVE.match(line)
            if m:
                word = m.group(1)
                if word.startswith(b"if"):
                    open_groups.append((number, False))
                elif open_groups:
                    first, later = open_groups.pop()
                    branches.append((first, number - 1, later))
                    if word != b"endif":
                        open_groups.append((number, True))
        in_comment = comment_state(line, in_comment)
    return branches


def head_end(text, line):
    """The line of the first '{' from the given line on, outside comments,
    strings and directive lines (None when there is none)."""
    in_comment = False
    for number in range(line, len(text) + 1):
        code = text[number - 1]
        if not in_comment and DIRECTIVE.match(code):
            continue
        i, quote = 0, None
        while i < len(code):
            c = code[i:i + 2]
            if in_comment:
                if c == b"*/":
                    in_comment, i = False, i + 1
            elif quote:
                if code[i:i + 1] == b"\\":
                    i += 1
                elif code[i:i + 1] == quote:
                    quote = None
            elif c == b"/*":
                in_comment, i = True, i + 1
            elif c == b"//":
                break
            elif code[i:i + 1] in (b'"', b"'"):
                quote = code[i:i + 1]
            elif code[i:i + 1] == b"{":
                return number
            i += 1
    return None


def comment_state(line, in_comment):
    """Whether a block comment is still open after the line (strings and
    // comments are passed over)."""
    i, n, quote = 0, len(line), None
    while i < n:
        c = line[i:i + 2]
        if in_comment:
            if c == b"*/":
                in_comment, i = False, i + 2
                continue
        elif quote:
            if line[i:i + 1] == b"\\":
                i += 2
                continue
            if line[i:i + 1] == quote:
                quote = None
        elif c == b"/*":
            in_comment, i = True, i + 2
            continue
        elif c == b"//":
            break
        elif line[i:i + 1] in (b'"', b"'"):
            quote = line[i:i + 1]
        i += 1
    return in_comment


def merged_pairs(ctags_all, ours):
    """The ctags functions (QUORIX does not find them) whose lines hold the
    name line of a definition of QUORIX's that ctags does not tag."""
    by_file = {}
    for q in ours:
        if q not in ctags_all:
            by_file.setdefault(q[0], []).append(q)
    for rows in by_file.values():
        rows.sort(key=lambda q: q[2])
    tags, hidden = set(), set()
    for t, end in ctags_all.items():
        rows = by_file.get(t[0])
        if t in ours or end is None or not rows:
            continue
        lines = [q[2] for q in rows]
        inside = rows[bisect.bisect_right(lines, t[2]):bisect.bisect_right(lines, end)]
        if inside:
            tags.add(t)
            hidden.update(inside)
    return tags, hidden


class Sources:
    """Each source's lines and #if branches, read once."""

    def __init__(self, tree):
        self.tree, self.cache = tree, {}

    def get(self, source):
        if source not in self.cache:
            text = read_lines(os.path.join(self.tree, source))
            self.cache[source] = (text, branches_of(text))
        return self.cache[source]


def unread_branches(candidates, ctags_all, sources):
    """The definitions that lie in an #elif/#else branch holding no tag of
    ctags'."""
    tag_lines, left = {}, set()
    for t in ctags_all:
        tag_lines.setdefault(t[0], []).append(t[2])
    for lines in tag_lines.values():
        lines.sort()
    for q in candidates:
        lines = tag_lines.get(q[0], [])
        for first, last, later in sources.get(q[0])[1]:
            if later and first <= q[2] <= last and \
                    bisect.bisect_left(lines, first) == bisect.bisect_right(lines, last):
                left.add(q)
                break
    return left


def heads_over_left_out(candidates, sources, live):
    """The ctags functions whose head, from the line after the name's to
    the line of the body's '{', holds a branch that #if leaves out: a
    branch with text but no live line."""
    left = set()
    for t in candidates:
        text, branches = sources.get(t[0])
        end = head_end(text, t[2])
        if end is None:
            continue
        lines = live(t[0])
        for first, last, _ in branches:
            if first <= end and last > t[2] and \
                    any(text[n - 1].strip() for n in range(first + 1, last + 1)) and \
                    not any(n in lines for n in range(first, last + 1)):
                left.add(t)
                break
    return left


def figures(found, theirs, ours):
    recall = 100.0 * found / theirs if theirs else 100.0
    precision = 100.0 * found / ours if ours else 100.0
    return (f"recall {recall:.3f} % ({found} of {theirs}), precision {precision:.3f} % ({found} of {ours})",
            recall, precision)


def show(title, rows, limit, note=None):
    if not rows:
        return
    print(f"{title} ({len(rows)}):")
    for row in sorted(rows)[:limit]:
        print(f"  {row[0]}:{row[2]}: {row[1]}{note(row) if note else ''}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("list")
    parser.add_argument("json")
    parser.add_argument("tags")
    parser.add_argument("work")
    parser.add_argument("--plain", help="ctags' tags made without the tree's identifiers to ignore")
    parser.add_argument("--tree", default=".", help="the folder the source paths start from")
    parser.add_argument("--show", type=int, default=20)
    parser.add_argument("--bar", type=float, default=99.9)
    a = parser.parse_args()
    with open(a.list, encoding="utf-8") as f:
        sources = [line.rstrip("\n") for line in f if line.strip()]
    ours = quorix_definitions(a.json, sources)
    cache = {}

    def live(tags):
        return {t for t in tags if t[2] in live_lines(a.work, t[0], cache)}

    print(f"QUORIX definitions: {len(ours)}")
    if a.plain:
        plain = live(ctags_definitions(a.plain))
        print(f"ctags without the identifiers to ignore: {figures(len(ours & plain), len(plain), len(ours))[0]}")
    ctags_all = ctags_definitions(a.tags)
    theirs = live(ctags_all)
    found = ours & theirs
    print(f"ctags definitions: {len(ctags_all)} ({len(ctags_all) - len(theirs)} in lines #if leaves out, "
          f"not compared)")
    print(f"raw: {figures(len(found), len(theirs), len(ours))[0]}")

    sources = Sources(a.tree)
    merged_tags, merged_hidden = merged_pairs(ctags_all, ours)
    unread = unread_branches(ours - theirs - merged_hidden, ctags_all, sources)
    over = heads_over_left_out(theirs - ours - merged_tags, sources, lambda s: live_lines(a.work, s, cache))
    left_theirs = (merged_tags & theirs) | over
    left_ours = merged_hidden | unread
    print(f"left out: {len(merged_tags & theirs)} ctags functions that hold {len(merged_hidden)} definitions of "
          f"QUORIX's (merged), {len(unread)} definitions of QUORIX's in #elif/#else branches ctags does not read, "
          f"{len(over)} ctags functions whose head holds lines #if leaves out")
    text, recall, precision = figures(len(found), len(theirs) - len(left_theirs), len(ours) - len(left_ours))
    print(f"adjusted: {text}")

    show("ctags only", theirs - ours - left_theirs, a.show)
    show("QUORIX only", ours - theirs - left_ours, a.show)
    show("left out, merged: ctags functions", merged_tags, a.show,
         lambda t: f" (to line {ctags_all[t]}{'' if t in theirs else ', a line #if leaves out'})")
    show("left out, merged: QUORIX definitions inside them", merged_hidden, a.show)
    show("left out, unread branch: QUORIX definitions", unread, a.show)
    show("left out, head over lines #if leaves out: ctags functions", over, a.show)
    return 0 if recall >= a.bar and precision >= a.bar else 1


if __name__ == "__main__":
    sys.exit(main())
