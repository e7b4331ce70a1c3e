#!/usr/bin/env python3
"""make soak: the bot plays many levels headless in one process (a sanitized build), with a fixed
seed. Fails on a crash or a non-zero exit, any sanitizer report, a physics body that blew up and
was restored, fewer levels than asked, or resident memory that grows by more than the allowed
share between a reference level and the last one (level 50 for long runs; a third of the way in
for short ones, e.g. level 10 of 30, so start-up caches have settled)."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"^level (\d+): (victory|defeat|timeout) after ([0-9.]+) s, (\d+) jumps, "
                  r"(\d+) coins$")
# What the sanitizers and the physics layer print when something is wrong.
PROBLEMS = [
    (re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)"), "sanitizer report"),
    (re.compile(r"runtime error:|UndefinedBehaviorSanitizer"), "undefined behaviour"),
    (re.compile(r"\[Physics\] Body '.*' became (non-finite|too fast).*restored"),
     "a body blew up and was restored"),
    (re.compile(r"\[Physics\] .*(not a finite value|non-finite)"),
     "a non-finite value reached the physics layer"),
]


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--program", required=True)
    ap.add_argument("--levels", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--reference-level", type=int, default=0,
                    help="compare memory from this level to the end (default: 50, or a third "
                         "of the levels when fewer than 150)")
    ap.add_argument("--max-growth", type=float, default=0.10)
    args = ap.parse_args()
    reference = args.reference_level or (50 if args.levels >= 150 else max(1, args.levels // 3))

    data = tempfile.mkdtemp(prefix="horsegame-soak-")
    log_path = os.path.join(data, "stderr.log")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    cmd = [args.program, "--headless", "--autoplay", "--levels", str(args.levels),
           "--seed", str(args.seed), "--data-dir", data]
    print("soak: " + " ".join(cmd), flush=True)
    start = time.monotonic()
    counts = {"victory": 0, "defeat": 0, "timeout": 0}
    simulated, rss_at, played = 0.0, {}, 0
    with open(log_path, "w") as err:
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=err, env=env, text=True)
        for line in proc.stdout:
            m = LINE.match(line.strip())
            if not m:
                continue
            played += 1
            counts[m.group(2)] += 1
            simulated += float(m.group(3))
            rss_at[played] = rss_mb(proc.pid)
            if played % 50 == 0:
                print(f"  {played} levels, {rss_at[played]:.0f} MB resident", flush=True)
        _, status, usage = os.wait4(proc.pid, 0)
        code = os.waitstatus_to_exitcode(status)
    real = time.monotonic() - start

    failures = []
    if code != 0:
        failures.append(f"exit status {code}")
    if played != args.levels:
        failures.append(f"played {played} of {args.levels} levels")
    with open(log_path, errors="replace") as f:
        for line in f:
            for pattern, what in PROBLEMS:
                if pattern.search(line):
                    failures.append(f"{what}: {line.strip()}")
                    break
    growth = None
    if rss_at.get(reference) and rss_at.get(played) and played > reference:
        growth = rss_at[played] / rss_at[reference] - 1
        if growth > args.max_growth:
            failures.append(f"resident memory grew {growth:.1%} from level {reference} "
                            f"({rss_at[reference]:.1f} MB) to level {played} "
                            f"({rss_at[played]:.1f} MB)")
    elif played >= args.levels:
        failures.append("no memory reading to compare")

    peak = usage.ru_maxrss / 1024.0
    growth_text = (f", memory {rss_at[reference]:.0f} MB at level {reference} -> "
                   f"{rss_at[played]:.0f} MB at level {played} ({growth:+.1%})"
                   if growth is not None else "")
    print(f"soak: {played} levels played, {counts['victory']} victories, {counts['defeat']} "
          f"defeats, {counts['timeout']} timeouts, {simulated:.0f} s simulated in levels, "
          f"{real:.1f} s real, peak memory {peak:.0f} MB{growth_text}")
    if failures:
        # Keep the log beside the program for a look; show the first problems.
        kept = os.path.join(os.path.dirname(os.path.abspath(args.program)), "soak-stderr.log")
        shutil.copy(log_path, kept)
        for f in failures[:20]:
            print("soak FAILED: " + f, file=sys.stderr)
        print(f"soak: the program's log is in {kept}", file=sys.stderr)
    shutil.rmtree(data, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
