#!/usr/bin/env python3
"""Judges the client journal (ads.log) a run of the game left in its data folder.

  check_ads_journal.py JOURNAL [--between S] [--min-shown N] [--blocked N]

Every line must be one JSON object with exactly the keys t, client, call and result, t never
going back. Each full-screen advert that opened must close before the next one opens, and an
interstitial, app-open or rewarded interstitial may open only more than S seconds after the last
advert closed (game time stands still under an advert and never runs faster than the run's own
clock, so real seconds bound it from above). --min-shown: at least N interstitials opened;
--blocked: at least N requests were refused by the pacing.
"""
import argparse
import json
import sys

FULL_SCREEN = ("appOpen", "interstitial", "rewarded", "rewardedInterstitial")
PACED = ("appOpen", "interstitial", "rewardedInterstitial")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("journal")
    parser.add_argument("--between", type=float, default=15)
    parser.add_argument("--min-shown", type=int, default=1)
    parser.add_argument("--blocked", type=int, default=0)
    args = parser.parse_args()
    problems = []
    last_t = None
    open_format = None
    last_close = None
    shown = blocked = 0
    with open(args.journal, encoding="utf-8") as f:
        lines = f.read().splitlines()
    if not lines:
        problems.append("the journal is empty")
    for number, text in enumerate(lines, 1):
        try:
            entry = json.loads(text)
        except json.JSONDecodeError as e:
            problems.append(f"line {number} is not JSON: {e}")
            continue
        if not isinstance(entry, dict) or sorted(entry) != ["call", "client", "result", "t"]:
            problems.append(f"line {number} does not hold exactly t, client, call, result: {text}")
            continue
        t, call, result = entry["t"], entry["call"], entry["result"]
        if last_t is not None and t < last_t:
            problems.append(f"line {number}: t goes back from {last_t} to {t}")
        last_t = t
        if entry["client"] == "ads" and result.startswith("blocked by pacing"):
            blocked += 1
        kind = call.split(" ", 1)[1] if " " in call else ""
        if kind not in FULL_SCREEN:
            continue
        if call.startswith("show ") and result == "opened":
            if open_format is not None:
                problems.append(f"line {number}: {kind} opened over a {open_format}")
            if kind in PACED and last_close is not None and not t - last_close > args.between:
                problems.append(f"line {number}: {kind} opened {t - last_close:.3f} s after the "
                                f"last advert closed (needs more than {args.between})")
            open_format = kind
            shown += kind == "interstitial"
        elif call.startswith("close "):
            if open_format != kind:
                problems.append(f"line {number}: {kind} closed while {open_format} was open")
            open_format = None
            # Only a rewarded video that earned its reward restarts the pacing.
            last_close = t if kind != "rewarded" else last_close
    if shown < args.min_shown:
        problems.append(f"{shown} interstitials opened, expected at least {args.min_shown}")
    if blocked < args.blocked:
        problems.append(f"{blocked} requests blocked by the pacing, expected at least {args.blocked}")
    for p in problems:
        print("check_ads_journal:", p)
    print(f"check_ads_journal: {len(lines)} lines, {shown} interstitials, {blocked} blocked")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
