"""The night scene: sky, moon, clouds, mountains, bushes, pond, bamboos, foreground and the splash."""
import math
import random
import re

from svgkit import *


def stars():
    w, h = 400, 300
    rnd = random.Random(7)
    body = rect(0, 0, w, h, fill="url(#sky)")
    for _ in range(150):
        x, y = rnd.uniform(2, w - 2), rnd.uniform(2, h - 2)
        r = rnd.choice([0.45, 0.55, 0.7, 0.9, 1.1])
        a = rnd.uniform(0.45, 1.0) * (0.35 + 0.65 * (1 - y / h))
        body += circle(x, y, r, fill="#fffbe8", extra=f' opacity="{fmt(a)}"')
    for _ in range(10):
        x, y = rnd.uniform(12, w - 12), rnd.uniform(8, h * 0.75)
        s = rnd.uniform(2.6, 4.2)
        body += circle(x, y, s * 0.9, fill="#fffbe8", extra=' opacity="0.18"')
        body += path(star(x, y, s, s * 0.22, 4, -90), fill="#fffbe8")
    defs = linear("sky", [(0, NIGHT_DEEP, 0.95), (0.55, NIGHT_DEEP, 0.45), (1, NIGHT_DEEP, 0)])
    return document(w, h, body, defs)


def moon():
    w = h = 90
    c = 45
    defs = radial("halo", [(0, "#fff7d6", 0.55), (0.45, "#fff2c0", 0.22), (1, "#fff2c0", 0)])
    defs += radial("disc", [(0, "#fffdf2"), (0.75, MOON), (1, "#efdca6")], cx=0.4, cy=0.38, r=0.65)
    body = circle(c, c, 45, fill="url(#halo)") + circle(c, c, 25, fill="url(#disc)")
    for x, y, r in [(37, 38, 5), (54, 50, 6.5), (46, 58, 3.2), (55, 34, 2.6), (36, 54, 2.4)]:
        body += circle(x, y, r, fill="#e6d29c", extra=' opacity="0.55"')
    return document(w, h, body, defs)


def cloud(index):
    sizes = [(120, 44), (92, 36), (140, 48), (104, 40), (76, 32)]
    w, h = sizes[index]
    rnd = random.Random(index + 3)
    defs = linear("c", [(0, "#ffffff"), (0.55, "#e8eff8"), (1, "#b3c4da")])
    base = h * 0.74
    # One path of overlapping round shapes, so a single gradient runs over the whole cloud without seams.
    rx, ry = w / 2 - 6, h * 0.2
    d = f"M{fmt(w / 2 - rx)},{fmt(base)} a{fmt(rx)},{fmt(ry)} 0 1,0 {fmt(2 * rx)},0 a{fmt(rx)},{fmt(ry)} 0 1,0 {fmt(-2 * rx)},0 "
    count = 3 + index % 3
    for i in range(count):
        t = (i + 0.5) / count
        r = h * rnd.uniform(0.26, 0.34) * (1.25 - abs(t - 0.5))
        cx = 4 + r + (w - 8 - 2 * r) * t
        cy = base - r * 0.55
        d += f"M{fmt(cx - r)},{fmt(cy)} a{fmt(r)},{fmt(r)} 0 1,0 {fmt(2 * r)},0 a{fmt(r)},{fmt(r)} 0 1,0 {fmt(-2 * r)},0 "
    body = path(d, fill="url(#c)")
    body += path(f"M{w * 0.2},{base + h * 0.1} Q{w / 2},{base + h * 0.2} {w * 0.8},{base + h * 0.1}", stroke="#ffffff",
                 width=1.2, extra=' opacity="0.35"')
    return document(w, h, body, defs)


