"""Sprites of the run: the pole, the ninja's parts, traps, collectibles, effects and the HUD meter."""
import math
import random

from svgkit import *


def pole(red=False):
    w, h = 20, 124
    if red:
        defs = linear("g", [(0, "#ff5a3c"), (0.45, "#ffb08a"), (1, "#d9202f")], 0, 0, 1, 0)
        fill, node, cut = "url(#g)", "#b3121f", "#ffd2b8"
    else:
        defs = linear("g", [(0, BAMBOO_DARK), (0.35, BAMBOO_LIGHT), (0.6, BAMBOO), (1, BAMBOO_DARK)], 0, 0, 1, 0)
        fill, node, cut = "url(#g)", "#3d6620", "#e9f3c8"
    body = path(f"M3,{h} L3,6 Q10,1 17,4 L17,{h} Z", fill=fill, stroke=INK, width=1.4)
    body += ellipse(10, 4.6, 6.4, 2.2, fill=cut, stroke=INK, width=1.1)
    for y in (38, 78, 114):
        body += rect(2.2, y - 1.6, 15.6, 3.4, rx=1.6, fill=node, stroke=INK, width=0.9)
        body += path(f"M5,{y + 4} Q9,{y + 2} 14,{y + 5}", stroke=node, width=0.9)
    body += rect(6, 10, 1.6, 24, rx=0.8, fill="#ffffff", extra=' opacity="0.35"')
    if red:
        body = group(body, opacity=0.92)
    return document(w, h, body, defs)


# --- the ninja (parts of the "Ninja" skeleton; sizes in points, drawn facing left) ---
SUIT = "#2b2d42"
SUIT_LIGHT = "#454a6b"
SKIN = "#f2c7a0"


def ninja_head(hurt=False):
    w, h = 30, 28
    body = path("M24,9 Q31,7 30,14 Q27,12 24,13 Z", fill=RED, stroke=INK, width=1.1)  # knot at the back
    body += circle(14, 15, 12, fill=SUIT, stroke=INK, width=1.6)
    body += path("M3.6,12.6 Q14,8.6 25.4,12.2 L25.6,16.2 Q14,13 3.4,16.4 Z", fill=RED, stroke=INK, width=1)
    body += path("M4,17.6 Q9,16.2 15,17.4 L15,22 Q9,23 4.6,21.6 Z", fill=SKIN, stroke=INK, width=0.9)
    if hurt:
        body += path("M6,18.4 L9,21.2 M9,18.4 L6,21.2 M11,18.4 L14,21.2 M14,18.4 L11,21.2", stroke=INK, width=1.1)
    else:
        body += path("M5.6,19.6 L9.6,18.8 L9.4,20.8 Z M11.4,18.8 L14.4,19.4 L11.6,20.8 Z", fill=INK)
    body += path("M8,6 Q12,4 17,5", stroke=SUIT_LIGHT, width=1.4)
    return document(w, h, body)


def ninja_torso():
    w, h = 24, 30
    body = path("M4,4 Q12,0 20,4 L21,26 Q12,29 3,26 Z", fill=SUIT, stroke=INK, width=1.5)
    body += path("M12,3 L8,14 L12,24", stroke=SUIT_LIGHT, width=1.1)
    body += rect(2.5, 19, 19, 4.6, rx=1.5, fill=RED, stroke=INK, width=1)
    body += path("M19,21 L23,27 L20,27.6 Z", fill=RED, stroke=INK, width=0.9)
    return document(w, h, body)


def ninja_limb(w, h, fill, cap=None, foot=False):
    body = rect(1, 1, w - 2, h - 2, rx=(w - 2) / 2, fill=fill, stroke=INK, width=1.3)
    if foot:  # a split-toe boot pointing left
        body = rect(w - 10, 1, 8.5, h - 6, rx=4, fill=fill, stroke=INK, width=1.3)
        body += path(f"M{w - 10},{h - 9} L{w - 1.5},{h - 9} L{w - 1.5},{h - 1} L1.5,{h - 1} Q1,{h - 6} 5,{h - 7} Z",
                     fill=SUIT, stroke=INK, width=1.3)
        body += rect(w - 10.5, h - 12, 9.5, 3, rx=1, fill="#d8d0c0", stroke=INK, width=0.8)
    if cap:
        body += circle(w / 2, h - w / 2, w / 2 - 0.6, fill=cap, stroke=INK, width=1.2)
    return document(w, h, body)


