#!/usr/bin/env python3
"""Checks the string tables against what uses them: every id the code or content names has a text in
every language, no table holds an id nothing uses, and a text's placeholders are the same in every
language. Ids are named in C++ as Strings::Get("id"), Strings::Format("id", ...), ShowTextOf(label, "id"),
TextId("id") or TextOf{"id"},
and in content files as "textId": "id". Exits 1 naming each problem."""
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CODE_DIRS = ["engine", "profile", "car", "shell", "controls", "garage", "world", "race", "props", "arena", "app"]
CODE_ID = re.compile(r'(?:Strings::(?:Get|Format)|TextId)\(\s*"([^"]+)"|ShowTextOf\([^;]*?,\s*"([^"]+)"\)|TextOf\{\s*"([^"]+)"')
CONTENT_ID = re.compile(r'"textId"\s*:\s*"([^"]+)"')
PLACEHOLDER = re.compile(r"\{([A-Za-z0-9_]+)\}")


def main():
    used = {}
    for d in CODE_DIRS:
        for f in sorted((ROOT / d).rglob("*")):
            if f.suffix in (".cpp", ".h", ".py"):
                for m in CODE_ID.finditer(f.read_text(errors="replace")):
                    used.setdefault(m.group(1) or m.group(2) or m.group(3), f.relative_to(ROOT))
    for f in sorted((ROOT / "content").rglob("*.json")):
        if "strings" in f.relative_to(ROOT / "content").parts[:1]:
            continue
        for m in CONTENT_ID.finditer(f.read_text(errors="replace")):
            used.setdefault(m.group(1), f.relative_to(ROOT))
    tables = {}
    problems = []
    for f in sorted((ROOT / "content" / "strings").glob("*.json")):
        try:
            tables[f.stem] = json.loads(f.read_text())["strings"]
        except (ValueError, KeyError) as e:
            problems.append(f"{f.relative_to(ROOT)}: not a string table ({e})")
    if not tables:
        problems.append("content/strings/: no string tables")
    for lang, table in tables.items():
        for id_, where in sorted(used.items()):
            if id_ not in table:
                problems.append(f"content/strings/{lang}.json: no text for \"{id_}\" (used in {where})")
        for id_ in sorted(table):
            if id_ not in used:
                problems.append(f"content/strings/{lang}.json: \"{id_}\" is used nowhere")
    if "en" in tables:
        for lang, table in tables.items():
            for id_, text in table.items():
                if id_ in tables["en"] and set(PLACEHOLDER.findall(text)) != set(PLACEHOLDER.findall(tables["en"][id_])):
                    problems.append(f"content/strings/{lang}.json: \"{id_}\" has other placeholders than in English")
    for p in problems:
        print(p)
    print(f"string tables: {len(used)} ids used, {len(tables)} languages, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
