"""Menus, HUD panels, the achievement popup and the how-to-play screen."""
import math

from svgkit import *

WOOD_TOP, WOOD_BOTTOM, WOOD_EDGE = "#fbc45a", "#e0762a", "#8a3a12"
JADE_TOP, JADE_BOTTOM = "#5fd08a", "#138a4e"


def button_base(w, h, top=WOOD_TOP, bottom=WOOD_BOTTOM, rx=None):
    """A chunky arcade button: ink outline, gradient face, a lighter bevel on top."""
    rx = min(w, h) * 0.3 if rx is None else rx
    defs = linear("face", [(0, top), (1, bottom)])
    body = rect(1.2, 2.4, w - 2.4, h - 3.6, rx=rx, fill=INK)
    body += rect(1.2, 1.2, w - 2.4, h - 4.2, rx=rx, fill="url(#face)", stroke=INK, width=2)
    body += rect(4.2, 3.4, w - 8.4, (h - 4.2) * 0.34, rx=rx * 0.7, fill="#ffffff", extra=' opacity="0.3"')
    return body, defs


def icon_trophy(cx, cy, s, fill=GOLD):
    return group(path("M-9,-10 L9,-10 L8,0 Q6,6 0,7 Q-6,6 -8,0 Z M-9,-7 Q-15,-7 -13,-1 Q-11,3 -7,3 "
                      "M9,-7 Q15,-7 13,-1 Q11,3 7,3 M0,7 L0,11 M-6,13 L6,13 L5,11 L-5,11 Z",
                      fill=fill, stroke=INK, width=1.8) + path(star(0, -3, 4, 1.8), fill=CREAM),
                 transform=f"translate({fmt(cx)},{fmt(cy)}) scale({fmt(s)})")


def icon_share(cx, cy, s, fill=CREAM):
    dots = circle(-7, 0, 3.6, fill=fill, stroke=INK, width=1.6) + circle(7, -7, 3.6, fill=fill, stroke=INK, width=1.6) \
        + circle(7, 7, 3.6, fill=fill, stroke=INK, width=1.6)
    lines = path("M-7,0 L7,-7 M-7,0 L7,7", stroke=INK, width=4.2) + path("M-7,0 L7,-7 M-7,0 L7,7", stroke=fill, width=2)
    return group(lines + dots, transform=f"translate({fmt(cx)},{fmt(cy)}) scale({fmt(s)})")


def icon_podium(cx, cy, s):
    body = rect(-12, -2, 8, 12, fill="#c9d3de", stroke=INK, width=1.6) + rect(-4, -8, 8, 18, fill=GOLD, stroke=INK, width=1.6)
    body += rect(4, 1, 8, 9, fill="#d88a4a", stroke=INK, width=1.6) + path(star(0, -13, 4, 1.7), fill=CREAM, stroke=INK, width=1)
    return group(body, transform=f"translate({fmt(cx)},{fmt(cy)}) scale({fmt(s)})")


def icon_envelope(cx, cy, s):
    body = rect(-11, -7, 22, 15, rx=2, fill=CREAM, stroke=INK, width=1.6) + path("M-10,-6 L0,2 L10,-6", stroke=INK, width=1.6)
    return group(body, transform=f"translate({fmt(cx)},{fmt(cy)}) scale({fmt(s)})")


def icon_scroll(cx, cy, s):
    body = rect(-9, -8, 18, 16, rx=1.5, fill=CREAM, stroke=INK, width=1.6)
    body += rect(-11, -10, 22, 4.4, rx=2.2, fill=RED, stroke=INK, width=1.4) + rect(-11, 6, 22, 4.4, rx=2.2, fill=RED, stroke=INK, width=1.4)
    body += path("M-5,-2 L5,-2 M-5,1.6 L3,1.6", stroke="#b08a5a", width=1.2)
    return group(body, transform=f"translate({fmt(cx)},{fmt(cy)}) scale({fmt(s)})")


def text_button(w, h, icon, top=WOOD_TOP, bottom=WOOD_BOTTOM):
    body, defs = button_base(w, h, top, bottom)
    return document(w, h, body + icon, defs)


def corner48():
    # The top-left corner mask: opaque outside the curve, where the panel is cut away.
    return document(12, 12, path("M0,0 L12,0 A12,12 0 0 0 0,12 Z", fill="#ffffff"))


