#!/usr/bin/env python3
"""Writes every SVG source of the game's art into resources/ (run from anywhere; the output is committed)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import game  # noqa: E402
import ui  # noqa: E402
import icons  # noqa: E402
import skeleton_parts  # noqa: E402
import scene  # noqa: E402

MODULES = [scene, game, ui, icons, skeleton_parts]

if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    for module in MODULES:
        module.draw(os.path.normpath(out))
