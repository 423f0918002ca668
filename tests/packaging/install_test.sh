#!/bin/sh
# install_test.sh CMAKE BUILD_DIR SOURCE_DIR MAN_PAGES: cmake --install puts
# every file where it belongs, for the default kind of prefix and for /usr
# (staged with DESTDIR), and the installed program runs over examples/ with
# the configuration it finds in its installation, and the installed
# quorix-query answers from the database it writes.  MAN_PAGES is 1 when the
# build wrote man pages.
cmake=$1
build=$2
source=$3
man_pages=$4
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
status=0
"$cmake" --install "$build" --prefix "$here/local" >/dev/null || exit 1
DESTDIR="$here/staged" "$cmake" --install "$build" --prefix /usr >/dev/null || exit 1

expect() {  # expect present|absent PATH
  if [ "$1" = present ] && [ ! -e "$here/$2" ]; then echo "missing: $2"; status=1; fi
  if [ "$1" = absent ] && [ -e "$here/$2" ]; then echo "not expected: $2"; status=1; fi
}
for prefix in local staged/usr; do
  expect present $prefix/bin/quorix
  expect present $prefix/bin/quorix-query
  expect absent $prefix/bin/QUORIX.CFG
  expect present $prefix/share/bash-completion/completions/quorix
  for doc in README.md copyright docs/json-schema.md docs/db-schema.md examples/main.c; do
    expect present $prefix/share/doc/quorix/$doc
  done
  if [ "$man_pages" = 1 ]; then
    expect present $prefix/share/man/man1/quorix.1.gz
    expect present $prefix/share/man/man1/quorix-query.1.gz
  fi
done
expect present local/etc/quorix/QUORIX.CFG
expect present staged/etc/quorix/QUORIX.CFG
expect absent staged/usr/etc

mkdir "$here/out"
(cd "$here" && QUORIX_CONSOLE=raw local/bin/quorix -i"$source/examples/" -oout/ '*.c' >console) || {
  echo "the installed program failed:"; cat "$here/console"; status=1
}
expect present out/QUORIX.TRE
# The installed quorix-query answers from the database the installed
# program writes.
(cd "$here" && QUORIX_CONSOLE=raw local/bin/quorix --db=out/QUORIX.DB -i"$source/examples/" -oout/ '*.c' >console &&
   local/bin/quorix-query --db=out/QUORIX.DB definition main >answer) || {
  echo "the installed quorix-query failed:"; cat "$here/console" "$here/answer" 2>/dev/null; status=1
}
grep -q ': main: ' "$here/answer" 2>/dev/null || { echo "quorix-query found no main"; status=1; }
exit $status
