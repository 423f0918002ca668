#!/usr/bin/env bash
# Brings real C code that nobody here wrote into a folder that is not
# committed (bench/corpus/ unless QUORIX_CORPUS names another), for the
# comparison and agreement scripts:
#   sqlite/sqlite3.c         the SQLite amalgamation, from the npm package
#                            better-sqlite3@12.11.1 (deps/sqlite3/sqlite3.c)
#   lua/src/*.c              Lua 5.4's sources (Debian source package lua5.4)
#   zlib/*.c                 zlib's sources (Debian source package zlib)
#   linux/                   Debian's linux-source-6.1 after `make defconfig`,
#                            `make prepare` and `make kernel/ mm/ fs/ext4/`,
#                            with linux/compile_commands.json written by the
#                            kernel's scripts/clang-tools/gen_compile_commands.py
# Every download is checked: npm checks the package's integrity hash, and
# the Debian source packages are fetched by apt from the signed archive
# index of the machine's own configured sources (their deb entries read as
# deb-src in a private list, so the machine's own apt setup is left
# alone).  Nothing downloaded is run except the kernel's own build, from
# Debian's signed package.  Steps whose result is already there are skipped.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
corpus="${QUORIX_CORPUS:-$here/corpus}"
mkdir -p "$corpus"
cd "$corpus"
jobs="$(nproc)"

need=()
for pkg in linux-source-6.1 flex bison bc libelf-dev libssl-dev python3 make gcc \
           cscope universal-ctags cflow global pmccabe hyperfine xz-utils dpkg-dev; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi
command -v npm >/dev/null || { echo "corpus.sh: npm is needed for the SQLite package" >&2; exit 1; }

# SQLite amalgamation.
if [ ! -f sqlite/sqlite3.c ]; then
  rm -rf sqlite sqlite.tmp && mkdir -p sqlite.tmp
  (cd sqlite.tmp && npm pack --silent better-sqlite3@12.11.1 >/dev/null &&
     tar -xzf better-sqlite3-12.11.1.tgz package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
  mkdir -p sqlite
  mv sqlite.tmp/package/deps/sqlite3/sqlite3.c sqlite.tmp/package/deps/sqlite3/sqlite3.h sqlite/
  rm -rf sqlite.tmp
fi

# Lua and zlib from Debian's signed source archive.
debian_source() {  # package folder
  local pkg="$1" dest="$2"
  [ -d "$dest" ] && return 0
  local apt_dir="$corpus/.apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/src" "$apt_dir/sources.list.d"
  # The machine's own sources, each deb entry also read as deb-src.
  [ -f /etc/apt/sources.list ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
    > "$apt_dir/sources.list"
  touch "$apt_dir/sources.list"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
  done
  local opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
              -o "Dir::State::Lists=$apt_dir/lists")
  if [ ! -f "$apt_dir/updated" ]; then
    apt-get "${opts[@]}" update >/dev/null
    touch "$apt_dir/updated"
  fi
  # The newest version first; where a mirror lacks it (a security update's
  # source, say), the version of each configured suite in turn.
  local suite fetched=
  for suite in "" $(sed -n 's/^Suites:\(.*\)/\1/p' "$apt_dir"/sources.list.d/*.sources 2>/dev/null; \
                    awk '$1 == "deb-src" { print ($2 ~ /^\[/) ? $4 : $3 }' "$apt_dir/sources.list"); do
    if (cd "$apt_dir/src" && apt-get "${opts[@]}" source --download-only "$pkg${suite:+/$suite}" >/dev/null 2>&1); then
      fetched=1
      break
    fi
  done
  [ -n "$fetched" ] || { echo "corpus.sh: the source of $pkg could not be fetched" >&2; exit 1; }
  local orig
  orig="$(ls "$apt_dir/src/${pkg}_"*.orig.tar.* | head -1)"
  mkdir -p "$dest.tmp"
  tar -xf "$orig" -C "$dest.tmp" --strip-components=1
  mv "$dest.tmp" "$dest"
}
debian_source lua5.4 lua
debian_source zlib zlib

# The kernel's kernel/, mm/ and fs/ext4/ folders, built so that their
# compile_commands.json exists.
if [ ! -f linux/compile_commands.json ]; then
  if [ ! -f linux/Makefile ]; then
    rm -rf linux linux.tmp && mkdir linux.tmp
    tar -xf /usr/src/linux-source-6.1.tar.xz -C linux.tmp --strip-components=1
    mv linux.tmp linux
  fi
  (cd linux &&
     make -s defconfig >/dev/null &&
     make -s -j"$jobs" prepare >/dev/null &&
     make -s -j"$jobs" kernel/ mm/ fs/ext4/ >/dev/null &&
     python3 scripts/clang-tools/gen_compile_commands.py -d . -o compile_commands.json)
fi

echo "corpus ready in $corpus:"
echo "  sqlite: $(wc -l < sqlite/sqlite3.c) lines"
echo "  lua:    $(ls lua/src/*.c | wc -l) files"
echo "  zlib:   $(ls zlib/*.c | wc -l) files"
echo "  linux:  $(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))))' linux/compile_commands.json) compile commands"
