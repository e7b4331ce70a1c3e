#!/usr/bin/env python3
"""The engine holds no game: fails when a file under engine/ includes one under game/.

usage: check_engine_includes.py [ROOT]   (ROOT: the source tree, by default this script's parent)
Exit 0 when clean, 1 naming every offending include, 2 when ROOT has no engine/ folder.
An include is the game's when its quoted or angled path starts with game/, or when, read
relative to the including file, it lands inside ROOT/game.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def game_include(root: Path, source: Path, target: str) -> bool:
    if Path(target).parts[:1] == ("game",):
        return True
    game = (root / "game").resolve()
    relative = (source.parent / target).resolve()
    return relative == game or game in relative.parents


def offences(root: Path):
    for source in sorted((root / "engine").rglob("*")):
        if not source.is_file():
            continue
        try:
            lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
        except OSError as e:
            yield f"{source}: cannot read: {e}"
            continue
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if m and game_include(root, source, m.group(1)):
                yield f"{source.relative_to(root)}:{number}: includes {m.group(1)}"


def main() -> int:
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    if not (root / "engine").is_dir():
        print(f"{root} has no engine/ folder")
        return 2
    found = list(offences(root))
    for f in found:
        print(f)
    if found:
        print(f"engine/ includes game/ {len(found)} time(s): the engine must not know the game")
        return 1
    print("engine/ includes nothing from game/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
