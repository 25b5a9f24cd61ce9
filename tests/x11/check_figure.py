"""Checks a screenshot of the window (its client area, at the given device
pixel ratio): the key and exactly one figure of the drawing rule, every
pixel of the drawing's region yellow or black. Prints the footprint and the
layers; exits 1 with what differs otherwise.

    /usr/bin/python3 check_figure.py SHOT.png RATIO
"""
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pixels"))
import figure_rule  # noqa: E402

# The labels and the box inside the drawing's region (their text is white
# and smoothed): Label2, Label3, Text3.
CONTROLS_IN_DRAWING = [(88, 88, 249, 25), (248, 152, 161, 25), (416, 146, 81, 31)]


def main():
    shot, ratio = sys.argv[1], float(sys.argv[2])
    image = Image.open(shot).convert("RGB")
    yellow, stray = figure_rule.yellow_in_drawing(image.load(), (0, 0), ratio,
                                                  CONTROLS_IN_DRAWING)
    try:
        assert not stray, f"neither yellow nor black: {stray[:5]}"
        footprint, layers = figure_rule.match_figure(yellow, ratio)
    except AssertionError as error:
        print(error)
        return 1
    print(footprint, layers)
    return 0


if __name__ == "__main__":
    sys.exit(main())