def ninja_sword():
    w, h = 8, 52
    defs = linear("blade", [(0, "#ffffff"), (0.5, STEEL), (1, STEEL_DARK)], 0, 0, 1, 0)
    body = path("M2.4,36 L2.4,7 Q2.4,2 6.2,0.8 Q5.6,4 5.6,8 L5.6,36 Z", fill="url(#blade)", stroke=INK, width=1)
    body += rect(0.6, 35.6, 6.8, 2.6, rx=1, fill=GOLD, stroke=INK, width=0.8)
    body += rect(2.2, 38.2, 3.6, 12.6, rx=1, fill="#3a2230", stroke=INK, width=0.9)
    body += path("M2.4,40.5 L5.6,43 M2.4,44.5 L5.6,47", stroke=RED, width=0.9)
    return document(w, h, body, defs)


def ninja_tail():
    w, h = 18, 7
    body = path("M1,3.4 Q6,0.6 10,2.4 Q14,4 17,1.4 Q16,5 12,5.8 Q7,6.6 1,4.8 Z", fill=RED, stroke=INK, width=1)
    return document(w, h, body)


# --- effects ---
def swoosh():
    w, h = 64, 84
    defs = linear("arc", [(0, "#ffffff", 0), (0.35, "#e8f6ff", 0.75), (1, "#ffffff", 1)], 0, 1, 0, 0)
    body = path("M52,82 Q2,72 4,40 Q6,10 50,2 Q22,18 20,42 Q20,66 52,82 Z", fill="url(#arc)")
    body += path("M50,3 Q12,16 10,42 Q10,68 52,81", stroke="#ffffff", width=1.6, extra=' opacity="0.9"')
    body += path("M44,10 Q18,24 16,44", stroke="#bfe9ff", width=1, extra=' opacity="0.8"')
    return document(w, h, body, defs)


def burst(w, colors, points, inner=0.45, glow=None):
    c = w / 2
    defs = radial("glow", [(0, glow or colors[0], 0.8), (1, glow or colors[0], 0)]) if glow else ""
    body = circle(c, c, c, fill="url(#glow)") if glow else ""
    for i, color in enumerate(colors):
        k = 1 - i * 0.28
        body += path(star(c, c, c * 0.96 * k, c * inner * k, points, -90 + i * 12), fill=color)
    return document(w, w, body, defs)


def smoke(color, shade, seed):
    w = h = 28
    body = path(blob(14, 15, 10, 9, 7, 0.2, seed), fill=shade)
    body += path(blob(13, 13, 8.6, 7.6, 7, 0.2, seed + 1), fill=color)
    body += circle(10, 10, 2.6, fill="#ffffff", extra=' opacity="0.5"')
    return document(w, h, body)


def hits():
    w, h = 130, 40
    lw, lh = lettering_size("HITS!", 22, stroke=3, outline_extra=2.2)
    body = lettering("HITS!", 54, (h - lh) / 2, 22, GOLD, stroke=3, outline_extra=2.2, tracking=2.6, slant=-8,
                     highlight=CREAM)
    return document(w, h, body)


def plus():
    w = h = 20
    body = path("M10,3 L10,17 M3,10 L17,10", stroke=INK, width=7.6) + path("M10,3 L10,17 M3,10 L17,10", stroke=GOLD, width=4)
    return document(w, h, body)


def overdrive_title():
    text = "OVERDRIVE!"
    lw, lh = lettering_size(text, 38, stroke=3.4, outline_extra=2.4, tracking=2.8)
    w, h = int(math.ceil(lw + 16)), int(math.ceil(lh + 12))
    defs = linear("fire", [(0, "#fff27a"), (0.5, ORANGE), (1, "#e8433b")])
    body = lettering(text, 8 - 4, 6, 38, "url(#fire)", stroke=3.4, outline_extra=2.4, tracking=2.8, slant=-10,
                     highlight="#fffbe0")
    return document(w, h, body, defs)


