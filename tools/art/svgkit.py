"""Small helpers for drawing the game's SVG art: documents, palette, shapes and the stroke lettering."""
import math
import os

# One palette for the whole game: a blue night over a pond, warm accents for what the player must notice.
INK = "#16131f"          # outlines
NIGHT = "#26465f"        # the clear colour (38, 70, 101)
NIGHT_DEEP = "#152a40"
MOON = "#fbf1cf"
BAMBOO = "#8cc04a"
BAMBOO_DARK = "#4f7f2a"
BAMBOO_LIGHT = "#c6e58a"
RED = "#e8434b"
ORANGE = "#f3a33a"
GOLD = "#f8cf4a"
CREAM = "#fff6dc"
STEEL = "#c9d3de"
STEEL_DARK = "#7d8b9b"
PLUM = "#5c5166"         # panel colour (92, 81, 102)
PLUM_DARK = "#3a3142"
SKY_BLUE = "#1eafec"     # bonus name colour (30, 175, 236)
GREEN = "#3fae5a"


def document(width, height, body, defs=""):
    """A whole SVG file whose user units are phone points."""
    defs_block = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">{defs_block}{body}</svg>\n')


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii") as out:
        out.write(text)


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"' + (f' stop-opacity="{fmt(a)}"' if a != 1 else "") + "/>"
                for o, c, a in (st if len(st) == 3 else (*st, 1) for st in stops))
    return f'<linearGradient id="{id_}" x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}">{s}</linearGradient>'


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"' + (f' stop-opacity="{fmt(a)}"' if a != 1 else "") + "/>"
                for o, c, a in (st if len(st) == 3 else (*st, 1) for st in stops))
    focus = (f' fx="{fmt(fx)}"' if fx is not None else "") + (f' fy="{fmt(fy)}"' if fy is not None else "")
    return f'<radialGradient id="{id_}" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{focus}>{s}</radialGradient>'


def path(d, fill="none", stroke=None, width=None, extra=""):
    st = f' stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linejoin="round" stroke-linecap="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{st}{extra}/>'


def circle(cx, cy, r, fill="none", stroke=None, width=None, extra=""):
    st = f' stroke="{stroke}" stroke-width="{fmt(width)}"' if stroke else ""
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"{st}{extra}/>'


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, width=None, extra=""):
    st = f' stroke="{stroke}" stroke-width="{fmt(width)}"' if stroke else ""
    return f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="{fill}"{st}{extra}/>'


def rect(x, y, w, h, rx=0, fill="none", stroke=None, width=None, extra=""):
    st = f' stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linejoin="round"' if stroke else ""
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(rx)}" '
            f'fill="{fill}"{st}{extra}/>')


def group(body, transform=None, opacity=None):
    attrs = (f' transform="{transform}"' if transform else "") + (f' opacity="{fmt(opacity)}"' if opacity is not None else "")
    return f"<g{attrs}>{body}</g>"


def polygon_points(cx, cy, radii, count, start_deg=-90):
    """Points of a star or polygon whose radius cycles through `radii`."""
    pts = []
    for i in range(count * len(radii)):
        a = math.radians(start_deg + i * 360 / (count * len(radii)))
        r = radii[i % len(radii)]
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def star(cx, cy, outer, inner, points=5, start_deg=-90):
    return polygon_points(cx, cy, [outer, inner], points, start_deg)


def blob(cx, cy, rx, ry, bumps, jitter=0.18, seed=1, start=0.0):
    """A closed puffy outline (clouds, smoke, foliage) made of quadratic bumps around an ellipse."""
    pts = []
    for i in range(bumps):
        a = start + 2 * math.pi * i / bumps
        k = 1 + jitter * math.sin(seed * 12.9898 + i * 78.233)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    d = ""
    for i in range(bumps):
        p0, p1 = pts[i], pts[(i + 1) % bumps]
        mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
        ox, oy = mx - cx, my - cy
        n = math.hypot(ox, oy) or 1
        bulge = 0.35 * math.hypot(p1[0] - p0[0], p1[1] - p0[1])
        c = (mx + ox / n * bulge, my + oy / n * bulge)
        d += (f"M{fmt(p0[0])},{fmt(p0[1])}" if i == 0 else "") + f" Q{fmt(c[0])},{fmt(c[1])} {fmt(p1[0])},{fmt(p1[1])}"
    return d + " Z"


