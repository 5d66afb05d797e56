#!/usr/bin/env bash
# Runs the fuzz targets under libFuzzer, all at once, each for SECONDS (default 600).
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: db_seam list_formats asset_loaders rich_text
# Needs clang and its libFuzzer runtime (scripts/setup.sh --fuzz). Each target starts from its seed
# corpus tests/fuzz/<target>/ and grows a working corpus in build/fuzz/corpus/<target>/; crashing inputs
# land in build/fuzz/crashes/<target>/ (add a fixed one to the seed corpus so the tests replay it).
# A summary per target (executions, coverage, crashes) is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(db_seam list_formats asset_loaders rich_text)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/crashes/$t"
  cp -n "tests/fuzz/$t"/* "build/fuzz/corpus/$t"/ 2>/dev/null || true
  "build/fuzz/fuzz/fuzz_$t" "build/fuzz/corpus/$t" -max_total_time="$seconds" -rss_limit_mb=4096 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$t/" \
    >"build/fuzz/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
for t in "${targets[@]}"; do
  echo "== $t"
  grep -E "^#[0-9]+.*(DONE|pulse)|stat::number_of_executed_units|stat::peak_rss|cov:" "build/fuzz/$t.log" | tail -3
  echo "   crashes: $(find "build/fuzz/crashes/$t" -type f | wc -l)"
done
exit $status
