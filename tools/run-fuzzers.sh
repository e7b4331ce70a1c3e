#!/usr/bin/env bash
# Runs fuzz programs of a sanitized build for SECONDS each, up to JOBS at a time, seeded from
# fuzz/corpus/<name>/ (new inputs go to BUILD/fuzz-corpus/<name>/, crashes to
# BUILD/fuzz-findings/). Fails if any program finds a crash.
#   tools/run-fuzzers.sh BUILD SECONDS JOBS NAME...
set -uo pipefail
build=$1 seconds=$2 jobs=$3
shift 3
mkdir -p "$build/fuzz-findings" "$build/fuzz-logs"

run() {
  local name=$1 log="$build/fuzz-logs/$1.log"
  mkdir -p "$build/fuzz-corpus/$name"
  if "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -rss_limit_mb=4096 -artifact_prefix="$build/fuzz-findings/$name-" \
      "$build/fuzz-corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    local runs
    runs=$(awk '/^stat::number_of_executed_units/ {print $2}' "$log")
    echo "fuzz $name: ${runs:-?} inputs in ${seconds} s, no crash"
  else
    echo "fuzz $name: FAILED (log: $log; input in $build/fuzz-findings/)"
    tail -n 60 "$log"
    return 1
  fi
}
export -f run
export build seconds

echo "fuzzing ${*} for ${seconds} s each, ${jobs} at a time"
printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c 'run {}'
