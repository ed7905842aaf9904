#!/usr/bin/env python3
"""Draws a skeleton file's pose at given times as one SVG, straight from the art sources, for checking poses by eye.

Usage: pose_preview.py FILE.json ANIMATION OUT.svg [TIME ...]   (bezier curves are sampled as linear)."""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skelkit import RESOURCES  # noqa: E402

import glob  # noqa: E402


def sample(keys, t, fields, default):
    if not keys:
        return default
    if t <= keys[0]["time"]:
        return tuple(keys[0].get(f, d) for f, d in zip(fields, default))
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= t < b["time"]:
            if a.get("curve") == "stepped":
                return tuple(a.get(f, d) for f, d in zip(fields, default))
            u = (t - a["time"]) / (b["time"] - a["time"])
            return tuple(a.get(f, d) + (b.get(f, d) - a.get(f, d)) * u for f, d in zip(fields, default))
    return tuple(keys[-1].get(f, d) for f, d in zip(fields, default))


def mul(m, n):
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = n
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2, a * e2 + c * f2 + e, b * e2 + d * f2 + f)


def local(x, y, rot, sx, sy):
    r = math.radians(rot)
    return (math.cos(r) * sx, math.sin(r) * sx, -math.sin(r) * sy, math.cos(r) * sy, x, y)


def svg_of(frame):
    src = glob.glob(os.path.join(RESOURCES, "Art", "*", frame + ".svg"))[0]
    return open(src).read()


def render(doc, anim_name, t, counter):
    anim = doc["animations"][anim_name]
    world = {}
    for bone in doc["bones"]:
        tl = anim.get("bones", {}).get(bone["name"], {})
        (angle,) = sample(tl.get("rotate"), t, ["angle"], (0,))
        dx, dy = sample(tl.get("translate"), t, ["x", "y"], (0, 0))
        sx, sy = sample(tl.get("scale"), t, ["x", "y"], (1, 1))
        m = local(bone.get("x", 0) + dx, bone.get("y", 0) + dy, bone.get("rotation", 0) + angle,
                  bone.get("scaleX", 1) * sx, bone.get("scaleY", 1) * sy)
        world[bone["name"]] = mul(world[bone["parent"]], m) if "parent" in bone else m
    out = ""
    for slot in doc["slots"]:
        stl = anim.get("slots", {}).get(slot["name"], {})
        name = slot.get("attachment")
        for key in stl.get("attachment", []):
            if key["time"] <= t:
                name = key["name"]
        if not name:
            continue
        color = slot.get("color", "ffffffff")
        for key in stl.get("color", []):
            if key["time"] <= t:
                color = key["color"]
        alpha = int(color[6:8], 16) / 255
        att = doc["skins"]["default"][slot["name"]][name]
        frame = att.get("name", name).split("/")[-1]
        text = svg_of(frame)
        counter[0] += 1
        text = re.sub(r'id="', f'id="q{counter[0]}_', text).replace("url(#", f"url(#q{counter[0]}_")
        w, h = att["width"], att["height"]
        m = mul(world[slot["bone"]], local(att.get("x", 0), att.get("y", 0), att.get("rotation", 0),
                                           att.get("scaleX", 1), att.get("scaleY", 1)))
        # Image space (y down, origin top-left) -> attachment space (y up, centred).
        m = mul(m, (1, 0, 0, -1, -w / 2, h / 2))
        text = re.sub(r'width="[\d.]+" height="[\d.]+"', f'width="{w}" height="{h}"', text, count=1)
        out += f'<g transform="matrix({",".join(f"{v:.4f}" for v in m)})" opacity="{alpha:.3f}">{text}</g>'
    return out


if __name__ == "__main__":
    doc = json.load(open(sys.argv[1]))
    times = [float(v) for v in sys.argv[4:]] or [0.0]
    cell = float(os.environ.get("CELL", 420))
    counter = [0]
    body = ""
    for i, t in enumerate(times):
        body += (f'<g transform="translate({i * cell + cell / 2},{cell * 0.8}) scale(0.25,-0.25)">'
                 + render(doc, sys.argv[2], t, counter) + "</g>")
    open(sys.argv[3], "w").write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{cell * len(times)}" height="{cell}">'
                                 f'<rect width="100%" height="100%" fill="#7d8fa3"/>{body}</svg>')
