#!/usr/bin/env python3
"""Writes resources/Animations/*.json: the ninja, effects, scenery, how-to-play and medal skeletons.

Each file is authored at the scale the game loads it with: 0.25 means 4 file units per phone point."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from skelkit import Skeleton  # noqa: E402

BACK = "a9a9c4ff"  # far-side limbs, a little darker


def ninja():
    s = Skeleton(4, 160, 360)
    s.bone("hips", y=140)
    s.bone("body", "hips")                      # translated: crouch and bounce
    s.bone("torso", "body", length=110)
    s.bone("neck", "torso", y=110)
    s.bone("head", "neck")
    s.bone("knot", "head", x=46, y=70)
    s.bone("tail1", "knot")
    s.bone("tail2", "knot")
    s.bone("shoulderB", "torso", x=10, y=96)
    s.bone("armB", "shoulderB")
    s.bone("elbowB", "armB", y=-58)
    s.bone("forearmB", "elbowB")
    s.bone("shoulderF", "torso", x=-10, y=96)
    s.bone("armF", "shoulderF")
    s.bone("elbowF", "armF", y=-58)
    s.bone("forearmF", "elbowF")
    s.bone("fist", "forearmF", y=-62)
    s.bone("sword", "fist")
    s.bone("hipB", "body", x=8)
    s.bone("legB", "hipB")
    s.bone("kneeB", "legB", y=-68)
    s.bone("shinB", "kneeB")
    s.bone("hipF", "body", x=-8)
    s.bone("legF", "hipF")
    s.bone("kneeF", "legF", y=-68)
    s.bone("shinF", "kneeF")

    s.slot("tail2", "tail2", "ninja_tail", x=34, y=-6, rotation=-25)
    s.slot("tail1", "tail1", "ninja_tail", x=34, y=4, rotation=-5)
    s.slot("armB", "armB", "ninja_arm_upper", y=-28, color=BACK)
    s.slot("forearmB", "forearmB", "ninja_arm_lower", y=-30, color=BACK)
    s.slot("legB", "legB", "ninja_leg_upper", y=-34, color=BACK)
    s.slot("shinB", "shinB", "ninja_leg_lower", x=-9, y=-26, color=BACK)
    s.slot("torso", "torso", "ninja_torso", y=56)
    s.slot("legF", "legF", "ninja_leg_upper", y=-34)
    s.slot("shinF", "shinF", "ninja_leg_lower", x=-9, y=-26)
    s.slot("head", "head", ["ninja_head", "ninja_head_hurt"], x=4, y=50)
    s.slot("sword", "sword", "ninja_sword", y=74)
    s.slot("armF", "armF", "ninja_arm_upper", y=-28)
    s.slot("forearmF", "forearmF", "ninja_arm_lower", y=-30)

    # Poses: bone -> angle (degrees, counter-clockwise; the ninja faces left, so forward is clockwise for arms).
    ready = {"body": (0, 0, -2), "torso": 4, "head": -2, "armF": -40, "forearmF": -70, "sword": 140,
             "armB": 25, "forearmB": -40, "legF": -14, "shinF": 12, "legB": 16, "shinB": -8, "tail1": 0, "tail2": 0}
    breathe = dict(ready, body=(0, 0, -4), torso=6, head=-4, armF=-36, forearmF=-72, tail1=8, tail2=-6)
    calm = {"body": (0, 0, 0), "torso": 0, "head": 0, "armF": -10, "forearmF": -130, "sword": 95,
            "armB": 12, "forearmB": -8, "legF": -4, "shinF": 2, "legB": 6, "shinB": -2, "tail1": -4, "tail2": -10}
    calm_in = dict(calm, body=(0, 0, -2), torso=-2, head=4, armB=8, tail1=6, tail2=2)
    crouch = dict(ready, body=(0, 0, -16), torso=16, head=-8, legF=-44, shinF=58, legB=-18, shinB=46,
                  armF=-20, forearmF=-80, sword=140, armB=40)
    stretch = dict(ready, body=(0, 0, 4), torso=-2, head=4, legF=-4, shinF=6, legB=18, shinB=-4,
                   armF=-160, forearmF=-10, sword=170, armB=150, forearmB=20, tail1=-40, tail2=-55)
    tuck = dict(ready, body=(0, 0, 6), torso=10, legF=-70, shinF=100, legB=-40, shinB=90,
                armF=-80, forearmF=-40, sword=160, armB=60, forearmB=-60, tail1=-55, tail2=-70)
    tuck2 = dict(tuck, legF=-64, shinF=92, tail1=-45, tail2=-62, armB=66)
    fall = dict(ready, body=(0, 0, 0), torso=-6, head=8, legF=-20, shinF=30, legB=22, shinB=20,
                armF=-140, forearmF=-30, sword=150, armB=140, forearmB=30, tail1=50, tail2=40)
    fall2 = dict(fall, legF=-28, shinF=40, legB=28, armF=-132, armB=132, tail1=62, tail2=50)
    # The slash swings the sword arm over the top, so its angles run past 180 without a jump.
    windup = dict(ready, torso=-8, head=0, armF=150, forearmF=20, sword=55, armB=-10, body=(0, 0, -6))
    slash = dict(ready, torso=18, head=-6, armF=290, forearmF=-10, sword=180, armB=60, forearmB=-20,
                 body=(0, -3, -6), legF=-24, shinF=20, tail1=20, tail2=14)
    follow = dict(slash, torso=12, armF=300, forearmF=-30, sword=200)
    settle = dict(ready, armF=320)
    hurt = dict(ready, body=(0, 0, 0), torso=-18, head=16, armF=160, forearmF=30, sword=60, armB=-150,
                forearmB=-30, legF=30, shinF=-10, legB=-30, shinB=40, tail1=70, tail2=60)
    hurt2 = dict(hurt, torso=-10, head=24, armF=130, armB=-120, legF=10, legB=-10, tail1=40, tail2=30)

    a = s.animation("idle3")
    a.pose(0, calm).pose(1.2, calm_in).pose(2.4, calm).attach("head", [(0, "ninja_head")])
    a = s.animation("idle2")
    a.pose(0, ready).pose(0.6, breathe).pose(1.2, ready).attach("head", [(0, "ninja_head")])
    a = s.animation("jumpstart")
    a.pose(0, ready, "out").pose(0.08, crouch, "out").pose(0.2, stretch).attach("head", [(0, "ninja_head")])
    a = s.animation("jump2")
    a.pose(0, tuck).pose(0.2, tuck2).pose(0.4, tuck).attach("head", [(0, "ninja_head")])
    a = s.animation("fall2")
    a.pose(0, fall).pose(0.25, fall2).pose(0.5, fall).attach("head", [(0, "ninja_head")])
    a = s.animation("hit2")
    a.pose(0, windup, "linear").pose(0.07, slash, "out").pose(0.3, follow).pose(0.55, settle)
    a.attach("head", [(0, "ninja_head")])
    a = s.animation("fail2")
    a.pose(0, hurt).pose(0.3, hurt2).pose(0.6, hurt).attach("head", [(0, "ninja_head_hurt")])
    s.write("Ninja.json")


def hit01():
    s = Skeleton(4, 256, 256)
    s.bone("spark")
    s.bone("ring")
    s.slot("ring", "ring", "hit_ring")
    s.slot("spark", "spark", "hit_spark")
    a = s.animation("animation")
    a.scale("spark", [(0, 0.3), (0.08, 1.0), (0.35, 0.6)], "out").rotate("spark", [(0, 0), (0.35, 40)], "out")
    a.scale("ring", [(0, 0.2), (0.35, 1.5)], "out")
    a.color("spark", [(0, "ffffffff"), (0.12, "ffffffff"), (0.35, "ffffff00")])
    a.color("ring", [(0, "ffffffff"), (0.35, "ffffff00")])
    s.write("Hit01.json")


def aura():
    s = Skeleton(5, 1000, 1000)
    s.bone("ring")
    s.bone("swipeA")
    s.bone("swipeB")
    for i in range(4):
        s.bone(f"spark{i}")
    s.slot("ring", "ring", "aura_ring", color="ffffff00")
    s.slot("swipeA", "swipeA", "aura_swipe", y=150, color="ffffff00")
    s.slot("swipeB", "swipeB", "aura_swipe", y=150, rotation=180, color="ffffff00")
    for i in range(4):
        s.slot(f"spark{i}", f"spark{i}", "aura_spark", color="ffffff00")
    for name, tint, length in (("GoodSwipe", "00adee", 0.6), ("GreatSwipe", "89c135", 0.7), ("AwesomeSwipe", "f4b83b", 0.8)):
        a = s.animation(name)
        a.scale("ring", [(0, 0.2), (length, 1.1)], "out")
        a.color("ring", [(0, tint + "ff"), (length * 0.5, tint + "e0"), (length, tint + "00")])
        for bone, turn in (("swipeA", 200), ("swipeB", -200)):
            a.rotate(bone, [(0, 0), (length, turn)], "out").scale(bone, [(0, 0.5), (length, 1.2)], "out")
            a.color(bone, [(0, "ffffffff"), (length * 0.4, tint + "ff"), (length, tint + "00")])
        for i in range(4):
            dx, dy = [(-1, 1), (1, 1), (1, -1), (-1, -1)][i]
            a.move(f"spark{i}", [(0, 0, 0), (length, dx * 80, dy * 80)], "out")
            a.scale(f"spark{i}", [(0, 0.4), (length * 0.4, 1.0), (length, 0.3)])
            a.color(f"spark{i}", [(0, "ffffffff"), (length * 0.6, tint + "ff"), (length, tint + "00")])
    s.write("Aura.json")


def waves():
    s = Skeleton(5, 400, 200)
    s.bone("crestA")
    s.bone("crestB", x=150, y=90)
    s.bone("crestBmove", "crestB")
    s.slot("crestA", "crestA", "wave_crest", y=25)
    s.slot("crestB", "crestBmove", "wave_crest", y=25, scale=0.6, color="ffffffb0")
    a = s.animation("waving")
    a.move("crestA", [(0, -4, 0), (1.5, 4, 1), (3, -4, 0)]).scale("crestA", [(0, 1, 1), (1.5, 1.12, 0.85), (3, 1, 1)])
    a.color("crestA", [(0, "ffffffe0"), (1.5, "ffffff70"), (3, "ffffffe0")])
    a.move("crestBmove", [(0, 3, 0), (1.5, -3, -1), (3, 3, 0)]).color("crestB", [(0, "ffffff60"), (1.5, "ffffffd0"), (3, "ffffff60")])
    s.write("waves.json")


def trees():
    s = Skeleton(4, 1400, 700)
    parts = []
    for side, sign in (("L", -1), ("R", 1)):
        base_x = sign * 140 * 4
        s.bone(f"stalk{side}1base", x=base_x + sign * -30, y=0, rotation=sign * -6)
        s.bone(f"stalk{side}1", f"stalk{side}1base")
        s.bone(f"stalk{side}2base", x=base_x + sign * 40, y=0, rotation=sign * 8)
        s.bone(f"stalk{side}2", f"stalk{side}2base")
        s.bone(f"leaves{side}1base", f"stalk{side}1", y=360)
        s.bone(f"leaves{side}1", f"leaves{side}1base")
        s.bone(f"leaves{side}2base", f"stalk{side}2", y=270)
        s.bone(f"leaves{side}2", f"leaves{side}2base")
        s.bone(f"fern{side}", x=base_x + sign * 10)
        parts.append((side, sign))
    for side, sign in parts:
        s.slot(f"stalk{side}1", f"stalk{side}1", "tree_stalk", y=180, scale=0.7)
        s.slot(f"stalk{side}2", f"stalk{side}2", "tree_stalk", y=100, scale=0.6)
        s.slot(f"leaves{side}1", f"leaves{side}1", "tree_leaves_a", y=40, rotation=sign * 10)
        s.slot(f"leaves{side}2", f"leaves{side}2", "tree_leaves_b", y=30, scale=0.85, rotation=sign * -12)
        s.slot(f"fern{side}", f"fern{side}", "tree_fern", y=128)
    a = s.animation("sway")
    for side, sign in parts:
        a.rotate(f"stalk{side}1", [(0, 0), (2, sign * 1.5), (4, 0)])
        a.rotate(f"stalk{side}2", [(0, 0), (2.4, sign * -1.2), (4, 0)])
        a.rotate(f"leaves{side}1", [(0, 0), (1.6, sign * 4), (4, 0)])
        a.rotate(f"leaves{side}2", [(0, 0), (2.2, sign * -3.5), (4, 0)])
        a.scale(f"fern{side}", [(0, 1, 1), (2, 1.02, 0.96), (4, 1, 1)])
    s.write("Trees.json")


def blink():
    s = Skeleton(4, 480, 480)
    spots = [(-150, 120, 1.0), (160, 90, 0.8), (120, -150, 0.9), (-130, -110, 0.7), (0, 190, 0.6)]
    for i, (x, y, size) in enumerate(spots):
        s.bone(f"spot{i}", x=x, y=y)
        s.bone(f"star{i}", f"spot{i}")
        s.slot(f"star{i}", f"star{i}", "blink_star", scale=size)
    a = s.animation("blink")
    for i in range(len(spots)):
        t0 = i * 0.32
        keys = [(0, 0), (t0, 0), (t0 + 0.25, 1.0), (t0 + 0.5, 0), (1.6, 0)]
        a.scale(f"star{i}", sorted({k[0]: k for k in keys}.values()))
        a.rotate(f"star{i}", [(0, 0), (1.6, -90)], "linear")
    s.write("Blink.json")


def how_to_play():
    s = Skeleton(4, 1160, 1320)
    s.bone("pole")
    s.bone("zoneL", x=-63 * 4, y=-10 * 4)
    s.bone("zoneR", x=63 * 4, y=-10 * 4)
    s.bone("ninjaBase", y=-24 * 4)
    s.bone("ninja", "ninjaBase")
    s.bone("star")
    s.bone("hand")
    s.bone("tap")
    s.bone("label", y=106 * 4)
    s.slot("zoneL", "zoneL", "howto_zone", color="ffffff00")
    s.slot("zoneR", "zoneR", "howto_zone", color="ffffff00")
    s.slot("pole", "pole", "howto_pole", y=-72 * 4)
    s.slot("ninja", "ninja", ["howto_ninja", "howto_ninja_slash", "howto_ninja_right", "howto_ninja_slash_right"],
           y=20 * 4)
    s.slot("star", "star", "howto_star", color="ffffff00")
    s.slot("tap", "tap", "howto_tap", color="ffffff00")
    s.slot("hand", "hand", "howto_hand", y=-12 * 4, color="ffffff00")
    s.slot("label", "label", ["howto_label_left", "howto_label_right"], color="ffffff00")
    a = s.animation("animation")
    for phase, side in ((0.0, -1), (3.0, 1)):
        t = lambda dt: phase + dt
        zone, stand, slash = ("zoneL", "howto_ninja", "howto_ninja_slash") if side < 0 else \
            ("zoneR", "howto_ninja_right", "howto_ninja_slash_right")
        a.attach("ninja", [(t(0), stand), (t(1.15), slash), (t(1.6), stand)])
        a.attach("label", [(t(0), "howto_label_left" if side < 0 else "howto_label_right")])
        a.move("star", [(t(0), side * 130, 0), (t(1.2), side * 22, 0)], "linear")
        a.move("star", [(t(1.8), side * 110, 120)], "out")
        a.rotate("star", [(t(0), 0), (t(1.2), -side * 540)], "linear")
        a.rotate("star", [(t(1.8), -side * 900)], "out")
        a.color("star", [(t(0), "ffffffff"), (t(1.4), "ffffffff"), (t(1.8), "ffffff00"), (t(2.99), "ffffff00")])
        a.move("ninja", [(t(0), 0, 0), (t(1.1), 0, 0), (t(1.35), 0, 34), (t(1.9), 0, 0)], "inout")
        a.move("hand", [(t(0), side * 62, -96), (t(0.8), side * 62, -96), (t(1.05), side * 62, -90),
                        (t(1.2), side * 62, -96), (t(2.2), side * 62, -96)])
        a.color("hand", [(t(0), "ffffff00"), (t(0.7), "ffffff00"), (t(0.9), "ffffffff"), (t(2.2), "ffffffff"),
                         (t(2.6), "ffffff00")])
        a.move("tap", [(t(0), side * 62, -88)], "step")
        a.scale("tap", [(t(0), 0.3), (t(1.1), 0.3), (t(1.5), 1.3)], "out")
        a.color("tap", [(t(0), "ffffff00"), (t(1.1), "ffffff00"), (t(1.12), "ffffffff"), (t(1.5), "ffffff00")])
        a.color(zone, [(t(0), "ffffff00"), (t(0.9), "ffffff00"), (t(1.1), "ffffffff"), (t(2.4), "ffffffff"),
                       (t(2.8), "ffffff00")])
        a.color("label", [(t(0), "ffffff00"), (t(0.6), "ffffff00"), (t(0.9), "ffffffff"), (t(2.5), "ffffffff"),
                          (t(2.9), "ffffff00")])
    other = {"zoneL": 3.0, "zoneR": 0.0}
    for zone, start in other.items():
        a.color(zone, [(start + 2.99, "ffffff00")])
    s.write("HowToPlay.json")


def medal(kind):
    s = Skeleton(4, 240, 300)
    s.bone("ribbonBase", y=84)
    s.bone("ribbon", "ribbonBase")
    s.bone("disc")
    s.bone("shine", "disc")
    s.bone("sparkleBase", x=54, y=54)
    s.bone("sparkle", "sparkleBase")
    s.slot("ribbon", "ribbon", "medal_ribbon", scale=0.8)
    s.slot("disc", "disc", f"medal_{kind}", scale=0.8)
    s.slot("shine", "shine", "medal_shine", rotation=-30, scale=0.55, color="ffffff00")
    s.slot("sparkle", "sparkle", "medal_sparkle", color="ffffff00")
    a = s.animation("appear")
    a.scale("disc", [(0, 0.0), (0.35, 1.25), (0.6, 0.95), (0.8, 1.0)], "out").rotate("disc", [(0, -40), (0.5, 0)], "out")
    a.scale("ribbon", [(0, 0.0), (0.3, 0.0), (0.6, 1.0)], "out")
    a.color("ribbon", [(0, "ffffff00"), (0.3, "ffffff00"), (0.5, "ffffffff")])
    a.color("shine", [(0, "ffffff00")]).color("sparkle", [(0, "ffffff00"), (0.5, "ffffff00"), (0.6, "ffffffff"),
                                                         (0.8, "ffffff00")])
    a.scale("sparkle", [(0, 0.2), (0.5, 0.2), (0.65, 1.2), (0.8, 0.3)])
    a = s.animation("shine")
    a.scale("disc", [(0, 1.0), (1.0, 1.04), (2.0, 1.0)]).scale("ribbon", [(0, 1.0)])
    a.rotate("disc", [(0, 0)]).move("shine", [(0, -38, -8), (0.2, -38, -8), (0.8, 38, 8), (2.0, 38, 8)], "inout")
    a.color("ribbon", [(0, "ffffffff")])
    a.color("shine", [(0, "ffffff00"), (0.2, "ffffff00"), (0.5, "ffffffd0"), (0.8, "ffffff00"), (2.0, "ffffff00")])
    a.color("sparkle", [(0, "ffffff00"), (1.0, "ffffff00"), (1.2, "ffffffff"), (1.45, "ffffff00"), (2.0, "ffffff00")])
    a.scale("sparkle", [(0, 0.2), (1.0, 0.2), (1.2, 1.1), (1.45, 0.3), (2.0, 0.2)])
    a.rotate("sparkle", [(0, 0), (2.0, -120)], "linear")
    s.write(f"Medal{kind.capitalize()}.json")


if __name__ == "__main__":
    os.makedirs(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "Animations"), exist_ok=True)
    ninja()
    hit01()
    aura()
    waves()
    trees()
    blink()
    how_to_play()
    for kind in ("bronze", "silver", "gold", "jade", "dragon"):
        medal(kind)
