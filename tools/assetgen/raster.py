"""Tiny anti-aliased vector rasteriser and PNG writer (Python standard library only).

Shapes are signed-distance functions (negative inside, in pixels) with a bounding box;
coverage of a pixel is taken from the distance at its centre, which gives cheap
anti-aliased edges and soft glows (a larger `soft`) from the same code.
"""

import math
import struct
import zlib


def rgb(hex_text, alpha=1.0):
    """'#rrggbb' -> (r, g, b, a) floats in 0..1."""
    h = hex_text.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


def mix(c1, c2, t):
    t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def shade(c, k):
    """k > 0 lightens towards white, k < 0 darkens towards black; alpha kept."""
    if k >= 0:
        return (c[0] + (1 - c[0]) * k, c[1] + (1 - c[1]) * k, c[2] + (1 - c[2]) * k, c[3])
    k = -k
    return (c[0] * (1 - k), c[1] * (1 - k), c[2] * (1 - k), c[3])


# ---------------------------------------------------------------------------------------
# Shapes


class Shape:
    __slots__ = ("sd", "bbox")

    def __init__(self, sd, bbox):
        self.sd = sd
        self.bbox = bbox  # (x0, y0, x1, y1)


def _bbox_union(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def circle(cx, cy, r):
    def sd(x, y):
        return math.sqrt((x - cx) ** 2 + (y - cy) ** 2) - r

    return Shape(sd, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    m = min(rx, ry)

    def sd(x, y):
        k = math.sqrt(((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2)
        return (k - 1.0) * m

    return Shape(sd, (cx - rx, cy - ry, cx + rx, cy + ry))


def box(cx, cy, hw, hh, radius=0.0):
    """Axis-aligned rectangle centred on (cx, cy) with half sizes and rounded corners."""
    radius = min(radius, hw, hh)
    ihw, ihh = hw - radius, hh - radius

    def sd(x, y):
        qx = abs(x - cx) - ihw
        qy = abs(y - cy) - ihh
        ox = qx if qx > 0 else 0.0
        oy = qy if qy > 0 else 0.0
        inside = qx if qx > qy else qy
        if inside > 0:
            inside = 0.0
        return math.sqrt(ox * ox + oy * oy) + inside - radius

    return Shape(sd, (cx - hw, cy - hh, cx + hw, cy + hh))


def rect(x0, y0, x1, y1, radius=0.0):
    return box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, radius)


def capsule(ax, ay, bx, by, r):
    """A segment with round ends; a thick line."""
    ex, ey = bx - ax, by - ay
    ll = ex * ex + ey * ey or 1e-9

    def sd(x, y):
        wx, wy = x - ax, y - ay
        t = (wx * ex + wy * ey) / ll
        t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
        dx, dy = wx - ex * t, wy - ey * t
        return math.sqrt(dx * dx + dy * dy) - r

    return Shape(sd, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polygon(pts):
    pts = [(float(x), float(y)) for x, y in pts]
    n = len(pts)
    edges = []
    j = n - 1
    for i in range(n):
        xi, yi = pts[i]
        xj, yj = pts[j]
        ex, ey = xj - xi, yj - yi
        edges.append((xi, yi, yj, ex, ey, ex * ex + ey * ey or 1e-9))
        j = i

    def sd(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        for xi, yi, yj, ex, ey, ll in edges:
            wx, wy = x - xi, y - yi
            t = (wx * ex + wy * ey) / ll
            t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
            bx, by = wx - ex * t, wy - ey * t
            dd = bx * bx + by * by
            if dd < d:
                d = dd
            c1 = y >= yi
            c2 = y < yj
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
        return s * math.sqrt(d)

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(sd, (min(xs), min(ys), max(xs), max(ys)))


def star(cx, cy, r_out, r_in, points=5, rotation=-math.pi / 2):
    pts = []
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        a = rotation + k * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def regular(cx, cy, r, sides, rotation=0.0):
    return polygon(
        [
            (cx + r * math.cos(rotation + 2 * math.pi * k / sides),
             cy + r * math.sin(rotation + 2 * math.pi * k / sides))
            for k in range(sides)
        ]
    )


def union(*shapes):
    sds = [s.sd for s in shapes]
    bb = shapes[0].bbox
    for s in shapes[1:]:
        bb = _bbox_union(bb, s.bbox)

    def sd(x, y):
        return min(f(x, y) for f in sds)

    return Shape(sd, bb)


def subtract(a, b):
    fa, fb = a.sd, b.sd

    def sd(x, y):
        da = fa(x, y)
        db = -fb(x, y)
        return da if da > db else db

    return Shape(sd, a.bbox)


def intersect(a, b):
    fa, fb = a.sd, b.sd

    def sd(x, y):
        da = fa(x, y)
        db = fb(x, y)
        return da if da > db else db

    bb = (max(a.bbox[0], b.bbox[0]), max(a.bbox[1], b.bbox[1]),
          min(a.bbox[2], b.bbox[2]), min(a.bbox[3], b.bbox[3]))
    return Shape(sd, bb)


def grow(a, r):
    """Offset the outline outwards (r > 0) or inwards (r < 0)."""
    f = a.sd
    x0, y0, x1, y1 = a.bbox
    m = max(r, 0.0)
    return Shape(lambda x, y: f(x, y) - r, (x0 - m, y0 - m, x1 + m, y1 + m))


def stroke(a, width):
    """A band of the given width centred on the outline."""
    f = a.sd
    h = width / 2.0
    x0, y0, x1, y1 = a.bbox
    return Shape(lambda x, y: abs(f(x, y)) - h, (x0 - h, y0 - h, x1 + h, y1 + h))


def move(a, dx, dy):
    f = a.sd
    x0, y0, x1, y1 = a.bbox
    return Shape(lambda x, y: f(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))


def rotate(a, angle, cx, cy):
    """Rotate a shape by angle (radians, clockwise on screen) about (cx, cy)."""
    f = a.sd
    ca, sa = math.cos(angle), math.sin(angle)

    def sd(x, y):
        dx, dy = x - cx, y - cy
        return f(cx + dx * ca + dy * sa, cy - dx * sa + dy * ca)

    x0, y0, x1, y1 = a.bbox
    corners = [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]
    xs, ys = [], []
    for px, py in corners:
        dx, dy = px - cx, py - cy
        xs.append(cx + dx * ca - dy * sa)
        ys.append(cy + dx * sa + dy * ca)
    return Shape(sd, (min(xs), min(ys), max(xs), max(ys)))


# ---------------------------------------------------------------------------------------
# Paints: a colour tuple or a function (x, y) -> colour


def vgrad(top, bottom, y0, y1):
    span = (y1 - y0) or 1.0

    def paint(x, y):
        return mix(top, bottom, (y - y0) / span)

    return paint


def hgrad(left, right, x0, x1):
    span = (x1 - x0) or 1.0

    def paint(x, y):
        return mix(left, right, (x - x0) / span)

    return paint


def radial(inner, outer, cx, cy, r):
    def paint(x, y):
        return mix(inner, outer, math.sqrt((x - cx) ** 2 + (y - cy) ** 2) / r)

    return paint


# ---------------------------------------------------------------------------------------
# Canvas


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        n = w * h
        # premultiplied colour
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n

    def fill(self, shape, paint, alpha=1.0, soft=1.0):
        """Composite `paint` over the canvas where `shape` covers it.

        soft is the width in pixels of the edge ramp: 1 gives a crisp anti-aliased edge,
        larger values give a blurred edge (shadows, glows).
        """
        x0, y0, x1, y1 = shape.bbox
        pad = soft + 1
        ix0 = max(0, int(math.floor(x0 - pad)))
        iy0 = max(0, int(math.floor(y0 - pad)))
        ix1 = min(self.w, int(math.ceil(x1 + pad)))
        iy1 = min(self.h, int(math.ceil(y1 + pad)))
        sd = shape.sd
        flat = not callable(paint)
        if flat:
            cr, cg, cb, ca = paint
        half = 0.5 * soft
        inv = 1.0 / soft
        R, G, B, A, W = self.r, self.g, self.b, self.a, self.w
        for y in range(iy0, iy1):
            py = y + 0.5
            row = y * W
            for x in range(ix0, ix1):
                px = x + 0.5
                d = sd(px, py)
                if d >= half:
                    continue
                cov = 0.5 - d * inv
                if cov > 1.0:
                    cov = 1.0
                if not flat:
                    cr, cg, cb, ca = paint(px, py)
                k = cov * alpha * ca
                if k <= 0.0:
                    continue
                i = row + x
                rest = 1.0 - k
                R[i] = cr * k + R[i] * rest
                G[i] = cg * k + G[i] * rest
                B[i] = cb * k + B[i] * rest
                A[i] = k + A[i] * rest

    def shape(self, s, paint, outline=None, width=0.0, shadow=0.0, bevel=0.0):
        """Fill a shape with an optional dark outline, drop shadow and top-light bevel."""
        if shadow > 0:
            self.fill(move(grow(s, width), shadow * 0.4, shadow), (0, 0, 0, 1), 0.35, shadow * 1.5)
        if outline is not None and width > 0:
            self.fill(grow(s, width), outline)
        self.fill(s, paint)
        if bevel > 0:
            # light rim on the upper edge, dark rim on the lower edge
            self.fill(subtract(s, move(s, 0, bevel)), (1, 1, 1, 1), 0.28)
            self.fill(subtract(s, move(s, 0, -bevel)), (0, 0, 0, 1), 0.25)

    def pixels(self):
        """Straight-alpha RGBA bytes."""
        out = bytearray(self.w * self.h * 4)
        R, G, B, A = self.r, self.g, self.b, self.a
        for i in range(self.w * self.h):
            a = A[i]
            if a <= 1.0 / 512:
                continue
            o = i * 4
            inv = 1.0 / a
            out[o] = min(255, int(R[i] * inv * 255 + 0.5))
            out[o + 1] = min(255, int(G[i] * inv * 255 + 0.5))
            out[o + 2] = min(255, int(B[i] * inv * 255 + 0.5))
            out[o + 3] = min(255, int(a * 255 + 0.5))
        return out

    def save_png(self, path):
        write_png(path, self.w, self.h, self.pixels())


# ---------------------------------------------------------------------------------------
# PNG


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    if pb <= pc:
        return b
    return c


def _filter_rows(w, h, data):
    stride = w * 4
    out = bytearray()
    prev = bytes(stride)
    for y in range(h):
        row = data[y * stride:(y + 1) * stride]
        cands = []
        cands.append((0, bytes(row)))
        sub = bytearray(stride)
        up = bytearray(stride)
        avg = bytearray(stride)
        pae = bytearray(stride)
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            above = prev[i]
            ul = prev[i - 4] if i >= 4 else 0
            v = row[i]
            sub[i] = (v - left) & 0xFF
            up[i] = (v - above) & 0xFF
            avg[i] = (v - ((left + above) >> 1)) & 0xFF
            pae[i] = (v - _paeth(left, above, ul)) & 0xFF
        cands += [(1, sub), (2, up), (3, avg), (4, pae)]

        def cost(buf):
            return sum(v if v < 128 else 256 - v for v in buf)

        best = min(cands, key=lambda c: cost(c[1]))
        out.append(best[0])
        out += best[1]
        prev = row
    return bytes(out)


def write_png(path, w, h, rgba):
    def chunk(tag, payload):
        c = struct.pack(">I", len(payload)) + tag + payload
        return c + struct.pack(">I", zlib.crc32(tag + payload) & 0xFFFFFFFF)

    raw = _filter_rows(w, h, rgba)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------------------------------
# Block letters: a 5x7 bitmap font drawn as rounded cells, so text stays anti-aliased

GLYPHS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    " ": ["00000"] * 7,
}


def text_shape(text, x, y, cell, gap=1):
    """Shape of `text` in block letters, top-left at (x, y), each font pixel `cell` wide."""
    on = set()
    col = 0
    for ch in text:
        g = GLYPHS[ch]
        for r, line in enumerate(g):
            for c, bit in enumerate(line):
                if bit == "1":
                    on.add((col + c, r))
        col += len(g[0]) + gap
    cols = col - gap
    h = cell * 0.5

    def box_dist(px, py, cx, cy):
        qx = abs(px - (x + (cx + 0.5) * cell)) - h
        qy = abs(py - (y + (cy + 0.5) * cell)) - h
        ox = qx if qx > 0 else 0.0
        oy = qy if qy > 0 else 0.0
        return math.sqrt(ox * ox + oy * oy)

    def sd(px, py):
        # distance to the nearest cell of the other kind, within one cell's reach
        cx0 = int(math.floor((px - x) / cell))
        cy0 = int(math.floor((py - y) / cell))
        inside = (cx0, cy0) in on
        best = cell
        for cy in (cy0 - 1, cy0, cy0 + 1):
            for cx in (cx0 - 1, cx0, cx0 + 1):
                if ((cx, cy) in on) == inside:
                    continue
                d = box_dist(px, py, cx, cy)
                if d < best:
                    best = d
        return -best if inside else best

    return Shape(sd, (x, y, x + cols * cell, y + 7 * cell)), cols * cell, 7 * cell


def text_width(text, cell, gap=1):
    cols = sum(len(GLYPHS[ch][0]) + gap for ch in text) - gap
    return cols * cell