def supermeter():
    w, h = 169, 15
    # The bar (159 x 12 at (5, 1.5) from the bottom-left) shows through the opening.
    frame = f"M0,7.5 Q0,0 7,0 L162,0 Q169,0 169,7.5 Q169,15 162,15 L7,15 Q0,15 0,7.5 Z " \
            f"M5,1.5 L164,1.5 L164,13.5 L5,13.5 Z"
    body = path(frame, fill=INK, extra=' fill-rule="evenodd"')
    body += path("M1.6,7.5 Q1.6,1.4 7,1.2 L162,1.2 Q167.4,1.4 167.4,7.5", stroke="#6f6680", width=0.8)
    body += rect(6, 2.6, 157, 3, rx=1.5, fill="#ffffff", extra=' opacity="0.28"')
    for x in range(35, 164, 32):
        body += rect(x - 0.5, 1.5, 1.2, 12, fill=INK, extra=' opacity="0.55"')
    return document(w, h, body)


# --- traps and collectibles (ninjagame2); unmirrored art flies to the right ---
def shuriken(seq=False):
    w = h = 26
    blade = "#9fdcff" if seq else STEEL
    edge = "#2b7fd0" if seq else STEEL_DARK
    body = ""
    if seq:
        body += circle(13, 13, 13, fill="url(#glow)")
    body += path(star(13, 13, 12, 4.2, 4, -45), fill=blade, stroke=INK, width=1.3)
    body += path(star(13, 13, 8, 2.6, 4, -45), fill=edge)
    body += circle(13, 13, 2.6, fill=INK) + circle(13, 13, 1.1, fill=blade)
    defs = radial("glow", [(0, "#7fd3ff", 0.7), (1, "#7fd3ff", 0)]) if seq else ""
    return document(w, h, body, defs)


def kunai(seq=False):
    w, h = 40, 14
    blade = "#9fdcff" if seq else STEEL
    body = ""
    if seq:
        body += ellipse(26, 7, 16, 7, fill="url(#glow)")
    body += path("M39,7 L24,2 L20,7 L24,12 Z", fill=blade, stroke=INK, width=1.2)
    body += path("M39,7 L24,7", stroke="#ffffff", width=0.8, extra=' opacity="0.7"')
    body += rect(8, 5, 13, 4, rx=1, fill="#3a2230", stroke=INK, width=1)
    body += path("M10,5 L12,9 M14,5 L16,9 M18,5 L20,9", stroke=RED if not seq else "#5fc0ff", width=0.8)
    body += circle(5, 7, 3.6, fill="none", stroke=INK, width=2.6) + circle(5, 7, 3.6, stroke=blade, width=1.2)
    defs = radial("glow", [(0, "#7fd3ff", 0.6), (1, "#7fd3ff", 0)]) if seq else ""
    return document(w, h, body, defs)


def arrow(seq=False):
    w, h = 48, 12
    shaft = "#c58b4e"
    body = ""
    if seq:
        body += ellipse(26, 6, 22, 6, fill="url(#glow)")
    body += rect(8, 5, 32, 2.2, rx=1, fill=shaft, stroke=INK, width=0.9)
    body += path("M47,6 L37,1.6 L39,6 L37,10.4 Z", fill="#9fdcff" if seq else STEEL, stroke=INK, width=1.1)
    feather = "#5fc0ff" if seq else RED
    body += path("M1,1.5 L11,5 L14,5 L6,1.5 Z M1,10.5 L11,7 L14,7 L6,10.5 Z", fill=feather, stroke=INK, width=0.9)
    defs = radial("glow", [(0, "#7fd3ff", 0.6), (1, "#7fd3ff", 0)]) if seq else ""
    return document(w, h, body, defs)


