#!/usr/bin/env python3
"""Prints, for each entry of a compilation database, one shell command that
runs the entry's compiler with -E and writes nothing but to /dev/null: -c
and -o go, and so do the options that would write dependency files into the
tree.  The benchmarks time these commands as the host compiler's own
preprocessing of the same sources.

    gcc_preprocess_commands.py compile_commands.json > kernel.cmds
"""
import json
import shlex
import sys

for e in json.load(open(sys.argv[1])):
    args = e.get("arguments") or shlex.split(e["command"])
    kept, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif a in ("-c", "-MD", "-MMD") or a.startswith(("-Wp,-MD", "-Wp,-MMD")):
            pass
        else:
            kept.append(a)
    kept += ["-E", "-o", "/dev/null"]
    print("cd %s && %s" % (shlex.quote(e["directory"]), " ".join(shlex.quote(a) for a in kept)))
