#!/usr/bin/env bash
# Times QUORIX against the tools people use on the same code, after
# bench/corpus.sh has brought the corpus (bench/corpus/ unless QUORIX_CORPUS
# names another folder), and writes the table to bench/RESULTS.md (or to
# the file QUORIX_RESULTS names).
#
# Each group of commands works on the same files with the same include
# folders (the host compiler's, which the build writes into QUORIX.CFG).
# The commands of a group run in turns, round after round (RUNS rounds, 5
# by default; KERNEL_RUNS for the kernel groups, 3 by default), each round
# starting with another command, and the table shows each command's median
# wall time, its peak memory (the largest resident set of one process, from
# /usr/bin/time) and its time over the QUORIX run the group compares.
#
# Every peer's output goes to files in a scratch folder, and every command
# runs under a time limit and a file-size limit (a full call tree of one
# large file can fill a disk).  Options that this build of QUORIX does not
# have yet are found out by a small probe; their rows say so instead of a
# time.  Where --jobs is there, the script also checks that --jobs=1 and
# the default run write identical bytes, console included.
#
# QUORIX names the program to time; without it a Release build is made in
# build-bench/.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
corpus="${QUORIX_CORPUS:-$here/corpus}"
results="${QUORIX_RESULTS:-$here/RESULTS.md}"
runs="${RUNS:-5}"
kernel_runs="${KERNEL_RUNS:-3}"
cores="$(nproc)"
time_limit="${TIME_LIMIT:-1200}"         # seconds per command
file_limit=$((4 * 1024 * 1024))          # 1 KiB blocks per output file: 4 GiB

for need in sqlite/sqlite3.c lua/src/lapi.c zlib/zlib.h linux/compile_commands.json; do
  [ -e "$corpus/$need" ] || { echo "compare.sh: $corpus/$need is missing; run bench/corpus.sh first" >&2; exit 1; }
done
missing=()
for tool in cscope ctags cflow gcc python3 gtags dot sqlite3; do command -v "$tool" >/dev/null || missing+=("$tool"); done
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  pkgs=()
  for m in "${missing[@]}"; do
    case "$m" in ctags) pkgs+=(universal-ctags) ;; gtags) pkgs+=(global) ;; dot) pkgs+=(graphviz) ;; *) pkgs+=("$m") ;; esac
  done
  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${pkgs[@]}" || exit 1
fi

if [ -z "${QUORIX:-}" ]; then
  cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
    cmake --build "$root/build-bench" --target quorix quorix_config >/dev/null || exit 1
  QUORIX="$root/build-bench/quorix"
fi
quorix="$(cd "$(dirname "$QUORIX")" && pwd)/$(basename "$QUORIX")"
[ -f "$(dirname "$quorix")/QUORIX.CFG" ] || { echo "compare.sh: no QUORIX.CFG beside $quorix" >&2; exit 1; }

scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorix-compare.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

# --- Which of the project options this build has -------------------------
probe="$scratch/probe"
mkdir -p "$probe/in/sub" "$probe/out"
printf 'int helper(void) { return 1; }\n' > "$probe/in/sub/deep.c"
printf 'int helper(void);\nint top(void) { return helper(); }\n' > "$probe/in/top.c"
printf '[{"directory": "%s", "file": "sub/deep.c", "arguments": ["cc", "-c", "sub/deep.c"]}]\n' "$probe/in" \
  > "$probe/cc.json"
has_recursive=no
(cd "$probe" && "$quorix" --recursive -iin/ -oout/ -d '*.c' >/dev/null 2>&1) &&
  grep -aq deep "$probe/out/QUORIX.DEF" 2>/dev/null && has_recursive=yes
rm -rf "$probe/out" && mkdir -p "$probe/out"
has_compile_commands=no
(cd "$probe" && "$quorix" --compile-commands=cc.json -oout/ -d >/dev/null 2>&1) &&
  grep -aq helper "$probe/out/QUORIX.DEF" 2>/dev/null && has_compile_commands=yes
has_jobs=no
"$quorix" --help 2>/dev/null | grep -q -- --jobs && has_jobs=yes
has_db=no
query="$(dirname "$quorix")/quorix-query"
"$quorix" --help 2>/dev/null | grep -q -- --db && [ -x "$query" ] && has_db=yes
has_html=no
"$quorix" --help 2>/dev/null | grep -q -- --html && has_html=yes
has_metrics=no
"$quorix" --help 2>/dev/null | grep -q -- --metrics && has_metrics=yes

# --- The corpus as each tool takes it -------------------------------------
lua_files="$(cd "$corpus/lua/src" && ls -- *.c | LC_ALL=C sort | tr '\n' ' ')"
zlib_files="$(cd "$corpus/zlib" && ls -- *.c | LC_ALL=C sort | tr '\n' ' ')"
linux="$corpus/linux"

