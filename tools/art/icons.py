"""Achievement icons (named by identifier), medals and the sparkle frames."""
import glob
import math
import os
import re

from svgkit import *

BADGES = {  # ring colour, face colours
    "steel": ("#9fb3c8", "#5a6f88", "#2e3d52"),
    "sky": ("#7fd3ff", "#2f8fd0", "#1a4f86"),
    "fire": ("#ffd86b", "#f07a2a", "#a8301e"),
    "jade": ("#a8f0b0", "#3fae5a", "#1c6238"),
    "violet": ("#e0b8ff", "#8a5ad0", "#4a2a86"),
    "gold": ("#fff3b0", "#f2b53a", "#a8641e"),
}


def badge(kind, symbol, number=None):
    rim, face, deep = BADGES[kind]
    defs = radial("face", [(0, face), (1, deep)], cx=0.42, cy=0.36, r=0.7)
    body = circle(50, 52, 44, fill=INK) + circle(50, 50, 44, fill=rim, stroke=INK, width=3)
    body += circle(50, 50, 36, fill="url(#face)", stroke=INK, width=2)
    body += path("M22,36 Q50,10 78,36", stroke="#ffffff", width=3, extra=' opacity="0.25"')
    body += symbol
    if number is not None:
        lw, lh = lettering_size(str(number), 18, stroke=3.2, outline_extra=2.4, tracking=2)
        body += rect(50 - lw / 2 - 4, 64, lw + 8, lh, rx=lh / 2, fill=INK)
        body += lettering(str(number), 50 - lw / 2, 64, 18, CREAM, stroke=3.2, outline_extra=2.4, tracking=2)
    return document(100, 100, body, defs)


def shield():
    return path("M50,20 L70,28 Q70,54 50,66 Q30,54 30,28 Z", fill=STEEL, stroke=INK, width=2.6) + \
        path("M50,27 L63,32 Q63,50 50,58 Z", fill="#ffffff", extra=' opacity="0.45"')


def rocket():
    return group(path("M0,-26 Q10,-14 9,6 L-9,6 Q-10,-14 0,-26 Z", fill=CREAM, stroke=INK, width=2.4)
                 + circle(0, -8, 4.6, fill=SKY_BLUE, stroke=INK, width=2)
                 + path("M-9,-2 L-16,10 L-9,8 Z M9,-2 L16,10 L9,8 Z", fill=RED, stroke=INK, width=2)
                 + path("M-5,8 Q0,22 5,8 Z", fill=ORANGE, stroke=INK, width=1.6),
                 transform="translate(50,46) rotate(30)") + path(star(28, 30, 5, 2, 4), fill=CREAM) + \
        path(star(74, 62, 4, 1.6, 4), fill=CREAM)


def up_arrow():
    return path("M50,16 L68,38 L57,38 L57,64 L43,64 L43,38 L32,38 Z", fill=CREAM, stroke=INK, width=2.6) + \
        path("M24,58 Q30,50 38,54 Q44,48 50,56 L24,60 Z", fill="#ffffff", extra=' opacity="0.6"')


def swords():
    blade = lambda a: group(path("M0,-26 L3,-20 L3,10 L-3,10 L-3,-20 Z", fill=STEEL, stroke=INK, width=2)
                            + rect(-7, 10, 14, 3.6, rx=1.5, fill=GOLD, stroke=INK, width=1.6)
                            + rect(-2.4, 13.6, 4.8, 9, rx=1.2, fill="#3a2230", stroke=INK, width=1.6),
                            transform=f"translate(50,44) rotate({a})")
    return blade(-38) + blade(38)


def flame():
    return path("M50,14 Q66,32 64,48 Q62,64 50,66 Q38,64 36,48 Q35,36 44,28 Q44,40 50,42 Q46,28 50,14 Z",
                fill=ORANGE, stroke=INK, width=2.6) + \
        path("M50,36 Q58,46 56,54 Q54,62 50,62 Q45,61 44,54 Q44,46 50,36 Z", fill="#fff27a")


def left_hand():
    return path("M22,42 L44,24 L44,34 L72,34 L72,50 L44,50 L44,60 Z", fill=CREAM, stroke=INK, width=2.6) + \
        lettering("L", 56, 50, 14, RED, stroke=3, outline_extra=2)