def fireball(seq=False):
    w, h = 36, 24
    outer, mid, core = ("#2f7fff", "#7fd3ff", "#e8fbff") if seq else ("#e8433b", ORANGE, "#fff27a")
    body = path("M2,12 Q10,3 20,2.5 Q34,2 34,12 Q34,22 20,21.5 Q10,21 2,12 Z", fill=outer, stroke=INK, width=1.2)
    body += path("M9,12 Q14,6 21,6 Q30,6 30,12 Q30,18 21,18 Q14,18 9,12 Z", fill=mid)
    body += ellipse(24, 12, 5.6, 4.6, fill=core)
    body += path("M4,8 L10,9 M3,16 L10,15 M7,12 L12,12", stroke=mid, width=1.3)
    return document(w, h, body)


def bomb(seq=False):
    w, h = 28, 30
    shell = "#2b4a7a" if seq else "#33303d"
    body = circle(13, 18, 11, fill=shell, stroke=INK, width=1.4)
    body += circle(9.5, 14.5, 3.2, fill="#ffffff", extra=' opacity="0.3"')
    body += rect(9.5, 5.4, 7, 3.6, rx=1, fill="#6d6a78", stroke=INK, width=1)
    body += path("M13,5.6 Q14,1.6 19,2.2", stroke="#c58b4e", width=1.5)
    body += path(star(21, 3, 4.4, 1.6, 5), fill="#7fd3ff" if seq else ORANGE)
    body += circle(21, 3, 1.4, fill="#ffffff")
    return document(w, h, body)


def fuma_shuriken():
    w = h = 34
    body = path(star(17, 17, 16, 5, 4, -45), fill=STEEL, stroke=INK, width=1.4)
    body += path("M17,1 Q24,10 17,17 M33,17 Q24,24 17,17 M17,33 Q10,24 17,17 M1,17 Q10,10 17,17", stroke=STEEL_DARK, width=1.4)
    body += circle(17, 17, 4.4, fill=INK) + circle(17, 17, 2, fill=STEEL)
    return document(w, h, body)


def spear():
    w, h = 60, 12
    body = rect(2, 5, 44, 2.4, rx=1.2, fill="#a8703e", stroke=INK, width=0.9)
    body += path("M59,6 L46,1.4 L44,6 L46,10.6 Z", fill=STEEL, stroke=INK, width=1.1)
    body += rect(40, 3.6, 4, 5, rx=1, fill=RED, stroke=INK, width=0.8)
    body += path("M42,8.6 Q39,11.6 36,10.6", stroke=RED, width=1.2)
    return document(w, h, body)


def coin():
    w = h = 24
    defs = radial("c", [(0, "#fff6b8"), (0.6, GOLD), (1, "#c07a1e")], cx=0.38, cy=0.34, r=0.72)
    body = circle(12, 12, 10.6, fill="url(#c)", stroke=INK, width=1.3)
    body += circle(12, 12, 7.6, fill="none", stroke="#c07a1e", width=0.9)
    body += rect(9.6, 9.6, 4.8, 4.8, fill=INK)
    return document(w, h, body, defs)


def droplet():
    w, h = 10, 14
    body = path("M5,1 Q9,7 9,9.4 Q9,13 5,13 Q1,13 1,9.4 Q1,7 5,1 Z", fill="#9fd0f0", stroke="#2b5a7f", width=0.9)
    body += ellipse(3.8, 9, 1.1, 1.9, fill="#ffffff", extra=' opacity="0.7"')
    return document(w, h, body)


def scroll_red():
    w = h = 30
    defs = radial("glow", [(0, "#fff3b0", 0.8), (1, "#fff3b0", 0)])
    body = circle(15, 15, 15, fill="url(#glow)")
    body += rect(6, 7, 18, 16, rx=2, fill="#fbe7c0", stroke=INK, width=1.2)
    body += rect(4, 5, 22, 4.6, rx=2.2, fill=RED, stroke=INK, width=1.2)
    body += rect(4, 20.4, 22, 4.6, rx=2.2, fill=RED, stroke=INK, width=1.2)
    body += path("M10,12 L20,12 M10,15 L18,15 M10,18 L19,18", stroke="#b08a5a", width=1)
    return document(w, h, body, defs)


