#!/usr/bin/env python3
"""The gcc preprocessing of one compilation database entry, for
agreement.sh.

    compile_entry.py DATABASE count        the number of entries
    compile_entry.py DATABASE N            entry N (from 1): its directory,
                                           the source as the command names
                                           it, then the arguments of
                                           `gcc -E -fdirectives-only` for it,
                                           one per line

The arguments are the entry's own without what makes an object file or a
dependency file (-c, -o FILE, -M... and -Wp,-M...), so that gcc reads the
source exactly as the build compiled it and writes the result to standard
output.
"""
import json
import os
import shlex
import sys

DROPPED_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}


def main():
    database, which = sys.argv[1], sys.argv[2]
    with open(database) as f:
        entries = json.load(f)
    if which == "count":
        print(len(entries))
        return 0
    entry = entries[int(which) - 1]
    directory = entry.get("directory") or os.path.dirname(os.path.abspath(database))
    arguments = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    source = os.path.relpath(os.path.join(directory, entry["file"]), directory)
    kept, skip = [], False
    for argument in arguments[1:]:
        if skip:
            skip = False
            continue
        if argument in DROPPED_WITH_VALUE:
            skip = True
            continue
        if argument == "-c" or argument.startswith("-M") or argument.startswith("-Wp,-M"):
            continue
        if os.path.normpath(os.path.join(directory, argument)) == os.path.normpath(os.path.join(directory, source)):
            continue
        kept.append(argument)
    print(directory)
    print(source)
    for argument in kept + ["-E", "-fdirectives-only", source]:
        print(argument)
    return 0


if __name__ == "__main__":
    sys.exit(main())
