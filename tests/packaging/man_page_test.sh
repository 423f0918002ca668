#!/bin/sh
# man_page_test.sh PAGE PROGRAM: the man page the build wrote for PROGRAM
# passes groff's checks with every warning on, man shows it, and it holds
# every long option of PROGRAM's --help.  Exit status 77 (skipped) where
# groff or man is not installed (Debian's groff-base and man-db).
page=$1
program=$2
command -v groff >/dev/null 2>&1 && command -v man >/dev/null 2>&1 || { echo "groff or man missing"; exit 77; }
status=0

warnings=$(groff -man -ww -z "$page" 2>&1)
if [ $? -ne 0 ] || [ -n "$warnings" ]; then
  echo "groff -man -ww -z $page:"; echo "$warnings"; status=1
fi

shown=$(LC_ALL=C MANWIDTH=80 MANPAGER=cat man -l "$page" 2>&1)
if [ $? -ne 0 ]; then
  echo "man -l $page:"; echo "$shown"; exit 1
fi
for section in NAME SYNOPSIS DESCRIPTION; do
  printf '%s\n' "$shown" | grep -qx "$section" || { echo "no section $section"; status=1; }
done

options=$(QUORIX_LANG=en "$program" --help | sed -n 's/^  \(--[a-z0-9][a-z0-9-]*\).*/\1/p')
[ -n "$options" ] || { echo "no long options in $program --help"; exit 1; }
for option in $options; do
  printf '%s\n' "$shown" | grep -q -e "$option\\b" || { echo "$option is not in the man page"; status=1; }
done
exit $status
