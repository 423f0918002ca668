# Sourced by the agreement scripts (agreement.sh, definitions_vs_ctags.sh,
# tags_vs_ctags.sh): the build folder they share, with the benchmarks, whose
# work_file_of helper writes a source's work file.
#
#   build_for_agreement BUILD JOBS TARGET...
#
# A build folder of its own is made without the tests; a given one keeps
# its settings and gets the benchmarks.  The targets are then built.
build_for_agreement() {
  local build="$1" jobs="$2"
  shift 2
  if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DQUORIX_BENCH=ON >/dev/null
  else
    cmake -S "$root" -B "$build" -G Ninja -DQUORIX_BENCH=ON -DQUORIX_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" -j "$jobs" --target "$@" >/dev/null
}
