#!/usr/bin/env python3
"""The check report's messages under --modern against gcc's diagnostics.

For every source of a corpus, QUORIX writes its check report (the
work_file_of helper of the benchmarks, as --modern -E preprocesses) and
`gcc -E -fdirectives-only` writes its diagnostics; both are sorted into
kinds of message (a header not found, an error in an #if expression, a
redefinition, ...) and each message is keyed by its kind, the name of the
file it stands in (without folders) and its line.  A key both tools report
agrees; the others are listed by kind with a few examples each.  gcc stops
at the first header it cannot find, so QUORIX's messages after its own
report of that header are not compared.  Not part of CI: it needs the
corpus of corpus.sh.

    message_kinds.py BUILD CORPUS [lua] [zlib] [sqlite] [linux] [tree[=N]] [bare[=N]]

lua, zlib and sqlite are read as agreement.sh reads them; linux is every
entry of linux/compile_commands.json; tree is N sources (200 by default)
drawn with a fixed seed from the whole linux/ tree, each preprocessed with
the flags of the database's first entry (the kernel's own include folders
and forced includes, the source exchanged); bare is the same sample read
from the tree's top folder without include folders, as a run over the
tree names its sources (gcc, too, in that folder).  Prints the summary and exits
with status 0; a QUORIX run that ends with a fatal error is counted and
named.
"""
import collections
import json
import os
import random
import re
import shlex
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# (kind, QUORIX's message, gcc's message): the first kind whose pattern
# matches names a message.  A message no pattern matches is its own kind,
# named by its text with names and numbers taken out.
KINDS = [
    ("header not found", r"ファイル .* がオープンできません", r"No such file or directory"),
    ("include too deep", r"#include のネストが深すぎます", r"#include nested depth"),
    ("#include syntax", r"#include の", r"#include(_next)? expects|missing terminating > character"),
    ("#if expression", r"#if または #elif (中の .* の近くに誤りがあります|の式が)",
     r"missing binary operator|#(el)?if with no expression|has no (right|left) operand|missing '\)' in expression"
     r"|missing expression between|is not valid in preprocessor expressions|missing '\(' in expression"
     r"|' without (preceding|following) '|operator \"defined\" requires an identifier"
     r"|missing '\)' after \"defined\"|unbalanced stack in|function-like macro .* is not defined"
     r"|assertions are a GCC extension|missing '\(' before \"__has_|missing '\)' after \"__has_"),
    ("bad number", r"は不正な数です",
     r"invalid suffix|floating constant in preprocessor expression|invalid digit|invalid prefix"
     r"|imaginary number in preprocessor|integer constant is too large|invalid integer constant"),
    ("division by zero", r"ゼロ除算", r"division by zero in #if"),
    ("#error", r"^#error: ", r"#error"),
    ("#warning", r"^警告: #warning: ", r"#warning"),
    ("redefined", r"警告: マクロ .* が再定義されました", r"\" redefined"),
    ("unknown directive", r"というプリプロセッサ文はありません", r"invalid preprocessing directive"),
    ("argument count", r"のパラメタの数が合っていません", r"requires \d+ arguments|passed \d+ arguments"),
    ("arguments unclosed", r"マクロ .* の \) がありません", r"unterminated argument list"),
    ("macro ( missing", r"マクロ .* の \( がありません", r"^$"),
    ("comment unclosed", r"コメントが閉じていません", r"unterminated comment"),
    ("#endif missing", r"#endif がありません", r"unterminated #"),
    ("#if missing", r"#if がありません", r"#(else|elif|endif) without #if|#(else|elif) after #else"),
    ("#define syntax", r"#define の",
     r"no macro name given in #define|macro names must be identifiers|expected parameter name"
     r"|expected comma in macro parameter list|missing '\)' in macro parameter list|duplicate macro parameter"
     r"|__VA_ARGS__ can only appear"),
    ("#undef syntax", r"#undef に名前がありません", r"no macro name given in #undef"),
    ("#ifdef syntax", r"#ifdef に名前がありません", r"no macro name given in #if(n)?def"),
    ("#line syntax", r"#line に行番号がありません", r"after #line is not a positive integer|#line directive requires"),
    ("## at an end", r"## で(始|終)", r"'##' cannot appear at either end"),
    ("# without parameter", r"# の後にパラメタが来ていません", r"'#' is not followed by a macro parameter"),
    ("defined as macro", r"をマクロとして定義しています", r"\"defined\" cannot be used as a macro name"),
    ("undefined in __eval__", r"マクロ .* が未定義です", r"^$"),
    ("internal error", r"プリプロセス処理のバグと思われます", r"^$"),
]

