"""Frames that only skeletons draw: waves, foreground trees and the how-to-play pieces."""
import math
import random

from svgkit import *
from game import SUIT, SKIN


def wave_crest():
    w, h = 40, 10
    body = path("M2,8 Q10,1 20,4 Q28,6 38,2", stroke="#cfe6f5", width=2.2)
    body += path("M8,9 Q16,5 24,7", stroke="#9cc2dd", width=1.3, extra=' opacity="0.7"')
    return document(w, h, body)


TREE_DARK, TREE_MID, TREE_RIM = "#0e1b22", "#15293a", "#2c4b5e"


def tree_stalk():
    w, h = 12, 150
    body = rect(2, 0, 8, h, rx=3, fill=TREE_MID, stroke=TREE_DARK, width=1.4)
    for y in range(20, h, 34):
        body += rect(1, y, 10, 3, rx=1.5, fill=TREE_DARK)
    body += rect(3.5, 2, 1.6, h - 4, rx=0.8, fill=TREE_RIM, extra=' opacity="0.7"')
    return document(w, h, body)


def tree_leaves(seed):
    w, h = 90, 46
    rnd = random.Random(seed)
    body = ""
    for i in range(7):
        a = -150 + i * 20 + rnd.uniform(-6, 6)
        length = rnd.uniform(34, 44)
        rad = math.radians(a)
        x0, y0 = 45, 42
        tip = (x0 + math.cos(rad) * length, y0 + math.sin(rad) * length * 0.9)
        nx, ny = -math.sin(rad), math.cos(rad)
        c1 = (x0 + math.cos(rad) * length * 0.5 + nx * 6, y0 + math.sin(rad) * length * 0.45 + ny * 6)
        c2 = (x0 + math.cos(rad) * length * 0.5 - nx * 6, y0 + math.sin(rad) * length * 0.45 - ny * 6)
        body += path(f"M{x0},{y0} Q{fmt(c1[0])},{fmt(c1[1])} {fmt(tip[0])},{fmt(tip[1])} Q{fmt(c2[0])},{fmt(c2[1])} {x0},{y0} Z",
                     fill=TREE_MID, stroke=TREE_RIM, width=0.9)
    return document(w, h, body)


def tree_fern():
    w, h = 110, 64
    body = ""
    for i, (bx, lean, length) in enumerate([(20, -30, 60), (40, -12, 62), (55, 0, 58), (70, 14, 62), (92, 30, 56)]):
        tip = (bx + lean, h - length)
        body += path(f"M{bx - 4},{h} Q{bx + lean * 0.2},{h - length * 0.6} {fmt(tip[0])},{fmt(tip[1])} "
                     f"Q{bx + lean * 0.4 + 3},{h - length * 0.5} {bx + 4},{h} Z", fill=TREE_DARK, stroke=TREE_RIM, width=0.8)
    body += path(f"M0,{h} Q20,{h - 16} 55,{h - 14} Q90,{h - 16} 110,{h} Z", fill=TREE_DARK)
    return document(w, h, body)


# --- the how-to-play pieces, drawn in ink on the scroll's paper ---
def mini_ninja(slash=False, right=False):
    w, h = 40, 40
    body = path("M14,40 L16,26 L24,26 L26,40 L22,40 L20,31 L18,40 Z", fill=SUIT, stroke=INK, width=1.2)
    body += path("M13,27 Q12,17 20,15 Q28,17 27,27 Z", fill=SUIT, stroke=INK, width=1.2)
    body += circle(20, 10, 7.4, fill=SUIT, stroke=INK, width=1.2)
    body += path("M12.8,8.6 L27.2,8.6 L27.2,11 L12.8,11 Z", fill=RED)
    body += path("M26,8.6 Q32,6 34,10 Q30,9 27,11 Z", fill=RED)
    body += path("M13.6,12 L19,12 L19,14.4 L14,14.4 Z", fill=SKIN)
    if slash:
        body += path("M6,4 Q-2,20 8,34", stroke="#8fd3ff", width=3.2, extra=' opacity="0.8"')
        body += path("M13,20 L4,12", stroke=INK, width=3) + path("M6,14 L1,3", stroke=STEEL, width=2.2)
    else:
        body += path("M13,20 L10,25", stroke=INK, width=3) + path("M10,25 L8,14", stroke=STEEL, width=2)
    if right:
        body = group(body, transform=f"translate({w},0) scale(-1,1)")
    return document(w, h, body)


