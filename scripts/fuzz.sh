#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer) and runs one long: fuzz.sh [target] [runs], by default the
# whole word-file load for 1 000 000 executions. Prints libFuzzer's figures and the edges covered in
# words/ and core/; new inputs and any finding stay in build/fuzz/long-run/. Not part of CI.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${1:-fuzz_load_word_list}"
runs="${2:-1000000}"
corpus="$root/tests/fuzz/corpus/csv"
if [[ "$target" == fuzz_kvtml_file ]]; then
  corpus="$root/tests/fuzz/corpus/kvtml"
fi
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 4 --target "$target"

work="$root/build/fuzz/long-run/$target"
rm -rf "$work"
mkdir -p "$work/corpus"
fuzzer="$root/build/fuzz/tests/fuzz/$target"
# Each seed once as it is: the mutation run below cuts inputs to max_len, and one seed is a line whose
# CR LF straddles the reader's 256 KiB buffer.
echo "=== the seeds, whole"
"$fuzzer" -artifact_prefix="$work/" "$corpus"/* 2>&1 | grep -E '^Executed|ERROR|SUMMARY' || true
echo "=== $runs executions"
"$fuzzer" -runs="$runs" -seed=1 -max_len=4096 -timeout=10 -print_final_stats=1 -artifact_prefix="$work/" \
  "$work/corpus" "$corpus" 2>&1 |
  tee "$work/run.log" | grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|ERROR|SUMMARY' || true

echo "=== edges covered per file, over the corpus"
"$fuzzer" -runs=0 -print_coverage=1 "$work/corpus" 2>&1 |
  awk '/COVERED_FUNC|UNCOVERED_FUNC/ {
         split($0, parts, " "); file = parts[length(parts)]; sub(/:[0-9]+$/, "", file)
         if (file !~ /\/(words|core)\//) next
         for (i = 1; i <= length(parts); i++) if (parts[i] == "edges:") { split(parts[i + 1], e, "/"); break }
         covered[file] += e[1]; total[file] += e[2]
       }
       END { for (f in total) printf "  %-40s %5d / %5d edges\n", substr(f, index(f, "/words/") ? index(f, "/words/") + 1 : index(f, "/core/") + 1), covered[f], total[f] }' | sort
if ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* >/dev/null 2>&1; then
  echo "=== findings in $work"
  exit 1
fi
echo "=== no findings"