def mountains():
    w, h = 400, 260
    back = "M0,260 L0,60 L30,40 L62,12 L92,48 L118,74 L140,104 L160,114 L182,100 L204,84 L228,46 L256,8 L282,38 " \
           "L310,30 L340,58 L372,24 L400,44 L400,260 Z"
    front = "M0,260 L0,124 L34,100 L66,128 L96,112 L128,150 L160,170 L196,152 L230,130 L262,142 L294,108 L330,134 " \
            "L364,116 L400,132 L400,260 Z"
    rim_back = "M62,12 L72,24 M228,46 L236,54 M256,8 L266,22 M372,24 L380,34"
    snow = "M62,12 L71,25 L66,23 L61,29 L55,21 Z M256,8 L265,21 L259,19 L255,25 L249,18 Z"
    defs = linear("back", [(0, "#4d6f93"), (1, "#31506f")]) + linear("front", [(0, "#36587a"), (1, "#23405a")])
    body = path(back, fill="url(#back)") + path(snow, fill="#c9d8e8", extra=' opacity="0.8"')
    body += path(rim_back, stroke="#9fb8d2", width=1.4, extra=' opacity="0.6"')
    body += path(front, fill="url(#front)")
    body += path("M96,112 L106,122 M230,130 L240,138 M294,108 L304,118", stroke="#7f9fbe", width=1.2, extra=' opacity="0.5"')
    return document(w, h, body, defs)


def highest(d):
    """The smallest y that a path of quadratic curves (as `blob` writes it) reaches."""
    numbers = [float(v) for v in re.findall(r"-?[\d.]+", d)]
    points = list(zip(numbers[0::2], numbers[1::2]))
    top = points[0][1]
    for i in range(1, len(points) - 1, 2):
        y0, yc, y1 = points[i - 1][1], points[i][1], points[i + 1][1]
        top = min(top, y1)
        bend = y0 - 2 * yc + y1
        t = (y0 - yc) / bend if bend else -1
        if 0 < t < 1:
            top = min(top, (1 - t) ** 2 * y0 + 2 * t * (1 - t) * yc + t * t * y1)
    return top


def bush(name, w, h, top, seed, style):
    """A white silhouette (the game tints it); everything below `top` points from the bottom is solid."""
    rnd = random.Random(seed)
    solid_top = h - top
    body = rect(0, solid_top, w, h - solid_top + 0.5, fill="#ffffff")
    x = -6
    while x < w + 6:
        if style == "crowns":
            r = rnd.uniform(14, 26)
            lift = rnd.uniform(0.25, 1.0) * (solid_top - 4)
            crown = blob(x + r, solid_top - lift * 0.5 + r * 0.3, r, r * 0.9 + lift * 0.35, 9, 0.12, seed + x)
            # A crown reaching past the picture's top would be cut flat by it: it grows less high instead.
            while highest(crown) < 1:
                lift -= 1
                crown = blob(x + r, solid_top - lift * 0.5 + r * 0.3, r, r * 0.9 + lift * 0.35, 9, 0.12, seed + x)
            body += path(crown, fill="#ffffff")
            body += rect(x + r * 0.5, solid_top - lift * 0.4, r, lift * 0.4 + 2, fill="#ffffff")
            x += r * rnd.uniform(1.1, 1.6)
        else:
            blade_h = rnd.uniform(0.35, 1.0) * (solid_top - 2)
            lean = rnd.uniform(-7, 7)
            bw = rnd.uniform(3, 6)
            body += path(f"M{fmt(x)},{fmt(solid_top + 1)} Q{fmt(x + bw * 0.3 + lean * 0.3)},{fmt(solid_top - blade_h * 0.6)} "
                         f"{fmt(x + bw / 2 + lean)},{fmt(solid_top - blade_h)} Q{fmt(x + bw * 0.7 + lean * 0.3)},"
                         f"{fmt(solid_top - blade_h * 0.6)} {fmt(x + bw)},{fmt(solid_top + 1)} Z", fill="#ffffff")
            if rnd.random() < 0.3:
                r = rnd.uniform(9, 16)
                body += path(blob(x + r, solid_top + 2, r * 1.3, r * 0.8, 8, 0.15, seed * 3 + x), fill="#ffffff")
            x += rnd.uniform(2.5, 5.5)
    return document(w, h, body)


