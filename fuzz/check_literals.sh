#!/usr/bin/env bash
# Checks that the fuzz build's copies of the sources (BUILD/cp932/src, see
# cp932_literals.cpp) hold the same bytes as the program g++ builds: each
# source and its copy are compiled by g++, the source with
# -fexec-charset=CP932 and the copy without it, and the two object files
# must be equal byte for byte.
#
# usage: fuzz/check_literals.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
copies=$(cd "$1/cp932/src" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

check_one() {  # check_one RELATIVE_PATH
    local rel=$1 name
    name=$(printf '%s' "$rel" | tr '/' '_')
    (cd "$root/src" && g++ -std=c++20 -O0 -g0 -c -I. -finput-charset=UTF-8 -fexec-charset=CP932 "$rel" -o "$out/$name.program.o")
    (cd "$copies" && g++ -std=c++20 -O0 -g0 -c -I. "$rel" -o "$out/$name.copy.o")
    if ! cmp -s "$out/$name.program.o" "$out/$name.copy.o"; then
        echo "the fuzz build's copy of src/$rel compiles to other bytes" >&2
        return 1
    fi
}
export -f check_one
export root copies out
cd "$root/src"
files=$(find . -name '*.cpp' ! -name main.cpp ! -name quorix_query.cpp | sed 's|^\./||' | sort)
count=$(printf '%s\n' $files | wc -l)
if ! printf '%s\n' $files | xargs -P "$(nproc)" -I{} bash -c 'check_one "$@"' _ {}; then
    echo "fuzz build copies differ from the program" >&2
    exit 1
fi
echo "fuzz build copies: the objects of $count sources are the program's"
