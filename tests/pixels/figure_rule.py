"""The figures and the key as a pupil must see them, worked out here from the
drawing rule on their own, for tests that read back a real window's or a
real browser's pixels: the segments of each figure, and the device pixels
each segment covers at a ratio of device pixels per layout pixel.

The device-pixel rule: a square pen max(1, round(r)) device pixels wide; a
layout coordinate c puts it at round((c + 1/2) r - width / 2), halves
rounded up; a line is the pen stepped one device pixel at a time from the
pen at one end to the pen at the other (Bresenham).
"""
import math

# (W, D, cubes per layer, XL, B) for footprints 1..7.
FOOTPRINTS = {1: (2, 2, 4, 145, 345), 2: (3, 2, 6, 120, 345), 3: (4, 2, 8, 95, 345),
              4: (3, 3, 9, 105, 360), 5: (4, 3, 12, 80, 360), 6: (4, 4, 16, 80, 360),
              7: (5, 4, 20, 55, 360)}
KEY = [(30, 75, 80, 75), (80, 75, 65, 90), (65, 90, 15, 90), (15, 90, 30, 75),
       (15, 90, 15, 110), (15, 110, 65, 110), (65, 110, 65, 90), (65, 110, 80, 95),
       (80, 95, 80, 75)]

# Where the key and the figures lie, in layout pixels (left, top, right,
# bottom), with a margin.
DRAWING = (0, 60, 420, 400)


def block_segments(footprint, layers):
    w, d_cubes, _, xl, base = FOOTPRINTS[footprint]
    xr, d = xl + 50 * w, 15 * d_cubes
    segments = []
    for i in range(1, layers + 1):
        b = base - 20 * i
        t = b - 20
        segments += [(xl, t, xr, t), (xr, t, xr, b), (xr, b, xl, b), (xl, b, xl, t),
                     (xr, b, xr + d, b - d), (xr + d, b - d, xr + d, b - d - 20),
                     (xr + d, b - d - 20, xr, t)]
        segments += [(xr + 15 * j, t - 15 * j, xr + 15 * j, b - 15 * j) for j in range(1, d_cubes)]
        segments += [(xl + 50 * k, t, xl + 50 * k, b) for k in range(1, w)]
    top = base - 20 * (layers + 1)
    segments += [(xl, top, xl + d, top - d), (xl + d, top - d, xr + d, top - d)]
    segments += [(xl + 50 * k, top, xl + 50 * k + d, top - d) for k in range(1, w)]
    segments += [(xl + 15 * j, top - 15 * j, xr + 15 * j, top - 15 * j) for j in range(1, d_cubes)]
    return segments


def segment_distance(x, y, segment):
    """How far the point (x, y) lies from a segment (x1, y1, x2, y2), in
    the same unit."""
    x1, y1, x2, y2 = segment
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy
    t = 0 if length2 == 0 else max(0, min(1, ((x - x1) * dx + (y - y1) * dy) / length2))
    return math.hypot(x - (x1 + t * dx), y - (y1 + t * dy))


def dev(v, ratio):
    """A layout coordinate in device pixels, halves rounded up."""
    return math.floor(v * ratio + 0.5)


def pen_width(ratio):
    return max(1, math.floor(ratio + 0.5))


def pen_start(c, ratio):
    return math.floor((c + 0.5) * ratio - pen_width(ratio) / 2 + 0.5)


def device_pixels(segments, ratio):
    """The device pixels the segments cover at the ratio."""
    pen = pen_width(ratio)
    pixels = set()
    for x1, y1, x2, y2 in segments:
        x, y = pen_start(x1, ratio), pen_start(y1, ratio)
        x_end, y_end = pen_start(x2, ratio), pen_start(y2, ratio)
        dx, dy = abs(x_end - x), -abs(y_end - y)
        sx, sy = (1 if x < x_end else -1), (1 if y < y_end else -1)
        error = dx + dy
        while True:
            pixels.update((x + i, y + j) for i in range(pen) for j in range(pen))
            if (x, y) == (x_end, y_end):
                break
            twice = 2 * error
            if twice >= dy:
                error += dy
                x += sx
            if twice <= dx:
                error += dx
                y += sy
    return pixels


def match_figure(yellow, ratio, weight=None):
    """The (footprint, layers) whose figure, with the key, is exactly the
    set of yellow device pixels; with a weight, only those that fit it.
    Raises AssertionError with what differs when none matches."""
    key = device_pixels(KEY, ratio)
    missing = key - yellow
    assert not missing, f"the key's pixels missing at ratio {ratio}: {sorted(missing)[:5]}"
    best = None
    for footprint, (_, _, cubes, _, _) in FOOTPRINTS.items():
        for layers in range(1, 6):
            if weight is not None:
                density, rest = divmod(weight, cubes * layers)
                if rest or not 1 <= density <= 28:
                    continue
            want = key | device_pixels(block_segments(footprint, layers), ratio)
            if yellow == want:
                return footprint, layers
            off = len(yellow ^ want)
            if best is None or off < best[0]:
                best = (off, footprint, layers, sorted(want - yellow)[:5], sorted(yellow - want)[:5])
    raise AssertionError(
        f"no figure of the rule matches the {len(yellow)} yellow pixels at ratio {ratio}"
        + (f" for the weight {weight}" if weight is not None else "")
        + (f"; nearest: footprint {best[1]}, {best[2]} layers, {best[0]} pixels off, "
           f"missing {best[3]}, extra {best[4]}" if best else ""))


def yellow_in_drawing(pixels, origin, ratio, exclude=()):
    """The yellow device pixels of the drawing's region, relative to the
    form's top left corner at `origin` (device pixels) of a PIL image's
    pixel access `pixels`; `exclude` lists layout rectangles (left, top,
    width, height) of controls inside the region, whose own pixels are
    theirs. Also returns the pixels that are neither yellow nor black."""
    ox, oy = origin
    x0, y0, x1, y1 = (dev(v, ratio) for v in DRAWING)
    # A control's edges at a fractional place are smoothed into the pixel
    # beside them.
    holes = [(math.floor(l * ratio) - 1, math.floor(t * ratio) - 1,
              math.ceil((l + w) * ratio) + 1, math.ceil((t + h) * ratio) + 1)
             for l, t, w, h in exclude]
    yellow, stray = set(), []
    for y in range(y0, y1):
        for x in range(x0, x1):
            colour = pixels[ox + x, oy + y][:3]
            if colour == (255, 255, 0):
                yellow.add((x, y))
            elif colour != (0, 0, 0) and not any(l <= x < r and t <= y < b
                                                 for l, t, r, b in holes):
                stray.append((x, y, colour))
    return yellow, stray
