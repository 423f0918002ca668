#!/usr/bin/env bash
# Compares the function metrics of QUORIX with pmccabe on Lua, zlib and
# SQLite (after bench/corpus.sh; QUORIX_CORPUS names the corpus folder):
# for the functions both find, the share whose complexity equals pmccabe's
# traditional McCabe figure and whose line span equals pmccabe's, with the
# differences by category (bench/metrics_agreement.py).  Prints a Markdown
# table, then every difference; a benchmark, not a test.
#
# pmccabe reads every source as it stands, the first group of each #if
# whatever its condition; QUORIX counts the code the preprocessor keeps.
# So a second table gives the same comparison with pmccabe reading the
# code QUORIX keeps: each source's work file (bench/work_file_of), in
# which the lines an #if leaves out, the comments and the literals are
# gone.  Its complexity column compares the counting alone; its line
# numbers are the work file's, so its span column is left out.
#
# QUORIX runs with --modern (the host compiler's predefined macros pick the
# #if branches today's builds take) unless QUORIX_FLAGS says otherwise.
# QUORIX names the program; without it a Release build is made in
# build-bench/.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
corpus="${QUORIX_CORPUS:-$here/corpus}"
time_limit="${TIME_LIMIT:-600}"
file_limit=$((1024 * 1024))  # 1 KiB blocks per output file: 1 GiB

for need in sqlite/sqlite3.c lua/src/lapi.c zlib/zlib.h; do
  [ -e "$corpus/$need" ] || { echo "metrics_agreement.sh: $corpus/$need is missing; run bench/corpus.sh first" >&2; exit 1; }
done
command -v pmccabe >/dev/null || { echo "metrics_agreement.sh: pmccabe is missing (bench/corpus.sh installs it)" >&2; exit 1; }

if [ -z "${QUORIX:-}" ]; then
  cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORIX_BENCH=ON >/dev/null &&
    cmake --build "$root/build-bench" --target quorix quorix_config work_file_of >/dev/null || exit 1
  QUORIX="$root/build-bench/quorix"
fi
quorix="$(cd "$(dirname "$QUORIX")" && pwd)/$(basename "$QUORIX")"
work_file_of="${WORK_FILE_OF:-$(dirname "$quorix")/bench/work_file_of}"
config="$(dirname "$quorix")/QUORIX.CFG"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorix-metrics.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

# label folder file-pattern
compare() {
  local label=$1 folder=$2 pattern=$3 d="$scratch/$1"
  mkdir -p "$d/out"
  (cd "$d" && ulimit -f "$file_limit" &&
    timeout "$time_limit" "$quorix" ${QUORIX_FLAGS---modern} -d --metrics=quorix.csv -i"$folder/" -oout/ "$pattern" >console 2>&1) ||
    { echo "| $label | QUORIX failed |"; return; }
  (cd "$folder" && ulimit -f "$file_limit" && timeout "$time_limit" bash -c "pmccabe $pattern" \
    >"$d/pmccabe.out" 2>"$d/pmccabe.err")
  python3 "$here/metrics_agreement.py" "$label" "$d/quorix.csv" "$d/pmccabe.out" "$folder" >"$d/report"
  head -n 1 "$d/report"
  tail -n +2 "$d/report" >>"$scratch/differences"
}

# label folder file-pattern: pmccabe over the work files of the sources.
compare_kept() {
  local label=$1 folder=$2 pattern=$3 d="$scratch/$1" f
  [ -f "$d/quorix.csv" ] || return
  mkdir -p "$d/kept"
  for f in "$folder"/$pattern; do
    "$work_file_of" "$config" "$f" "$d/kept/$(basename "$f")" "$d/kept/$(basename "${f%.c}")" >/dev/null 2>&1
  done
  (cd "$d/kept" && ulimit -f "$file_limit" && timeout "$time_limit" bash -c "pmccabe $pattern" \
    >"$d/pmccabe-kept.out" 2>/dev/null)
  python3 "$here/metrics_agreement.py" "$label" "$d/quorix.csv" "$d/pmccabe-kept.out" "$folder" >"$d/kept-report"
  head -n 1 "$d/kept-report" | awk -F'|' '{ printf "|%s|%s|%s|%s|\n", $2, $3, $4, $5 }'
}

echo "| Corpus | Functions both find | Complexity equal | Complexity differences | Line span equal | Span differences | No directive inside: complexity equal |"
echo "|---|---|---|---|---|---|---|"
: >"$scratch/differences"
compare Lua "$corpus/lua/src" '*.c'
compare zlib "$corpus/zlib" '*.c'
compare SQLite "$corpus/sqlite" 'sqlite3.c'
echo
echo "pmccabe over the code QUORIX keeps (the work files):"
echo
echo "| Corpus | Functions both find | Complexity equal | Complexity differences |"
echo "|---|---|---|---|"
[ -x "$work_file_of" ] && {
  compare_kept Lua "$corpus/lua/src" '*.c'
  compare_kept zlib "$corpus/zlib" '*.c'
  compare_kept SQLite "$corpus/sqlite" 'sqlite3.c'
}
echo
echo "Differences (category, pmccabe's place, QUORIX's figures vs pmccabe's):"
cat "$scratch/differences"