# The kernel's kernel/, mm/ and fs/ext4/ folders as a plain tree of their
# .c and .h files, and that tree copied twice and four times.
ktree="$scratch/ktree"
mkdir -p "$ktree/1/linux"
(cd "$linux" && find kernel mm fs/ext4 -name '*.[ch]' -type f -print0 | tar -cf - --null -T -) |
  tar -xf - -C "$ktree/1/linux"
for n in 2 4; do
  for i in $(seq 1 "$n"); do mkdir -p "$ktree/$n/copy$i" && cp -r "$ktree/1/linux" "$ktree/$n/copy$i/"; done
done
ktree_c_files="$(cd "$ktree/1/linux" && find . -name '*.c' | wc -l)"

# The compile commands as gcc -E commands writing nothing but to /dev/null:
# -c and -o go, and so do the options that would write dependency files
# into the kernel tree.
python3 "$here/gcc_preprocess_commands.py" "$linux/compile_commands.json" > "$scratch/kernel.cmds"
kernel_entries="$(wc -l < "$scratch/kernel.cmds")"
gcc_list() {  # folder files...: one gcc -E command per file
  local dir="$1"; shift
  for f in "$@"; do printf 'cd %q && gcc -E -o /dev/null %q\n' "$dir" "$f"; done
}
# shellcheck disable=SC2086
gcc_list "$corpus/lua/src" $lua_files > "$scratch/lua.cmds"
gcc_list "$corpus/sqlite" sqlite3.c > "$scratch/sqlite.cmds"
# shellcheck disable=SC2086
gcc_list "$corpus/zlib" $zlib_files > "$scratch/zlib.cmds"
serial() { echo "bash $scratch/$1.cmds"; }
parallel() { echo "xargs -d '\\n' -P $cores -I{} bash -c '{}' < $scratch/$1.cmds"; }

# --- Timing ---------------------------------------------------------------
# A case is a command run by bash in a folder of its own whose out/ is made
# empty before each run.  run_case leaves the median seconds, the peak KiB
# and the exit status of every run in files of the case's folder.
declare -A CMD
# Cases whose runs follow one another in the same folder, as a user reruns
# after an edit: their outputs stay between rounds (the incremental runs).
declare -A KEEP_OUT
add_case() { CMD[$1]="$2"; mkdir -p "$scratch/case/$1"; }
run_once() {  # case
  local d="$scratch/case/$1"
  [ -n "${KEEP_OUT[$1]:-}" ] || rm -rf "$d/out"
  mkdir -p "$d/out"
  local t0=$EPOCHREALTIME
  (cd "$d" && ulimit -f "$file_limit" &&
     exec timeout "$time_limit" /usr/bin/time -f %M -o "$d/mem" bash -c "${CMD[$1]}") >"$d/stdout" 2>"$d/stderr"
  local status=$?
  local t1=$EPOCHREALTIME
  echo $(( ${t1/./} - ${t0/./} )) >> "$d/times"
  tail -n 1 "$d/mem" >> "$d/mems" 2>/dev/null
  echo "$status" >> "$d/statuses"
}
measure() {  # rounds case...: the cases in turns, each round starting one further
  local rounds=$1; shift
  local cases=("$@") n=$# r i
  for ((r = 0; r < rounds; r++)); do
    for ((i = 0; i < n; i++)); do run_once "${cases[$(( (r + i) % n ))]}"; done
  done
}
site_kb() { du -sk "$scratch/case/$1/out/$2" 2>/dev/null | cut -f1; }  # case folder: the last run's size
median_s() { sort -n "$scratch/case/$1/times" | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2; printf "%.3f", m/1e6}'; }
peak_mb() { sort -n "$scratch/case/$1/mems" | tail -n 1 | awk '{printf "%.0f", $1/1024}'; }
failed() { grep -qv '^0$' "$scratch/case/$1/statuses"; }