def bolt():
    return path("M56,14 L34,46 L48,46 L42,68 L66,34 L52,34 Z", fill="#fff27a", stroke=INK, width=2.6)


def medal_symbol():
    return path(star(50, 44, 20, 8, 5), fill=GOLD, stroke=INK, width=2.4)


def arrow_symbol():
    return group(rect(-22, -2, 36, 4, rx=2, fill="#c58b4e", stroke=INK, width=2)
                 + path("M26,0 L12,-8 L15,0 L12,8 Z", fill=STEEL, stroke=INK, width=2)
                 + path("M-26,-8 L-14,-2 L-10,-2 L-18,-8 Z M-26,8 L-14,2 L-10,2 L-18,8 Z", fill=RED, stroke=INK, width=1.6),
                 transform="translate(50,42) rotate(-35)")


def bomb_symbol():
    return circle(48, 46, 17, fill="#33303d", stroke=INK, width=2.6) + circle(42, 40, 5, fill="#ffffff", extra=' opacity="0.3"') \
        + rect(43, 24, 10, 6, rx=1.5, fill="#6d6a78", stroke=INK, width=1.8) + path("M48,24 Q50,16 58,17", stroke="#c58b4e", width=2.4) \
        + path(star(60, 16, 7, 2.6, 5), fill=ORANGE)


def medal_badge(kind):
    light, mid, dark = MEDALS[kind]
    return lambda: circle(50, 44, 22, fill=mid, stroke=INK, width=2.6) + circle(50, 44, 16, fill="none", stroke=dark, width=2) \
        + path(star(50, 44.6, 11, 4.6, 5), fill=light, stroke=INK, width=1.6)


def trap_symbol():
    return path(star(50, 44, 20, 7, 4, -45), fill=STEEL, stroke=INK, width=2.4) + circle(50, 44, 4, fill=INK)


ICONS = {
    "zorpa_avoid_traps_10": ("steel", shield, 10),
    "zorpa_avoid_traps_25": ("sky", shield, 25),
    "zorpa_space_ninja": ("violet", rocket, None),
    "zorpa_5_high_air": ("sky", up_arrow, 5),
    "zorpa_10_high_air": ("violet", up_arrow, 10),
    "zorpa_10_hit_combo": ("steel", swords, 10),
    "zorpa_20_hit_combo": ("jade", swords, 20),
    "zorpa_30_hit_combo": ("fire", swords, 30),
    "zorpa_40_hit_combo": ("gold", swords, 40),
    "zorpa_10_combo_streak": ("fire", flame, 10),
    "zorpa_50_combo_streak": ("gold", flame, 50),
    "zorpa_lefty": ("jade", left_hand, None),
    "zorpa_1_overdrive": ("fire", bolt, 1),
    "zorpa_2_overdrives": ("fire", bolt, 2),
    "zorpa_10_overdrives": ("gold", bolt, 10),
    "zorpa_100_shurikens": ("steel", trap_symbol, 100),
    "zorpa_1000_traps": ("violet", shield, 1000),
    "zorpa_25_arrows": ("jade", arrow_symbol, 25),
    "zorpa_5_bombs_in_a_row": ("fire", bomb_symbol, 5),
}


def data_identifiers(resources):
    """Achievement ids that resources/XML/*.xml names beyond the fixed ones: each needs an icon."""
    ids = set()
    for xml in glob.glob(os.path.join(resources, "XML", "*.xml")):
        text = open(xml, encoding="ascii", errors="replace").read()
        ids.update(re.findall(r'(?:identifier|achievementid)="([A-Za-z0-9_]+)"', text))
        ids.update(re.findall(r"<(?:identifier|achievementid)>([A-Za-z0-9_]+)</", text))
    return sorted(ids - set(ICONS))


def guess_icon(identifier):
    """A fitting badge for an id the data names: medal ids get a star, trap trackers the trap's look."""
    number = next((int(n) for n in re.findall(r"\d+", identifier)), None)
    if "medal" in identifier or any(m in identifier for m in ("bronze", "silver", "gold", "jade", "dragon")):
        kind = next((k for k in ("gold", "jade") if k in identifier), "fire" if "dragon" in identifier else "steel")
        return kind, medal_symbol, None
    return "sky", trap_symbol, number


