#!/usr/bin/env bash
# Runs a sanitized test program (the sanitized build's test launcher). LeakSanitizer's own
# stop-the-world tracer now and then crashes ("Tracer caught signal 11") in its check at the end
# of a process whose tests all passed: a known intermittent fault of the sanitizer, not a leak.
# Then, and only then, the program runs once more and that run counts. A leak report, a failed
# test or any other crash is passed on as it is.
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
run() {
  "$@" >"$out" 2>&1
  local rc=$?
  cat "$out"
  return $rc
}
run "$@"
rc=$?
if [ $rc -ne 0 ] && grep -q '^Tracer caught signal' "$out" &&
  grep -q 'LeakSanitizer has encountered a fatal error' "$out" &&
  grep -q '^\[  PASSED  \]' "$out" && ! grep -q '^\[  FAILED  \]' "$out" &&
  ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$out"; then
  echo "[retry] LeakSanitizer's tracer crashed after every test passed: running once more"
  run "$@"
  rc=$?
fi
exit $rc