rows=()
targets=()
row() {  # corpus label case [base case]
  local corpus_name=$1 label=$2 id=$3 base=${4:-}
  if failed "$id"; then
    rows+=("| $corpus_name | $label | failed (exit $(grep -v '^0$' "$scratch/case/$id/statuses" | head -1)) | | |")
    return
  fi
  local t m ratio=""
  t=$(median_s "$id"); m=$(peak_mb "$id")
  if [ -n "$base" ] && ! failed "$base"; then
    ratio=$(awk -v a="$(median_s "$base")" -v b="$t" 'BEGIN { printf "%.2f", a / b }')
  fi
  rows+=("| $corpus_name | $label | $t | $m | $ratio |")
}
not_run() { rows+=("| $1 | $2 | not run: needs $3 | | |"); }
target() {  # text quorix-case peer-case limit
  local text=$1 q=$2 p=$3 limit=$4
  if failed "$q" || failed "$p"; then targets+=("| $text | | ≤ $limit× | not measured |"); return; fi
  local r
  r=$(awk -v a="$(median_s "$q")" -v b="$(median_s "$p")" 'BEGIN { printf "%.2f", a / b }')
  local verdict=met
  awk -v r="$r" -v l="$limit" 'BEGIN { exit !(r > l) }' && verdict="not met"
  targets+=("| $text | $r× | ≤ $limit× | $verdict |")
}
same_bytes() {  # label command-jobs-1 command-default folder
  local label=$1 one=$2 all=$3
  local d="$scratch/same/$label"
  mkdir -p "$d/one/out" "$d/all/out"
  (cd "$d/one" && ulimit -f "$file_limit" && timeout "$time_limit" bash -c "$one" > console 2>&1; echo $? > status)
  (cd "$d/all" && ulimit -f "$file_limit" && timeout "$time_limit" bash -c "$all" > console 2>&1; echo $? > status)
  if diff -r "$d/one" "$d/all" >/dev/null; then
    targets+=("| --jobs=1 and the default write identical bytes: $label | identical | identical | met |")
  else
    targets+=("| --jobs=1 and the default write identical bytes: $label | differ | identical | not met |")
  fi
  rm -rf "$d"
}

q="$quorix"
# Every output but the call tree, the check report included: the same
# letters in every group.
all_but_t="-dunxXmIE"

# Lua: 34 files.
add_case lua_q   "$q $all_but_t -i$corpus/lua/src/ -oout/ '*.c'"
add_case lua_qt  "$q -t3 -i$corpus/lua/src/ -oout/ '*.c'"
add_case lua_cs  "cd $corpus/lua/src && cscope -b -k -u -f $scratch/case/lua_cs/out/cscope.out $lua_files"
add_case lua_ct  "cd $corpus/lua/src && ctags -f $scratch/case/lua_ct/out/tags $lua_files"
add_case lua_cf  "cd $corpus/lua/src && cflow -d 3 $lua_files > $scratch/case/lua_cf/out/cflow.txt"
add_case lua_ge  "$(serial lua)"
add_case lua_gp  "$(parallel lua)"
measure "$runs" lua_q lua_qt lua_cs lua_ct lua_cf lua_ge lua_gp
row Lua "quorix $all_but_t" lua_q
row Lua "quorix -t3" lua_qt
row Lua "cscope -b -k -u" lua_cs lua_q
row Lua "ctags" lua_ct lua_q
row Lua "cflow -d 3" lua_cf lua_q
row Lua "gcc -E, serially" lua_ge lua_q
row Lua "gcc -E, xargs -P $cores" lua_gp lua_q
target "Lua, $all_but_t against parallel gcc -E" lua_q lua_gp 0.5
target "Lua, $all_but_t against cscope" lua_q lua_cs 1.5

# The site (--html) against GNU GLOBAL's gtags and htags on Lua: the site
# with the outputs it reads (-d for the functions, -x for the identifiers),
# and the hypertext of htags with its symbol, call and include pages (the
# tag files go into the case's out/, not into the corpus).
if [ "$has_html" = yes ]; then
  add_case lua_qh "$q -dx --html=out/site -i$corpus/lua/src/ -oout/ '*.c'"
  add_case lua_gl "cd $corpus/lua/src && gtags $scratch/case/lua_gl/out && htags -d $scratch/case/lua_gl/out -sanohITv -t Lua $scratch/case/lua_gl/out"
  measure "$runs" lua_qh lua_gl
  row Lua "quorix -dx --html" lua_qh
  row Lua "gtags + htags -sanohITv" lua_gl lua_qh
  target "Lua, -dx --html against gtags + htags -sanohITv" lua_qh lua_gl 1.0
  q_kb=$(site_kb lua_qh site); g_kb=$(site_kb lua_gl HTML)
  if [ -n "$q_kb" ] && [ -n "$g_kb" ]; then
    verdict=met; [ "$q_kb" -lt "$g_kb" ] || verdict="not met"
    targets+=("| Lua, the site's size against htags' (du) | $((q_kb / 1024)) MB | < $((g_kb / 1024)) MB | $verdict |")
  fi
else
  not_run Lua "quorix -dx --html" --html
fi