def tiphead():
    w, h = 22, 28
    body = path("M17,8 Q23,6 22,12 Q19,10 17,11 Z", fill=RED, stroke=INK, width=1)
    body += circle(10.5, 14, 9.6, fill="#2b2d42", stroke=INK, width=1.5)
    body += path("M1.8,11.6 Q10.5,8 19.2,11.2 L19.4,14.4 Q10.5,11.6 1.6,14.8 Z", fill=RED, stroke=INK, width=0.9)
    body += path("M2.4,16 Q7,14.6 12,15.8 L12,19.6 Q7,20.6 3,19.4 Z", fill="#f2c7a0", stroke=INK, width=0.8)
    body += path("M3.8,17.6 L7,17 L6.8,18.6 Z M8.4,17 L11,17.6 L8.6,18.6 Z", fill=INK)
    body += path(star(17, 24, 3.6, 1.4, 4, -45), fill=STEEL, stroke=INK, width=0.8)
    return document(w, h, body)


def logo():
    w, h = 300, 170
    defs = radial("sun", [(0, "#ff7a5a"), (0.7, RED), (1, "#b51f34")])
    defs += linear("gold", [(0, "#fff6b8"), (0.45, GOLD), (1, "#e88a2a")])
    defs += linear("blade", [(0, "#ffffff"), (1, STEEL_DARK)])
    body = circle(150, 74, 64, fill="url(#sun)", stroke=INK, width=3)
    for i in range(5):
        y = 92 + i * 9
        body += rect(88, y, 124, 3.2, fill="#b51f34", extra=' opacity="0.7"')
    # A katana across the sun, then the name over everything.
    body += group(path("M-120,0 L96,-4 Q114,-3 120,0 Q114,3 96,4 L-120,3 Z", fill="url(#blade)", stroke=INK, width=2.2)
                  + rect(-150, -4.5, 30, 9, rx=2, fill="#3a2230", stroke=INK, width=2)
                  + rect(-122, -8, 5, 16, rx=1.5, fill=GOLD, stroke=INK, width=1.6),
                  transform="translate(150,132) rotate(-8)")
    lw, lh = lettering_size("ZORPA", 56, stroke=3.2, outline_extra=2.4, tracking=3.4)
    body += lettering("ZORPA", (w - lw) / 2, 50, 56, "url(#gold)", stroke=3.2, outline_extra=2.4, tracking=3.4,
                      highlight="#fffbe0")
    body += path(star(262, 30, 14, 5, 4, -30), fill=STEEL, stroke=INK, width=2) + circle(262, 30, 2.6, fill=INK)
    return document(w, h, body, defs)


def how_to_play_scroll():
    # The words keep to the cream face between the rollers, with room to spare on each side.
    w, h = 84, 15
    roller, size = 6.5, 6.6
    body = rect(5, 2.5, w - 10, 10, rx=1, fill="#f6e7c4", stroke=INK, width=1.4)
    body += rect(0.7, 0.8, roller, 13.4, rx=2.6, fill=RED, stroke=INK, width=1.4)
    body += rect(w - 0.7 - roller, 0.8, roller, 13.4, rx=2.6, fill=RED, stroke=INK, width=1.4)
    lw, lh = lettering_size("HOW TO PLAY", size, stroke=2.4, outline_extra=0.9, tracking=2.6)
    body += lettering("HOW TO PLAY", (w - lw) / 2, (h - lh) / 2, size, "#7a2a1e", outline="#f6e7c4", stroke=2.4,
                      outline_extra=0.9, tracking=2.6)
    return document(w, h, body)


def purkkaframe():
    # 320 tall: on a 568-point phone the OK button (0.45 h - 160) then only touches the lower roller.
    w, h = 290, 320
    defs = linear("paper", [(0, "#fbf0d6"), (1, "#efd9ab")])
    defs += linear("roller", [(0, "#ff6a5a"), (0.5, RED), (1, "#9c1a2a")])
    body = rect(12, 16, w - 24, h - 32, rx=4, fill="url(#paper)", stroke=INK, width=2.4)
    body += rect(20, 24, w - 40, h - 48, rx=3, fill="none", stroke="#d9b98a", width=1.6)
    for y in (4, h - 22):
        body += rect(2, y, w - 4, 18, rx=8, fill="url(#roller)", stroke=INK, width=2.4)
        body += rect(10, y + 3, w - 20, 4, rx=2, fill="#ffffff", extra=' opacity="0.3"')
    lw, lh = lettering_size("HOW TO PLAY", 16, stroke=2.6, outline_extra=1.8)
    body += lettering("HOW TO PLAY", (w - lw) / 2, 32, 16, RED, stroke=2.6, outline_extra=1.8, highlight="#ff9a8a")
    return document(w, h, body, defs)


def ok_button():
    w, h = 110, 44
    body, defs = button_base(w, h, JADE_TOP, JADE_BOTTOM)
    return document(w, h, body, defs)


