#!/usr/bin/env bash
# CTest's browser test of the site: writes the fixture's site with the
# built program and opens it in chromium (browser_test.mjs).  Ends with 77
# (a skip) where chromium, node or the npm packages (npm ci in this folder)
# are missing.
#   run_browser_test.sh QUORIX_BINARY CONFIG WORK_FOLDER SCREENSHOT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$1 config=$2 work=$3 screenshot=$4
for tool in chromium node; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -d "$here/node_modules/playwright-core" ] || { echo "skipped: run npm ci in $here"; exit 77; }
rm -rf "$work" && mkdir -p "$work/out"
cp "$here"/fixture/* "$work"/
cp "$binary" "$work/quorix" && cp "$config" "$work/QUORIX.CFG"
(cd "$work" && QUORIX_CONSOLE=raw ./quorix -Ec --html=site -oout/ '*.c' >/dev/null)
mkdir -p "$(dirname "$screenshot")"
cd "$here" && node browser_test.mjs "$work/site" "$screenshot"