# SQLite: the amalgamation, one file of 265,000 lines.
add_case sq_qx "$q -x -i$corpus/sqlite/ -oout/ sqlite3.c"
add_case sq_q  "$q $all_but_t -i$corpus/sqlite/ -oout/ sqlite3.c"
add_case sq_qt "$q -t3 -i$corpus/sqlite/ -oout/ sqlite3.c"
add_case sq_cs "cd $corpus/sqlite && cscope -b -k -u -f $scratch/case/sq_cs/out/cscope.out sqlite3.c"
add_case sq_ct "cd $corpus/sqlite && ctags -f $scratch/case/sq_ct/out/tags sqlite3.c"
add_case sq_cf "cd $corpus/sqlite && cflow -d 3 sqlite3.c > $scratch/case/sq_cf/out/cflow.txt"
add_case sq_ge "$(serial sqlite)"
measure "$runs" sq_qx sq_q sq_qt sq_cs sq_ct sq_cf sq_ge
row SQLite "quorix -x" sq_qx
row SQLite "quorix $all_but_t" sq_q
row SQLite "quorix -t3" sq_qt
row SQLite "cscope -b -k -u" sq_cs sq_q
row SQLite "ctags" sq_ct sq_q
row SQLite "cflow -d 3" sq_cf sq_q
row SQLite "gcc -E" sq_ge sq_q
target "SQLite, -x against cscope" sq_qx sq_cs 0.7
target "SQLite, $all_but_t against cscope" sq_q sq_cs 1.0

# zlib: 15 files.
add_case zl_q  "$q $all_but_t -i$corpus/zlib/ -oout/ '*.c'"
add_case zl_qt "$q -t3 -i$corpus/zlib/ -oout/ '*.c'"
add_case zl_cs "cd $corpus/zlib && cscope -b -k -u -f $scratch/case/zl_cs/out/cscope.out $zlib_files"
add_case zl_ct "cd $corpus/zlib && ctags -f $scratch/case/zl_ct/out/tags $zlib_files"
add_case zl_cf "cd $corpus/zlib && cflow -d 3 $zlib_files > $scratch/case/zl_cf/out/cflow.txt"
add_case zl_ge "$(serial zlib)"
add_case zl_gp "$(parallel zlib)"
measure "$runs" zl_q zl_qt zl_cs zl_ct zl_cf zl_ge zl_gp
row zlib "quorix $all_but_t" zl_q
row zlib "quorix -t3" zl_qt
row zlib "cscope -b -k -u" zl_cs zl_q
row zlib "ctags" zl_ct zl_q
row zlib "cflow -d 3" zl_cf zl_q
row zlib "gcc -E, serially" zl_ge zl_q
row zlib "gcc -E, xargs -P $cores" zl_gp zl_q

# The kernel folders through their compile commands, each file with its own
# include folders and defines.
kcc="Kernel ($kernel_entries compile commands)"
add_case k_ge "$(serial kernel)"
add_case k_gp "$(parallel kernel)"
if [ "$has_compile_commands" = yes ]; then
  add_case k_q "$q $all_but_t --compile-commands=$linux/compile_commands.json -oout/"
  add_case k_qt "$q -t3 --compile-commands=$linux/compile_commands.json -oout/"
  k_cases=(k_q k_qt k_ge k_gp)
  if [ "$has_db" = yes ]; then
    add_case k_qdb "$q $all_but_t --db=out/QUORIX.DB --compile-commands=$linux/compile_commands.json -oout/"
    k_cases+=(k_qdb)
  fi
  if [ "$has_jobs" = yes ]; then
    add_case k_q1 "$q --jobs=1 $all_but_t --compile-commands=$linux/compile_commands.json -oout/"
    k_cases+=(k_q1)
  fi
  if [ "$has_html" = yes ]; then
    add_case k_qh "$q $all_but_t --html=out/site --compile-commands=$linux/compile_commands.json -oout/"
    k_cases+=(k_qh)
  fi
  # Incremental runs on the database of a full run, kept beside out/ in the
  # case's folder, with the outputs of the run before left in out/ as a user
  # finds them when running again: nothing changed; one .c file changed
  # (kernel/fork.c); a header of the kernel's own folders changed that a few
  # sources read (the first in path order read by 3 to 6 of them).  The
  # changes are real edits: each of those two cases runs on a copy of the
  # kernel tree of its own made of hard links (cp -al, with its compile
  # commands rewritten to it), and in each round, inside the timed command,
  # the edited file is replaced by a file of its own (never written through
  # its link, which would edit the corpus) that holds the corpus's bytes or
  # those and a line more, the other of the two each round, so that every
  # round has a change that changes rows: a static function that calls
  # nr_processes() at the end of fork.c, a #define at the end of the header.
  if [ "$has_db" = yes ]; then
    cat > "$scratch/edit.sh" <<'EDIT'