QUORIX_LINE = re.compile(r"^(?:(.*) (-?\d+): )?(.*)$")
GCC_LINE = re.compile(r"^(.*?):(\d+):(?:\d+:)? (fatal error|error|warning|pedwarn|note): (.*)$")


def kind_of(text, side):
    for kind, quorix, gcc in KINDS:
        if re.search(quorix if side == 0 else gcc, text):
            return kind
    # Its own kind: the text without quoted names and numbers.
    return "other: " + re.sub(r"\"[^\"]*\"|'[^']*'|\d+", "_", text)[:70]


def quorix_messages(report):
    with open(report, encoding="cp932", errors="replace") as f:
        lines = f.read().split("\n")[4:]
    keys = []
    for line in lines:
        if not line:
            continue
        m = QUORIX_LINE.match(line)
        keys.append((kind_of(m.group(3), 0), os.path.basename(m.group(1) or ""), int(m.group(2) or 0), line))
    return keys


def gcc_messages(stderr):
    keys = []
    for line in stderr.split("\n"):
        m = GCC_LINE.match(line)
        if m is None or m.group(3) == "note":
            continue
        keys.append((kind_of(m.group(4), 1), os.path.basename(m.group(1)), int(m.group(2)), line))
    return keys


def compared(quorix, gcc):
    """Both lists as multisets of keys; QUORIX's up to the header gcc stopped at."""
    if gcc and gcc[-1][0] == "header not found" and "fatal error" in gcc[-1][3]:
        for i, key in enumerate(quorix):
            if key[0] == "header not found":
                quorix = quorix[: i + 1]
                break
    return quorix, gcc


class Tally:
    def __init__(self):
        self.both = collections.Counter()
        self.only = [collections.defaultdict(list), collections.defaultdict(list)]
        self.sources = 0
        self.fatal = []

    def add(self, label, quorix, gcc):
        self.sources += 1
        quorix, gcc = compared(quorix, gcc)
        left = collections.Counter(k[:3] for k in quorix)
        right = collections.Counter(k[:3] for k in gcc)
        for key in left & right:
            self.both[key[0]] += (left & right)[key]
        for side, keys, other in ((0, quorix, right), (1, gcc, left)):
            seen = collections.Counter()
            for key in keys:
                seen[key[:3]] += 1
                if seen[key[:3]] > other[key[:3]]:
                    self.only[side][key[0]].append(f"{label}: {key[3]}")

    def report(self):
        print(f"sources: {self.sources}; QUORIX ended with a fatal error on {len(self.fatal)}")
        for label in self.fatal[:10]:
            print(f"  fatal: {label}")
        kinds = sorted(set(self.both) | set(self.only[0]) | set(self.only[1]))
        print(f"{'kind':34} {'both':>6} {'only QUORIX':>12} {'only gcc':>9}")
        for kind in kinds:
            only = [len(self.only[side].get(kind, [])) for side in (0, 1)]
            print(f"{kind[:34]:34} {self.both[kind]:6} {only[0]:12} {only[1]:9}")
        for side, name in ((0, "only QUORIX"), (1, "only gcc")):
            for kind in sorted(self.only[side]):
                print(f"-- {name}, {kind}:")
                for example in self.only[side][kind][:3]:
                    print(f"     {example[:200]}")


def run_quorix(tool, config, scratch, what, extra, cwd=None):
    report = os.path.join(scratch, "check")
    try:
        done = subprocess.run([tool, config, what, os.path.join(scratch, "work"), report] + extra,
                              capture_output=True, timeout=600, cwd=cwd)
    except subprocess.TimeoutExpired:
        return None, True
    messages = quorix_messages(report + ".ERR") if os.path.exists(report + ".ERR") else []
    return messages, done.returncode != 0


def run_gcc(directory, arguments):
    try:
        done = subprocess.run(["gcc"] + arguments, cwd=directory, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, timeout=600)
    except subprocess.TimeoutExpired:
        return []
    return gcc_messages(done.stderr.decode("utf-8", "replace"))


