"""Builds skeleton files in the project's JSON format (see the engine's skeleton reader).

Conventions that keep every file unambiguous: a bone that an animation translates starts at (0, 0), one that it
rotates starts at rotation 0, one that it scales starts at scale 1; fixed offsets live in the parent bones. Every
animation keys every slot colour and attachment that any animation of the file keys, so switching animations
never leaves a stale look behind."""
import glob
import json
import os
import re

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")


def frame_size(name):
    """Untrimmed size in points of frame `name`, read from its SVG source."""
    matches = glob.glob(os.path.join(RESOURCES, "Art", "*", name + ".svg"))
    if len(matches) != 1:
        raise SystemExit(f"frame {name}: {len(matches)} sources")
    head = open(matches[0]).read(300)
    w = float(re.search(r'width="([\d.]+)"', head).group(1))
    h = float(re.search(r'height="([\d.]+)"', head).group(1))
    return w, h


def r(v):
    return round(v, 3)


class Skeleton:
    def __init__(self, units_per_point, width, height):
        self.k = units_per_point
        self.doc = {"skeleton": {"width": width, "height": height}, "bones": [{"name": "root"}], "slots": [],
                    "skins": {"default": {}}, "animations": {}}
        self.keyed_colors, self.keyed_attachments = {}, {}

    def bone(self, name, parent="root", x=0, y=0, rotation=0, length=0):
        b = {"name": name, "parent": parent}
        for key, value, default in (("length", length, 0), ("x", x, 0), ("y", y, 0), ("rotation", rotation, 0)):
            if value != default:
                b[key] = r(value)
        self.doc["bones"].append(b)

    def slot(self, name, bone, frames, x=0, y=0, rotation=0, scale=1.0, color="ffffffff", attachment=None):
        """A slot on `bone` whose attachments are `frames` (a frame name or a list); the first is shown."""
        frames = [frames] if isinstance(frames, str) else frames
        shown = attachment if attachment is not None else frames[0]
        slot = {"name": name, "bone": bone, "color": color}
        if shown:
            slot["attachment"] = shown
        self.doc["slots"].append(slot)
        skin = self.doc["skins"]["default"].setdefault(name, {})
        for frame in frames:
            w, h = frame_size(frame)
            a = {"x": r(x), "y": r(y), "width": r(w * self.k), "height": r(h * self.k)}
            if rotation:
                a["rotation"] = r(rotation)
            if scale != 1:
                a["scaleX"] = a["scaleY"] = r(scale)
            skin[frame] = a
        self.keyed_colors[name] = color
        self.keyed_attachments[name] = shown

    def animation(self, name):
        anim = Animation(self)
        self.doc["animations"][name] = anim
        return anim

    def json(self):
        out = dict(self.doc)
        out["animations"] = {n: a.finish() for n, a in self.doc["animations"].items()}
        return json.dumps(out, indent=1, sort_keys=False) + "\n"

    def write(self, filename):
        with open(os.path.join(RESOURCES, "Animations", filename), "w") as f:
            f.write(self.json())


def curve_of(ease):
    return {"linear": None, "step": "stepped", "out": [0.2, 0.6, 0.4, 1], "in": [0.6, 0, 0.8, 0.4],
            "inout": [0.45, 0, 0.55, 1]}[ease]


class Animation:
    def __init__(self, skeleton):
        self.skeleton = skeleton
        self.bones, self.slots = {}, {}

    def _keys(self, table, owner, timeline):
        return table.setdefault(owner, {}).setdefault(timeline, [])

    def _add(self, keys, t, values, ease):
        key = {"time": r(t), **values}
        c = curve_of(ease)
        if c is not None:
            key["curve"] = c
        keys.append(key)

    def rotate(self, bone, keys, ease="inout"):
        """keys: (time, angle) pairs."""
        for t, a in keys:
            self._add(self._keys(self.bones, bone, "rotate"), t, {"angle": r(a)}, ease)
        return self

    def move(self, bone, keys, ease="inout"):
        """keys: (time, x, y) in points; converted to file units."""
        k = self.skeleton.k
        for t, x, y in keys:
            self._add(self._keys(self.bones, bone, "translate"), t, {"x": r(x * k), "y": r(y * k)}, ease)
        return self

    def scale(self, bone, keys, ease="inout"):
        """keys: (time, sx, sy) or (time, s)."""
        for key in keys:
            t, sx, sy = key if len(key) == 3 else (key[0], key[1], key[1])
            self._add(self._keys(self.bones, bone, "scale"), t, {"x": r(sx), "y": r(sy)}, ease)
        return self

    def color(self, slot, keys, ease="linear"):
        """keys: (time, "rrggbbaa")."""
        for t, c in keys:
            self._add(self._keys(self.slots, slot, "color"), t, {"color": c}, ease)
        return self

    def attach(self, slot, keys):
        """keys: (time, frame name or None)."""
        for t, name in keys:
            self._keys(self.slots, slot, "attachment").append({"time": r(t), "name": name})
        return self

    def pose(self, t, pose, ease="inout"):
        """A whole pose at time t: {bone: angle or (angle, x, y)}."""
        for bone, value in pose.items():
            if isinstance(value, tuple):
                angle, x, y = value
                self.move(bone, [(t, x, y)], ease)
            else:
                angle = value
            self.rotate(bone, [(t, angle)], ease)
        return self

    def finish(self):
        # Key every colour and attachment the file animates anywhere, so no animation inherits another's look.
        out = {}
        animated_colors = {s for a in self.skeleton.doc["animations"].values() for s, tl in a.slots.items() if "color" in tl}
        animated_attach = {s for a in self.skeleton.doc["animations"].values() for s, tl in a.slots.items() if "attachment" in tl}
        for slot in animated_colors:
            if "color" not in self.slots.get(slot, {}):
                self.color(slot, [(0, self.skeleton.keyed_colors[slot])])
        for slot in animated_attach:
            if "attachment" not in self.slots.get(slot, {}):
                self.attach(slot, [(0, self.skeleton.keyed_attachments[slot])])
        for table in (self.bones, self.slots):
            for timelines in table.values():
                for keys in timelines.values():
                    keys.sort(key=lambda k: k["time"])
        if self.bones:
            out["bones"] = self.bones
        if self.slots:
            out["slots"] = self.slots
        return out