def overdrive_orb():
    w = h = 30
    defs = radial("orb", [(0, "#fffbe0"), (0.4, GOLD), (1, "#e8433b")], cx=0.4, cy=0.38, r=0.62)
    defs += radial("glow", [(0, "#ffd86b", 0.8), (1, "#ffd86b", 0)])
    body = circle(15, 15, 15, fill="url(#glow)") + circle(15, 15, 10, fill="url(#orb)", stroke=INK, width=1.3)
    body += path("M16.5,8 L11,16 L15,16 L13.5,22 L19.5,13.6 L15.4,13.6 Z", fill="#ffffff", stroke=INK, width=0.9)
    return document(w, h, body, defs)


def riceball(name, w=30, h=28, smoke=False):
    body = path(f"M{w / 2},2 Q{w - 3},{h * 0.45} {w - 2},{h - 6} Q{w - 2},{h - 2} {w - 6},{h - 2} L6,{h - 2} "
                f"Q2,{h - 2} 2,{h - 6} Q3,{h * 0.45} {w / 2},2 Z", fill="#fdfbf4", stroke=INK, width=1.3)
    body += rect(w / 2 - 6, h - 13, 12, 11, rx=1.4, fill="#20382a", stroke=INK, width=1)
    body += path(f"M{w / 2 - 7},9 Q{w / 2 - 4},6 {w / 2 - 1},7", stroke="#ffffff", width=1.4)
    body += circle(w / 2 - 4, 14, 0.9, fill=INK) + circle(w / 2 + 4, 14, 0.9, fill=INK)
    body += path(f"M{w / 2 - 2},16.6 Q{w / 2},18 {w / 2 + 2},16.6", stroke=INK, width=0.8)
    return document(w, h, body)


def oonigiri_smoke():
    w = h = 14
    body = path(blob(7, 7, 5, 4.6, 6, 0.2, 9), fill="#fdfbf4", extra=' opacity="0.9"')
    body += circle(5.6, 5.6, 1.4, fill="#ffffff")
    return document(w, h, body)


def trail(color, core, shape):
    w = h = 14 if shape != "streak" else 12
    c = w / 2
    defs = radial("g", [(0, core), (0.45, color, 0.9), (1, color, 0)])
    if shape == "streak":
        body = ellipse(c, c, c, c * 0.42, fill="url(#g)")
    elif shape == "spark":
        body = circle(c, c, c, fill="url(#g)") + path(star(c, c, c * 0.9, c * 0.2, 4, -90), fill=core)
    else:
        body = circle(c, c, c, fill="url(#g)")
    return document(w, h, body, defs)


def get_effect(colors, seed):
    w = 60
    c = 30
    body = ""
    rnd = random.Random(seed)
    body += circle(c, c, 24, fill="none", stroke=colors[0], width=3.2, extra=' opacity="0.8"')
    for i in range(10):
        a = math.radians(i * 36 + rnd.uniform(-6, 6))
        r0, r1 = 13, rnd.uniform(23, 29)
        body += path(f"M{fmt(c + r0 * math.cos(a))},{fmt(c + r0 * math.sin(a))} L{fmt(c + r1 * math.cos(a))},"
                     f"{fmt(c + r1 * math.sin(a))}", stroke=colors[1], width=2.4)
    body += path(star(c, c, 12, 5, 5), fill=colors[2])
    return document(w, w, body)


# --- Hit01 and aura effect parts ---
def hit_spark():
    return burst(64, ["#fff6b0", "#ffffff"], 8, inner=0.22, glow="#fff2a0")


def hit_ring():
    w = 64
    body = circle(32, 32, 28, stroke="#ffffff", width=4) + circle(32, 32, 28, stroke="#ffe37a", width=1.6)
    return document(w, w, body)


def aura_ring():
    w, h = 200, 200
    defs = radial("g", [(0, "#ffffff", 0), (0.62, "#ffffff", 0), (0.8, "#ffffff", 0.95), (0.9, "#ffffff", 0.5),
                        (1, "#ffffff", 0)])
    return document(w, h, circle(100, 100, 100, fill="url(#g)"), defs)


def aura_swipe():
    w, h = 200, 80
    defs = linear("g", [(0, "#ffffff", 0), (0.5, "#ffffff", 1), (1, "#ffffff", 0)], 0, 0, 1, 0)
    body = path("M4,60 Q100,-16 196,60 Q100,14 4,60 Z", fill="url(#g)")
    return document(w, h, body, defs)


