#!/usr/bin/env python3
"""Composes the game's scene from the SVG sources the way the game lays it out, for looking at the art together.

Usage: preview.py OUT.svg   (then rsvg-convert it). Not part of the build."""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
W, H = 320, 568


def frame(name):
    for atlas in os.listdir(os.path.join(ROOT, "Art")):
        p = os.path.join(ROOT, "Art", atlas, name + ".svg")
        if os.path.exists(p):
            return open(p).read()
    raise SystemExit("no frame " + name)


counter = [0]


def place(name, x, y, ax=0.0, ay=0.0, tint=None, opacity=1.0, scale=1.0):
    """Places frame `name` with anchor (ax, ay) at game position (x, y) (y up)."""
    text = frame(name)
    counter[0] += 1
    prefix = f"p{counter[0]}_"
    text = re.sub(r'id="', f'id="{prefix}', text).replace("url(#", f"url(#{prefix}")
    if tint:
        text = text.replace('fill="#ffffff"', f'fill="{tint}"')
    w = float(re.search(r'width="([\d.]+)"', text).group(1)) * scale
    h = float(re.search(r'height="([\d.]+)"', text).group(1)) * scale
    left, top = x - ax * w, H - (y + (1 - ay) * h)
    text = re.sub(r'<svg ', f'<svg x="{left}" y="{top}" opacity="{opacity}" ', text, count=1)
    text = re.sub(r'width="[\d.]+" height="[\d.]+"', f'width="{w}" height="{h}"', text, count=1)
    return text


def scene():
    parts = [f'<rect width="{W}" height="{H}" fill="#264665"/>',
             place("stars", 0, 360), place("moon", W / 2, 234, 0.5),
             place("cloud01", 70, 300, 0.5, opacity=0.3), place("cloud03", 240, 380, 0.5, opacity=0.3),
             place("cloud05", 160, 440, 0.5, opacity=0.3),
             place("mountains", 0, 80),
             f'<rect x="0" y="{H - 214}" width="{W}" height="214" fill="#192c34"/>',
             place("bush02", -20, 120, tint="#192c34"),
             f'<rect x="0" y="{H - 125}" width="{W}" height="125" fill="#11161c"/>',
             place("bush01", -20, 31, tint="#11161c"),
             place("pond", 0, 0), place("backgroundBamboos", W / 2, -30, 0.5),
             place("bamboo", W / 2, 0, 0.5)]
    for extra in sys.argv[2:]:
        name, x, y, ax, ay = extra.split(":")
        parts.append(place(name, float(x), float(y), float(ax), float(ay)))
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}">' + "".join(parts) + "</svg>"


if __name__ == "__main__":
    open(sys.argv[1], "w").write(scene())