# --- medals (coinsEtc): parts of the medal skeletons, and "no_medal" ---
MEDALS = {
    "bronze": ("#f0b07a", "#c0703a", "#7a3a16"),
    "silver": ("#ffffff", "#c9d3de", "#6a7a8c"),
    "gold": ("#fff6b8", "#f2b53a", "#a8641e"),
    "jade": ("#c8ffd0", "#3fae5a", "#1c6238"),
    "dragon": ("#ffb0a0", "#e8434b", "#8a1a26"),
}


def medal_disc(kind):
    light, mid, dark = MEDALS[kind]
    defs = radial("m", [(0, light), (0.6, mid), (1, dark)], cx=0.38, cy=0.34, r=0.72)
    body = circle(24, 25, 22, fill=INK) + circle(24, 24, 22, fill="url(#m)", stroke=INK, width=2)
    body += circle(24, 24, 16.5, fill="none", stroke=dark, width=1.6)
    if kind == "dragon":
        emblem = path("M24,11 Q33,20 32,27 Q31,35 24,36 Q17,35 16,27 Q15.6,21 20,17 Q20,23 24,24 Q22,17 24,11 Z",
                      fill="#ffd86b", stroke=INK, width=1.4) + path("M24,24 Q28,29 27,32 Q26,34 24,34 Q21.6,33.6 21.4,31 Q21.4,27 24,24 Z",
                                                                    fill="#fff6b8")
    elif kind == "jade":
        emblem = path(star(24, 24, 11, 4.2, 4, -45), fill=light, stroke=INK, width=1.4) + circle(24, 24, 2.4, fill=dark)
    else:
        emblem = path(star(24, 24.6, 11, 4.6, 5), fill=light, stroke=INK, width=1.4)
    return document(48, 48, body + emblem, defs)


def medal_ribbon():
    w, h = 40, 30
    body = path("M4,0 L16,0 L24,22 L14,28 Z", fill=RED, stroke=INK, width=1.6)
    body += path("M36,0 L24,0 L16,22 L26,28 Z", fill=SKY_BLUE, stroke=INK, width=1.6)
    return document(w, h, body)


def medal_shine():
    w, h = 14, 48
    defs = linear("s", [(0, "#ffffff", 0), (0.5, "#ffffff", 0.85), (1, "#ffffff", 0)], 0, 0, 1, 0)
    return document(w, h, rect(0, 0, w, h, rx=7, fill="url(#s)"), defs)


def sparkle(size, color):
    c = size / 2
    defs = radial("g", [(0, "#ffffff"), (0.25, color, 0.8), (1, color, 0)])
    body = circle(c, c, c * 0.6, fill="url(#g)") + path(star(c, c, c * 0.98, c * 0.16, 4), fill="#ffffff")
    return document(size, size, body, defs)


def no_medal():
    w = h = 44
    body = circle(22, 22, 19, fill="#3a3142", stroke="#8a7e96", width=2.4, extra=' stroke-dasharray="4 3" opacity="0.8"')
    body += lettering("?", 15.5, 11, 16, "#8a7e96", outline="#3a3142", stroke=2.8, outline_extra=1)
    return document(w, h, body)


for _kind in ("bronze", "silver", "gold", "jade", "dragon"):
    ICONS[f"zorpa_{_kind}_medal"] = ({"bronze": "fire", "silver": "steel", "gold": "gold", "jade": "jade",
                                      "dragon": "fire"}[_kind], medal_badge(_kind), None)


def draw(out):
    a = "Art/achievements/"
    for identifier, (kind, symbol, number) in ICONS.items():
        write(out, a + identifier + ".svg", badge(kind, symbol(), number))
    for identifier in data_identifiers(out):
        kind, symbol, number = guess_icon(identifier)
        write(out, a + identifier + ".svg", badge(kind, symbol(), number))
    write(out, a + "blink_star.svg", sparkle(32, GOLD))

    c = "Art/coinsEtc/"
    for kind in MEDALS:
        write(out, c + f"medal_{kind}.svg", medal_disc(kind))
    write(out, c + "medal_ribbon.svg", medal_ribbon())
    write(out, c + "medal_shine.svg", medal_shine())
    write(out, c + "medal_sparkle.svg", sparkle(20, "#fff3b0"))
    write(out, c + "no_medal.svg", no_medal())
