#!/usr/bin/env bash
# Agreement of --modern with the host compiler: for every source of a
# corpus, the set of source lines QUORIX keeps in its work file must equal
# the set of lines `gcc -E` keeps (agreement_lines.py says how both are
# read).  Prints the agreement per file and in total, and names every
# source whose check report holds a message; exits with status 1 when any
# file disagrees.  Not part of CI: it needs the corpus of
# corpus.sh and takes minutes.
#
#   bench/agreement.sh [hello] [sqlite] [lua] [zlib] [linux]   (all when none is named)
#
# hello    a hello-world with <stdio.h>, <stdlib.h>, <string.h> and
#          <pthread.h>; its check report must hold no message either.
# sqlite   the SQLite amalgamation, corpus/sqlite/sqlite3.c.
# lua      Lua's sources, corpus/lua/src/*.c, as its Makefile builds them
#          for Linux (-DLUA_COMPAT_5_3 -DLUA_USE_LINUX).
# zlib     zlib's sources, corpus/zlib/*.c.
# linux    every entry of corpus/linux/compile_commands.json (the kernel's
#          kernel/, mm/ and fs/ext4/ after defconfig), each with its own
#          flags, as --compile-commands reads them; gcc runs the entry's own
#          command (compile_entry.py).
#
# QUORIX_CLASSIC=1 preprocesses as a run without --modern does, to show
# what --modern changes.  QUORIX_BUILD names the build folder (build-agreement by default; it is
# configured with the benchmarks, whose work_file_of helper writes a
# source's work file); QUORIX_CORPUS the corpus folder (bench/corpus).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${QUORIX_BUILD:-$root/build-agreement}"
corpus="${QUORIX_CORPUS:-$here/corpus}"
jobs="${QUORIX_JOBS:-6}"

. "$here/agreement_build.sh"
build_for_agreement "$build" "$jobs" work_file_of quorix_config
tool="$build/bench/work_file_of"
config="$build/QUORIX.CFG"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

status=0
files=0
agreeing=0
reported=0  # sources whose check report holds a message

# quorix_work LABEL SOURCE|--entry=DATABASE:N [ARGS...]: QUORIX's work
# file of the source in $scratch/work, its check report in $scratch/check.ERR;
# false (with the message) when QUORIX ends with a fatal error.
quorix_work() {
  local label="$1" what="$2"
  shift 2
  files=$((files + 1))
  if ! timeout 600 "$tool" "$config" "$what" "$scratch/work" "$scratch/check" ${QUORIX_CLASSIC:+classic} "$@" \
       2>"$scratch/fatal"; then
    echo "$label: QUORIX ended with: $(tr -d '\n' < "$scratch/fatal" | iconv -f CP932 -t UTF-8 -c)"
    status=1
    return 1
  fi
  if [ "$(tail -n +5 "$scratch/check.ERR" | wc -l)" -gt 0 ]; then
    reported=$((reported + 1))
    echo "$label: the check report has $(tail -n +5 "$scratch/check.ERR" | wc -l) messages, the first:" \
         "$(sed -n 5p "$scratch/check.ERR" | iconv -f CP932 -t UTF-8 -c)"
  fi
}

# agree LABEL MAIN_NAME: compares $scratch/work with gcc's $scratch/gcc.i.
agree() {
  if python3 "$here/agreement_lines.py" "$scratch/work" "$scratch/gcc.i" "$2" "$1"; then
    agreeing=$((agreeing + 1))
  else
    status=1
  fi
}

# compare LABEL SOURCE [-DNAME[=VALUE]...]: runs both preprocessors on
# SOURCE with the same macros (gcc in the source's folder) and compares the
# lines they keep.
compare() {
  local label="$1" source="$2"
  shift 2
  quorix_work "$label" "$source" "$@" || return 0
  (cd "$(dirname "$source")" &&
     ulimit -f 4000000 &&
     timeout 600 gcc -E -fdirectives-only "$@" "$(basename "$source")" 2>/dev/null) > "$scratch/gcc.i" || true
  agree "$label" "$(basename "$source")"
}

# compare_entry DATABASE N: the same for entry N of a compilation database.
compare_entry() {
  local database="$1" n="$2"
  local lines directory source
  mapfile -t lines < <(python3 "$here/compile_entry.py" "$database" "$n")
  directory="${lines[0]}"
  source="${lines[1]}"
  quorix_work "$source" "--entry=$database:$n" || return 0
  (cd "$directory" &&
     ulimit -f 4000000 &&
     timeout 600 gcc "${lines[@]:2}" 2>/dev/null) > "$scratch/gcc.i" || true
  agree "$source" "$source"
}

# The check report holds its heading (banner, title, rule) and nothing else.
report_is_clean() {
  local label="$1" report="$2"
  local messages
  messages="$(tail -n +5 "$report" | iconv -f CP932 -t UTF-8 -c)"
  if [ -n "$messages" ]; then
    echo "$label: the check report has messages:"
    echo "$messages" | head -20 | sed 's/^/    /'
    status=1
  else
    echo "$label: the check report has no messages"
  fi
}

run_hello() {
  mkdir -p "$scratch/hello"
  cat > "$scratch/hello/hello.c" <<'C'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <pthread.h>

static void *greet(void *name)
{
    printf("hello, %s\n", (const char *)name);
    return NULL;
}

int main(int argc, char **argv)
{
    pthread_t thread;
    char *name = strdup(argc > 1 ? argv[1] : "world");
    if (pthread_create(&thread, NULL, greet, name) != 0)
        return EXIT_FAILURE;
    pthread_join(thread, NULL);
    free(name);
    return EXIT_SUCCESS;
}
C
  compare hello "$scratch/hello/hello.c"
  report_is_clean hello "$scratch/check.ERR"
}

run_sqlite() {
  local source="$corpus/sqlite/sqlite3.c"
  if [ ! -f "$source" ]; then
    echo "sqlite: $source is missing (bench/corpus.sh brings it)"
    status=1
    return
  fi
  compare sqlite "$source"
}

# run_folder NAME FOLDER [DEFINES...]: every .c file of FOLDER.
run_folder() {
  local name="$1" folder="$2"
  shift 2
  if [ ! -d "$folder" ]; then
    echo "$name: $folder is missing (bench/corpus.sh brings it)"
    status=1
    return
  fi
  local source
  for source in "$folder"/*.c; do
    compare "$name/$(basename "$source")" "$source" "$@"
  done
}

run_linux() {
  local database="$corpus/linux/compile_commands.json"
  if [ ! -f "$database" ]; then
    echo "linux: $database is missing (bench/corpus.sh brings it)"
    status=1
    return
  fi
  local count n
  count="$(python3 "$here/compile_entry.py" "$database" count)"
  for n in $(seq 1 "$count"); do
    compare_entry "$database" "$n"
  done
}

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(hello sqlite lua zlib linux)
for target in "${targets[@]}"; do
  case "$target" in
    hello) run_hello ;;
    sqlite) run_sqlite ;;
    lua) run_folder lua "$corpus/lua/src" -DLUA_COMPAT_5_3 -DLUA_USE_LINUX ;;
    zlib) run_folder zlib "$corpus/zlib" ;;
    linux) run_linux ;;
    *) echo "agreement.sh: unknown corpus $target" >&2; exit 2 ;;
  esac
done
echo "agreement: $agreeing of $files files agree; $reported check reports with messages"
exit $status
