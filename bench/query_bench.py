#!/usr/bin/env python3
"""Times quorix-query on a project index: for each KIND, 20 names that have
answers of that kind, spread evenly over the database, each asked once after
one warm-up run; then the same names through one line-protocol session
(-dl), timed from the command's line to the end of its answer.  Prints one
row per KIND: the median and the largest time in milliseconds, and the
median number of answers.

usage: query_bench.py QUORIX_QUERY DATABASE"""
import sqlite3
import statistics
import subprocess
import sys
import time

NAMES = 20
# KIND: the SQL that lists names with answers of that kind, and the line
# protocol's command for it (None: the protocol has no such command).
KINDS = {
    "definition": ("SELECT DISTINCT n.name FROM functions f JOIN names n ON n.id = f.name", "1"),
    "callers": ("SELECT DISTINCT n.name FROM calls c JOIN names n ON n.id = c.callee", "3"),
    "callees": ("SELECT DISTINCT n.name FROM calls c JOIN functions f ON f.id = c.caller "
                "JOIN names n ON n.id = f.name", "2"),
    "references": ("SELECT DISTINCT n.name FROM identifiers i JOIN names n ON n.id = i.name", "0"),
    "includers": ("SELECT DISTINCT f.base FROM includes i JOIN files f ON f.id = i.found", "8"),
    "includes": ("SELECT DISTINCT f.base FROM includes i JOIN files f ON f.id = i.file", None),
    "file": ("SELECT DISTINCT base FROM files", "7"),
    "macro": ("SELECT DISTINCT n.name FROM macros m JOIN names n ON n.id = m.name", None),
}


def sample(db, sql):
    rows = [r[0] for r in db.execute(sql + " ORDER BY 1")]
    rows = [r for r in rows if "*" not in r and "?" not in r and " " not in r]
    step = max(1, len(rows) // NAMES)
    return rows[step // 2::step][:NAMES]


def ask(query, database, kind, name):
    start = time.perf_counter()
    out = subprocess.run([query, "--db=" + database, kind, name], capture_output=True).stdout
    return (time.perf_counter() - start) * 1000, out.count(b"\n")


def read_until_prompt(stream):
    data = b""
    while not data.endswith(b">> "):
        chunk = stream.read1(65536)
        if not chunk:
            break
        data += chunk
    return data


def session(query, database, commands):
    proc = subprocess.Popen([query, "-dl", "-f", database], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    read_until_prompt(proc.stdout)
    times = []
    for command in commands:
        start = time.perf_counter()
        proc.stdin.write(command.encode() + b"\n")
        proc.stdin.flush()
        read_until_prompt(proc.stdout)
        times.append((time.perf_counter() - start) * 1000)
    proc.stdin.write(b"q\n")
    proc.stdin.close()
    proc.wait()
    return times


def main():
    query, database = sys.argv[1], sys.argv[2]
    db = sqlite3.connect("file:" + database + "?mode=ro", uri=True)
    print("| KIND | median ms | max ms | median answers | line protocol median ms | max ms |")
    print("| --- | ---: | ---: | ---: | ---: | ---: |")
    for kind, (sql, command) in KINDS.items():
        names = sample(db, sql)
        if not names:
            continue
        ask(query, database, kind, names[0])
        runs = [ask(query, database, kind, n) for n in names]
        ms = [r[0] for r in runs]
        row = f"| {kind} | {statistics.median(ms):.1f} | {max(ms):.1f} | {statistics.median(r[1] for r in runs):.0f} |"
        if command:
            lines = session(query, database, [command + n for n in names])
            row += f" {statistics.median(lines):.1f} | {max(lines):.1f} |"
        else:
            row += " - | - |"
        print(row)


if __name__ == "__main__":
    main()