# Stroke lettering: each glyph is a path in a 10 x 14 box (y down), drawn as a thick round stroke.
GLYPHS = {
    "A": (10, "M0,14 L5,0 L10,14 M2.2,9 L7.8,9"),
    "D": (10, "M0,0 L0,14 L4,14 Q10,14 10,7 Q10,0 4,0 Z"),
    "E": (9, "M9,0 L0,0 L0,14 L9,14 M0,7 L6.5,7"),
    "H": (10, "M0,0 L0,14 M10,0 L10,14 M0,7 L10,7"),
    "I": (0, "M0,0 L0,14"),
    "K": (10, "M0,0 L0,14 M9.5,0 L0,8.5 M3.4,5.6 L10,14"),
    "L": (8, "M0,0 L0,14 L8,14"),
    "O": (11, "M5.5,0 A5.5,7 0 1 1 5.5,14 A5.5,7 0 1 1 5.5,0 Z"),
    "P": (9, "M0,14 L0,0 L5.5,0 A3.6,3.6 0 0 1 5.5,7.2 L0,7.2"),
    "R": (9.5, "M0,14 L0,0 L5.5,0 A3.6,3.6 0 0 1 5.5,7.2 L0,7.2 M4.5,7.2 L9.5,14"),
    "S": (9, "M9,2.2 Q7.5,0 4.5,0 Q0,0 0,3.6 Q0,6.6 4.5,7 Q9,7.4 9,10.5 Q9,14 4.5,14 Q1.5,14 0,11.8"),
    "T": (10, "M0,0 L10,0 M5,0 L5,14"),
    "V": (10, "M0,0 L5,14 L10,0"),
    "Y": (10, "M0,0 L5,7 L10,0 M5,7 L5,14"),
    "Z": (9.5, "M0,0 L9.5,0 L0,14 L9.5,14"),
    "!": (0, "M0,0 L0,9 M0,13.6 L0,14"),
    "?": (9, "M0,3.5 Q0,0 4.5,0 Q9,0 9,3.8 Q9,6.6 4.5,7.6 L4.5,9.6 M4.5,13.6 L4.5,14"),
    "+": (8, "M4,2.5 L4,11.5 M0,7 L8,7"),
    "x": (7, "M0,5 L7,14 M7,5 L0,14"),
    "0": (9, "M4.5,0 A4.5,7 0 1 1 4.5,14 A4.5,7 0 1 1 4.5,0 Z"),
    "1": (6, "M0.5,3 L4,0 L4,14"),
    "2": (9, "M0,3.4 Q0.8,0 4.5,0 Q9,0 9,4 Q9,7 0,14 L9,14"),
    "3": (9, "M0,1.4 Q2,0 4.5,0 Q9,0 9,3.5 Q9,7 4.5,7 Q9,7 9,10.5 Q9,14 4.5,14 Q2,14 0,12.6"),
    "4": (9.5, "M7,14 L7,0 L0,9.8 L9.5,9.8"),
    "5": (9, "M9,0 L1.2,0 L0.4,6.2 Q2,5.2 4.6,5.2 Q9,5.2 9,9.6 Q9,14 4.5,14 Q1.8,14 0,12.4"),
    "6": (9, "M8.4,1.2 Q7,0 4.8,0 Q0,0 0,7.4 Q0,14 4.5,14 Q9,14 9,9.6 Q9,5.6 4.6,5.6 Q1.2,5.6 0,8.4"),
    "7": (9, "M0,0 L9,0 L3.2,14"),
    "8": (9, "M4.5,0 A4,3.5 0 1 1 4.5,7 A4,3.5 0 1 1 4.5,0 Z M4.5,7 A4.5,3.5 0 1 1 4.5,14 A4.5,3.5 0 1 1 4.5,7 Z"),
    "9": (9, "M0.6,12.8 Q2,14 4.2,14 Q9,14 9,6.6 Q9,0 4.5,0 Q0,0 0,4.4 Q0,8.4 4.4,8.4 Q7.8,8.4 9,5.6"),
    "B": (9, "M0,0 L0,14 L5,14 A4,3.5 0 0 0 5,7 L0,7 M0,0 L4.5,0 A3.5,3.5 0 0 1 4.5,7"),
    "C": (10, "M10,2.4 Q8,0 5.5,0 A5.5,7 0 0 0 5.5,14 Q8,14 10,11.6"),
    "F": (8, "M8,0 L0,0 L0,14 M0,7 L6,7"),
    "G": (10, "M10,2.4 Q8,0 5.5,0 A5.5,7 0 0 0 5.5,14 Q10,14 10,9 L6,9"),
    "J": (7, "M7,0 L7,10 Q7,14 3.5,14 Q0,14 0,11"),
    "M": (12, "M0,14 L0,0 L6,9 L12,0 L12,14"),
    "N": (10, "M0,14 L0,0 L10,14 L10,0"),
    "U": (10, "M0,0 L0,9.5 Q0,14 5,14 Q10,14 10,9.5 L10,0"),
    "W": (13, "M0,0 L3,14 L6.5,4 L10,14 L13,0"),
    " ": (6, ""),
}


def text_width(text, height, tracking=3.2):
    k = height / 14
    w = sum(GLYPHS[c][0] for c in text) + tracking * (len(text) - 1)
    return w * k


def lettering(text, x, y, height, fill, outline=INK, stroke=2.6, outline_extra=2.4, tracking=3.2, slant=0,
              highlight=None):
    """Draws `text` with its top-left at (x, y), `height` points tall: a dark outline stroke under a coloured one.

    `stroke` and `outline_extra` are in glyph units (the glyph box is 14 units tall)."""
    k = height / 14
    parts = []
    cursor = 0.0
    for c in text:
        w, d = GLYPHS[c]
        if d:
            parts.append((cursor, d))
        cursor += w + tracking
    def layer(color, width):
        return "".join(f'<path d="{d}" transform="translate({fmt(cx)},0)" fill="none" stroke="{color}" '
                       f'stroke-width="{fmt(width)}" stroke-linejoin="round" stroke-linecap="round"/>'
                       for cx, d in parts)
    skew = f" skewX({fmt(slant)})" if slant else ""
    body = layer(outline, stroke + 2 * outline_extra) + layer(fill, stroke)
    if highlight:
        body += group(layer(highlight, stroke * 0.35), transform=f"translate({fmt(-stroke * 0.18)},{fmt(-stroke * 0.22)})")
    pad = (stroke + 2 * outline_extra) / 2
    return group(body, transform=f"translate({fmt(x + pad * k)},{fmt(y + pad * k)}) scale({fmt(k)}){skew}")


def lettering_size(text, height, stroke=2.6, outline_extra=2.4, tracking=3.2):
    """Width and height of `lettering` output, outline included, for the same arguments."""
    k = height / 14
    pad = (stroke + 2 * outline_extra) * k
    return text_width(text, height, tracking) + pad, height + pad