def mini_pole():
    w, h = 10, 96
    body = rect(1.5, 2, 7, h - 2, rx=2, fill=BAMBOO, stroke=INK, width=1.2) + ellipse(5, 2.6, 3.5, 1.4, fill="#e9f3c8", stroke=INK, width=0.8)
    for y in (30, 62):
        body += rect(1, y, 8, 2, rx=1, fill=BAMBOO_DARK)
    return document(w, h, body)


def mini_star():
    w = h = 16
    return document(w, h, path(star(8, 8, 7.4, 2.6, 4, -45), fill=STEEL, stroke=INK, width=1.1) + circle(8, 8, 1.6, fill=INK))


def hand():
    w, h = 26, 34
    body = path("M9,30 L9,6 Q9,2 12,2 Q15,2 15,6 L15,15 Q17,13 19,14.6 Q21,13.4 22.6,15 Q25,14.6 25,18 L25,25 "
                "Q25,33 17,33 L13,33 Q9,33 6,29 L2,22 Q1,19 3.4,18.6 Q5.4,18.4 7,21 L9,23 Z",
                fill="#fde3c8", stroke=INK, width=1.5)
    body += path("M15,15 L15,20 M19,14.6 L19,20 M22.6,15 L22.6,20", stroke=INK, width=1)
    return document(w, h, body)


def tap_ripple():
    w = h = 36
    return document(w, h, circle(18, 18, 15, stroke=RED, width=3) + circle(18, 18, 9, stroke=RED, width=1.6, extra=' opacity="0.6"'))


def zone():
    w, h = 118, 200
    return document(w, h, rect(2, 2, w - 4, h - 4, rx=10, fill="#e8434b", stroke=RED, width=2,
                               extra=' fill-opacity="0.18" stroke-dasharray="6 4"'))


def label(text):
    lw, lh = lettering_size(text, 14, stroke=2.6, outline_extra=1.8)
    w, h = int(math.ceil(lw)) + 2, int(math.ceil(lh)) + 2
    return document(w, h, lettering(text, 1, 1, 14, RED, outline=CREAM, stroke=2.6, outline_extra=1.8))


def draw(out):
    write(out, "Art/easyEdges/wave_crest.svg", wave_crest())
    write(out, "Art/layers/tree_stalk.svg", tree_stalk())
    write(out, "Art/layers/tree_leaves_a.svg", tree_leaves(3))
    write(out, "Art/layers/tree_leaves_b.svg", tree_leaves(8))
    write(out, "Art/layers/tree_fern.svg", tree_fern())
    t = "Art/howtoplay/"
    write(out, t + "howto_ninja.svg", mini_ninja())
    write(out, t + "howto_ninja_slash.svg", mini_ninja(slash=True))
    write(out, t + "howto_ninja_right.svg", mini_ninja(right=True))
    write(out, t + "howto_ninja_slash_right.svg", mini_ninja(slash=True, right=True))
    write(out, t + "howto_pole.svg", mini_pole())
    write(out, t + "howto_star.svg", mini_star())
    write(out, t + "howto_hand.svg", hand())
    write(out, t + "howto_tap.svg", tap_ripple())
    write(out, t + "howto_zone.svg", zone())
    write(out, t + "howto_label_left.svg", label("TAP LEFT"))
    write(out, t + "howto_label_right.svg", label("TAP RIGHT"))
