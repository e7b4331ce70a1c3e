#!/usr/bin/env python3
"""Judges a run of the bot over many levels by what its wins must have left, however many it won:
each level counted once and in order (a lost level is played again, a won one saved as passed),
and the prize skins' track (a step every few wins, a prize at a full bar, taken by the advert and
worn, the next prize at the front of the list; other skins, from the bonus game, may come too).

  check_bot_progress.py REPORT SAVE --prizes 204,208,207 [--least-prizes N]

REPORT is the run's --report document, SAVE its SavesJson.json; --prizes the first prizes of the
list in order; --least-prizes the prizes the run must have reached, so the judgement is not empty.
The track's pace is read from the game's data (UniqueSkinData.json, --data).
"""
import argparse
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("report")
    ap.add_argument("save")
    ap.add_argument("--prizes", required=True)
    ap.add_argument("--least-prizes", type=int, default=1)
    ap.add_argument("--data", default=str(ROOT / "assets/config/UniqueSkinData.json"))
    args = ap.parse_args()
    report = json.loads(Path(args.report).read_text())
    states = json.loads(Path(args.save).read_text())["States"]
    track = json.loads(Path(args.data).read_text())
    prizes = [int(p) for p in args.prizes.split(",")]
    problems = []

    bot = report["bot"]
    results, lines = bot["results"], bot["lines"]
    if len(results) != bot["levelsPlayed"] or len(lines) != len(results):
        problems.append(f"{bot['levelsPlayed']} levels played, {len(results)} results, "
                        f"{len(lines)} lines")
    wins = 0
    for line, result in zip(lines, results):
        m = re.match(r"level (\d+): (victory|defeat) after", line)
        if not m or m.group(2) != result:
            problems.append(f"line {line!r} does not say {result}")
        elif int(m.group(1)) != wins + 1:
            problems.append(f"{line!r} after {wins} wins: level {wins + 1} was due")
        wins += result == "victory"
    level = states["Managers.LevelsSystem.LevelManager"]["CurrentLevel"]
    if level != wins or report["progress"]["currentLevel"] != wins:
        problems.append(f"{wins} wins, saved level {level}, "
                        f"reported {report['progress']['currentLevel']}")

    per_step, step = track["levelAmountToAddProgress"], track["addProgressToUnlockInPercent"]
    per_prize = per_step * (100 // step)
    taken = wins // per_prize
    if taken < args.least_prizes or taken >= len(prizes):
        sys.exit(f"check_bot_progress: {wins} wins reach {taken} prizes; the judge needs "
                 f"{args.least_prizes} to {len(prizes) - 1} (--prizes names {len(prizes)})")
    skins = states["Managers.SkinSystem.SkinsManager"]
    unique = states["Managers.SkinSystem.UniqueSkinManager"]
    unlocked, worn = skins["UnlockedSkins"], skins["LastEquippedSkin"]
    # Other skins may come from the bonus game's chests: the prizes keep their order among them.
    if [s for s in unlocked if s in prizes] != prizes[:taken]:
        problems.append(f"after {wins} wins the skins unlocked are {unlocked}: the prizes "
                        f"{prizes[:taken]} were due, in order, and not {prizes[taken]}")
    others = [s for s in unlocked if s != 0 and s not in prizes]
    if worn not in unlocked or (not others and worn != prizes[taken - 1]):
        problems.append(f"skin {worn} worn, unlocked {unlocked}: the last prize was due")
    expected = {
        "prizeSkins.0": prizes[taken],
        "currentProgressInPercent": step * ((wins % per_prize) // per_step),
        "levelCounterToAddProgress": wins % per_step,
    }
    got = {
        "prizeSkins.0": unique["prizeSkins"][0],
        "currentProgressInPercent": unique["currentProgressInPercent"],
        "levelCounterToAddProgress": unique["levelCounterToAddProgress"],
    }
    for key, value in expected.items():
        if got[key] != value:
            problems.append(f"after {wins} wins {key} is {got[key]}, expected {value}")
    if any(p in unique["prizeSkins"] for p in prizes[:taken]):
        problems.append(f"a prize taken is still on the list: {unique['prizeSkins']}")
    for p in problems:
        print("check_bot_progress:", p)
    print(f"check_bot_progress: {len(results)} levels, {wins} wins, {taken} prizes taken")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
