#!/bin/bash
# completion_test.sh COMPLETION PROGRAM: the bash completion the build wrote
# offers every long option and every option letter of PROGRAM's --help,
# and completes their values as their kind asks: files, folders, nothing.
completion=$1
program=$2
set -u
source "$completion" || exit 1
failures=0

# COMPREPLY for the command line given as words, the last being completed.
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _quorix
}
expect() {  # expect WANTED WORD...: COMPREPLY, sorted, is WANTED
  local wanted=$1
  shift
  complete_words "$@"
  local got=
  ((${#COMPREPLY[@]} == 0)) || got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  if [[ $got != "$wanted" ]]; then
    echo "[$*]: wanted '$wanted', got '$got'"
    failures=$((failures + 1))
  fi
}
offers() {  # offers CANDIDATE WORD...: COMPREPLY holds CANDIDATE
  local candidate=$1
  shift
  complete_words "$@"
  local c
  for c in "${COMPREPLY[@]+"${COMPREPLY[@]}"}"; do [[ $c == "$candidate" ]] && return 0; done
  echo "[$*]: '$candidate' not offered"
  failures=$((failures + 1))
}

[[ $(complete -p quorix) == *"-F _quorix"* ]] || { echo "no completion for quorix"; exit 1; }

help=$(QUORIX_LANG=en "$program" --help)
options=0
while read -r option; do
  options=$((options + 1))
  offers "$option" quorix --
  offers "$option" quorix "${option:0:4}"
  offers "$option" quorix "${option%=}"
done < <(sed -n 's/^  \(--[a-z0-9][a-z0-9-]*\)\(=\)\{0,1\}.*/\1\2/p' <<<"$help")
((options > 0)) || { echo "no long options in $program --help"; exit 1; }
while read -r letter; do
  offers "$letter" quorix -
done < <(sed -n 's/^  \(-[A-Za-z]\).*/\1/p' <<<"$help")

# Values, in a folder of known names.
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
cd "$here" || exit 1
mkdir inc src
touch main.c util.h notes.txt my.cfg
expect "my.cfg " quorix --config = my
expect "my.cfg " quorix --config my
expect "--config=my.cfg " quorix --config=my
expect "inc src " quorix --include-dir = ""
expect "inc src " quorix --include-dir ""
expect "" quorix --jobs = ""
expect "-iinc -isrc " quorix -i
expect "-duoinc -duosrc " quorix -duo
expect "-fmain.c " quorix -fma
expect "-d -dC -dE -dI -dO -dX -dc -df -dh -di -dm -dn -do -ds -dt -du -dx " quorix -d
# Sources: C files and folders, also after options that take no value.
expect "inc main.c src util.h " quorix ""
expect "inc main.c src util.h " quorix --recursive ""
expect "main.c " quorix -d ma

if ((failures > 0)); then
  echo "$failures completion checks failed"
  exit 1
fi
echo "completion: $options long options and every letter offered"
