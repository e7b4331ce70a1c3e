#!/usr/bin/env python3
"""Tests tools/check_engine_includes.py by its exit code: on fixture trees with and without an
include of the game planted under engine/, and on a copy of this tree's engine/ with one planted.
usage: test_check_engine_includes.py [ROOT]"""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
CHECK = TOOLS / "check_engine_includes.py"

# (name, file under engine/, its text, expected exit code)
CASES = [
    ("clean", "core/A.h", '#include "engine/core/B.h"\n#include <vector>\n', 0),
    ("mentions the game in comments and strings only", "core/A.cpp",
     '// no #include "game/horse/Horse.h" here\nconst char* p = "game/x.h";\n'
     '#include "engine/game_like/C.h"\n', 0),
    ("quoted include", "core/A.cpp", '#include "game/horse/Horse.h"\n', 1),
    ("angled include", "ui/Deep/A.h", "#include <game/core/Theme.h>\n", 1),
    ("spaced directive", "physics/A.h", '  #  include "game/GameConfig.h"\n', 1),
    ("relative path into game/", "render/A.cpp", '#include "../../game/core/Theme.h"\n', 1),
    ("include in a file with no extension", "app/Table", '#include "game/Table.inc"\n', 1),
]


def run(root: Path) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True,
                          timeout=60)


def fixture(tmp: Path, name: str, rel: str, text: str) -> Path:
    root = tmp / name.replace(" ", "_")
    (root / "engine" / "core").mkdir(parents=True)
    (root / "engine" / "core" / "B.h").write_text("#pragma once\n")
    for f in ("horse/Horse.h", "core/Theme.h", "GameConfig.h", "Table.inc"):
        (root / "game" / f).parent.mkdir(parents=True, exist_ok=True)
        (root / "game" / f).write_text("#pragma once\n")
    target = root / "engine" / rel
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(text)
    return root


def main() -> int:
    source_root = Path(sys.argv[1]) if len(sys.argv) > 1 else TOOLS.parent
    problems = []
    with tempfile.TemporaryDirectory() as t:
        tmp = Path(t)
        for name, rel, text, expected in CASES:
            r = run(fixture(tmp, name, rel, text))
            if r.returncode != expected:
                problems.append(f"{name}: exit {r.returncode}, expected {expected}\n{r.stdout}")
            elif expected == 1 and f"engine/{rel}:" not in r.stdout:
                problems.append(f"{name}: failed without naming engine/{rel}\n{r.stdout}")
        r = run(tmp / "nowhere")
        if r.returncode != 2:
            problems.append(f"a tree without engine/: exit {r.returncode}, expected 2")
        # The real engine passes as it is and fails once a game header is included in it.
        copy = tmp / "copy"
        shutil.copytree(source_root / "engine", copy / "engine")
        (copy / "game").mkdir()
        r = run(copy)
        if r.returncode != 0:
            problems.append(f"copy of engine/: exit {r.returncode}, expected 0\n{r.stdout}")
        planted = copy / "engine" / "core" / "Engine.cpp"
        planted.write_text('#include "game/GameSetup.h"\n' + planted.read_text())
        r = run(copy)
        if r.returncode != 1 or "engine/core/Engine.cpp:1:" not in r.stdout:
            problems.append(f"planted include in the copy: exit {r.returncode}\n{r.stdout}")
    for p in problems:
        print(p)
    print(f"{len(CASES) + 3} cases, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
