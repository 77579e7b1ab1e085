"""Small smooth PNG icons drawn from circles and rounded rectangles (4x4 supersampling), so the
game's pictures are all our own."""
import os
import struct
import zlib

SAMPLES = 4


def _inside_round_rect(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def circle(cx, cy, r, colour):
    return lambda x, y: colour if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else None


def round_rect(left, top, right, bottom, radius, colour):
    return lambda x, y: colour if _inside_round_rect(x, y, left, top, right, bottom, radius) else None


def write_png(path, width, height, shapes):
    """Later shapes paint over earlier ones; each pixel averages its sub-samples."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    def colour_at(x, y):
        colour = None
        for shape in shapes:
            c = shape(x, y)
            if c is not None:
                colour = c
        return colour

    rows = []
    for py in range(height):
        row = bytearray([0])
        for px in range(width):
            corners = [colour_at(px + dx, py + dy) for dx in (0.01, 0.99) for dy in (0.01, 0.99)]
            if all(c == corners[0] for c in corners):
                # Away from every edge the pixel is one colour: no need to sample it finely.
                points = [(px + 0.5, py + 0.5)]
            else:
                points = [(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                          for sy in range(SAMPLES) for sx in range(SAMPLES)]
            acc = [0.0, 0.0, 0.0, 0.0]
            for x, y in points:
                colour = colour_at(x, y)
                if colour is not None:
                    a = colour[3]
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            alpha = acc[3] / len(points)
            rgb = [acc[i] / acc[3] for i in range(3)] if acc[3] > 0 else [0, 0, 0]
            row += bytes(int(round(min(max(v, 0), 1) * 255)) for v in rgb + [alpha])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def shade(colour, factor):
    return [min(max(c * factor, 0), 1) for c in colour[:3]] + [colour[3]]


GOLD = [0.98, 0.78, 0.2, 1]


def coin_stack(path, coins, size=96):
    """More money, a taller stack: `coins` gold coins, the top one face on."""
    shapes = []
    r = size * 0.3
    cx = size / 2
    bottom = size * 0.82
    step = size * 0.09
    for i in range(coins - 1):
        y = bottom - i * step
        shapes.append(round_rect(cx - r, y - step * 0.9, cx + r, y + step * 0.2, step * 0.5, shade(GOLD, 0.7)))
        shapes.append(round_rect(cx - r, y - step * 0.9, cx + r, y - step * 0.3, step * 0.3, GOLD))
    top = bottom - (coins - 1) * step - r * 0.6
    shapes.append(circle(cx, top, r, shade(GOLD, 0.75)))
    shapes.append(circle(cx, top, r * 0.82, GOLD))
    shapes.append(circle(cx, top, r * 0.45, shade(GOLD, 0.85)))
    shapes.append(circle(cx, top, r * 0.3, GOLD))
    write_png(path, size, size, shapes)


def car_side(path, colour, size=96):
    """A car seen from the side in its own paint."""
    dark = [0.08, 0.08, 0.1, 1]
    glass = [0.7, 0.85, 0.95, 1]
    s = size
    shapes = [
        round_rect(s * 0.27, s * 0.3, s * 0.73, s * 0.55, s * 0.08, shade(colour, 0.85)),
        round_rect(s * 0.33, s * 0.35, s * 0.48, s * 0.5, s * 0.03, glass),
        round_rect(s * 0.52, s * 0.35, s * 0.67, s * 0.5, s * 0.03, glass),
        round_rect(s * 0.06, s * 0.48, s * 0.94, s * 0.72, s * 0.08, colour),
        circle(s * 0.27, s * 0.72, s * 0.11, dark),
        circle(s * 0.27, s * 0.72, s * 0.05, [0.75, 0.75, 0.78, 1]),
        circle(s * 0.73, s * 0.72, s * 0.11, dark),
        circle(s * 0.73, s * 0.72, s * 0.05, [0.75, 0.75, 0.78, 1]),
    ]
    write_png(path, size, size, shapes)


def switch(path, on, width=128, height=64):
    """The on/off widget: a pill with its knob to the right (on, green) or left (off, grey)."""
    track = [0.2, 0.72, 0.35, 1] if on else [0.42, 0.43, 0.48, 1]
    knob_x = width - height / 2 if on else height / 2
    shapes = [
        round_rect(2, 2, width - 2, height - 2, height / 2 - 2, track),
        circle(knob_x, height / 2, height / 2 - 7, [0.97, 0.97, 0.98, 1]),
    ]
    write_png(path, width, height, shapes)


def marker(path, width=24, height=96):
    """The win marker: a gold needle."""
    shapes = [round_rect(width * 0.3, 0, width * 0.7, height, width * 0.2, GOLD)]
    write_png(path, width, height, shapes)
