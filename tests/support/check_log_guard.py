#!/usr/bin/env python3
"""Runs the log guard's self-check program and judges every test by its name: Fails_* must fail
with the guard's message, Passes_* must pass, and the program must exit with 1."""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

EXPECTED_MESSAGE = {
    "Fails_ThrowInUpdate": "Unexpected error logged: Unhandled exception in Update on 'thrower': boom",
    "Fails_DeclaredErrorNeverLogged": 'Expected an error containing "an error that never comes"',
    "Fails_OtherErrorBesideTheDeclaredOne": "Unexpected error logged: something else went wrong",
    "Fails_PhysicsGuardRestoresABody": "Unexpected error logged: [Physics] Body 'Box' became too fast",
    "Fails_ErrorWhileTheEngineShutsDown": "Unexpected error logged: torn down badly",
}


def main() -> int:
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        report = Path(tmp) / "report.json"
        run = subprocess.run([program, f"--gtest_output=json:{report}"], capture_output=True,
                             text=True, timeout=120)
        if not report.exists():
            print(run.stdout, run.stderr, sep="\n")
            print(f"no report; exit code {run.returncode}")
            return 1
        tests = [t for suite in json.loads(report.read_text())["testsuites"]
                 for t in suite["testsuite"]]
    problems = []
    if run.returncode != 1:
        problems.append(f"exit code {run.returncode}, expected 1")
    seen = set()
    for t in tests:
        name = t["name"]
        seen.add(name)
        messages = "\n".join(f["failure"] for f in t.get("failures", []))
        failed = bool(t.get("failures"))
        if name.startswith("Passes_") and failed:
            problems.append(f"{name} failed:\n{messages}")
        elif name.startswith("Fails_"):
            if not failed:
                problems.append(f"{name} passed; the guard let it through")
            elif EXPECTED_MESSAGE[name] not in messages:
                problems.append(f"{name} failed without naming the error:\n{messages}")
    for name in EXPECTED_MESSAGE:
        if name not in seen:
            problems.append(f"{name} did not run")
    for p in problems:
        print(p)
    print(f"{len(tests)} self-check tests judged, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