def ok_text():
    lw, lh = lettering_size("OK", 22, stroke=3, outline_extra=2)
    w, h = int(math.ceil(lw)) + 2, int(math.ceil(lh)) + 2
    return document(w, h, lettering("OK", 1, 1, 22, CREAM, stroke=3, outline_extra=2, highlight="#ffffff"))


def achievements_bg():
    w, h = 310, 440
    defs = linear("bg", [(0, "#4a3f58"), (1, "#2a2233")]) + linear("rim", [(0, "#fff0a8"), (1, "#d98a2a")])
    shape = f"M2,{h} L2,26 Q2,4 24,4 L{w - 24},4 Q{w - 2},4 {w - 2},26 L{w - 2},{h} Z"
    body = path(shape, fill="url(#bg)", stroke=INK, width=3)
    body += path(f"M8,{h} L8,28 Q8,10 26,10 L{w - 26},10 Q{w - 8},10 {w - 8},28 L{w - 8},{h}", stroke="url(#rim)", width=2.4)
    # A ribbon behind the heading (410) and a lighter stage behind the icon (255).
    body += path(f"M20,12 L{w - 20},12 L{w - 30},31 L{w - 20},50 L20,50 L30,31 Z", fill=RED, stroke=INK, width=2.4)
    body += rect(28, 15, w - 56, 4, rx=2, fill="#ffffff", extra=' opacity="0.25"')
    body += circle(w / 2, 185, 70, fill="#ffffff", extra=' opacity="0.06"')
    body += path(f"M30,{h - 105} L{w - 30},{h - 105}", stroke="#6b5a7a", width=1.4)
    # Sparkles beside the icon's stage, clear of the rows of the name (360) and the two description lines (160,
    # 130) however wide their texts run.
    for x, y in [(26, 120), (w - 26, 120), (26, 240), (w - 26, 240)]:
        body += path(star(x, y, 5, 1.8, 4), fill=GOLD, extra=' opacity="0.7"')
    return document(w, h, body, defs)


def achievement_glow():
    w = 220
    c = w / 2
    defs = radial("fade", [(0, "#fff3b0", 0.9), (0.35, "#ffd86b", 0.55), (1, "#ffd86b", 0)])
    rays = ""
    for i in range(12):
        a0 = math.radians(i * 30 - 6)
        a1 = math.radians(i * 30 + 6)
        rays += f"M{c},{c} L{fmt(c + c * math.cos(a0))},{fmt(c + c * math.sin(a0))} " \
                f"L{fmt(c + c * math.cos(a1))},{fmt(c + c * math.sin(a1))} Z "
    body = path(rays, fill="url(#fade)") + circle(c, c, c * 0.42, fill="url(#fade)")
    return document(w, w, body, defs)


def popup_button(icon):
    w, h = 64, 60
    body, defs = button_base(w, h)
    return document(w, h, body + icon, defs)


def popup_ok():
    w, h = 140, 70
    body, defs = button_base(w, h, "#fff3c8", "#f2c86a", rx=22)
    return document(w, h, body, defs)


def draw(out):
    e = "Art/easyEdges/"
    write(out, e + "corner48.svg", corner48())
    write(out, e + "tiphead.svg", tiphead())
    write(out, e + "logo.svg", logo())
    write(out, e + "button_share.svg", text_button(36, 36, icon_share(18, 17, 0.85)))
    # The trophy stands clear above the button's text (its centre 0.25 of the height from the bottom).
    write(out, e + "button_achievements.svg", text_button(128, 70, icon_trophy(64, 26, 1.25)))
    write(out, e + "button_leaderboards.svg", text_button(120, 44, icon_podium(22, 22, 1.05)))
    write(out, e + "button_feedback.svg", text_button(56, 50, icon_envelope(28, 19, 1.05)))
    write(out, e + "button_newsletter.svg", text_button(56, 50, icon_scroll(28, 19, 1.05)))

    t = "Art/howtoplay/"
    write(out, t + "purkkaframe.svg", purkkaframe())
    write(out, t + "okbutton.svg", ok_button())
    write(out, t + "ok.svg", ok_text())
    write(out, t + "howToPlayScroll.svg", how_to_play_scroll())

    a = "Art/achievements/"
    write(out, a + "achievements_bg.svg", achievements_bg())
    write(out, a + "achievementglow.svg", achievement_glow())
    write(out, a + "achievementWindow_achievementsButton.svg", popup_button(icon_trophy(32, 22, 0.95)))
    write(out, a + "achievementWindow_shareButton.svg", popup_button(icon_share(32, 22, 0.95)))
    write(out, a + "achievementWindow_okButton.svg", popup_ok())