def pond():
    w, h = 400, 110
    defs = linear("water", [(0, "#3a6b8c"), (0.12, "#2b5876"), (0.6, "#1b3b57"), (1, "#10253b")])
    defs += linear("glint", [(0, MOON, 0.7), (1, MOON, 0)])
    body = rect(0, 0, w, h, fill="url(#water)")
    body += rect(0, 0, w, 3, fill="#8fb4cf", extra=' opacity="0.55"')
    rnd = random.Random(4)
    for i in range(9):  # the moon's broken reflection under the pole
        y = 6 + i * 7.5
        half = 14 - i * 1.2 + rnd.uniform(-2, 2)
        body += rect(160 - half + rnd.uniform(-3, 3), y, 2 * half, 2.2, rx=1.1, fill=MOON,
                     extra=f' opacity="{fmt(0.6 - i * 0.06)}"')
    for i in range(16):  # faint ripples
        x, y = rnd.uniform(0, w), rnd.uniform(10, h - 6)
        l = rnd.uniform(10, 30)
        body += path(f"M{fmt(x)},{fmt(y)} Q{fmt(x + l / 2)},{fmt(y - 2)} {fmt(x + l)},{fmt(y)}", stroke="#9cc2dd",
                     width=0.9, extra=f' opacity="{fmt(rnd.uniform(0.15, 0.35))}"')
    for cx, cy, r in [(38, 52, 13), (70, 76, 10), (300, 64, 12), (352, 40, 9), (268, 92, 14)]:
        body += path(f"M{fmt(cx)},{fmt(cy)} L{fmt(cx + r)},{fmt(cy - r * 0.12)} A{fmt(r)},{fmt(r * 0.42)} 0 1 1 "
                     f"{fmt(cx + r * 0.96)},{fmt(cy + r * 0.16)} Z", fill="#2f6b4a", stroke="#1b4430", width=0.9)
    for cx, cy in [(72, 70), (302, 58)]:  # lotus flowers
        body += path(f"M{cx - 6},{cy} Q{cx - 6},{cy - 7} {cx},{cy - 9} Q{cx + 6},{cy - 7} {cx + 6},{cy} Z",
                     fill="#f4a7c0", stroke="#a9476b", width=0.8)
        body += path(f"M{cx - 3},{cy} Q{cx - 3},{cy - 6} {cx},{cy - 7} Q{cx + 3},{cy - 6} {cx + 3},{cy} Z", fill="#ffd3e1")
    return document(w, h, body, defs)


def stalk(x0, bottom, height, width, lean, color, dark, nodes=True):
    """One bamboo stalk from (x0, bottom) up `height` points, leaning `lean` points at the top."""
    top = bottom - height
    x1 = x0 + lean
    body = path(f"M{fmt(x0 - width / 2)},{fmt(bottom)} L{fmt(x1 - width / 2)},{fmt(top)} "
                f"L{fmt(x1 + width / 2)},{fmt(top)} L{fmt(x0 + width / 2)},{fmt(bottom)} Z", fill=color)
    if nodes:
        y = bottom - 18
        while y > top + 8:
            t = (bottom - y) / height
            x = x0 + lean * t
            body += rect(x - width / 2 - 0.6, y - 1, width + 1.2, 2.2, rx=1, fill=dark)
            y -= 26 + width
    return body


def leaf(x, y, length, angle, width, color):
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    tip = (x + dx * length, y + dy * length)
    c1 = (x + dx * length * 0.45 + nx * width, y + dy * length * 0.45 + ny * width)
    c2 = (x + dx * length * 0.45 - nx * width, y + dy * length * 0.45 - ny * width)
    return path(f"M{fmt(x)},{fmt(y)} Q{fmt(c1[0])},{fmt(c1[1])} {fmt(tip[0])},{fmt(tip[1])} "
                f"Q{fmt(c2[0])},{fmt(c2[1])} {fmt(x)},{fmt(y)} Z", fill=color)


def background_bamboos():
    w, h = 400, 340
    color, dark, leaves = "#3b6650", "#2a4a3a", "#35604a"
    body = ""
    rnd = random.Random(11)
    for x0, height, width, lean in [(22, 300, 8, 6), (44, 250, 6, -4), (70, 215, 7, 10), (104, 160, 5, 4),
                                     (296, 170, 5, -3), (330, 235, 7, -10), (356, 290, 8, 4), (384, 250, 6, -6)]:
        body += stalk(x0, h, height, width, lean, color, dark)
        tx, ty = x0 + lean, h - height
        for _ in range(5):
            body += leaf(tx, ty + rnd.uniform(0, 40), rnd.uniform(16, 26), rnd.uniform(200, 340), 3.2, leaves)
    return document(w, h, body)


