#!/usr/bin/env python3
"""make bench: runs every benchmark program of a Release build, times the program itself, and
prints one table (a row per figure) and build/bench-results.json.

Google Benchmark programs run with repetitions; a figure is the median over the repetitions of
each repetition's value (benchmarks that keep per-frame samples report their own median and
99th percentile as counters). A ratio is taken within each repetition, against a baseline
measured in the same program run, step for step (or, where one engine cannot hold both sides,
in blocks of frames taking turns, the order alternating), and then its median is reported.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Figures read from benchmark programs: name -> (program, benchmark, what, unit, note).
# `what` is a counter name, "time" (Google Benchmark's real time per iteration) or a callable
# of one repetition's entry.
US, MS, X = "us", "ms", "x"
NAMED = [
    ("physics_layer_step_us", "physics_bench", "BM_LevelStep_LayerVsBullet", "layer_median_us",
     US, "one physics step, level-like scene, through our layer", "layer_p99_us"),
    ("physics_raw_bullet_step_us", "physics_bench", "BM_LevelStep_LayerVsBullet",
     "bullet_median_us", US, "the same bodies built directly on Bullet", "bullet_p99_us"),
    ("physics_layer_ratio", "physics_bench", "BM_LevelStep_LayerVsBullet",
     lambda e: e["layer_median_us"] / e["bullet_median_us"], X, "our layer / raw Bullet", None),
    ("headless_frame_us", "level_bench", "BM_HeaviestLevelHeadlessFrame", "time", US,
     "one headless frame of the heaviest level (Map_Farmyard_06)", None),
    ("render_frame_cpu_ms", "render_bench", "BM_HeaviestLevelRenderFrameCpu",
     lambda e: e["median_us"] / 1000, MS,
     "DrawFrame of the heaviest level at 720x1280, offscreen (llvmpipe), GPU wait excluded",
     lambda e: e["p99_us"] / 1000),
    ("render_synthetic_frame_cpu_ms", "render_bench", "BM_RenderFrameCpu",
     lambda e: e["median_us"] / 1000, MS, "DrawFrame of the synthetic 300-mesh scene, 720x1280, GPU wait excluded",
     lambda e: e["p99_us"] / 1000),
    ("photo_capture_ms", "render_bench", "BM_PhotoCapture1280x720_VsFrame",
     lambda e: e["capture_median_us"] / 1000, MS,
     "a 1280x720 photo read back into a picture (the GPU idle before it)",
     lambda e: e["capture_p99_us"] / 1000),
    ("photo_frame_ms", "render_bench", "BM_PhotoCapture1280x720_VsFrame",
     lambda e: e["frame_median_us"] / 1000, MS,
     "the same scene's frame, both cameras, drawn and rendered (glFinish included)", None),
    ("photo_capture_frame_ratio", "render_bench", "BM_PhotoCapture1280x720_VsFrame",
     "capture_frame_ratio", X, "photo capture / the frame's drawing and rendering, same scene",
     None),
    ("skin_icons_all_ms", "skin_icons_bench", "BM_AllSkinIcons", "all_icons_ms", MS,
     "every catalogue skin's three icons drawn from its figure and on disk in an empty cache",
     None),
    ("skin_icons_per_skin_ms", "skin_icons_bench", "BM_AllSkinIcons", "per_skin_ms", MS,
     "the same per skin (one 1024x1024 drawing, three pictures, three PNG files written by the "
     "writer thread meanwhile)", None),
    ("skin_icon_frame_ms", "skin_icons_bench", "BM_SkinIconFrame", "frame_median_ms", MS,
     "one skin's icon asked for into an empty cache: the asking thread's time (draw, shrink, "
     "hand-off; the files written on the writer thread)", "frame_max_ms"),
    ("skin_icon_full_ms", "skin_icons_bench", "BM_SkinIconFrame", "full_median_ms", MS,
     "the same with the files encoded and written before it returns (same run)", None),
    ("skin_icon_frame_ratio", "skin_icons_bench", "BM_SkinIconFrame", "frame_full_ratio", X,
     "asking thread's time / the whole of it on that thread", None),
    ("skin_icons_cached_ms", "skin_icons_bench", "BM_AllSkinIcons", "cached_small_icons_ms", MS,
     "every small icon read back from that cache by the next run (figures fingerprinted)", None),
    ("save_us", "save_bench", "BM_SaveWithFlush", "time", US,
     "one save of the full document: text, write, flush, rename", None),
    ("save_without_flush_us", "save_bench", "BM_SaveWithoutFlush", "time", US,
     "one save of the full document without the flush", None),
    ("coin_frame_us", "level_bench", "BM_CoinPickupFrame", "coin_frame_us", US,
     "a frame of the heaviest level (0.02 s, bot playing) in which a coin is picked up",
     "coin_frame_p99_us"),
    ("coin_plain_frame_us", "level_bench", "BM_CoinPickupFrame", "plain_frame_us", US,
     "the frames between them, without a pick-up", "plain_frame_p99_us"),
    ("coin_frame_ratio", "level_bench", "BM_CoinPickupFrame", "coin_frame_ratio", X,
     "coin frame / frame without a pick-up", None),
    ("coin_frame_durable_writes", "level_bench", "BM_CoinPickupFrame", "coin_frame_writes",
     "writes", "durable save writes per coin frame", None),
    ("start_one_level_durable_writes", "level_bench", "BM_StartAndOneLevelSaves",
     "durable_writes", "writes", "durable save writes: first start, the bot plays one level, quit",
     None),
    ("start_one_level_max_writes_per_frame", "level_bench", "BM_StartAndOneLevelSaves",
     "max_writes_per_frame", "writes", "the most durable save writes one frame of that run made",
     None),
    ("startup_logic_first_frame_ms", "scene_bench", "BM_StartupLogicToFirstFrame",
     "median_ms", MS, "headless: empty engine to the first frame (game logic only)", "p99_ms"),
    ("startup_logic_to_level_ms", "scene_bench", "BM_StartupLogicToFirstLevel", "median_ms", MS,
     "headless: empty engine to level 1 playing, loading view's frames on the virtual clock",
     "p99_ms"),
    ("main_reload_ms", "scene_bench", "BM_MainReload", "median_ms", MS,
     "reload of scene Main with the heaviest level: destroy, build, first frame (no loading view)",
     "p99_ms"),
    ("component_frame_us", "engine_bench", "BM_Frame5000Components_VsVirtualCalls",
     "frame_median_us", US, "engine frame, 2500 objects whose 2 components write position, rotation",
     "frame_p99_us"),
    ("component_virtual_calls_us", "engine_bench", "BM_Frame5000Components_VsVirtualCalls",
     "virtual_calls_median_us", US,
     "the same 5000 transform writes (dirty flag, version) by plain virtual calls, no engine",
     "virtual_calls_p99_us"),
    ("component_frame_ratio", "engine_bench", "BM_Frame5000Components_VsVirtualCalls",
     lambda e: e["frame_median_us"] / e["virtual_calls_median_us"], X,
     "engine frame / plain virtual calls, stepped alternately", None),
    ("horse_frame_us", "horse_bench", "BM_HorseFrame_VsEmptyField", "horse_field_median_us", US,
     "0.02 s frame, field with 40 boxes and the horse jumping every 1.8 s", None),
    ("horse_empty_field_frame_us", "horse_bench", "BM_HorseFrame_VsEmptyField",
     "empty_field_median_us", US, "the same field without the horse, in blocks taking turns",
     None),
    ("horse_cost_us", "horse_bench", "BM_HorseFrame_VsEmptyField", "horse_cost_median_us", US,
     "horse frame - empty-field frame, within each round", None),
    ("horse_frame_ratio", "horse_bench", "BM_HorseFrame_VsEmptyField", "ratio", X,
     "horse frame / empty-field frame, within each round", None),
    ("rig_joint_separation_max_mm", "level_bench", "BM_RigJointsOverTheHeavyLevels",
     "separation_max_mm", "mm",
     "the horse rig's worst gap between a joint's two anchors, bot playing the heavy levels",
     None),
    ("rig_joint_separation_mean_mm", "level_bench", "BM_RigJointsOverTheHeavyLevels",
     "separation_mean_mm", "mm", "the same gap on average over every joint and step",
     "separation_p99_mm"),
    ("rig_limit_overshoot_max_deg", "level_bench", "BM_RigJointsOverTheHeavyLevels",
     "overshoot_max_deg", "deg", "the rig's worst turn past a joint's limits, same play", None),
    ("rig_limit_overshoot_mean_deg", "level_bench", "BM_RigJointsOverTheHeavyLevels",
     "overshoot_mean_deg", "deg", "the same on average over every joint and step", None),
    ("joint_passes_bare_step_us", "level_bench", "BM_HeaviestLevelJointPasses_VsWorldPasses",
     "joint_passes_step_us", US,
     "bare Bullet copy of the heaviest level, joints on their own solver passes", None),
    ("world_passes_bare_step_us", "level_bench", "BM_HeaviestLevelJointPasses_VsWorldPasses",
     "world_passes_step_us", US, "the same copy with every joint on the world's passes", None),
    ("joint_passes_step_ratio", "level_bench", "BM_HeaviestLevelJointPasses_VsWorldPasses",
     "joint_passes_step_ratio", X, "joints' own passes / world's passes, same states, same run",
     None),
    ("shop_frame_ms", "shop_bench", "BM_ShopFrame_VsLevelFrame", "shop_frame_ms", MS,
     "whole frame of the shop at 720x1280 (logic, drawing, glFinish), its live preview drawing",
     None),
    ("shop_without_preview_frame_ms", "shop_bench", "BM_ShopFrame_VsLevelFrame",
     "shop_without_preview_frame_ms", MS, "the same with the preview's camera off (same run)",
     None),
    ("shop_preview_cost_ms", "shop_bench", "BM_ShopFrame_VsLevelFrame", "preview_cost_ms", MS,
     "shop frame - shop frame without the preview", None),
    ("shop_level_frame_ms", "shop_bench", "BM_ShopFrame_VsLevelFrame", "level_frame_ms", MS,
     "whole frame of the heaviest level, bot playing, in blocks taking turns with the shop's",
     None),
    ("shop_level_frame_ratio", "shop_bench", "BM_ShopFrame_VsLevelFrame", "shop_level_ratio", X,
     "shop frame / level frame, same run", None),
    ("tween_frame_us", "tween_bench", "BM_Frame1000Tweens_VsComponentMovers", "tweens_median_us",
     US, "engine frame with 1000 endless position tweens (yoyo, InOutSine)", None),
    ("tween_component_movers_frame_us", "tween_bench", "BM_Frame1000Tweens_VsComponentMovers",
     "movers_median_us", US, "the same 1000 objects moved by components, same ease, blocks in turns",
     None),
    ("tween_frame_ratio", "tween_bench", "BM_Frame1000Tweens_VsComponentMovers", "ratio", X,
     "tweens / component movers, within each round", None),
]
# The level benchmark's counters are read as they come, by name (its author keeps the
# benchmark names stable and may add counters).
LEVEL_COUNTERS = {
    "BM_HeaviestLevelStep_FullVsBullet": "level_",
    "BM_HeaviestLevelHeadlessFrame": "headless_frame_",
    "BM_WholeLevelRealtimeFactor": "headless_",
    "BM_FarmLevelStep_FullVsBullet": "farm_",  # every counter, "farm_level_step_us" and so on
}
NOTES = {
    "level_step_us": "one fixed step of the heaviest level: every FixedUpdate, the physics step, its calls",
    "level_raw_bullet_step_us": "its bodies and joints in a bare Bullet world, stepped from the same state",
    "level_step_ratio": "full step / bare Bullet step",
    "farm_level_step_us": "the same for Map_Farm_04, the heaviest level of the first eight",
    "farm_level_raw_bullet_step_us": "its bare Bullet copy, stepped from the same state",
    "farm_level_step_ratio": "full step / bare Bullet step on Map_Farm_04",
    "headless_realtime_factor": "simulated s per real s of the heaviest level played by the bot (its own frames)",
    "headless_cpu_us_per_step": "thread time per fixed step of that play (its path decides what a step meets)",
    "headless_cpu_us_per_frame": "thread time per 1/60 s frame of that play",
    "headless_steps": "fixed steps of that play (attempts until the win included)",
    "headless_frames": "frames of that play",
    "level_frame_us": "one whole 0.02 s frame of the heaviest level (frames without a step included)",
    "farm_level_frame_us": "one whole 0.02 s frame of Map_Farm_04 (frames without a step included)",
    "level_frames_without_step": "frames of the run that owed no step (slow motion): no step sample",
    "farm_level_frames_without_step": "the same on Map_Farm_04",
}
BASELINES = {
    "physics_layer_ratio": "physics_raw_bullet_step_us",
    "level_step_ratio": "level_raw_bullet_step_us",
    "level_frame_ratio": "level_raw_bullet_step_us",
    "farm_level_step_ratio": "farm_level_raw_bullet_step_us",
    "farm_level_frame_ratio": "farm_level_raw_bullet_step_us",
    "component_frame_ratio": "component_virtual_calls_us",
    "horse_cost_us": "horse_empty_field_frame_us",
    "horse_frame_ratio": "horse_empty_field_frame_us",
    "tween_frame_ratio": "tween_component_movers_frame_us",
    "coin_frame_ratio": "coin_plain_frame_us",
    "photo_capture_frame_ratio": "photo_frame_ms",
    "joint_passes_step_ratio": "world_passes_bare_step_us",
    "skin_icon_frame_ratio": "skin_icon_full_ms",
    "shop_preview_cost_ms": "shop_without_preview_frame_ms",
    "shop_level_frame_ratio": "shop_level_frame_ms",
}
REQUIRED = [
    "physics_layer_step_us", "physics_raw_bullet_step_us", "physics_layer_ratio",
    "level_step_us", "level_raw_bullet_step_us", "level_step_ratio", "headless_frame_us",
    "headless_realtime_factor", "render_frame_cpu_ms", "startup_to_first_frame_ms",
    "main_reload_ms", "skin_icons_all_ms", "skin_icon_frame_ms", "save_us", "coin_frame_us", "coin_plain_frame_us",
    "start_one_level_durable_writes", "peak_rss_headless_mb", "peak_rss_windowed_mb",
]
TIME_UNIT_TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def unit_of_counter(name):
    for suffix, unit in (("_us", US), ("_ms", MS), ("_ratio", X), ("_pct", "%"), ("_mb", "MB")):
        if name.endswith(suffix):
            return unit
    return "sim s/s" if name.endswith("realtime_factor") else ""


def base_name(run_name):
    return run_name.split("/")[0]


def run_program(path, repetitions, out_json, log_path, env):
    cmd = [path, f"--benchmark_repetitions={repetitions}",
           f"--benchmark_out={out_json}", "--benchmark_out_format=json"]
    with open(log_path, "w") as log:
        status = subprocess.call(cmd, stdout=log, stderr=subprocess.STDOUT, env=env)
    with open(out_json) as f:
        data = json.load(f)
    return status, data


def repetitions_of(data):
    """benchmark base name -> list of entries, one per repetition (or the median aggregate)."""
    runs, medians = {}, {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            print(f"  {b['name']}: {b.get('error_message', 'error')}", file=sys.stderr)
            continue
        name = base_name(b.get("run_name", b["name"]))
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[name] = b
        else:
            runs.setdefault(name, []).append(b)
    for name, b in medians.items():
        runs.setdefault(name, [b])
    return runs


def samples(entries):
    """Repetitions behind a figure (a median aggregate stands for all of its repetitions)."""
    if len(entries) == 1 and entries[0].get("run_type") == "aggregate":
        return entries[0].get("repetitions", 1)
    return len(entries)


def value_of(entry, what):
    if callable(what):
        return what(entry)
    if what == "time":
        return entry["real_time"] * TIME_UNIT_TO_US[entry.get("time_unit", "ns")]
    return entry[what]


class Figures:
    def __init__(self):
        self.rows = []

    def add(self, name, median, unit, p99=None, note="", samples=1):
        self.rows.append({"name": name, "value": median, "unit": unit, "p99": p99,
                          "baseline": BASELINES.get(name), "note": note, "samples": samples})

    def names(self):
        return {r["name"] for r in self.rows}


def from_benchmarks(runs_by_program, figures):
    used = set()
    for name, program, bench, what, unit, note, p99 in NAMED:
        entries = runs_by_program.get(program, {}).get(bench)
        if not entries:
            print(f"warning: {program} {bench} gave nothing for {name}", file=sys.stderr)
            continue
        used.add((program, bench))
        try:
            values = [value_of(e, what) for e in entries]
            p99s = [value_of(e, p99) for e in entries] if p99 else None
        except (KeyError, ZeroDivisionError) as err:
            print(f"warning: {name}: {program} {bench} lacks {err}", file=sys.stderr)
            continue
        figures.add(name, statistics.median(values), unit,
                    statistics.median(p99s) if p99s else None, note, samples(entries))

    level = runs_by_program.get("level_bench", {})
    for bench, prefix in LEVEL_COUNTERS.items():
        entries = level.get(bench)
        if not entries:
            print(f"warning: level_bench has no {bench}", file=sys.stderr)
            continue
        used.add(("level_bench", bench))
        skip = {"iterations", "real_time", "cpu_time", "repetitions", "repetition_index",
                "threads", "family_index", "per_family_instance_index"}
        counters = [k for k, v in entries[0].items()
                    if isinstance(v, (int, float)) and k not in skip]
        counters = [k for k in counters if all(k in e for e in entries)]
        if prefix == "farm_":
            named = {c: prefix + (c if c.startswith("level_") else "level_" + c) for c in counters}
        else:
            named = {c: (c if c.startswith(("level_", "headless_")) else prefix + c)
                     for c in counters}
        p99_of = {}
        for c in counters:
            if "_p99" not in c:
                continue
            stem, unit = named[c].split("_p99")[0], unit_of_counter(c)
            match = [named[o] for o in counters if o != c and "_p99" not in o
                     and named[o].startswith(stem) and unit_of_counter(o) == unit]
            if len(match) == 1:
                p99_of[match[0]] = c
                continue
            # Or the figure already taken from this benchmark's time (headless_frame_us).
            rows = [r for r in figures.rows if r["name"].startswith(stem) and
                    r["unit"] == unit and r["p99"] is None]
            if len(rows) == 1:
                rows[0]["p99"] = statistics.median(e[c] for e in entries)
                p99_of[rows[0]["name"]] = c
        for c in counters:
            if "_p99" in c and any(v == c for v in p99_of.values()):
                continue
            if named[c] in figures.names():
                continue
            values = [e[c] for e in entries]
            p99 = p99_of.get(named[c])
            figures.add(named[c], statistics.median(values), unit_of_counter(c),
                        statistics.median([e[p99] for e in entries]) if p99 else None,
                        NOTES.get(named[c], f"level_bench {bench} counter {c}"),
                        samples(entries))

    for program in sorted(runs_by_program):
        for bench, entries in sorted(runs_by_program[program].items()):
            if (program, bench) in used:
                continue
            unit = entries[0].get("time_unit", "ns")
            figures.add(f"{program}/{bench}",
                        statistics.median(e["real_time"] for e in entries), unit,
                        note="time per iteration", samples=samples(entries))


def timed_startup(program, runs, env):
    """Process start to the first frame drawn and swapped, then exit (--seconds 0)."""
    data = tempfile.mkdtemp(prefix="horsegame-bench-startup-")
    times = []
    try:
        for _ in range(runs + 1):
            t0 = time.perf_counter()
            subprocess.run([program, "--seconds", "0", "--data-dir", data], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            times.append((time.perf_counter() - t0) * 1000)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return times[0], times[1:]


def peak_rss_runs(program, levels, env_headless, env_windowed):
    """Peak resident memory (MB) of a bot run headless and windowed, run side by side."""
    dirs = [tempfile.mkdtemp(prefix="horsegame-bench-rss-") for _ in range(2)]
    common = ["--autoplay", "--levels", str(levels), "--seed", "1"]
    procs = {
        "headless": subprocess.Popen([program, "--headless", *common, "--data-dir", dirs[0]],
                                     env=env_headless, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True),
        "windowed": subprocess.Popen([program, "--virtual-clock", *common, "--data-dir", dirs[1]],
                                     env=env_windowed, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True),
    }
    out = {}
    for kind, p in procs.items():
        lines = p.stdout.read().splitlines()
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        played = sum(1 for l in lines if re.match(r"level \d+: ", l))
        if p.returncode != 0 or played != levels:
            raise RuntimeError(f"{kind} run: exit {p.returncode}, {played} of {levels} levels")
        out[kind] = usage.ru_maxrss / 1024.0  # KiB on Linux
    for d in dirs:
        shutil.rmtree(d, ignore_errors=True)
    return out


def fmt(v):
    if v is None:
        return "-"
    a = abs(v)
    return f"{v:.0f}" if a >= 1000 else f"{v:.1f}" if a >= 100 else f"{v:.2f}" if a >= 1 \
        else f"{v:.3f}"


def print_table(rows):
    head = ["figure", "median", "p99", "unit", "baseline (same run)", "n", "what"]
    table = [[r["name"], fmt(r["value"]), fmt(r["p99"]), r["unit"], r["baseline"] or "",
              str(r["samples"]), r["note"]] for r in rows]
    widths = [max(len(x[i]) for x in table + [head]) for i in range(len(head))]
    line = lambda cells: "  ".join(c.rjust(w) if i in (1, 2, 5) else c.ljust(w)
                                   for i, (c, w) in enumerate(zip(cells, widths))).rstrip()
    print(line(head))
    print(line(["-" * w for w in widths]))
    for cells in table:
        print(line(cells))


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--build", default="build")
    ap.add_argument("--repetitions", type=int, default=3)
    ap.add_argument("--startup-runs", type=int, default=7)
    ap.add_argument("--rss-levels", type=int, default=20)
    args = ap.parse_args()

    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    headless_env = dict(env)
    bench_dir = os.path.join(args.build, "bench")
    programs = sorted(f for f in os.listdir(bench_dir) if f.endswith("_bench"))
    runs_by_program, status = {}, 0
    for name in programs:
        print(f"running {name} ({args.repetitions} repetitions)", flush=True)
        code, data = run_program(os.path.join(bench_dir, name), args.repetitions,
                                 os.path.join(bench_dir, name + ".json"),
                                 os.path.join(bench_dir, name + ".log"), env)
        if code != 0:
            print(f"  {name} failed (exit {code}); see {bench_dir}/{name}.log", file=sys.stderr)
            status = 1
        runs_by_program[name] = repetitions_of(data)

    figures = Figures()
    from_benchmarks(runs_by_program, figures)

    program = os.path.join(args.build, "horsegame")
    print(f"timing {args.startup_runs + 1} start-ups to the first frame", flush=True)
    cold, warm = timed_startup(program, args.startup_runs, env)
    figures.add("startup_to_first_frame_ms", statistics.median(warm), MS, max(warm),
                "process start to 1st frame drawn (loading view), exit included; p99 = worst",
                len(warm))
    figures.add("startup_cold_first_frame_ms", cold, MS, None,
                "start-up to 1st frame, first run of this make bench (shader cache may be cold)")

    print(f"playing {args.rss_levels} levels headless and windowed (offscreen) for peak memory",
          flush=True)
    rss = peak_rss_runs(program, args.rss_levels, headless_env, env)
    figures.add("peak_rss_headless_mb", rss["headless"], "MB", None,
                f"peak RSS, bot plays {args.rss_levels} levels headless, seed 1")
    figures.add("peak_rss_windowed_mb", rss["windowed"], "MB", None,
                f"peak RSS, the same run windowed: offscreen GL, --virtual-clock, every frame drawn")

    missing = [n for n in REQUIRED if n not in figures.names()]
    if missing:
        print("missing figures: " + ", ".join(missing), file=sys.stderr)
        status = 1
    order = {n: i for i, n in enumerate(REQUIRED)}
    rows = sorted(figures.rows, key=lambda r: (order.get(r["name"], len(order)), "/" in r["name"]))
    print()
    print_table(rows)
    out = os.path.join(args.build, "bench-results.json")
    with open(out, "w") as f:
        json.dump([{k: r[k] for k in ("name", "value", "unit", "p99", "baseline", "samples")}
                   for r in rows], f, indent=2)
        f.write("\n")
    print(f"\nwritten: {out}")
    return status


if __name__ == "__main__":
    sys.exit(main())
