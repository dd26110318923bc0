# The start the callgrind benchmarks share; they source this file from the
# project's root, with $build_dir set.
# callgrind_setup TARGET...: makes sure valgrind is at hand, builds the
# targets in $build_dir and makes the scratch folder $out, removed on exit.
callgrind_setup() {
    command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
    cmake --build "$build_dir" --target "$@" >/dev/null
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
}
