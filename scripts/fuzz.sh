#!/bin/sh
# Builds the libFuzzer targets under fuzz/ with clang and runs each for SECONDS (default 60),
# seeded from fuzz/corpus/<target>/. Fails when any target finds a crash, leak, timeout or
# out-of-memory; the input is then kept in fuzz/regressions/<target>/, where the unit tests
# replay it. Fails as well when the targets cannot be built (no clang, no libFuzzer runtime):
# scripts/setup.sh installs both when LUMO_EXTRA_PACKAGES asks for them, as .ci/run does.
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
BUILD_DIR="${LUMO_FUZZ_BUILD_DIR:-build-fuzz}"
WORK_DIR="${LUMO_FUZZ_WORK_DIR:-fuzz-out}"

if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang not found (install clang and libclang-rt-14-dev)" >&2
    exit 1
fi
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$probe_dir/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe_dir/probe.cpp" -o "$probe_dir/probe" >/dev/null 2>&1; then
    echo "fuzz: clang has no libFuzzer runtime (install libclang-rt-14-dev)" >&2
    exit 1
fi

# The fuzz preset: the main project with only the fuzzers and what they link, built with clang;
# ${LUMO_CMAKE_ARGS} may add ccache.
# shellcheck disable=SC2086 # LUMO_CMAKE_ARGS is a list of options, split at blanks
cmake --preset fuzz -B "$BUILD_DIR" ${LUMO_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" --target lumo_fuzzers

failed=""
# One target a line; the list comes in on its own descriptor, away from the fuzzers' input.
while IFS= read -r target <&3; do
    [ -n "$target" ] || continue
    corpus="$WORK_DIR/$target"          # grows while fuzzing; not committed
    seeds="fuzz/corpus/$target"
    regressions="fuzz/regressions/$target"
    mkdir -p "$corpus" "$seeds" "$regressions"
    echo "fuzz: $target for ${SECONDS_EACH}s"
    if ! "$BUILD_DIR/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -max_len=4096 -print_final_stats=1 -artifact_prefix="$regressions/" \
        "$corpus" "$seeds" >"$WORK_DIR/$target.log" 2>&1; then
        tail -n 60 "$WORK_DIR/$target.log"
        echo "fuzz: $target FAILED; the input is in $regressions/ (log: $WORK_DIR/$target.log)"
        failed="$failed $target"
    else
        grep -E '^stat::number_of_executed_units|^Done' "$WORK_DIR/$target.log" || true
    fi
done 3<"$BUILD_DIR/fuzz-targets.txt"
if [ -n "$failed" ]; then
    echo "fuzz: findings in:$failed"
    exit 1
fi
echo "fuzz: no findings"
