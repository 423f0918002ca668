#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (fuzz/CMakeLists.txt) for a
# bounded time, seeded from the test fixtures and examples/, with the
# dictionary of directives and operators.  The inputs under
# fuzz/regressions/TARGET/ are run first, once each.  Any finding (a crash,
# a sanitizer report, an input that runs longer than the per-input limit,
# memory beyond the limit) fails the script; the input is left under
# BUILD/fuzz-run/artifacts/ and shown in hex.
#
# usage: fuzz/run_fuzz.sh BUILD_DIR
# QUORIX_FUZZ_SECONDS=N runs each target N seconds instead of its default.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=$build/fuzz-run
rm -rf "$work"
mkdir -p "$work/artifacts"

seed() {  # seed TARGET NAME < bytes
    mkdir -p "$work/seeds/$1"
    cat > "$work/seeds/$1/$2"
}

sources=$(find "$root/tests/e2e/cases" "$root/examples" -type f \
              \( -path '*/input/*' -o -path "$root/examples/*" \) | sort)
n=0
for f in $sources; do
    n=$((n + 1))
    # Modes 0 with the default depth; then -c -s and depth 5 with the
    # second half as H.H.
    { printf '\000\000'; cat "$f"; } | seed pipeline "fixture-$n"
    { printf '\111\005'; cat "$f"; } | seed pipeline "fixture-$n-header"
done
n=0
while IFS= read -r line; do
    n=$((n + 1))
    printf '%s' "$line" | seed expression "line-$n"
done < "$root/fuzz/seeds/expressions.txt"
for f in $sources; do
    grep -h -E '^[[:space:]]*#[[:space:]]*(el)?if[[:space:]]' "$f" 2>/dev/null |
        sed -E 's/^[[:space:]]*#[[:space:]]*(el)?if[[:space:]]+//' || true
done | sort -u | while IFS= read -r line; do
    n=$((n + 1))
    printf '%s' "$line" | seed expression "fixture-$(printf '%s' "$line" | cksum | cut -d' ' -f1)"
done
n=0
for cfg in "$root/tests/e2e/QUORIX.CFG" "$root/config/QUORIX.CFG" $(find "$root/tests/e2e/cases" -name QUORIX.CFG | sort); do
    n=$((n + 1))
    { printf '\000'; cat "$cfg"; } | seed config "config-$n"
    { printf '\001'; cat "$cfg"; printf ';  listed functions\nmain\nhelper\n\n'; } | seed config "config-$n-list"
done
n=0
for f in $(find "$root/tests/e2e/cases" -name console | sort); do
    n=$((n + 1))
    LC_ALL=C sed 's/\\e/\x1b/g' "$f" | iconv -f UTF-8 -t CP932 | seed console "console-$n"
done

# Editor sessions: each command of the protocol, r, q, and what the tests send.
printf '0counter\n1helper\n2main\n3helper\n4x += 1\n6^int [a-z]+\\(\n7util.h\n8util.h\n9counter\nr\nq\n' |
    seed line_protocol "session-all"
printf '1h*\n0?ounter\n7*.h\n1 main\n' | seed line_protocol "session-wildcards"

run_target() {  # run_target NAME SECONDS MAX_LEN
    local name=$1 seconds=${QUORIX_FUZZ_SECONDS:-$2} max_len=$3
    local binary=$build/fuzz_$name
    local flags=(-timeout=25 -rss_limit_mb=2048 -max_len="$max_len" -dict="$root/fuzz/quorix.dict"
                 -artifact_prefix="$work/artifacts/$name-" -print_final_stats=1)
    local regressions=$root/fuzz/regressions/$name
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
        echo "== fuzz_$name: regression inputs"
        mkdir -p "$work/cwd-$name"
        (cd "$work/cwd-$name" && exec "$binary" "${flags[@]}" "$regressions"/*) > "$work/$name-regressions.log" 2>&1 < /dev/null ||
            { tail -n 40 "$work/$name-regressions.log"; return 1; }
    fi
    echo "== fuzz_$name: ${seconds}s"
    mkdir -p "$work/corpus/$name" "$work/seeds/$name" "$work/cwd-$name"
    if ! (cd "$work/cwd-$name" && exec "$binary" "${flags[@]}" -max_total_time="$seconds" "$work/corpus/$name" "$work/seeds/$name" \
            > "$work/$name.log" 2>&1 < /dev/null); then
        tail -n 60 "$work/$name.log"
        for a in "$work/artifacts/$name-"*; do
            [ -e "$a" ] || continue
            echo "-- finding: $a"
            od -A d -t x1z "$a" | head -n 40
        done
        return 1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$work/$name.log" || true
}

passed=0
failed=0
for target in "pipeline 90 8192" "expression 45 512" "config 30 4096" "console 15 1024" "line_protocol 30 1024" \
              "results_codec 30 1024"; do
    # shellcheck disable=SC2086
    if run_target $target; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "fuzz targets: $passed passed, $failed failed"
[ $failed -eq 0 ]