def ninja_pose(x, feet_y, scale):
    """The ninja skeleton's title pose drawn from its parts, feet at (x, feet_y); empty before the skeleton exists."""
    import json
    import os
    import sys
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, os.path.join(here, "..", "skeletons"))
    skeleton = os.path.join(here, "..", "..", "resources", "Animations", "Ninja.json")
    if not os.path.exists(skeleton):
        return ""
    import pose_preview
    doc = json.load(open(skeleton))
    return group(pose_preview.render(doc, "idle3", 0.0, [0]), transform=f"translate({fmt(x)},{fmt(feet_y)}) "
                                                                         f"scale({fmt(scale)},{fmt(-scale)})")


def splash():
    # The rows here are those of a 384 x 568 picture, which the loading scene centres 10 points above the screen's
    # middle, writing "Loading..." over rows 339-357 (x 154-251) on every device. The small phone shows rows 54-534,
    # the tall one rows 10-578: the picture grows by 10 rows at both ends, so that it covers the tall phone's bottom
    # edge with its centre where it was.
    w, h, lift = 384, 568, 10
    defs = linear("sky", [(0, "#0f2034"), (0.5, NIGHT), (1, "#36607f")])
    defs += radial("halo", [(0, "#fff7d6", 0.55), (1, "#fff2c0", 0)])
    defs += linear("water", [(0, "#3a6b8c"), (0.15, "#22496a"), (1, "#0d1f33")])
    body = rect(0, -lift, w, 330 + lift, fill="url(#sky)")
    rnd = random.Random(2)
    for _ in range(110):
        body += circle(rnd.uniform(0, w), rnd.uniform(0, 300), rnd.choice([0.5, 0.7, 1.0]), fill="#fffbe8",
                       extra=f' opacity="{fmt(rnd.uniform(0.3, 0.9))}"')
    body += circle(192, 222, 110, fill="url(#halo)") + circle(192, 222, 58, fill=MOON)
    for x, y, r in [(172, 206, 10), (212, 240, 13), (196, 252, 6), (214, 196, 5)]:
        body += circle(x, y, r, fill="#e6d29c", extra=' opacity="0.5"')
    body += path("M0,300 L46,262 L90,286 L136,246 L180,280 L226,252 L270,276 L318,240 L384,270 L384,330 L0,330 Z",
                 fill="#2e4d6c")
    body += path("M0,334 L0,312 Q96,296 192,310 Q288,294 384,312 L384,334 Z", fill="#11161c")
    body += rect(0, 330, w, h - 330 + lift, fill="url(#water)")
    # The moon's broken reflection lies in the nearer water, below the loading text with a clear line of water
    # between, so that no streak strikes the letters through or underlines them.
    for i in range(10):
        half = 34 - i * 3
        body += rect(192 - half, 378 + i * 13, 2 * half, 3, rx=1.5, fill=MOON, extra=f' opacity="{fmt(0.5 - i * 0.045)}"')
    body += stalk(268, h + lift, h + lift - 262, 14, 0, BAMBOO, BAMBOO_DARK)
    body += ellipse(268, 262, 7, 2.4, fill="#e9f3c8", stroke=INK, width=1)
    body += ninja_pose(268, 262, 0.3)
    # The logo's outline keeps 12 points from the small phone's top edge.
    lw, lh = lettering_size("ZORPA", 52, stroke=3, outline_extra=2.2, tracking=3.6)
    body += lettering("ZORPA", (w - lw) / 2, 66, 52, GOLD, stroke=3, outline_extra=2.2, tracking=3.6, highlight=CREAM)
    return document(w, h + 2 * lift, group(body, transform=f"translate(0,{lift})"), defs)


def draw(out):
    write(out, "Art/layers/stars.svg", stars())
    write(out, "Art/layers/moon.svg", moon())
    for i in range(5):
        write(out, f"Art/layers/cloud0{i + 1}.svg", cloud(i))
    write(out, "Art/layers/mountains.svg", mountains())
    write(out, "Art/layers/backgroundBamboos.svg", background_bamboos())
    write(out, "Art/easyEdges/bush02.svg", bush("bush02", 440, 150, 94, 21, "crowns"))
    write(out, "Art/easyEdges/bush01.svg", bush("bush01", 440, 140, 94, 5, "grass"))
    write(out, "Art/easyEdges/pond.svg", pond())
    write(out, "Default.svg", splash())
