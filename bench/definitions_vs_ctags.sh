#!/usr/bin/env bash
# Function definitions of --modern against ctags' on real code nobody here
# wrote: a sample of the kernel tree's sources (300 chosen at random with a
# fixed seed, as a whole-tree run sees them: no include folders), Lua's
# sources or SQLite's one source.  ctags runs as the tree runs it: the
# kernel's scripts/tags.sh gives ctags a list of identifiers to ignore
# (-I), read from that script here; a run without it is measured too.
# definitions_vs_ctags.py says how both tools are read and which
# differences the adjusted figures leave out.  Not part of CI: it needs
# the corpus of corpus.sh.
#
#   bench/definitions_vs_ctags.sh [linux|lua|sqlite] [COUNT] [SEED]
#
# QUORIX_BUILD names the build folder (build-agreement by default, made
# with the benchmarks' work_file_of helper); QUORIX_CORPUS the corpus folder;
# QUORIX_SHOW how many differences of each kind are listed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${QUORIX_BUILD:-$root/build-agreement}"
corpus="${QUORIX_CORPUS:-$here/corpus}"
which="${1:-linux}"
count="${2:-300}"
seed="${3:-20}"

. "$here/agreement_build.sh"
build_for_agreement "$build" 6 quorix work_file_of quorix_config
quorix="$build/quorix"
tool="$build/bench/work_file_of"
config="$build/QUORIX.CFG"

# QUORIX_KEEP names an empty folder that keeps the runs' files for a look.
if [ -n "${QUORIX_KEEP:-}" ]; then
  scratch="$QUORIX_KEEP"
  mkdir -p "$scratch"
else
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
fi
ulimit -f 4000000  # no peer's output grows without bound

case "$which" in
  linux)
    tree="$corpus/linux"
    (cd "$tree" && find . -name '*.c' -type f -printf '%P\n' | LC_ALL=C sort |
       shuf --random-source=<(yes "$seed") -n "$count" | LC_ALL=C sort) > "$scratch/list" ;;
  lua)
    tree="$corpus/lua/src"
    (cd "$tree" && ls *.c) > "$scratch/list" ;;
  sqlite)
    tree="$corpus/sqlite"
    echo sqlite3.c > "$scratch/list" ;;
  *) echo "unknown sample: $which" >&2; exit 2 ;;
esac
echo "$(wc -l < "$scratch/list") sources of $tree"

# The identifiers the tree's own tags script passes to ctags with -I, in
# the one place it passes them (its exuberant() step).
ignore=""
if [ -f "$tree/scripts/tags.sh" ]; then
  ignore="$(sed -n '/^exuberant()/,/^}/p' "$tree/scripts/tags.sh" |
            grep -o -- '-I [^[:space:]\\]*' | sed 's/^-I //' | paste -sd, -)"
  echo "ctags ignores $(tr ',' '\n' <<< "$ignore" | grep -c .) identifiers, as $tree/scripts/tags.sh has it"
fi
ctags_run() {
  timeout 60 ctags --options=NONE "$@" -f - --language-force=C --kinds-C=f --fields=+ne "$source" 2>/dev/null
}

# One run per source, so that a source that ends its run loses only itself.
mkdir -p "$scratch/out" "$scratch/json"
n=0
while IFS= read -r source; do
  n=$((n + 1))
  mkdir -p "$scratch/work/$(dirname "$source")"
  (cd "$tree" && timeout 600 "$quorix" --config="$config" --modern -d -o"$scratch/out/" \
     --json="$scratch/json/$n.json" "$source" >/dev/null 2>&1) || echo "$source: the QUORIX run failed"
  (cd "$tree" && timeout 600 "$tool" "$config" "$source" "$scratch/work/$source.work" "$scratch/check" \
     >/dev/null 2>&1) || echo "$source: no work file"
  (cd "$tree" && if [ -n "$ignore" ]; then ctags_run -I "$ignore"; else ctags_run; fi) \
    >> "$scratch/ctags.tags"
  (cd "$tree" && ctags_run) >> "$scratch/plain.tags"
done < "$scratch/list"
python3 "$here/definitions_vs_ctags.py" "$scratch/list" "$scratch/json" "$scratch/ctags.tags" "$scratch/work" \
  --plain "$scratch/plain.tags" --tree "$tree" --show "${QUORIX_SHOW:-25}"
