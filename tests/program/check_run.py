#!/usr/bin/env python3
"""Runs the game as a player or a tool starts it and judges the run by its outcome: the exit
code, the state it left (its --report document, the save file, a picture), and only then, where
the text is the product, what it printed.

  check_run.py [checks] -- PROGRAM ARGS...

  --exit N               expected exit code (default 0)
  --state PATH OP VALUE  a field of the run's report, e.g. --state bot.results.0 = victory
                         (OP is one of = != >= <=; VALUE is JSON, or a plain string)
  --save KEY:PATH OP VALUE
                         a field of a record in <data dir>/SavesJson.json, e.g.
                         --save Managers.LevelsSystem.LevelManager:CurrentLevel = 1
  --allow-errors         the run may log error lines (by default its report must count none)
  --error REGEX          the run must log an error line matching REGEX; with --error, every
                         error line kept in the report (its first and last ten) must match one
  --assets DIR           run with a copy of the asset folder DIR (through $HORSEGAME_ASSETS)
  --asset REL FILE       in that copy, REL (a path or a glob) holds FILE's bytes; FILE "-"
                         removes it
  --output REGEX         stdout and stderr together must match (searched, multi-line)
  --png FILE W H         FILE must be a W x H PNG picture with more than a few colours
  --absent PATH          PATH must not exist after the run (a folder or file it must not make)
Checks on the report or the save add --report to the program's arguments.
"""
import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

OPS = {
    "=": lambda a, b: a == b,
    "!=": lambda a, b: a != b,
    ">=": lambda a, b: a is not None and a >= b,
    "<=": lambda a, b: a is not None and a <= b,
}


def parse_value(text):
    try:
        return json.loads(text)
    except json.JSONDecodeError:
        return text


def lookup(doc, path):
    for part in path.split("."):
        if isinstance(doc, list):
            if not part.isdigit() or int(part) >= len(doc):
                return None
            doc = doc[int(part)]
        elif isinstance(doc, dict):
            if part not in doc:
                return None
            doc = doc[part]
        else:
            return None
    return doc


def png_problems(path, width, height):
    """Decodes an 8-bit, non-interlaced RGB or RGBA PNG and checks its size and that it shows
    something (a blank or single-colour frame is a failed render)."""
    data = Path(path).read_bytes() if Path(path).exists() else b""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return [f"{path}: not a PNG file"]
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    w, h, depth, colour, _, _, interlace = header
    if (w, h) != (width, height):
        return [f"{path}: {w}x{h}, expected {width}x{height}"]
    if depth != 8 or colour not in (2, 6) or interlace:
        return [f"{path}: unexpected PNG format (depth {depth}, colour type {colour})"]
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = w * channels
    prev = bytearray(stride)
    colours = set()
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            corner = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        if y % 8 == 0:
            for x in range(0, w, 8):
                colours.add(bytes(line[x * channels:x * channels + 3]))
        prev = line
    if len(colours) < 16:
        return [f"{path}: only {len(colours)} colours in the sampled pixels; a blank render?"]
    return []


def make_assets(source, changes, tmp):
    """A copy of the asset folder `source` with `changes` [(relative path or glob, file)] made;
    the sounds are linked, not copied."""
    target = Path(tmp) / "assets"
    shutil.copytree(source, target, ignore=shutil.ignore_patterns("sounds"))
    if (Path(source) / "sounds").exists():
        (target / "sounds").symlink_to(Path(source).resolve() / "sounds")
    for rel, file in changes:
        matches = sorted(target.glob(rel)) if any(c in rel for c in "*?[") else [target / rel]
        for path in matches:
            if file == "-":
                path.unlink(missing_ok=True)
            else:
                path.parent.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(file, path)
    return str(target)


def main():
    argv = sys.argv[1:]
    if "--" not in argv:
        sys.exit("usage: check_run.py [checks] -- PROGRAM ARGS...")
    split = argv.index("--")
    parser = argparse.ArgumentParser()
    parser.add_argument("--exit", type=int, default=0)
    parser.add_argument("--state", nargs=3, action="append", default=[])
    parser.add_argument("--save", nargs=3, action="append", default=[])
    parser.add_argument("--allow-errors", action="store_true")
    parser.add_argument("--error", action="append", default=[])
    parser.add_argument("--assets")
    parser.add_argument("--asset", nargs=2, action="append", default=[])
    parser.add_argument("--output", action="append", default=[])
    parser.add_argument("--png", nargs=3, action="append", default=[])
    parser.add_argument("--absent", action="append", default=[])
    checks = parser.parse_args(argv[:split])
    command = argv[split + 1:]

    with tempfile.TemporaryDirectory() as tmp:
        report_path = Path(tmp) / "report.json"
        wants_report = bool(checks.state or checks.save or checks.error)
        if wants_report:
            command = command + ["--report", str(report_path)]
        env = None
        if checks.assets:
            env = dict(os.environ, HORSEGAME_ASSETS=make_assets(checks.assets, checks.asset, tmp))
        run = subprocess.run(command, capture_output=True, text=True, timeout=600, env=env)
        output = run.stdout + run.stderr
        report = json.loads(report_path.read_text()) if report_path.exists() else None

    problems = []
    if run.returncode != checks.exit:
        problems.append(f"exit code {run.returncode}, expected {checks.exit}")
    if wants_report and report is None:
        problems.append("the run left no report")
    if report is not None:
        logged = report.get("firstErrors", [])
        logged += [line for line in report.get("lastErrors", []) if line not in logged]
        if checks.error:
            for pattern in checks.error:
                if not any(re.search(pattern, line) for line in logged):
                    problems.append(f"no error line matches /{pattern}/: {logged}")
            for line in logged:
                if not checks.allow_errors and not any(re.search(p, line) for p in checks.error):
                    problems.append(f"unexpected error line: {line}")
        elif not checks.allow_errors and report.get("errorLines", 0) != 0:
            problems.append(f"{report['errorLines']} error lines logged: {logged}")
        for path, op, value in checks.state:
            got = lookup(report, path)
            if not OPS[op](got, parse_value(value)):
                problems.append(f"report {path} is {json.dumps(got)}, expected {op} {value}")
    if checks.save:
        data_dir = command[command.index("--data-dir") + 1] if "--data-dir" in command else None
        save_file = Path(data_dir or ".") / "SavesJson.json"
        save = json.loads(save_file.read_text()) if save_file.exists() else None
        if save is None:
            problems.append(f"no save file at {save_file}")
        else:
            for where, op, value in checks.save:
                key, path = where.split(":", 1)
                got = lookup(save.get("States", {}).get(key), path)
                if not OPS[op](got, parse_value(value)):
                    problems.append(f"save {where} is {json.dumps(got)}, expected {op} {value}")
    for pattern in checks.output:
        if not re.search(pattern, output, re.S):
            problems.append(f"output lacks /{pattern}/")
    for path, w, h in checks.png:
        problems += png_problems(path, int(w), int(h))
    for path in checks.absent:
        if Path(path).exists():
            problems.append(f"{path} exists after the run")

    if problems:
        print(output[-4000:])
        print("--- judged:", " ".join(command))
        for p in problems:
            print("FAILED:", p)
        return 1
    print(output[-2000:])
    print("--- judged:", " ".join(command), "- all checks hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
