#!/usr/bin/env bash
# Times two builds of QUORIX side by side on the corpus (bench/corpus.sh),
# with the peer tool of each group beside them, and checks that both
# builds write the same bytes:
#   bench/beside.sh OLD NEW [group...]
# OLD and NEW are quorix programs (each with its QUORIX.CFG beside it); the
# groups are lua, sqlite, kernel (the compile commands) and tree (the
# kernel's kernel/, mm/ and fs/ext4/ folders as a plain tree, --modern, no
# include folders), all of them by default.  On a machine that others use
# at the same time, timings drift from minute to minute: the commands of a
# group run in turns, round after round (RUNS rounds, 9 by default), each
# round starting with another, and each row is a median of one group's
# rounds, so that every command meets the same load.  Peak memory is the
# largest resident set of one process (/usr/bin/time).  Every command runs
# under a time limit and a file-size limit.
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OLD NEW [lua|sqlite|kernel|tree...]" >&2; exit 2; }
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
old=$(abs "$1")
new=$(abs "$2")
shift 2
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(lua sqlite kernel tree)
here="$(cd "$(dirname "$0")" && pwd)"
corpus="${QUORIX_CORPUS:-$here/corpus}"
runs="${RUNS:-9}"
cores="$(nproc)"
file_limit=$((4 * 1024 * 1024))  # 1 KiB blocks: 4 GiB
for tool in cscope gcc python3; do command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 1; }; done
[ -x /usr/bin/time ] || { echo "$0: /usr/bin/time is missing" >&2; exit 1; }

scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorix-beside.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

# gcc -E over the sources of a group, one command per source.
lua_files="$(cd "$corpus/lua/src" && ls -- *.c | LC_ALL=C sort | tr '\n' ' ')"
for f in $lua_files; do printf 'cd %q && gcc -E -o /dev/null %q\n' "$corpus/lua/src" "$f"; done > "$scratch/lua.cmds"
# The compile commands as gcc -E commands writing nothing but to /dev/null.
python3 "$here/gcc_preprocess_commands.py" "$corpus/linux/compile_commands.json" > "$scratch/kernel.cmds"
parallel_gcc() { echo "xargs -d '\\n' -P $cores -I{} bash -c '{}' < $scratch/$1.cmds"; }

declare -A CMD LABEL
names=()
add() {  # id label command
  CMD[$1]="$3"; LABEL[$1]="$2"; names+=("$1"); mkdir -p "$scratch/case/$1"
}
run_group() {
  local group=$1 r i n=${#names[@]}
  for ((r = 0; r < runs; r++)); do
    for ((i = 0; i < n; i++)); do
      local k=${names[$(( (r + i) % n ))]}
      local d="$scratch/case/$k"
      rm -rf "$d/out" && mkdir -p "$d/out"
      local t0=$EPOCHREALTIME
      (cd "$d" && ulimit -f "$file_limit" &&
         exec timeout 1200 /usr/bin/time -f %M -o "$d/../$k.mem" bash -c "${CMD[$k]}") >"$d/console" 2>&1
      echo $? >> "$d/../$k.statuses"
      local t1=$EPOCHREALTIME
      echo $(( ${t1/./} - ${t0/./} )) >> "$d/../$k.times"
      tail -n 1 "$d/../$k.mem" >> "$d/../$k.mems" 2>/dev/null
    done
  done
  for k in "${names[@]}"; do
    local c="$scratch/case/$k" t m
    t=$(sort -n "$c.times" | awk '{v[NR]=$1} END {printf "%.3f", v[int((NR+1)/2)]/1e6}')
    m=$(sort -n "$c.mems" | tail -n 1 | awk '{printf "%.0f", $1/1024}')
    grep -qv '^0$' "$c.statuses" && t="failed"
    printf '| %s | %s | %s | %s |\n' "$group" "${LABEL[$k]}" "$t" "$m"
  done
  # The last run of each build: the same console and files.
  local same=NO
  diff -r "$scratch/case/old" "$scratch/case/new" >/dev/null && same=yes
  printf '| %s | old and new write the same bytes | %s | |\n' "$group" "$same"
  rm -rf "$scratch/case"
  names=()
}

echo "| Group | Command | Median s | Peak MB |"
echo "|---|---|---|---|"
tree_cfg="$scratch/tree.cfg"
for group in "${groups[@]}"; do
  case $group in
    lua)
      add old "old -dunxXmIE" "$old -dunxXmIE -i$corpus/lua/src/ -oout/ '*.c'"
      add new "new -dunxXmIE" "$new -dunxXmIE -i$corpus/lua/src/ -oout/ '*.c'"
      add cscope "cscope -b -k -u" "cd $corpus/lua/src && cscope -b -k -u -f $scratch/case/cscope/out/cscope.out $lua_files"
      add gcc "gcc -E, xargs -P $cores" "$(parallel_gcc lua)" ;;
    sqlite)
      add old "old -dunxXmIE" "$old -dunxXmIE -i$corpus/sqlite/ -oout/ sqlite3.c"
      add new "new -dunxXmIE" "$new -dunxXmIE -i$corpus/sqlite/ -oout/ sqlite3.c"
      add old_x "old -x" "$old -x -i$corpus/sqlite/ -oout/ sqlite3.c"
      add new_x "new -x" "$new -x -i$corpus/sqlite/ -oout/ sqlite3.c"
      add cscope "cscope -b -k -u" "cd $corpus/sqlite && cscope -b -k -u -f $scratch/case/cscope/out/cscope.out sqlite3.c" ;;
    kernel)
      add old "old -dunxXmIE" "$old -dunxXmIE --compile-commands=$corpus/linux/compile_commands.json -oout/"
      add new "new -dunxXmIE" "$new -dunxXmIE --compile-commands=$corpus/linux/compile_commands.json -oout/"
      add gcc "gcc -E, xargs -P $cores" "$(parallel_gcc kernel)" ;;
    tree)
      if [ ! -d "$scratch/ktree/linux" ]; then
        mkdir -p "$scratch/ktree/linux"
        (cd "$corpus/linux" && find kernel mm fs/ext4 -name '*.[ch]' -type f -print0 | tar -cf - --null -T -) |
          tar -xf - -C "$scratch/ktree/linux"
        awk '/^\[/ { in_include = ($0 == "[include]") } !in_include || $0 == "[include]"' \
          "$(dirname "$new")/QUORIX.CFG" > "$tree_cfg"
      fi
      add old "old --modern -dunxXmIE --recursive" \
        "$old --modern --config=$tree_cfg -dunxXmIE --recursive -i$scratch/ktree/ -oout/ '*.c'"
      add new "new --modern -dunxXmIE --recursive" \
        "$new --modern --config=$tree_cfg -dunxXmIE --recursive -i$scratch/ktree/ -oout/ '*.c'"
      add cscope "cscope -b -k -u -R" "cd $scratch/ktree && cscope -b -k -u -R -f $scratch/case/cscope/out/cscope.out" ;;
    *) echo "$0: no group $group" >&2; exit 2 ;;
  esac
  run_group "$group"
done
echo
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg), $cores cores."
