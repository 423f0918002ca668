#!/usr/bin/env python3
"""Compares the source lines QUORIX keeps in a work file with the source
lines gcc keeps, for agreement.sh.

    agreement_lines.py WORK_FILE GCC_OUTPUT MAIN_NAME LABEL

WORK_FILE is QUORIX's work file of the source; GCC_OUTPUT the output of
`gcc -E -fdirectives-only` for it (text as written, with line markers, macros
unexpanded); MAIN_NAME the source's name as gcc's line markers give it.

A line is kept with code when something other than blanks, comments and
string or character literals stands on it: in the work file, text outside
the comment text that a column-1 comment leaves ('#' up to the end of the
line, or up to the comment-end mark 0xFF); in gcc's output, a token of a
line of the main source that is no directive (gcc writes #define, #undef
and #pragma lines back).  A token split by backslash-newline belongs to the
line of its last character, as in the work file.  Prints one line:
LABEL, the lines both keep, only QUORIX, only gcc, and the agreement in
percent (both / either), and at most five lines of each difference.
Exit status 1 when the sets differ.
"""
import re
import sys

MARKER = re.compile(rb'^[ \t]*# (\d+) "((?:[^"\\]|\\.)*)"( \d+)*$')
COMMENT_END_MARK = 0xFF
BLANKS = b" \t\f\v\r\x1a"


def work_file_lines(path):
    kept = set()
    with open(path, "rb") as f:
        for number, raw in enumerate(f.read().split(b"\n"), start=1):
            code = raw
            hash_at = raw.find(b"#")
            if hash_at >= 0:
                code = raw[:hash_at]
                mark = raw.find(bytes([COMMENT_END_MARK]), hash_at)
                if mark >= 0:
                    code += raw[mark + 1:]
            if code.strip(BLANKS):
                kept.add(number)
    return kept


def main_source_runs(path, main_name):
    """The runs of consecutive lines gcc writes for the main source:
    lists of (line number, text)."""
    runs, run = [], None
    current, line = None, 0
    with open(path, "rb") as f:
        for raw in f:
            text = raw.rstrip(b"\n")
            m = MARKER.match(text)
            if m:
                current, line = m.group(2).decode("utf-8", "replace"), int(m.group(1))
                run = None
                continue
            if current == main_name:
                if run is None:
                    run = []
                    runs.append(run)
                run.append((line, text))
            line += 1
    return runs


def gcc_lines(path, main_name):
    kept = set()
    for run in main_source_runs(path, main_name):
        # The run as one stream of characters, each with its line, with
        # backslash-newline taken out.
        chars = []
        for number, text in run:
            spliced = text.endswith(b"\\")
            body = text[:-1] if spliced else text
            chars.extend((c, number) for c in body)
            if not spliced:
                chars.append((ord("\n"), number))
        kept |= code_lines(chars)
    return kept


def code_lines(chars):
    kept = set()
    i, n = 0, len(chars)
    line_start = True     # nothing but blanks so far on this logical line
    in_directive = False
    while i < n:
        c, number = chars[i]
        ch = chr(c)
        nxt = chr(chars[i + 1][0]) if i + 1 < n else ""
        if ch == "\n":
            line_start, in_directive = True, False
            i += 1
        elif ch == "/" and nxt == "*":
            i += 2
            while i < n and not (chars[i][0] == ord("*") and i + 1 < n and chars[i + 1][0] == ord("/")):
                i += 1
            i += 2
        elif ch == "/" and nxt == "/":
            while i < n and chars[i][0] != ord("\n"):
                i += 1
        elif ch in " \t\f\v\r":
            i += 1
        elif ch in "\"'":
            i += 1
            while i < n and chr(chars[i][0]) not in (ch, "\n"):
                i += 2 if chars[i][0] == ord("\\") else 1
            if i < n and chr(chars[i][0]) == ch:
                i += 1
            line_start = False
        else:
            if line_start and ch == "#":
                in_directive = True
            if not in_directive:
                # An identifier or number runs on; it belongs to the line of
                # its last character.
                j = i
                if ch.isalnum() or ch == "_" or c >= 0x80:
                    while j + 1 < n and (chr(chars[j + 1][0]).isalnum() or chars[j + 1][0] in (ord("_"), ord("\\")) or chars[j + 1][0] >= 0x80):
                        j += 1
                kept.add(chars[j][1])
                i = j
            line_start = False
            i += 1
    return kept


def sample(lines):
    shown = sorted(lines)[:5]
    return " ".join(str(x) for x in shown) + (" ..." if len(lines) > 5 else "")


def main():
    work, gcc_out, main_name, label = sys.argv[1:5]
    q = work_file_lines(work)
    g = gcc_lines(gcc_out, main_name)
    both, only_q, only_g = q & g, q - g, g - q
    either = len(q | g)
    percent = 100.0 * len(both) / either if either else 100.0
    print(f"{label}: {len(both)} lines in both, {len(only_q)} only QUORIX, {len(only_g)} only gcc, "
          f"agreement {percent:.2f} %")
    if only_q:
        print(f"    only QUORIX: {sample(only_q)}")
    if only_g:
        print(f"    only gcc: {sample(only_g)}")
    return 0 if not only_q and not only_g else 1


if __name__ == "__main__":
    sys.exit(main())
