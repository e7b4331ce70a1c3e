#!/usr/bin/env python3
"""Tests tools/retry-lsan-tracer-crash.sh by its exit code and the runs it makes, on a stand-in
test program whose runs print what the table says and exit as it says; a run again goes without
the leak check.
usage: test_retry_lsan_tracer_crash.py"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

LAUNCHER = Path(__file__).resolve().parent / "retry-lsan-tracer-crash.sh"

PASSED = "[  PASSED  ] 1 test.\n"
FAILED = "[  FAILED  ] 1 test, listed below:\n"
TRACER = ("Tracer caught signal 11: addr=0x71b8 pc=0x55b020640b0a sp=0x7fa60d1fdd40\n"
          "==9245==LeakSanitizer has encountered a fatal error.\n")
LEAK = "==9245==ERROR: LeakSanitizer: detected memory leaks\n"

# (name, [(output, exit code) of each run in turn], expected exit code, expected runs)
CASES = [
    ("passes", [(PASSED, 0)], 0, 1),
    ("tracer crash after passing, then passes", [(PASSED + TRACER, 1), (PASSED, 0)], 0, 2),
    ("tracer crash twice", [(PASSED + TRACER, 1), (PASSED + TRACER, 1)], 1, 2),
    ("tracer crash after a failed test", [(FAILED + TRACER, 1), (PASSED, 0)], 1, 1),
    ("a leak", [(PASSED + LEAK, 23), (PASSED, 0)], 23, 1),
    ("tracer crash with no test run", [(TRACER, 1), (PASSED, 0)], 1, 1),
    ("a failed test", [(FAILED, 1), (PASSED, 0)], 1, 1),
]

STAND_IN = r'''#!/usr/bin/env bash
n=$(($(cat "$1/count") + 1)); echo $n > "$1/count"
echo "${ASAN_OPTIONS:-}" > "$1/options$n"
cat "$1/out$n"; exit $(cat "$1/rc$n")
'''


def main():
    problems = []
    for name, runs, want_rc, want_runs in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            d = Path(tmp)
            (d / "count").write_text("0")
            for i, (out, rc) in enumerate(runs, 1):
                (d / f"out{i}").write_text(out)
                (d / f"rc{i}").write_text(str(rc))
            prog = d / "prog.sh"
            prog.write_text(STAND_IN)
            prog.chmod(0o755)
            env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:strict_init_order=1")
            got = subprocess.run([str(LAUNCHER), str(prog), str(d)], capture_output=True,
                                 text=True, timeout=60, env=env)
            made = int((d / "count").read_text())
            if got.returncode != want_rc or made != want_runs:
                problems.append(f"{name}: exit {got.returncode} after {made} runs, expected "
                                f"{want_rc} after {want_runs}\n{got.stdout}")
            elif runs[made - 1][0] not in got.stdout:
                problems.append(f"{name}: the last run's output was not passed on")
            elif (d / "options1").read_text().strip() != env["ASAN_OPTIONS"]:
                problems.append(f"{name}: the first run's sanitizer options were changed")
            elif made == 2 and not (d / "options2").read_text().strip().endswith(
                    ":detect_leaks=0"):
                problems.append(f"{name}: the run again kept the leak check")
    for p in problems:
        print(p)
    print(f"{len(CASES)} cases, {len(problems)} wrong")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
