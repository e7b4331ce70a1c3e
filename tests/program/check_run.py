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
  --files GLOB OP N      the number of files (of any kind) matching GLOB after the run
  --same GLOB FILE       the one file matching GLOB holds the bytes of FILE
  --link PATH            PATH is still a symbolic link after the run
  --absent PATH          PATH must not exist after the run (a folder or file it must not make)
  --timeout S            the run must end within S seconds (default 600)
  --copies N             start N copies of the program at once; each is judged on its exit code
                         and its own report
  --keep-report FILE     a copy of the run's report at FILE, for a judge that runs after it
Before the run, in the order given:
  --fresh DIR            DIR is emptied (made anew)
  --place PATH FILE      a copy of FILE at PATH (folders made as needed)
  --place-link PATH TARGET  a symbolic link at PATH to TARGET
  --place-fifo PATH      a named pipe at PATH
Checks on the report or the save add --report to the program's arguments.
"""
import argparse
import glob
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


class Setup(argparse.Action):
    """Keeps the preparing steps in the order they were given."""

    def __call__(self, parser, namespace, values, option_string=None):
        namespace.setup.append((option_string, values))


def prepare(steps):
    for option, values in steps:
        path = Path(values if isinstance(values, str) else values[0])
        if option == "--fresh":
            shutil.rmtree(path, ignore_errors=True)
            path.mkdir(parents=True)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        if path.is_symlink() or path.exists():
            path.unlink()
        if option == "--place":
            shutil.copyfile(values[1], path)
        elif option == "--place-link":
            path.symlink_to(values[1])
        elif option == "--place-fifo":
            os.mkfifo(path)


def run_copies(command, copies, wants_report, tmp, timeout, env=None):
    """Starts every copy at once; returns (exit code or None on a timeout, output, report)."""
    runs = []
    for i in range(copies):
        report_path = Path(tmp) / f"report-{i}.json"
        args = command + ["--report", str(report_path)] if wants_report else command
        process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   text=True, env=env)
        runs.append((process, report_path))
    results = []
    for process, report_path in runs:
        try:
            output, _ = process.communicate(timeout=timeout)
            code = process.returncode
        except subprocess.TimeoutExpired:
            process.kill()
            output, _ = process.communicate()
            code = None
        report = json.loads(report_path.read_text()) if report_path.exists() else None
        results.append((code, output, report))
    return results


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
    parser.add_argument("--files", nargs=3, action="append", default=[])
    parser.add_argument("--same", nargs=2, action="append", default=[])
    parser.add_argument("--link", action="append", default=[])
    parser.add_argument("--absent", action="append", default=[])
    parser.add_argument("--timeout", type=float, default=600)
    parser.add_argument("--copies", type=int, default=1)
    parser.add_argument("--keep-report")
    parser.set_defaults(setup=[])
    parser.add_argument("--fresh", action=Setup)
    parser.add_argument("--place", nargs=2, action=Setup)
    parser.add_argument("--place-link", nargs=2, action=Setup)
    parser.add_argument("--place-fifo", action=Setup)
    checks = parser.parse_args(argv[:split])
    command = argv[split + 1:]
    prepare(checks.setup)

    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        wants_report = bool(checks.state or checks.save or checks.error or checks.copies > 1 or
                            checks.keep_report)
        env = None
        if checks.assets:
            env = dict(os.environ, HORSEGAME_ASSETS=make_assets(checks.assets, checks.asset, tmp))
        results = run_copies(command, checks.copies, wants_report, tmp, checks.timeout, env)
    output = "".join(out for _, out, _ in results)
    if checks.keep_report and results[0][2] is not None:
        Path(checks.keep_report).write_text(json.dumps(results[0][2], indent=1))
    for i, (code, _, report) in enumerate(results):
        who = f"copy {i + 1}: " if checks.copies > 1 else ""
        if code is None:
            problems.append(f"{who}did not end within {checks.timeout:g} s")
        elif code != checks.exit:
            problems.append(f"{who}exit code {code}, expected {checks.exit}")
        if wants_report and report is None:
            problems.append(f"{who}the run left no report")
        if report is not None:
            logged = report.get("firstErrors", [])
            logged += [line for line in report.get("lastErrors", []) if line not in logged]
            if checks.error:
                for pattern in checks.error:
                    if not any(re.search(pattern, line) for line in logged):
                        problems.append(f"{who}no error line matches /{pattern}/: {logged}")
                for line in logged:
                    if not checks.allow_errors and not any(re.search(p, line) for p in checks.error):
                        problems.append(f"{who}unexpected error line: {line}")
            elif not checks.allow_errors and report.get("errorLines", 0) != 0:
                problems.append(f"{who}{report['errorLines']} error lines logged: {logged}")
            for path, op, value in checks.state:
                got = lookup(report, path)
                if not OPS[op](got, parse_value(value)):
                    problems.append(f"{who}report {path} is {json.dumps(got)}, expected {op} {value}")
    for pattern, op, value in checks.files:
        count = len(glob.glob(pattern))
        if not OPS[op](count, int(value)):
            problems.append(f"{count} files match {pattern}, expected {op} {value}")
    for pattern, original in checks.same:
        found = glob.glob(pattern)
        if len(found) != 1:
            problems.append(f"{len(found)} files match {pattern}, expected 1")
        elif Path(found[0]).read_bytes() != Path(original).read_bytes():
            problems.append(f"{found[0]} does not hold the bytes of {original}")
    for path in checks.link:
        if not Path(path).is_symlink():
            problems.append(f"{path} is no longer a symbolic link")
    if checks.save:
        data_dir = command[command.index("--data-dir") + 1] if "--data-dir" in command else None
        save_file = Path(data_dir or ".") / "SavesJson.json"
        save = None
        # Never opened unless a regular file: a pipe left in its place would block the check.
        if not save_file.is_file():
            problems.append(f"no save file at {save_file}")
        else:
            try:
                save = json.loads(save_file.read_text())
            except (ValueError, UnicodeDecodeError, RecursionError) as e:
                problems.append(f"{save_file} is not a JSON document: {e}")
        if save is not None:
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
