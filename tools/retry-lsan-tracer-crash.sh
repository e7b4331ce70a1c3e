#!/usr/bin/env bash
# Runs a sanitized test program (the sanitized build's test launcher). LeakSanitizer's own
# stop-the-world tracer sometimes crashes ("Tracer caught signal 11") in its check at the end of
# a process whose tests all passed: a fault of the sanitizer (clang 14's reading of glibc's
# dynamic TLS: the log shows a TLS block at a nonsense address), not a leak, and where it strikes
# it strikes again. Then, and only then, the program runs once more without the leak check, and
# that run counts, with a line saying so. A leak report, a failed test or any other crash is
# passed on as it is.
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
  echo "[retry] LeakSanitizer's tracer crashed after every test passed: running once more" \
    "without the leak check"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" run "$@"
  rc=$?
fi
exit $rc
