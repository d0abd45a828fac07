#!/usr/bin/env python3
"""Seeds and dictionaries for the fuzz targets, made from the content as it stands (never a stale copy).

  fuzz/make_seeds.py OUT

writes OUT/<target>/ (seed inputs) and OUT/<target>.dict for:
  template       the fewest small content files that together use every component type found in content/
                 (the smallest first), and at least one file of every content folder; a type found only in
                 files too large for a seed comes as the smallest object of such a file that carries it;
  world_map      the free-roam map cut down to a few entries of each list;
  market_offers  the market offers file;
  config_tables  every table of content/config/.
A template dictionary holds the words of content files: every component type and every field name used
in content/, after the structure words and edge numbers of fuzz/dict/template.dict. The hand-made seeds
of fuzz/corpus/ (inputs that once found a fault) stay where they are; this adds to them.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
MAX_SEED = 65536  # scripts/fuzz.sh runs with -max_len=65536


def content_files():
    out = []
    for folder, dirs, files in os.walk(CONTENT):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(".json"):
                path = os.path.join(folder, name)
                out.append((os.path.relpath(path, CONTENT), path))
    return out


def walk(value, types, keys):
    if isinstance(value, dict):
        if isinstance(value.get("type"), str):
            types.add(value["type"])
        for k, v in value.items():
            keys.add(k)
            walk(v, types, keys)
    elif isinstance(value, list):
        for v in value:
            walk(v, types, keys)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def seed_name(rel):
    return "content_" + rel[:-len(".json")].replace("/", "_") + ".json"


def objects_with(value, kind):
    """The objects (nodes with components) in value that carry a component of type kind."""
    if isinstance(value, dict):
        if any(isinstance(c, dict) and c.get("type") == kind for c in value.get("components", []) or []):
            yield value
        for v in value.values():
            yield from objects_with(v, kind)
    elif isinstance(value, list):
        for v in value:
            yield from objects_with(v, kind)


def template_seeds(out):
    files, large = [], []
    all_types, all_keys = set(), set()
    for rel, path in content_files():
        with open(path, "rb") as f:
            data = f.read()
        try:
            value = json.loads(data)
        except ValueError:
            continue
        types, keys = set(), set()
        walk(value, types, keys)
        all_types |= types
        all_keys |= keys
        if rel.startswith("config/"):
            continue
        if len(data) <= MAX_SEED:
            files.append((len(data), rel, data, types))
        else:
            large.append((rel, value, types))
    files.sort(key=lambda f: (f[0], f[1]))
    chosen, covered, folders = {}, set(), set()
    for size, rel, data, types in files:  # a file per folder, the smallest
        folder = rel.split("/")[0] if "/" in rel else ""
        if folder not in folders:
            folders.add(folder)
            chosen[rel] = data
            covered |= types
    while True:  # then the file that adds most types, the smaller on a tie
        best = max(files, key=lambda f: (len(f[3] - covered), -f[0]), default=None)
        if best is None or not best[3] - covered:
            break
        chosen[best[1]] = best[2]
        covered |= best[3]
    for rel, value, types in large:  # types no small file has: the smallest object carrying each
        for kind in sorted(types - covered):
            cut = min((json.dumps(o).encode() for o in objects_with(value, kind)), key=len, default=b"")
            if cut and len(cut) <= MAX_SEED:
                chosen[rel[:-len(".json")] + "_" + kind + ".json"] = cut
                covered.add(kind)
    for rel, data in sorted(chosen.items()):
        write(os.path.join(out, "template", seed_name(rel)), data)
    return all_types, all_keys


def map_seed(out):
    with open(os.path.join(CONTENT, "Freeroam", "Map.json")) as f:
        m = json.load(f)
    small = dict(m)
    for key in ("roads", "ground", "water", "boxes", "ramps", "lamps", "trees", "route"):
        small[key] = m[key][:3]
    used = sorted({i for r in small["roads"] for i in (r["a"], r["b"])})
    index = {old: new for new, old in enumerate(used)}
    small["nodes"] = [m["nodes"][i] for i in used]
    small["roads"] = [dict(r, a=index[r["a"]], b=index[r["b"]]) for r in small["roads"]]
    small["terrain"] = dict(m["terrain"], resolution=3, heights=m["terrain"]["heights"][:9])
    write(os.path.join(out, "world_map", "small_map.json"), json.dumps(small).encode())


def copy_seeds(out, target, rels):
    for rel in rels:
        with open(os.path.join(CONTENT, rel), "rb") as f:
            write(os.path.join(out, target, seed_name(rel)), f.read())


def dictionary(out, types, keys):
    with open(os.path.join(ROOT, "fuzz", "dict", "template.dict")) as f:
        base = f.read().rstrip("\n").split("\n")
    have = set(base)
    lines = base + ["# Component types and field names of content/ (fuzz/make_seeds.py)"]
    for word in sorted(types | keys):
        entry = json.dumps(json.dumps(word))  # the quoted word, escaped as a dictionary entry
        if entry not in have and word.isprintable():
            have.add(entry)
            lines.append(entry)
    text = "\n".join(lines) + "\n"
    for target in ("template", "world_map", "market_offers", "config_tables"):
        write(os.path.join(out, target + ".dict"), text.encode())


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: fuzz/make_seeds.py OUT")
    out = sys.argv[1]
    types, keys = template_seeds(out)
    map_seed(out)
    copy_seeds(out, "market_offers", ["Freeroam/MarketOffers.json"])
    copy_seeds(out, "config_tables", sorted("config/" + n for n in os.listdir(os.path.join(CONTENT, "config"))
                                     if n.endswith(".json")))
    dictionary(out, types, keys)


if __name__ == "__main__":
    main()
