#!/bin/sh
# Builds the libFuzzer targets under fuzz/ with clang and runs each for SECONDS (default 60),
# seeded from fuzz/corpus/<target>/. Fails when any target finds a crash, leak, timeout or
# out-of-memory; the input is then kept in fuzz/regressions/<target>/, where the unit tests
# replay it. Skips (exit 0) when clang or its libFuzzer runtime is missing.
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
BUILD_DIR="${LUMO_FUZZ_BUILD_DIR:-build-fuzz}"
WORK_DIR="${LUMO_FUZZ_WORK_DIR:-fuzz-out}"

if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang not found, skipping the fuzz targets"
    exit 0
fi
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$probe_dir/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe_dir/probe.cpp" -o "$probe_dir/probe" >/dev/null 2>&1; then
    echo "fuzz: clang has no libFuzzer runtime (libclang-rt-dev), skipping the fuzz targets"
    exit 0
fi

CC=clang CXX=clang++ cmake -S fuzz -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR"

failed=""
for target in $(cat "$BUILD_DIR/fuzz-targets.txt"); do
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
done
if [ -n "$failed" ]; then
    echo "fuzz: findings in:$failed"
    exit 1
fi
echo "fuzz: no findings"
