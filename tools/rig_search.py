#!/usr/bin/env python3
"""Tries tunings of the horse rig (build/bench/rig_tuning's overrides) side by side: for each, the
rig figures of level_bench over the heavy levels (worst and mean gap at a joint, worst turn past a
limit, and the step's cost: processor time per fixed step, or with --instructions the physics
step's instructions counted by callgrind, which a busy machine does not move) and the bot's wins
over SEEDS runs of LEVELS levels, each run as `horsegame --headless --autoplay` plays it. The seed
alone changes only the bot's retries; --rhythms gives each seed a rhythm of its own, so first
tries differ too, and --no-extra-life counts every death as a lost level. Runs go in parallel, one process per run.
Prints a table and writes every run's figures as JSON (--out).

  tools/rig_search.py --build build --seeds 14 --jobs 11 --out /tmp/search.json \\
      base= torso="--jump torso" gap15="--projection gap:15"

Each NAME=FLAGS is one tuning (FLAGS as rig_tuning takes them; empty: the game's own). With
--reference PROGRAM, a program of the same flags as horsegame (another build) is run over the
same seeds as the tuning "reference", for its wins alone.
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import statistics
import subprocess
import sys
import tempfile


ENV = dict(os.environ, SDL_AUDIODRIVER="dummy")


def run_heavy(tool, flags, scratch, count_instructions):
    # Its data folders live under the temporary folder: one of its own, as runs go in parallel.
    tmp = tempfile.mkdtemp(dir=scratch)
    env = dict(ENV, TMPDIR=tmp)
    cmd = [tool, *flags, "--heavy"]
    counts = os.path.join(tmp, "callgrind.out")
    if count_instructions:
        # The physics step alone (projection included), counted: a busy machine does not move it.
        cmd = ["valgrind", "--tool=callgrind", "--toggle-collect=engine::PhysicsWorld::FixedStep*",
               f"--callgrind-out-file={counts}", *cmd]
    out = subprocess.run(cmd, capture_output=True, text=True, env=env)
    if out.returncode != 0:
        return {"error": f"exit {out.returncode}: {out.stdout.strip()[-300:]}"}
    figures = json.loads(out.stdout.strip().splitlines()[-1])
    if count_instructions:
        with open(counts) as f:
            total = next(int(line.split()[1]) for line in f if line.startswith("totals:"))
        figures["step_instructions"] = total / max(1, figures["steps"])
    return figures


def rhythm(seed):
    """A player's own rhythm for the seed: 1.6 to 1.9 s between taps (the bot's least spacing and
    its retry jitter). The seed alone changes only retries, so the first try at every level would
    replay the same fall under every seed."""
    return 1.6 + 0.3 * ((seed * 0.6180339887) % 1.0)


def run_levels(program, flags, seed, levels, scratch, env=None):
    data = tempfile.mkdtemp(dir=scratch)
    report = os.path.join(data, "report.json")
    cmd = [program, *flags, "--headless", "--autoplay", "--levels", str(levels), "--seed",
           str(seed), "--data-dir", data, "--report", report]
    code = subprocess.call(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           env=env or ENV)
    try:
        with open(report) as f:
            r = json.load(f)
    except (OSError, ValueError):
        return {"seed": seed, "exit": code, "error": "no report"}
    results = r.get("bot", {}).get("results", [])
    return {"seed": seed, "exit": code, "plays": len(results),
            "wins": sum(1 for x in results if x == "victory"), "results": results,
            "error_lines": r.get("errorLines", 0), "first_errors": r.get("firstErrors", [])[:2]}


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--seeds", type=int, default=14, help="seeds 1..N")
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--levels", type=int, default=18)
    ap.add_argument("--jobs", type=int, default=os.cpu_count())
    ap.add_argument("--no-heavy", action="store_true", help="wins alone")
    ap.add_argument("--no-extra-life", action="store_true",
                    help="the bot declines extra lives: every death loses its level")
    ap.add_argument("--reference", help="a horsegame to count the wins of, as tuning 'reference'")
    ap.add_argument("--rhythms", action="store_true",
                    help="each seed's bot taps at a rhythm of its own (see rhythm())")
    ap.add_argument("--instructions", action="store_true",
                    help="count the physics step's instructions (callgrind) in the heavy plays")
    ap.add_argument("--reference-rhythm-env", metavar="NAME",
                    help="with --rhythms: the environment variable the reference program (a build "
                         "of its own for comparisons) reads the bot's tap spacing from")
    ap.add_argument("--baseline", help="the tuning whose step time the others are divided by")
    ap.add_argument("--out", help="every run's figures as JSON")
    ap.add_argument("tunings", nargs="+", metavar="NAME=FLAGS")
    args = ap.parse_args()

    tool = os.path.join(args.build, "bench", "rig_tuning")
    tunings = {}
    for t in args.tunings:
        name, _, flags = t.partition("=")
        tunings[name] = shlex.split(flags)
    level_flags = ["--no-extra-life"] if args.no_extra_life else []
    seeds = range(args.first_seed, args.first_seed + args.seeds)
    scratch = tempfile.mkdtemp(prefix="rig-search-")
    results = {name: {"flags": " ".join(flags), "runs": []} for name, flags in tunings.items()}
    if args.reference:
        results["reference"] = {"flags": args.reference, "runs": []}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = {}
        for name, flags in tunings.items():
            if not args.no_heavy:
                jobs[pool.submit(run_heavy, tool, flags, scratch, args.instructions)] = (name, "heavy")
        for seed in seeds:
            for name, flags in tunings.items():
                own = ["--tap-spacing", f"{rhythm(seed):.4f}"] if args.rhythms else []
                job = pool.submit(run_levels, tool, flags + level_flags + own, seed, args.levels,
                                  scratch)
                jobs[job] = (name, "runs")
            if args.reference:
                env = dict(ENV)
                if args.rhythms and args.reference_rhythm_env:
                    env[args.reference_rhythm_env] = f"{rhythm(seed):.4f}"
                jobs[pool.submit(run_levels, args.reference, [], seed, args.levels, scratch,
                                 env)] = ("reference", "runs")
        for done in concurrent.futures.as_completed(jobs):
            name, kind = jobs[done]
            if kind == "heavy":
                results[name]["heavy"] = done.result()
            else:
                results[name]["runs"].append(done.result())

    base_heavy = results.get(args.baseline, {}).get("heavy", {})
    base = base_heavy.get("step_instructions", base_heavy.get("cpu_us_per_step"))
    header = ["tuning", "gap max mm", "gap mean mm", "over max deg", "wins", "plays",
              "step cost", "step ratio", "errors"]
    rows = []
    for name, r in results.items():
        h = r.get("heavy", {})
        runs = sorted(r["runs"], key=lambda x: x["seed"])
        r["runs"] = runs
        wins = sum(x.get("wins", 0) for x in runs)
        plays = sum(x.get("plays", 0) for x in runs)
        errors = sum(x.get("error_lines", 0) for x in runs) + (1 if h.get("error") else 0)
        bad = [x for x in runs if x.get("exit") != 0 or x.get("plays") != args.levels]
        us = h.get("step_instructions", h.get("cpu_us_per_step"))
        rows.append([name, f"{h['separation_max_mm']:.2f}" if "separation_max_mm" in h else "-",
                     f"{h['separation_mean_mm']:.2f}" if "separation_mean_mm" in h else "-",
                     f"{h['overshoot_max_deg']:.2f}" if "overshoot_max_deg" in h else "-",
                     str(wins), str(plays) + ("!" if bad else ""),
                     f"{us:.0f}" if us else "-",  # instructions or processor us a step
                     f"{us / base:.3f}" if us and base else "-", str(errors)])
    widths = [max(len(str(x)) for x in col) for col in zip(header, *rows)]
    for row in [header, *rows]:
        print("  ".join(str(c).ljust(w) for c, w in zip(row, widths)))
    if args.out:
        with open(args.out, "w") as f:
            json.dump(results, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
