#!/usr/bin/env bash
# Vim as the client of the tags file: for every function ctags finds in
# Lua's sources, `:tag NAME` with QUORIX's tags (--modern --tags, Lua's
# Makefile macros) must land on the line where it lands with ctags' tags.
# Prints the count that agree and every difference; a difference where #if
# leaves the definition out (the line is empty in QUORIX's work file) is
# listed apart.  Also renders the whole Lua call graph with `dot -Tsvg` and
# shows how long that takes.  Not part of CI: it needs the corpus of
# corpus.sh, vim and Graphviz.
#
#   bench/tags_vs_ctags.sh
#
# QUORIX_BUILD names the build folder (build-agreement by default);
# QUORIX_CORPUS the corpus folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${QUORIX_BUILD:-$root/build-agreement}"
corpus="${QUORIX_CORPUS:-$here/corpus}"
. "$here/agreement_build.sh"
build_for_agreement "$build" 6 quorix work_file_of quorix_config
quorix="$build/quorix"
config="$build/QUORIX.CFG"
tree="$corpus/lua/src"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
ulimit -f 4000000

cp "$tree"/*.c "$tree"/*.h "$scratch/"
cd "$scratch"
timeout 600 "$quorix" --config="$config" --modern --define=LUA_COMPAT_5_3 --define=LUA_USE_LINUX \
  --tags=quorix.tags --dot=calls.dot '*.c' >/dev/null
timeout 600 ctags --options=NONE -f ctags.tags --languages=C --fields=+n *.c *.h 2>/dev/null
for source in *.c; do
  timeout 60 "$build/bench/work_file_of" "$config" "$source" "$source.work" check -DLUA_COMPAT_5_3 -DLUA_USE_LINUX \
    >/dev/null 2>&1 || true
done
# The functions ctags defines in the .c files, each name once.
awk -F'\t' '!/^!_TAG_/ && $4 == "f" && $2 ~ /\.c$/ {print $1}' ctags.tags | LC_ALL=C sort -u > names
echo "$(wc -l < names) function names of Lua (ctags)"

# land TAGS OUT: where :tag NAME lands for every name, one "name file:line" a line.
land() {
  cat > land.vim <<VIM
set nocompatible
set tags=./$1
set shortmess+=A
let s:out = []
for s:name in readfile('names')
  try
    execute 'silent tag ' . s:name
    call add(s:out, s:name . ' ' . expand('%:t') . ':' . line('.'))
  catch
    call add(s:out, s:name . ' none')
  endtry
endfor
call writefile(s:out, '$2')
qa!
VIM
  timeout 600 vim -es -N -u NONE -i NONE -n -S land.vim </dev/null >/dev/null 2>&1 || true
}
land quorix.tags quorix.landed
land ctags.tags ctags.landed
python3 - <<'PY'
quorix = dict(line.split(" ", 1) for line in open("quorix.landed").read().splitlines())
ctags = dict(line.split(" ", 1) for line in open("ctags.landed").read().splitlines())
def live(place):
    if place == "none":
        return False
    name, line = place.rsplit(":", 1)
    try:
        lines = open(name + ".work", "rb").read().split(b"\n")
    except OSError:
        return True
    n = int(line)
    return n <= len(lines) and lines[n - 1].strip() != b""
same = [n for n in ctags if quorix.get(n) == ctags[n]]
differ = [n for n in ctags if quorix.get(n) != ctags[n]]
dead = [n for n in differ if not live(ctags[n])]
print(f"vim -t lands where ctags' tag lands: {len(same)} of {len(ctags)}")
print(f"different: {len(differ)}, of which {len(dead)} where #if leaves ctags' line out")
for n in differ:
    print(f"  {n}: QUORIX {quorix.get(n)}, ctags {ctags[n]}{'  (left out by #if)' if n in dead else ''}")
PY
echo "call graph: $(grep -c ' -> ' calls.dot) edges, $(grep -c 'label=' calls.dot) labels"
start=$(date +%s.%N)
timeout 900 dot -Tsvg calls.dot -o calls.svg
end=$(date +%s.%N)
echo "dot -Tsvg of the whole Lua call graph: $(python3 -c "print(f'{$end - $start:.1f}')") s, $(stat -c %s calls.svg) bytes"
