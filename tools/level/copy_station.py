#!/usr/bin/env python3
"""Copies a station of the workshop level under a new name: its node in
assets/templates/Workshop.json (placed at a new floor position, beside the original) and its
entries in every assets/scenes/parts/*_attach.json, with every node path inside them renamed.
The JSON files are the level's master; this only saves the hand copying. See docs/level.md.

    tools/level/copy_station.py EarringsTable BraceletTable 3.5 8 --opening 21 --price 1400
"""

import argparse
import copy
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVEL = ROOT / "assets" / "templates" / "Workshop.json"
PARTS = ROOT / "assets" / "scenes" / "parts"


def load(path):
    text = path.read_text()
    data = json.loads(text)
    for indent in (1, 2, 4, None):  # keep the file's own layout
        if json.dumps(data, indent=indent, ensure_ascii=False) == text.rstrip("\n"):
            return data, indent, text.endswith("\n")
    sys.exit(f"{path}: not in a layout this tool writes back unchanged; reformat it first")


def save(path, data, indent, newline):
    path.write_text(json.dumps(data, indent=indent, ensure_ascii=False) + ("\n" if newline else ""))


def find(node, name, path):
    """The node called `name` with its parent and its path below the level's root."""
    for child in node.get("children", []):
        here = path + [child["name"]]
        if child["name"] == name:
            return child, node, here
        found = find(child, name, here)
        if found:
            return found
    return None


def renamed(value, old, new):
    if isinstance(value, str):
        if value == old:
            return new
        if value.startswith(old + "/"):
            return new + value[len(old):]
        return value
    if isinstance(value, list):
        return [renamed(v, old, new) for v in value]
    if isinstance(value, dict):
        return {k: renamed(v, old, new) for k, v in value.items()}
    return value


def set_fields(components, values):
    for component in components:
        fields = component.get("fields", {})
        for key, value in values.items():
            if key in fields:
                fields[key] = value


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("station")
    parser.add_argument("name")
    parser.add_argument("x", type=float)
    parser.add_argument("z", type=float)
    parser.add_argument("--opening", type=int, help="its sequentialOpening")
    parser.add_argument("--price", type=int)
    args = parser.parse_args()

    level, indent, newline = load(LEVEL)
    if find(level, args.name, []):
        sys.exit(f"{LEVEL}: a node called '{args.name}' exists already (names resolve paths)")
    found = find(level, args.station, [])
    if not found:
        sys.exit(f"{LEVEL}: no station '{args.station}'")
    node, parent, path = found
    clone = copy.deepcopy(node)
    clone["name"] = args.name
    y = clone.get("position", [0, 0, 0])[1]
    clone["position"] = [args.x, y, args.z]
    siblings = parent["children"]
    siblings.insert(siblings.index(node) + 1, clone)
    save(LEVEL, level, indent, newline)

    values = {}
    if args.opening is not None:
        values["sequentialOpening"] = args.opening
    if args.price is not None:
        values["price"] = args.price
    prefix = "/".join(path)
    new_prefix = "/".join(path[:-1] + [args.name])
    for part in sorted(PARTS.glob("*_attach.json")):
        data, indent, newline = load(part)
        attach = data.get("attach", {})
        out = {}
        copied = 0
        for key, components in attach.items():
            out[key] = components
            if key == prefix or key.startswith(prefix + "/"):
                copies = renamed(copy.deepcopy(components), args.station, args.name)
                if key == prefix:
                    set_fields(copies, values)
                out[new_prefix + key[len(prefix):]] = copies
                copied += 1
        if copied:
            data["attach"] = out
            save(part, data, indent, newline)
            print(f"{part.relative_to(ROOT)}: {copied} entries copied")
    print(f"{LEVEL.relative_to(ROOT)}: {args.name} placed at x {args.x}, z {args.z}")


if __name__ == "__main__":
    main()