def aura_spark():
    w = 40
    defs = radial("g", [(0, "#ffffff"), (0.3, "#ffffff", 0.8), (1, "#ffffff", 0)])
    return document(w, w, circle(20, 20, 20, fill="url(#g)") + path(star(20, 20, 19, 3, 4), fill="#ffffff"), defs)


def draw(out):
    a = "Art/ninjagame/"
    write(out, a + "bamboo.svg", pole())
    write(out, a + "bambooRed.svg", pole(red=True))
    write(out, a + "ninja_head.svg", ninja_head())
    write(out, a + "ninja_head_hurt.svg", ninja_head(hurt=True))
    write(out, a + "ninja_torso.svg", ninja_torso())
    write(out, a + "ninja_arm_upper.svg", ninja_limb(9, 17, SUIT))
    write(out, a + "ninja_arm_lower.svg", ninja_limb(9, 18, SUIT, cap=SKIN))
    write(out, a + "ninja_leg_upper.svg", ninja_limb(11, 20, SUIT))
    write(out, a + "ninja_leg_lower.svg", ninja_limb(16, 23, SUIT, foot=True))
    write(out, a + "ninja_sword.svg", ninja_sword())
    write(out, a + "ninja_tail.svg", ninja_tail())
    write(out, a + "swoosh.svg", swoosh())
    write(out, a + "hurteffect.svg", burst(80, ["#ff4a4a", "#ffb0a0", "#ffffff"], 9, inner=0.4, glow="#ff3030"))
    write(out, a + "hits.svg", hits())
    write(out, a + "plus.svg", plus())
    write(out, a + "overdrive.svg", overdrive_title())
    write(out, a + "smoke.svg", smoke("#f4f6fa", "#c2cad6", 3))
    write(out, a + "overdrive_smoke.svg", smoke("#ff8a4a", "#d3322e", 5))
    write(out, a + "supermeter.svg", supermeter())
    write(out, a + "hit_spark.svg", hit_spark())
    write(out, a + "hit_ring.svg", hit_ring())
    write(out, a + "aura_ring.svg", aura_ring())
    write(out, a + "aura_swipe.svg", aura_swipe())
    write(out, a + "aura_spark.svg", aura_spark())

    b = "Art/ninjagame2/"
    for seq in (False, True):
        s = "_seq" if seq else ""
        write(out, b + f"shuriken{s}.svg", shuriken(seq))
        write(out, b + f"kunai{s}.svg", kunai(seq))
        write(out, b + f"arrow{s}.svg", arrow(seq))
        write(out, b + f"fireball{s}.svg", fireball(seq))
        write(out, b + f"bomb{s}.svg", bomb(seq))
    write(out, b + "droplet.svg", droplet())
    write(out, b + "fuma_shuriken.svg", fuma_shuriken())
    write(out, b + "spear.svg", spear())
    write(out, b + "coin.svg", coin())
    write(out, b + "get_coin.svg", get_effect([GOLD, "#fff6b8", "#ffffff"], 4))
    write(out, b + "scroll_red.svg", scroll_red())
    write(out, b + "overdrive_orb.svg", overdrive_orb())
    write(out, b + "riceball.svg", riceball("riceball"))
    write(out, b + "oonigiri.svg", riceball("oonigiri"))
    write(out, b + "oonigiri_smoke.svg", oonigiri_smoke())
    write(out, b + "get_scroll.svg", get_effect([RED, "#ffd0a0", GOLD], 1))
    write(out, b + "get_overdrive.svg", get_effect([ORANGE, "#fff27a", "#ffffff"], 2))
    write(out, b + "get_riceball.svg", get_effect(["#bfe9a0", "#ffffff", "#fdfbf4"], 3))
    write(out, b + "trail_spark.svg", trail("#cfe8ff", "#ffffff", "spark"))
    write(out, b + "trail_fire.svg", trail(ORANGE, "#fff27a", "glow"))
    write(out, b + "trail_feather.svg", trail("#ffffff", "#ffffff", "streak"))
    write(out, b + "trail_glow.svg", trail(GOLD, "#fffbe0", "glow"))