def compare_file(tally, tool, config, scratch, label, source, defines):
    quorix, fatal = run_quorix(tool, config, scratch, source, defines)
    if fatal:
        tally.fatal.append(label)
    gcc = run_gcc(os.path.dirname(source), defines + ["-E", "-fdirectives-only", os.path.basename(source)])
    tally.add(label, quorix or [], gcc)


def compare_bare(tally, tool, config, scratch, linux, source):
    """A source of the tree as a run over the tree without include folders reads it."""
    quorix, fatal = run_quorix(tool, config, scratch, source, [], cwd=linux)
    if fatal:
        tally.fatal.append(source)
    tally.add(source, quorix or [], run_gcc(linux, ["-E", "-fdirectives-only", source]))


def compare_entry(tally, tool, config, scratch, database, n):
    lines = subprocess.run([sys.executable, os.path.join(HERE, "compile_entry.py"), database, str(n)],
                           capture_output=True, text=True).stdout.split("\n")[:-1]
    directory, source, arguments = lines[0], lines[1], lines[2:]
    quorix, fatal = run_quorix(tool, config, scratch, f"--entry={database}:{n}", [])
    if fatal:
        tally.fatal.append(source)
    tally.add(source, quorix or [], run_gcc(directory, arguments))


def tree_sample(linux, count):
    """count sources of the linux tree, drawn with a fixed seed."""
    sources = []
    for folder, dirs, files in os.walk(linux):
        dirs.sort()
        sources += [os.path.join(folder, name) for name in sorted(files) if name.endswith(".c")]
    return random.Random(19).sample(sources, min(count, len(sources)))


def tree_database(corpus, count, scratch):
    """count sources of the linux tree, each with the first entry's flags."""
    linux = os.path.join(corpus, "linux")
    with open(os.path.join(linux, "compile_commands.json")) as f:
        first = json.load(f)[0]
    picked = tree_sample(linux, count)
    arguments = shlex.split(first["command"])
    old = os.path.relpath(first["file"], first["directory"])
    entries = []
    for source in picked:
        relative = os.path.relpath(source, linux)
        command = [relative if a == old else a for a in arguments]
        command = [a for a in command if not a.startswith("-DKBUILD_")]
        entries.append({"directory": first["directory"], "file": source, "command": shlex.join(command)})
    database = os.path.join(scratch, "tree.json")
    with open(database, "w") as f:
        json.dump(entries, f)
    return database, len(entries)


def main():
    build, corpus = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    targets = sys.argv[3:] or ["lua", "zlib", "sqlite", "linux", "tree"]
    tool = os.path.join(build, "bench", "work_file_of")
    config = os.path.join(build, "QUORIX.CFG")
    tally = Tally()
    with tempfile.TemporaryDirectory() as scratch:
        for target in targets:
            if target == "lua":
                folder = os.path.join(corpus, "lua", "src")
                for name in sorted(os.listdir(folder)):
                    if name.endswith(".c"):
                        compare_file(tally, tool, config, scratch, "lua/" + name, os.path.join(folder, name),
                                     ["-DLUA_COMPAT_5_3", "-DLUA_USE_LINUX"])
            elif target == "zlib":
                folder = os.path.join(corpus, "zlib")
                for name in sorted(os.listdir(folder)):
                    if name.endswith(".c"):
                        compare_file(tally, tool, config, scratch, "zlib/" + name, os.path.join(folder, name), [])
            elif target == "sqlite":
                compare_file(tally, tool, config, scratch, "sqlite3.c",
                             os.path.join(corpus, "sqlite", "sqlite3.c"), [])
            elif target == "linux":
                database = os.path.join(corpus, "linux", "compile_commands.json")
                with open(database) as f:
                    count = len(json.load(f))
                for n in range(1, count + 1):
                    compare_entry(tally, tool, config, scratch, database, n)
            elif target.startswith("tree"):
                database, count = tree_database(corpus, int(target.partition("=")[2] or 200), scratch)
                for n in range(1, count + 1):
                    compare_entry(tally, tool, config, scratch, database, n)
            elif target.startswith("bare"):
                linux = os.path.join(corpus, "linux")
                for source in tree_sample(linux, int(target.partition("=")[2] or 200)):
                    compare_bare(tally, tool, config, scratch, linux, os.path.relpath(source, linux))
            else:
                print(f"message_kinds.py: unknown corpus {target}", file=sys.stderr)
                return 2
    tally.report()
    return 0


if __name__ == "__main__":
    sys.exit(main())
