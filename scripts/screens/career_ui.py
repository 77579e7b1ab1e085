"""Interface pieces of the career's screens and panels: rect layout, labels, buttons, bindings
and the star icons."""
import math
import os

from . import icons

WHITE = [1, 1, 1, 1]
BLUE = [0.15, 0.35, 0.8, 1]
GREEN = [0.15, 0.6, 0.3, 1]
GREY = [0.3, 0.3, 0.35, 1]
GOLD = [1, 0.85, 0.2, 1]
DIM = [0, 0, 0, 0.7]

STAR = "templates/career/icons/star.png"
STAR_EMPTY = "templates/career/icons/star_empty.png"
LOCK = "templates/career/icons/lock.png"


def rect(anchor=(0.5, 0.5), size=(360, 120), pos=(0, 0), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def label(text, size=(360, 120), font=48, colour=WHITE, name="Label", oid=None, anchor=(0.5, 0.5), pos=(0, 0)):
    node = {"name": name, "components": [rect(anchor, size, pos), {"type": "Text", "text": text, "color": colour,
                                                                   "fontSize": font}]}
    if oid:
        node["id"] = oid
    return node


def button(name, text, anchor, pos, bindings=(), oid=None, size=(360, 120), colour=BLUE, active=True):
    node = {"name": name, "components": [rect(anchor, size, pos), {"type": "Image", "color": colour},
                                         {"type": "Button", "onClick": list(bindings)}],
            "children": [label(text, size=size)]}
    if oid:
        node["id"] = oid
    if not active:
        node["active"] = False
    return node


def call(target, operation, arg=None):
    binding = {"target": target, "call": operation}
    if arg is not None:
        binding["arg"] = arg
    return binding


def image(name, sprite, size, pos=(0, 0), oid=None, active=True, colour=WHITE, anchor=(0.5, 0.5)):
    node = {"name": name, "components": [rect(anchor, size, pos),
                                         {"type": "Image", "sprite": "sprite:" + sprite, "color": colour}]}
    if oid:
        node["id"] = oid
    if not active:
        node["active"] = False
    return node


def _star(colour, size):
    centre = size / 2
    outer, inner = size * 0.48, size * 0.2
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / 5
        points.append((centre + r * math.cos(a), centre + r * math.sin(a)))

    def inside(x, y):
        hit = False
        for i in range(10):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % 10]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return colour if hit else None
    return inside


def write_icons(path):
    """The star (earned and empty) and the lock, drawn here so the pictures are our own."""
    icons.write_png(path(STAR), 96, 96, [_star([1, 0.82, 0.15, 1], 96)])
    icons.write_png(path(STAR_EMPTY), 96, 96, [_star([0.25, 0.25, 0.3, 0.8], 96)])
    icons.write_png(path(LOCK), 96, 96, [icons.round_rect(18, 8, 78, 70, 26, [0.8, 0.8, 0.85, 1]),
                                         icons.round_rect(28, 18, 68, 60, 18, [0, 0, 0, 0]),
                                         icons.round_rect(12, 44, 84, 92, 10, [0.8, 0.8, 0.85, 1]),
                                         icons.circle(48, 66, 8, [0.2, 0.2, 0.25, 1])])


def relative_path(assets):
    return lambda relative: os.path.join(assets, relative)