f=$1 orig=$2 line=$3
if cmp -s "$f" "$orig"; then rm -f "$f" && cp "$orig" "$f" && printf '%s\n' "$line" >> "$f"
else rm -f "$f" && cp "$orig" "$f"; fi
EDIT
    for c in k_qi1 k_qih; do
      mkdir -p "$scratch/case/$c"
      # A copy of its own where hard links cannot be made (another file system).
      cp -al "$linux" "$scratch/case/$c/linux" 2>/dev/null || { rm -rf "$scratch/case/$c/linux"; cp -a "$linux" "$scratch/case/$c/linux"; }
      python3 -c 'import sys; t = open(sys.argv[1]).read(); sys.stdout.write(t.replace(sys.argv[2], sys.argv[3]))' \
        "$linux/compile_commands.json" "$linux" "$scratch/case/$c/linux" > "$scratch/case/$c/compile_commands.json"
    done
    k_inc="$q $all_but_t --db=QUORIX.DB --compile-commands=$linux/compile_commands.json -oout/"
    k_inc_copy="$q $all_but_t --db=QUORIX.DB --compile-commands=compile_commands.json -oout/"
    for c in k_qi0 k_qi1 k_qih; do
      mkdir -p "$scratch/case/$c/out"
      inc=$k_inc; [ "$c" = k_qi0 ] || inc=$k_inc_copy
      (cd "$scratch/case/$c" && ulimit -f "$file_limit" && timeout "$time_limit" bash -c "$inc" >/dev/null 2>&1)
    done
    k_copy="$scratch/case/k_qih/linux"
    k_header=$(sqlite3 "$scratch/case/k_qih/QUORIX.DB" "SELECT f.path FROM files f JOIN files_read r ON r.file = f.id
      JOIN sources s ON s.id = r.source WHERE r.file != s.file AND f.path GLOB '*.h'
      AND f.path NOT GLOB '*/include/*' AND f.path NOT GLOB '*/arch/*' GROUP BY f.id
      HAVING count(*) BETWEEN 3 AND 6 ORDER BY f.path LIMIT 1")
    k_header_sources=$(sqlite3 "$scratch/case/k_qih/QUORIX.DB" "SELECT count(*) FROM files_read
      WHERE file = (SELECT id FROM files WHERE path = '$k_header')")
    k_header=${k_header#"$k_copy"/}
    add_case k_qi0 "$k_inc"
    add_case k_qi1 "bash $scratch/edit.sh linux/kernel/fork.c $linux/kernel/fork.c \
      'static int quorix_bench_edit(void) { return nr_processes(); }' && $k_inc_copy"
    add_case k_qih "bash $scratch/edit.sh linux/$k_header $linux/$k_header '#define QUORIX_BENCH_EDIT 1' && $k_inc_copy"
    k_cases+=(k_qi0 k_qi1 k_qih)
    KEEP_OUT[k_qi0]=1 KEEP_OUT[k_qi1]=1 KEEP_OUT[k_qih]=1
  fi
  if [ "$has_metrics" = yes ]; then
    add_case k_qm "$q $all_but_t --metrics=out/metrics.csv --compile-commands=$linux/compile_commands.json -oout/"
    k_cases+=(k_qm)
  fi
  measure "$kernel_runs" "${k_cases[@]}"
  row "$kcc" "quorix $all_but_t" k_q
  if [ "$has_html" = yes ]; then
    row "$kcc" "quorix $all_but_t --html" k_qh
    target "Kernel compile commands, the site (--html) against the run without it" k_qh k_q 1.5
    k_files=$(find "$scratch/case/k_qh/out/site" -type f 2>/dev/null | wc -l)
    targets+=("| Kernel compile commands, the site's size (du) and files | $(( $(site_kb k_qh site) / 1024 )) MB, $k_files files | reported | |")
  fi
  row "$kcc" "quorix -t3" k_qt
  if [ "$has_db" = yes ]; then row "$kcc" "quorix $all_but_t --db" k_qdb k_q; else not_run "$kcc" "quorix $all_but_t --db" --db; fi
  if [ "$has_jobs" = yes ]; then row "$kcc" "quorix --jobs=1 $all_but_t" k_q1; else not_run "$kcc" "quorix --jobs=1 $all_but_t" --jobs; fi
  if [ "$has_metrics" = yes ]; then row "$kcc" "quorix $all_but_t --metrics" k_qm k_q; else not_run "$kcc" "quorix $all_but_t --metrics" --metrics; fi
  row "$kcc" "gcc -E, serially" k_ge k_q
  row "$kcc" "gcc -E, xargs -P $cores" k_gp k_q
  target "Kernel compile commands, $all_but_t against parallel gcc -E" k_q k_gp 0.3
  [ "$has_db" = yes ] && target "Kernel compile commands, $all_but_t --db against the run without it" k_qdb k_q 1.3
  if [ "$has_db" = yes ]; then
    row "$kcc" "quorix $all_but_t --db, again with nothing changed" k_qi0 k_qdb
    row "$kcc" "quorix $all_but_t --db, again after one .c file changed" k_qi1 k_qdb
    row "$kcc" "quorix $all_but_t --db, again after $k_header changed ($k_header_sources sources)" k_qih k_qdb
    target "Kernel database, again with nothing changed against the full --db run" k_qi0 k_qdb 0.05
    target "Kernel database, again after one .c file changed against the full --db run" k_qi1 k_qdb 0.1
    # The one .c file's allowance, and each further source's share of the
    # full run.
    k_share=$(awk -v n="$k_header_sources" -v t="$kernel_entries" 'BEGIN { printf "%.2f", 0.1 + (n - 1) / t }')
    target "Kernel database, again after a header of $k_header_sources sources changed against the full --db run" \
      k_qih k_qdb "$k_share"
    # What the incremental run leaves is what the full run leaves.
    if diff -r -x 'QUORIX.DB*' "$scratch/case/k_qdb/out" "$scratch/case/k_qi0/out" >/dev/null &&
       cmp -s "$scratch/case/k_qdb/stdout" "$scratch/case/k_qi0/stdout"; then
      targets+=("| Kernel database, the run with nothing changed writes the full run's bytes | identical | identical | met |")
    else
      targets+=("| Kernel database, the run with nothing changed writes the full run's bytes | differ | identical | not met |")
    fi
  fi
  [ "$has_jobs" = yes ] && target "Kernel compile commands, --jobs=1 against serial gcc -E" k_q1 k_ge 1.0
  [ "$has_metrics" = yes ] && target "Kernel compile commands, $all_but_t --metrics against $all_but_t" k_qm k_q 1.05
  peak=$(peak_mb k_q)
  if failed k_q; then targets+=("| Kernel compile commands, peak memory | | < 1024 MB | not measured |")
  elif [ "$peak" -lt 1024 ]; then targets+=("| Kernel compile commands, peak memory | $peak MB | < 1024 MB | met |")
  else targets+=("| Kernel compile commands, peak memory | $peak MB | < 1024 MB | not met |"); fi
else
  measure "$kernel_runs" k_ge k_gp
  not_run "$kcc" "quorix $all_but_t" --compile-commands
  not_run "$kcc" "quorix -t3" --compile-commands
  not_run "$kcc" "quorix --jobs=1 $all_but_t" "--compile-commands, --jobs"
  row "$kcc" "gcc -E, serially" k_ge
  row "$kcc" "gcc -E, xargs -P $cores" k_gp
fi

# The same folders as a plain tree, no include folders: what cscope sees.
# The classic preprocessor cannot take the kernel (a literal of
# kernel/bpf/preload/iterators/iterators.lskel.h is longer than its text
# area, which ends the run), so the tree runs with --modern, and with a copy
# of QUORIX.CFG whose [include] section is empty.
ktc="Kernel tree ($ktree_c_files .c files)"
tree_cfg="$scratch/tree.cfg"
awk '/^\[/ { in_include = ($0 == "[include]") } !in_include || $0 == "[include]"' \
  "$(dirname "$quorix")/QUORIX.CFG" > "$tree_cfg"
tq="$q --modern --config=$tree_cfg"
add_case kt_cs "cd $ktree/1 && cscope -b -k -u -R -f $scratch/case/kt_cs/out/cscope.out"
add_case kt_ct "cd $ktree/1 && ctags -R -f $scratch/case/kt_ct/out/tags ."
if [ "$has_recursive" = yes ]; then
  add_case kt_q  "$tq $all_but_t --recursive -i$ktree/1/ -oout/ '*.c'"
  add_case kt_q2 "$tq $all_but_t --recursive -i$ktree/2/ -oout/ '*.c'"
  add_case kt_q4 "$tq $all_but_t --recursive -i$ktree/4/ -oout/ '*.c'"
  measure "$kernel_runs" kt_q kt_q2 kt_q4 kt_cs kt_ct
  row "$ktc" "quorix --modern $all_but_t --recursive" kt_q
  row "$ktc" "the tree copied 2×" kt_q2
  row "$ktc" "the tree copied 4×" kt_q4
  row "$ktc" "cscope -b -k -u -R" kt_cs kt_q
  row "$ktc" "ctags -R" kt_ct kt_q
  target "Kernel tree, --modern $all_but_t against cscope -R" kt_q kt_cs 1.0
  if ! failed kt_q && ! failed kt_q2 && ! failed kt_q4; then
    # Linear: each copy's time over one copy's within a tenth of the count.
    lin=$(awk -v a="$(median_s kt_q)" -v b="$(median_s kt_q2)" -v c="$(median_s kt_q4)" \
          'BEGIN { printf "%.2f / %.2f", b / a, c / a }')
    verdict=$(awk -v a="$(median_s kt_q)" -v b="$(median_s kt_q2)" -v c="$(median_s kt_q4)" \
          'BEGIN { print (b / a <= 2.2 && c / a <= 4.4) ? "met" : "not met" }')
    targets+=("| Kernel tree copied 2× / 4×, time over one copy | $lin | ≤ 2.2 / 4.4 (linear) | $verdict |")
  fi
else
  measure "$kernel_runs" kt_cs kt_ct
  not_run "$ktc" "quorix $all_but_t --recursive" --recursive
  not_run "$ktc" "the tree copied 2× and 4×" --recursive
  row "$ktc" "cscope -b -k -u -R" kt_cs
  row "$ktc" "ctags -R" kt_ct
fi

# The project index of the whole kernel tree (every .c file, no include
# folders, as cscope -k sees it) against cscope's database of the same
# tree: its size, and how fast quorix-query answers from it
# (bench/query_bench.py: 20 names per kind).  One round: the run takes
# minutes.  WHOLE_KERNEL=no leaves the group out.
query_rows=()
kwc="Kernel, whole tree"
if [ "$has_db" = yes ] && [ "${WHOLE_KERNEL:-yes}" != no ]; then
  add_case kw_qdb "$tq -C -dxm --db=out/KERNEL.DB --recursive -i$linux/ -oout/ '*.c'"
  add_case kw_cs "cd $scratch/case/kw_cs/out && cscope -b -k -u -R -s $linux -f cscope.out"
  measure 1 kw_qdb kw_cs
  row "$kwc" "quorix --modern -C -dxm --db --recursive" kw_qdb
  row "$kwc" "cscope -b -k -u -R" kw_cs kw_qdb
  if ! failed kw_qdb && ! failed kw_cs; then
    db_mb=$(( $(stat -c %s "$scratch/case/kw_qdb/out/KERNEL.DB") / 1048576 ))
    cs_mb=$(( $(stat -c %s "$scratch/case/kw_cs/out/cscope.out") / 1048576 ))
    verdict=met; [ "$db_mb" -gt "$cs_mb" ] && verdict="not met"
    targets+=("| Whole kernel tree, database size against cscope.out ($cs_mb MB) | $db_mb MB | ≤ $cs_mb MB | $verdict |")
    while IFS= read -r line; do query_rows+=("$line"); done \
      < <(python3 "$here/query_bench.py" "$query" "$scratch/case/kw_qdb/out/KERNEL.DB")
    for line in "${query_rows[@]}"; do
      kind=$(echo "$line" | awk -F'|' '{gsub(/ /, "", $2); print $2}')
      case "$kind" in KIND|---|"") continue ;; esac
      for col in 3 6; do
        ms=$(echo "$line" | awk -F'|' -v c="$col" '{gsub(/ /, "", $c); print $c}')
        [ "$ms" = "-" ] && continue
        how="quorix-query $kind"; [ "$col" = 6 ] && how="line protocol, $kind"
        verdict=$(awk -v m="$ms" 'BEGIN { print (m < 50) ? "met" : "not met" }')
        targets+=("| Whole kernel tree, $how, median of 20 names | $ms ms | < 50 ms | $verdict |")
      done
    done
  fi
else
  not_run "$kwc" "quorix --db --recursive and quorix-query" "--db and quorix-query (or WHOLE_KERNEL=no)"
fi

# The whole kernel tree as it stands, no include folders, and the first
# half of its top folders (in byte order) to show how the time grows.
# cscope and ctags read the same folders (cscope its .c and .h files).
wt="Whole kernel tree ($(cd "$linux" && find . -name '*.c' -type f | wc -l) .c files)"
mapfile -t top_folders < <(cd "$linux" && find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%P\n' | LC_ALL=C sort)
half_folders=("${top_folders[@]:0:$(( ${#top_folders[@]} / 2 ))}")
half_patterns=""
for f in "${half_folders[@]}"; do half_patterns+=" '$f/*.c'"; done
# cscope -R reads the current folder too; the half is given as a list.
(cd "$linux" && find "${half_folders[@]}" -name '*.[ch]' -type f) > "$scratch/half.files"
add_case wt_cs "cd $linux && cscope -b -k -u -R -f $scratch/case/wt_cs/out/cscope.out"
add_case wt_ct "cd $linux && ctags -R -f $scratch/case/wt_ct/out/tags ."
add_case wh_cs "cd $linux && cscope -b -k -u -i $scratch/half.files -f $scratch/case/wh_cs/out/cscope.out"
if [ "$has_recursive" = yes ]; then
  add_case wt_q "$tq $all_but_t --recursive -i$linux/ -oout/ '*.c'"
  add_case wh_q "$tq $all_but_t --recursive -i$linux/ -oout/$half_patterns"
  measure "$kernel_runs" wt_q wh_q wt_cs wt_ct wh_cs
  # A source of the tree that QUORIX cannot take ends that source only
  # (--modern implies --keep-going): the run ends with status 1 and a line
  # saying how many.  Such a run still counts here.
  for c in wt_q wh_q; do
    grep -aqF "$(printf '\x8c\xc2\x82\xcc\x83\x5c')" "$scratch/case/$c/stdout" && sed -i 's/^1$/0/' "$scratch/case/$c/statuses"
  done
  row "$wt" "quorix --modern $all_but_t --recursive" wt_q
  row "$wt" "the first half of the top folders (${#half_folders[@]} of ${#top_folders[@]})" wh_q
  row "$wt" "cscope -b -k -u -R" wt_cs wt_q
  row "$wt" "ctags -R" wt_ct wt_q
  row "$wt" "cscope -b -k -u -R, the first half" wh_cs wh_q
  target "Whole kernel tree, --modern $all_but_t against cscope -R" wt_q wt_cs 1.0
  target "Whole kernel tree, the first half over the whole" wh_q wt_q 0.55
  peak=$(peak_mb wt_q)
  if failed wt_q; then targets+=("| Whole kernel tree, peak memory | | ≤ 1024 MB | not measured |")
  elif [ "$peak" -le 1024 ]; then targets+=("| Whole kernel tree, peak memory | $peak MB | ≤ 1024 MB | met |")
  else targets+=("| Whole kernel tree, peak memory | $peak MB | ≤ 1024 MB | not met |"); fi
else
  measure "$kernel_runs" wt_cs wt_ct wh_cs
  not_run "$wt" "quorix $all_but_t --recursive" --recursive
  row "$wt" "cscope -b -k -u -R" wt_cs
  row "$wt" "ctags -R" wt_ct
  row "$wt" "cscope -b -k -u -R, the first half" wh_cs
fi

# --jobs=1 against the default: the same bytes.
if [ "$has_jobs" = yes ]; then
  same_bytes Lua "$q --jobs=1 $all_but_t -t -i$corpus/lua/src/ -oout/ '*.c'" "$q $all_but_t -t -i$corpus/lua/src/ -oout/ '*.c'"
  same_bytes zlib "$q --jobs=1 $all_but_t -t -E -i$corpus/zlib/ -oout/ '*.c'" "$q $all_but_t -t -E -i$corpus/zlib/ -oout/ '*.c'"
  same_bytes SQLite "$q --jobs=1 $all_but_t -t3 -i$corpus/sqlite/ -oout/ sqlite3.c" "$q $all_but_t -t3 -i$corpus/sqlite/ -oout/ sqlite3.c"
  if [ "$has_compile_commands" = yes ]; then
    same_bytes "kernel compile commands" "$q --jobs=1 $all_but_t -t3 --compile-commands=$linux/compile_commands.json -oout/" \
      "$q $all_but_t -t3 --compile-commands=$linux/compile_commands.json -oout/"
  fi
  if [ "$has_recursive" = yes ]; then
    same_bytes "kernel tree" "$tq --jobs=1 $all_but_t --recursive -i$ktree/1/ -oout/ '*.c'" \
      "$tq $all_but_t --recursive -i$ktree/1/ -oout/ '*.c'"
    # Sources that fail in the middle of the tree (--keep-going).
    same_bytes "whole kernel tree" "$tq --jobs=1 $all_but_t --recursive -i$linux/ -oout/ '*.c'" \
      "$tq $all_but_t --recursive -i$linux/ -oout/ '*.c'"
  fi
else
  targets+=("| --jobs=1 and the default write identical bytes | | identical | not run: needs --jobs |")
fi

# --- The table ------------------------------------------------------------
{
  echo "# QUORIX against the tools people use"
  echo
  echo "Written by \`bench/compare.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'), $cores cores"
  echo "($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')), $(gcc --version | head -1)."
  echo "Medians of $runs rounds ($kernel_runs for the kernel groups), the commands of a group in turns;"
  echo "peak memory is the largest resident set of one process.  \"QUORIX over it\" is the"
  echo "time of the group's QUORIX run with all outputs but -t (its $all_but_t row) over the"
  echo "command's time."
  echo
  echo "| Corpus | Command | Median s | Peak MB | QUORIX over it |"
  echo "|---|---|---|---|---|"
  printf '%s\n' "${rows[@]}"
  echo
  echo "| Target | Measured | Limit | |"
  echo "|---|---|---|---|"
  printf '%s\n' "${targets[@]}"
  if [ ${#query_rows[@]} -gt 0 ]; then
    echo
    echo "quorix-query on the whole kernel tree's database: milliseconds per question, 20 names a kind"
    echo "(bench/query_bench.py); the line protocol's times are those of one session's commands."
    echo
    printf '%s\n' "${query_rows[@]}"
  fi
} | tee "$results"
