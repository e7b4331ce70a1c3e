#!/usr/bin/env python3
"""Writes a level file of COUNT copies of TEMPLATE along a short track: a level too large to
commit, for the program's tests.

  make_level.py OUT COUNT TEMPLATE
"""
import json
import sys
from pathlib import Path


def main():
    out, count, template = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    level = {
        "name": "Map_Meadow_01",
        "start": [0, 0, 0],
        "finish": [0, 0, -40],
        "ground": [{"at": [0, 0.02, -20], "size": [4, 0.04, 56]}],
        "objects": [{"template": template, "at": [0, 0, -5 - 30 * i / count]} for i in range(count)],
    }
    Path(out).parent.mkdir(parents=True, exist_ok=True)
    Path(out).write_text(json.dumps(level) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
