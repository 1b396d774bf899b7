"""Draws every picture of assets/Images/ (towers, blockers, cards, level icons, portraits,
chests, coin packs and interface pieces) in one palette: dark post-apocalyptic greens and
browns with warm orange accents.

Each drawing works in a 128-unit design square scaled to the canvas, so sizes can change
without touching the drawings.
"""

import csv
import math
import os

from raster import (Canvas, rgb, mix, shade, circle, ellipse, box, rect, capsule, polygon, star,
                    regular, union, subtract, intersect, grow, stroke, move, rotate, vgrad,
                    hgrad, radial, text_shape, text_width)

# palette
INK = rgb("#1c1812")
OLIVE_DARK = rgb("#2f3a24")
OLIVE = rgb("#4f5e34")
MOSS = rgb("#6f8440")
KHAKI = rgb("#a39466")
SAND = rgb("#c8b37a")
CREAM = rgb("#ece0bf")
BROWN_DARK = rgb("#3e2a1c")
BROWN = rgb("#6b4427")
WOOD = rgb("#9a6434")
WOOD_LIGHT = rgb("#c48a4e")
RUST = rgb("#8e4a26")
STEEL_DARK = rgb("#3b403e")
STEEL = rgb("#6c7470")
STEEL_LIGHT = rgb("#a7afa8")
ORANGE = rgb("#f08c1e")
AMBER = rgb("#f7b435")
YELLOW = rgb("#fbd864")
RED = rgb("#b8392a")
RED_DARK = rgb("#6e1f18")
BLUE = rgb("#3f6f8e")
BLUE_DARK = rgb("#22405a")
SKIN = rgb("#d9a77c")
SKIN_DARK = rgb("#a8754f")
WHITE = (1.0, 1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0, 1.0)

# card frame colours follow the rarity label colours of the chest popup
COMMON_FRAME = (0.66, 0.5, 0.36, 1.0)
RARE_FRAME = (0.97, 0.6, 0.08, 1.0)
CARDS_SHEET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                           "Definitions", "Cards.csv")


def rare_cards():
    """Card ids whose "Rarity" in the Cards sheet is not "Common" (as the chest popup reads it)."""
    try:
        with open(CARDS_SHEET, newline="", encoding="utf-8") as f:
            return {int(row["ID"]) for row in csv.DictReader(f)
                    if row.get("Rarity", "").strip() != "Common"}
    except (OSError, KeyError, ValueError):
        return {2, 3, 7}


RARE_CARDS = rare_cards()


class Pen:
    """A canvas plus a design-space scale: every coordinate given in 128ths of the size."""

    def __init__(self, w, h, design=128.0):
        self.c = Canvas(w, h)
        self.k = min(w, h) / design
        self.ox = (w - design * self.k) / 2
        self.oy = (h - design * self.k) / 2

    def p(self, v):
        return v * self.k

    def x(self, v):
        return self.ox + v * self.k

    def y(self, v):
        return self.oy + v * self.k


# Shape constructors in design units ----------------------------------------------------


def S_circle(p, cx, cy, r):
    return circle(p.x(cx), p.y(cy), p.p(r))


def S_ellipse(p, cx, cy, rx, ry):
    return ellipse(p.x(cx), p.y(cy), p.p(rx), p.p(ry))


def S_box(p, cx, cy, hw, hh, r=0.0):
    return box(p.x(cx), p.y(cy), p.p(hw), p.p(hh), p.p(r))


def S_rect(p, x0, y0, x1, y1, r=0.0):
    return rect(p.x(x0), p.y(y0), p.x(x1), p.y(y1), p.p(r))


def S_line(p, ax, ay, bx, by, r):
    return capsule(p.x(ax), p.y(ay), p.x(bx), p.y(by), p.p(r))


def S_poly(p, pts):
    return polygon([(p.x(a), p.y(b)) for a, b in pts])


def S_star(p, cx, cy, ro, ri, n=5):
    return star(p.x(cx), p.y(cy), p.p(ro), p.p(ri), n)


def draw(p, shape, paint, outline=INK, width=2.5, shadow=0.0, bevel=0.0):
    p.c.shape(shape, paint, outline, p.p(width) if outline else 0, p.p(shadow), p.p(bevel))


def vg(p, top, bottom, y0, y1):
    return vgrad(top, bottom, p.y(y0), p.y(y1))


def glow(p, cx, cy, r, colour, alpha=0.5):
    p.c.fill(S_circle(p, cx, cy, r * 0.45), colour, alpha, p.p(r))


# Towers --------------------------------------------------------------------------------


def tower_base(p, colour, top=86.0):
    # stone-and-plate pedestal with a dark shadow pool
    p.c.fill(S_ellipse(p, 64, 114, 46, 9), BLACK, 0.35, p.p(6))
    base = S_poly(p, [(26, 114), (102, 114), (92, top), (36, top)])
    draw(p, base, vg(p, shade(colour, 0.15), shade(colour, -0.35), top, 114), bevel=2)
    band = S_rect(p, 30, top + 10, 98, top + 15)
    draw(p, band, shade(colour, -0.45), width=1.5)
    for rx in (38, 52, 76, 90):
        p.c.fill(S_circle(p, rx, top + 12.5, 1.4), STEEL_LIGHT)


def draw_tower(n):
    p = Pen(128, 128)
    if n == 1:
        # cheap fast: light twin machine gun on a green box
        tower_base(p, OLIVE, 90)
        draw(p, S_rect(p, 44, 60, 84, 92, 5), vg(p, MOSS, OLIVE_DARK, 60, 92), bevel=2)
        for off in (-5, 5):
            b = rotate(S_rect(p, 60, 62 + off - 2.5, 112, 62 + off + 2.5, 2), math.radians(-28),
                       p.x(62), p.y(70))
            draw(p, b, STEEL, width=2)
        draw(p, S_circle(p, 62, 70, 14), vg(p, MOSS, OLIVE_DARK, 56, 84), bevel=2)
        draw(p, S_rect(p, 54, 66, 70, 72, 2), INK, outline=None)
        p.c.fill(S_circle(p, 111, 37, 3.5), AMBER, 0.9, p.p(6))
    elif n == 2:
        # slow heavy: squat mortar with a thick barrel
        tower_base(p, BROWN, 84)
        draw(p, S_ellipse(p, 64, 78, 34, 16), vg(p, WOOD, BROWN_DARK, 62, 94), bevel=2)
        barrel = rotate(S_rect(p, 52, 36, 76, 80, 6), math.radians(24), p.x(64), p.y(74))
        draw(p, barrel, hgrad(STEEL_LIGHT, STEEL_DARK, p.x(50), p.x(90)), width=3)
        muzzle = rotate(S_rect(p, 49, 32, 79, 42, 3), math.radians(24), p.x(64), p.y(74))
        draw(p, muzzle, STEEL_DARK, width=2.5)
        draw(p, S_circle(p, 64, 76, 9), RUST, width=2)
        p.c.fill(S_circle(p, 64, 76, 3), AMBER)
    elif n == 3:
        # long range: tall watch post with a sniper rifle and scope
        p.c.fill(S_ellipse(p, 64, 116, 36, 7), BLACK, 0.35, p.p(6))
        for a, b in ((40, 118), (88, 118)):
            draw(p, S_line(p, a, b, 64 + (a - 64) * 0.45, 58, 3), WOOD, width=1.8)
        draw(p, S_line(p, 44, 100, 84, 80, 2), WOOD_LIGHT, width=1.5)
        draw(p, S_line(p, 84, 100, 44, 80, 2), WOOD_LIGHT, width=1.5)
        draw(p, S_rect(p, 38, 50, 90, 62, 3), vg(p, WOOD_LIGHT, BROWN, 50, 62), bevel=1.5)
        gun = rotate(S_rect(p, 46, 38, 124, 43, 2), math.radians(-14), p.x(60), p.y(42))
        draw(p, gun, STEEL_DARK, width=2)
        scope = rotate(S_rect(p, 58, 29, 80, 35, 3), math.radians(-14), p.x(60), p.y(42))
        draw(p, scope, STEEL, width=2)
        draw(p, S_rect(p, 48, 38, 66, 50, 3), OLIVE, width=2)
        p.c.fill(S_circle(p, 79, 32, 2), AMBER)
        glow(p, 79, 32, 6, ORANGE, 0.5)
    else:
        # all-round: rocket pod turret with orange hazard trim
        tower_base(p, STEEL_DARK, 88)
        draw(p, S_rect(p, 40, 56, 88, 90, 6), vg(p, STEEL_LIGHT, STEEL_DARK, 56, 90), bevel=2)
        pod = rotate(S_rect(p, 46, 38, 96, 64, 5), math.radians(-20), p.x(64), p.y(60))
        draw(p, pod, vg(p, OLIVE, OLIVE_DARK, 38, 64), width=2.5)
        for i, (hx, hy) in enumerate(((88, 38), (91, 48), (94, 58), (78, 42), (81, 52), (84, 62))):
            tube = rotate(S_circle(p, hx, hy, 3.4), math.radians(-20), p.x(64), p.y(60))
            draw(p, tube, ORANGE if i < 3 else AMBER, width=1.5)
        stripes = S_rect(p, 40, 80, 88, 86)
        p.c.fill(stripes, AMBER)
        for sx in range(36, 92, 8):
            p.c.fill(intersect(S_poly(p, [(sx, 86), (sx + 4, 86), (sx + 8, 80), (sx + 4, 80)]),
                               stripes), INK)
    return p.c


# Blockers ------------------------------------------------------------------------------


def draw_blocker(n):
    p = Pen(128, 128)
    p.c.fill(S_ellipse(p, 64, 112, 52, 9), BLACK, 0.35, p.p(6))
    if n == 1:
        # wooden fence: pointed planks on two rails
        for i, px in enumerate(range(22, 112, 17)):
            top = 30 + (i % 2) * 6
            plank = S_poly(p, [(px - 7, 112), (px - 7, top + 8), (px, top), (px + 7, top + 8),
                               (px + 7, 112)])
            tone = WOOD if i % 2 == 0 else shade(WOOD, -0.12)
            draw(p, plank, vg(p, shade(tone, 0.15), shade(tone, -0.3), top, 112), width=2)
            p.c.fill(S_line(p, px - 2, top + 20, px - 1, 100, 0.7), BROWN_DARK, 0.5)
        for ry in (56, 88):
            draw(p, rotate(S_rect(p, 10, ry - 5, 118, ry + 5, 2), math.radians(-3), p.x(64),
                           p.y(ry)), vg(p, WOOD_LIGHT, BROWN, ry - 5, ry + 5), width=2)
            for nx in (22, 56, 90):
                p.c.fill(S_circle(p, nx, ry, 1.6), STEEL_DARK)
    elif n == 2:
        # sandbags: three staggered rows
        rows = [(104, [22, 50, 78, 106]), (84, [36, 64, 92]), (64, [50, 78])]
        for ry, xs in rows:
            for bx in xs:
                bag = S_box(p, bx, ry, 15, 10, 9)
                draw(p, bag, vg(p, SAND, shade(KHAKI, -0.3), ry - 10, ry + 10), width=2,
                     bevel=1.5)
                p.c.fill(S_line(p, bx - 8, ry + 1, bx + 8, ry - 1, 0.6), BROWN, 0.6)
                p.c.fill(S_line(p, bx + 11, ry - 7, bx + 13, ry + 7, 0.9), BROWN, 0.5)
    else:
        # steel wall: riveted plate with hazard stripes along the foot
        plate = S_rect(p, 14, 30, 114, 110, 4)
        draw(p, plate, vg(p, STEEL_LIGHT, STEEL_DARK, 30, 110), width=3, bevel=2.5)
        p.c.fill(S_line(p, 64, 34, 64, 92, 0.8), STEEL_DARK, 0.8)
        p.c.fill(S_line(p, 18, 62, 110, 62, 0.8), STEEL_DARK, 0.8)
        for rx in (22, 42, 86, 106):
            for ry in (38, 86):
                p.c.fill(S_circle(p, rx, ry, 2.6), STEEL_DARK)
                p.c.fill(S_circle(p, rx - 0.7, ry - 0.7, 1.2), STEEL_LIGHT)
        stripes = S_rect(p, 16, 94, 112, 108)
        p.c.fill(stripes, AMBER)
        for sx in range(6, 120, 12):
            p.c.fill(intersect(S_poly(p, [(sx, 108), (sx + 6, 108), (sx + 14, 94), (sx + 8, 94)]),
                               stripes), INK)
        p.c.fill(S_line(p, 30, 44, 46, 52, 1.2), RUST, 0.6, p.p(3))
    return p.c


# Cards ---------------------------------------------------------------------------------

CARD_W, CARD_H = 192, 256


def draw_card(n, art):
    """A framed card: rarity-coloured frame, dark art window with the unit, a name plate."""
    c = Canvas(CARD_W, CARD_H)
    frame = RARE_FRAME if n in RARE_CARDS else COMMON_FRAME
    outer = rect(4, 4, CARD_W - 4, CARD_H - 4, 16)
    c.fill(move(outer, 2, 4), BLACK, 0.4, 6)
    c.fill(grow(outer, 2), INK)
    c.fill(outer, vgrad(shade(frame, 0.25), shade(frame, -0.35), 4, CARD_H - 4))
    c.fill(subtract(outer, move(outer, 0, 3)), WHITE, 0.35)
    window = rect(16, 16, CARD_W - 16, CARD_H - 52, 10)
    c.fill(grow(window, 2), INK)
    is_tower = n <= 4
    top = OLIVE if is_tower else BROWN
    c.fill(window, radial(shade(top, 0.1), shade(top, -0.7), CARD_W / 2, 90, 150))
    # paste the unit art, scaled to the window
    blit_scaled(c, art, 16, 28, CARD_W - 32, CARD_W - 32)
    plate = rect(24, CARD_H - 44, CARD_W - 24, CARD_H - 14, 8)
    c.fill(grow(plate, 2), INK)
    c.fill(plate, vgrad(shade(OLIVE_DARK, 0.1), shade(OLIVE_DARK, -0.4), CARD_H - 44,
                        CARD_H - 14))
    # pips: number of pips = tower or blocker number, rare cards get a star
    kind = n if is_tower else n - 4
    spacing = 16
    x0 = CARD_W / 2 - (kind - 1) * spacing / 2
    for i in range(kind):
        c.fill(circle(x0 + i * spacing, CARD_H - 29, 5.5), INK)
        c.fill(circle(x0 + i * spacing, CARD_H - 29, 4), frame)
    if n in RARE_CARDS:
        s = star(CARD_W - 30, 30, 14, 6)
        c.fill(grow(s, 2), INK)
        c.fill(s, vgrad(YELLOW, ORANGE, 16, 44))
    # corner badge: tower or blocker
    badge = circle(30, 30, 12)
    c.fill(grow(badge, 2), INK)
    c.fill(badge, shade(frame, -0.2))
    if is_tower:
        c.fill(capsule(24, 36, 36, 24, 2.5), CREAM)
        c.fill(circle(26, 34, 4), CREAM)
    else:
        c.fill(rect(22, 25, 38, 36, 1.5), CREAM)
        c.fill(rect(22, 29, 38, 31), shade(frame, -0.2))
    return c


def blit_scaled(dst, src, x, y, w, h):
    """Composite `src` over `dst` into the rectangle (x, y, w, h), bilinear."""
    sw, sh = src.w, src.h
    for j in range(h):
        fy = (j + 0.5) * sh / h - 0.5
        y0 = max(0, min(sh - 1, int(math.floor(fy))))
        y1 = min(sh - 1, y0 + 1)
        ty = min(max(fy - y0, 0.0), 1.0)
        dy = y + j
        if dy < 0 or dy >= dst.h:
            continue
        for i in range(w):
            fx = (i + 0.5) * sw / w - 0.5
            x0 = max(0, min(sw - 1, int(math.floor(fx))))
            x1 = min(sw - 1, x0 + 1)
            tx = min(max(fx - x0, 0.0), 1.0)
            dx = x + i
            if dx < 0 or dx >= dst.w:
                continue
            vals = []
            for ch in (src.r, src.g, src.b, src.a):
                a = ch[y0 * sw + x0] * (1 - tx) + ch[y0 * sw + x1] * tx
                b = ch[y1 * sw + x0] * (1 - tx) + ch[y1 * sw + x1] * tx
                vals.append(a * (1 - ty) + b * ty)
            k = vals[3]
            if k <= 0:
                continue
            o = dy * dst.w + dx
            rest = 1 - k
            dst.r[o] = vals[0] + dst.r[o] * rest
            dst.g[o] = vals[1] + dst.g[o] * rest
            dst.b[o] = vals[2] + dst.b[o] * rest
            dst.a[o] = k + dst.a[o] * rest


# Level icons ---------------------------------------------------------------------------


def draw_level_icon(n):
    p = Pen(128, 128)
    t = (n - 1) / 10.0
    sky_top = mix(rgb("#5d6b3c"), rgb("#5a2a1c"), t)
    sky_bot = mix(rgb("#d79a48"), rgb("#e0602a"), t)
    tile = S_rect(p, 6, 6, 122, 122, 18)
    draw(p, tile, vg(p, sky_top, sky_bot, 6, 122), width=3, shadow=3)
    inner = S_rect(p, 12, 12, 116, 116, 13)
    # skyline of ruined buildings, varied per level
    seed = n * 7919
    skyline = []
    bx = 12
    k = 0
    while bx < 116:
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        w = 10 + seed % 12
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        hgt = 20 + seed % 32
        skyline.append(S_rect(p, bx, 100 - hgt, min(bx + w, 116), 117))
        bx += w + 1
        k += 1
    city = intersect(union(*skyline), inner)
    p.c.fill(city, shade(mix(OLIVE_DARK, BROWN_DARK, t), -0.3))
    ground = intersect(S_rect(p, 10, 96, 118, 118), inner)
    p.c.fill(ground, shade(mix(OLIVE, BROWN, t), -0.45))
    # sun / fire glow
    glow(p, 92, 34, 26, mix(YELLOW, ORANGE, t), 0.55)
    # number
    label = str(n)
    cell = 9.0 if len(label) == 1 else 7.5
    tw = text_width(label, cell)
    shape, _, th = text_shape(label, p.x(64) - p.p(tw) / 2, p.y(58) - p.p(7 * cell) / 2,
                              p.p(cell))
    p.c.fill(move(grow(shape, p.p(3.5)), p.p(1.5), p.p(3)), BLACK, 0.45, p.p(3))
    p.c.fill(grow(shape, p.p(3.5)), INK)
    p.c.fill(shape, vgrad(CREAM, AMBER, p.y(58 - 3.5 * cell), p.y(58 + 3.5 * cell)))
    # inner frame highlight
    p.c.fill(stroke(inner, p.p(1.5)), WHITE, 0.18)
    return p.c


# Characters ----------------------------------------------------------------------------


def portrait_frame(p, colour):
    disc = S_circle(p, 64, 64, 58)
    draw(p, disc, radial(shade(colour, 0.2), shade(colour, -0.55), p.x(64), p.y(50), p.p(70)),
         width=3, shadow=3)
    return intersect(S_circle(p, 64, 64, 56), S_rect(p, 0, 0, 128, 128))


def head(p, clip, skin, shirt):
    # shoulders and neck, clipped to the frame
    body = intersect(S_ellipse(p, 64, 128, 46, 30), clip)
    draw(p, body, vg(p, shirt, shade(shirt, -0.4), 98, 128), width=2.5)
    draw(p, S_rect(p, 56, 82, 72, 100, 3), SKIN_DARK, width=2)
    draw(p, S_ellipse(p, 64, 66, 23, 26), vg(p, skin, shade(skin, -0.2), 40, 92), width=2.5)
    # eyes, brows, mouth
    for ex in (55, 73):
        p.c.fill(S_ellipse(p, ex, 66, 3.6, 4.2), WHITE)
        p.c.fill(S_circle(p, ex + 0.5, 66.5, 2.1), INK)
        p.c.fill(S_line(p, ex - 4, 59, ex + 4, 58.5, 1.2), BROWN_DARK)
    p.c.fill(S_line(p, 58, 80, 70, 80, 1.3), RED_DARK)


def draw_character(n):
    p = Pen(128, 128)
    if n == 1:
        # engineer (Marta): orange hard hat, ponytail, goggles
        clip = portrait_frame(p, OLIVE)
        draw(p, S_ellipse(p, 84, 74, 8, 16), BROWN, width=2)
        head(p, clip, SKIN, OLIVE_DARK)
        draw(p, S_poly(p, [(38, 52), (42, 34), (64, 26), (86, 34), (90, 52)]),
             vg(p, AMBER, ORANGE, 26, 52), width=2.5, bevel=1.5)
        draw(p, S_rect(p, 34, 48, 94, 54, 3), shade(ORANGE, -0.2), width=2)
        draw(p, S_rect(p, 47, 39, 81, 47, 4), STEEL_DARK, width=1.5)
        for gx in (55, 73):
            p.c.fill(S_circle(p, gx, 43, 3.4), rgb("#7fb0c0"))
        p.c.fill(S_ellipse(p, 52, 88, 4, 2), rgb("#c77a62"), 0.6)
    elif n == 2:
        # builder (Tomas): yellow helmet, beard, hammer on the shoulder
        clip = portrait_frame(p, BROWN)
        draw(p, rotate(S_rect(p, 86, 70, 92, 118, 2), math.radians(-25), p.x(89), p.y(94)),
             WOOD, width=2)
        draw(p, rotate(S_rect(p, 78, 62, 102, 74, 2), math.radians(-25), p.x(89), p.y(94)),
             STEEL, width=2)
        head(p, clip, SKIN_DARK, rgb("#6a5a2c"))
        draw(p, S_poly(p, [(44, 74), (84, 74), (80, 88), (64, 94), (48, 88)]), BROWN_DARK,
             width=2)
        p.c.fill(S_line(p, 58, 80, 70, 80, 1.3), RED_DARK)
        draw(p, S_poly(p, [(38, 52), (42, 32), (64, 24), (86, 32), (90, 52)]),
             vg(p, YELLOW, AMBER, 24, 52), width=2.5, bevel=1.5)
        draw(p, S_rect(p, 34, 48, 94, 54, 3), shade(AMBER, -0.15), width=2)
        p.c.fill(S_rect(p, 61, 25, 67, 48), shade(AMBER, -0.25))
    else:
        # carrier (Dario): cap, scarf, backpack straps, gas can badge
        clip = portrait_frame(p, rgb("#4b5340"))
        head(p, clip, SKIN, rgb("#7a3c24"))
        for sx in (46, 82):
            p.c.fill(intersect(S_rect(p, sx - 4, 98, sx + 4, 128), clip), BROWN_DARK)
        draw(p, S_rect(p, 48, 86, 80, 96, 4), RED, width=2)
        draw(p, S_ellipse(p, 64, 46, 25, 14), vg(p, OLIVE, OLIVE_DARK, 32, 60), width=2.5)
        draw(p, S_poly(p, [(40, 50), (90, 50), (100, 56), (40, 56)]), OLIVE_DARK, width=2)
        draw(p, S_rect(p, 84, 100, 102, 120, 3), vg(p, RED, RED_DARK, 100, 120), width=2)
        p.c.fill(S_line(p, 88, 104, 98, 116, 1), CREAM, 0.7)
    return p.c


# Chests and coins ----------------------------------------------------------------------


def draw_chest(n):
    p = Pen(128, 128)
    wood = [WOOD, rgb("#7b4f2c"), rgb("#4d4f55"), rgb("#5a3a22")][n - 1]
    metal = [STEEL, STEEL_LIGHT, rgb("#c7ced2"), YELLOW][n - 1]
    if n >= 3:
        glow(p, 64, 60, 60, ORANGE if n == 4 else AMBER, 0.45 if n == 4 else 0.3)
    p.c.fill(S_ellipse(p, 64, 112, 48, 8), BLACK, 0.35, p.p(6))
    bodyb = S_rect(p, 18, 60, 110, 110, 5)
    draw(p, bodyb, vg(p, shade(wood, 0.1), shade(wood, -0.35), 60, 110), width=3, bevel=2)
    lid = union(S_rect(p, 18, 44, 110, 62, 3), S_ellipse(p, 64, 46, 46, 16))
    lid = intersect(lid, S_rect(p, 0, 0, 128, 62))
    draw(p, lid, vg(p, shade(wood, 0.25), shade(wood, -0.1), 30, 62), width=3, bevel=2)
    for bx in (30, 98):
        band = intersect(S_rect(p, bx - 5, 20, bx + 5, 110), union(bodyb, lid))
        p.c.fill(band, vg(p, shade(metal, 0.2), shade(metal, -0.35), 30, 110))
        for ry in (50, 74, 100):
            p.c.fill(S_circle(p, bx, ry, 1.6), INK, 0.7)
    p.c.fill(S_rect(p, 18, 60, 110, 64), INK, 0.6)
    draw(p, S_rect(p, 55, 56, 73, 78, 3), vg(p, shade(metal, 0.3), shade(metal, -0.3), 56, 78),
         width=2)
    p.c.fill(S_box(p, 64, 69, 2, 4, 1.5), INK)
    if n >= 2:
        for i in range(n - 1):
            s = S_star(p, 64 + (i - (n - 2) / 2) * 18, 92, 6.5, 2.8)
            draw(p, s, YELLOW, width=1.5)
    return p.c


def coin(p, cx, cy, r, tilt=1.0):
    draw(p, S_ellipse(p, cx, cy + r * 0.14, r, r * tilt), shade(ORANGE, -0.35), width=2)
    face = S_ellipse(p, cx, cy, r, r * tilt)
    draw(p, face, radial(YELLOW, shade(AMBER, -0.1), p.x(cx - r * 0.3), p.y(cy - r * 0.3),
                         p.p(r * 1.6)), width=2)
    p.c.fill(stroke(S_ellipse(p, cx, cy, r * 0.72, r * 0.72 * tilt), p.p(r * 0.08)),
             shade(AMBER, -0.35), 0.8)


def draw_coin_icon():
    p = Pen(128, 128)
    p.c.fill(S_ellipse(p, 64, 112, 40, 7), BLACK, 0.35, p.p(6))
    draw(p, S_circle(p, 64, 66, 48), shade(ORANGE, -0.35), width=3)
    face = S_circle(p, 64, 60, 48)
    draw(p, face, radial(YELLOW, shade(AMBER, -0.15), p.x(48), p.y(42), p.p(80)), width=3)
    p.c.fill(stroke(S_circle(p, 64, 60, 36), p.p(3)), shade(AMBER, -0.4), 0.8)
    # embossed skull-and-gear-free mark: a bold star
    s = S_star(p, 64, 60, 22, 9)
    p.c.fill(move(s, p.p(1.5), p.p(2)), shade(AMBER, -0.45))
    p.c.fill(s, shade(YELLOW, 0.3))
    p.c.fill(S_ellipse(p, 46, 36, 10, 5), WHITE, 0.35, p.p(4))
    return p.c


def draw_coins_pack(n):
    p = Pen(128, 128)
    p.c.fill(S_ellipse(p, 64, 112, 50, 8), BLACK, 0.35, p.p(6))
    if n == 1:
        for cx, cy in ((50, 96), (78, 92), (64, 80)):
            coin(p, cx, cy, 18, 0.45)
        coin(p, 64, 54, 26)
    elif n == 2:
        for i in range(5):
            coin(p, 40, 100 - i * 9, 20, 0.4)
        for i in range(3):
            coin(p, 86, 100 - i * 9, 20, 0.4)
        coin(p, 66, 52, 24)
    else:
        glow(p, 64, 62, 64, AMBER, 0.45)
        bag = union(S_ellipse(p, 64, 82, 40, 30), S_poly(p, [(50, 54), (78, 54), (88, 72),
                                                               (40, 72)]))
        draw(p, bag, vg(p, KHAKI, BROWN, 48, 112), width=3, bevel=2)
        draw(p, S_poly(p, [(46, 34), (56, 44), (64, 36), (72, 44), (82, 34), (76, 54), (52, 54)]),
             vg(p, SAND, KHAKI, 34, 54), width=2.5)
        draw(p, S_rect(p, 48, 50, 80, 57, 3), RUST, width=2)
        for cx, cy in ((34, 104), (94, 104), (22, 96), (106, 98)):
            coin(p, cx, cy, 12, 0.45)
        s = S_star(p, 64, 84, 14, 6)
        draw(p, s, YELLOW, width=2)
    return p.c


# Interface pieces ----------------------------------------------------------------------


def draw_lock():
    p = Pen(128, 128)
    shackle = subtract(S_box(p, 64, 44, 26, 30, 26), S_box(p, 64, 44, 16, 20, 16))
    shackle = intersect(shackle, S_rect(p, 0, 0, 128, 62))
    draw(p, shackle, vg(p, STEEL_LIGHT, STEEL_DARK, 14, 62), width=3)
    bodyl = S_rect(p, 28, 56, 100, 114, 9)
    draw(p, bodyl, vg(p, AMBER, shade(ORANGE, -0.4), 56, 114), width=3, shadow=3, bevel=2.5)
    hole = union(S_circle(p, 64, 80, 7), S_poly(p, [(60, 82), (68, 82), (71, 100), (57, 100)]))
    p.c.fill(hole, INK)
    return p.c


def draw_supply():
    p = Pen(128, 128)
    crate = S_rect(p, 20, 26, 108, 110, 4)
    draw(p, crate, vg(p, WOOD_LIGHT, BROWN, 26, 110), width=3, shadow=3, bevel=2)
    inner = S_rect(p, 32, 38, 96, 98, 2)
    draw(p, inner, vg(p, WOOD, shade(BROWN, -0.2), 38, 98), width=2)
    for a, b in (((34, 40), (94, 96)), ((94, 40), (34, 96))):
        draw(p, intersect(S_line(p, a[0], a[1], b[0], b[1], 6), inner), WOOD_LIGHT, width=2)
    for cx in (26, 102):
        for cy in (32, 104):
            p.c.fill(S_circle(p, cx, cy, 2.2), STEEL_DARK)
    # olive stencil badge
    draw(p, S_circle(p, 64, 68, 12), OLIVE, width=2)
    p.c.fill(S_rect(p, 61, 60, 67, 76), CREAM)
    p.c.fill(S_rect(p, 56, 65, 72, 71), CREAM)
    return p.c


def draw_gas():
    p = Pen(128, 128)
    can = S_poly(p, [(26, 30), (84, 30), (102, 48), (102, 112), (26, 112)])
    can = grow(can, -1)
    draw(p, can, hgrad(rgb("#d94a2c"), RED_DARK, p.x(26), p.x(102)), width=3, shadow=3, bevel=2)
    handle = subtract(S_rect(p, 30, 18, 70, 42, 6), S_rect(p, 40, 24, 60, 34, 3))
    draw(p, handle, RED, width=2.5)
    draw(p, S_rect(p, 84, 16, 98, 34, 3), STEEL, width=2.5)
    # embossed X
    x_shape = intersect(union(S_line(p, 38, 54, 90, 102, 4), S_line(p, 90, 54, 38, 102, 4)),
                        S_rect(p, 34, 50, 94, 106))
    p.c.fill(x_shape, shade(RED, 0.25), 0.8)
    p.c.fill(stroke(S_rect(p, 34, 50, 94, 106, 3), p.p(2.5)), RED_DARK, 0.9)
    # fuel drop
    drop = union(S_circle(p, 108, 98, 10), S_poly(p, [(99, 94), (117, 94), (108, 76)]))
    draw(p, drop, vg(p, AMBER, ORANGE, 76, 108), width=2)
    return p.c


def draw_heart():
    p = Pen(128, 128)
    h = union(S_circle(p, 44, 50, 26), S_circle(p, 84, 50, 26),
              S_poly(p, [(21, 60), (107, 60), (64, 110)]))
    draw(p, h, vg(p, rgb("#e0523b"), RED_DARK, 24, 110), width=3, shadow=3, bevel=2)
    p.c.fill(S_ellipse(p, 40, 42, 10, 7), WHITE, 0.45, p.p(4))
    return p.c


def draw_clock():
    p = Pen(128, 128)
    draw(p, S_rect(p, 56, 6, 72, 18, 3), STEEL, width=2.5)
    draw(p, S_circle(p, 64, 68, 50), vg(p, STEEL_LIGHT, STEEL_DARK, 18, 118), width=3, shadow=3)
    draw(p, S_circle(p, 64, 68, 40), radial(CREAM, SAND, p.x(56), p.y(58), p.p(50)), width=2)
    for k in range(12):
        a = k * math.pi / 6
        r0 = 32 if k % 3 else 28
        p.c.fill(S_line(p, 64 + r0 * math.cos(a), 68 + r0 * math.sin(a), 64 + 36 * math.cos(a),
                        68 + 36 * math.sin(a), 1.6 if k % 3 else 2.4), BROWN_DARK)
    p.c.fill(S_line(p, 64, 68, 64, 40, 3), INK)
    p.c.fill(S_line(p, 64, 68, 84, 78, 2.5), INK)
    p.c.fill(S_circle(p, 64, 68, 4.5), ORANGE)
    return p.c


def draw_button(colour, w=256, h=96):
    c = Canvas(w, h)
    outer = rect(4, 4, w - 4, h - 6, 18)
    c.fill(move(outer, 0, 3), BLACK, 0.4, 4)
    c.fill(grow(outer, 2), INK)
    c.fill(outer, vgrad(shade(colour, 0.3), shade(colour, -0.35), 4, h - 6))
    c.fill(rect(14, 8, w - 14, h * 0.42, 12), WHITE, 0.18)
    c.fill(subtract(outer, move(outer, 0, -4)), BLACK, 0.28)
    return c


def draw_panel(colour, w=256, h=256, border=KHAKI, alpha=1.0):
    c = Canvas(w, h)
    outer = rect(6, 6, w - 6, h - 6, 22)
    c.fill(move(outer, 0, 4), BLACK, 0.4 * alpha, 6)
    c.fill(grow(outer, 2), INK, alpha)
    c.fill(outer, vgrad(shade(border, 0.15), shade(border, -0.4), 6, h - 6), alpha)
    inner = rect(16, 16, w - 16, h - 16, 14)
    c.fill(grow(inner, 1.5), INK, alpha)
    c.fill(inner, vgrad(shade(colour, 0.08), shade(colour, -0.25), 16, h - 16), alpha)
    c.fill(subtract(outer, move(outer, 0, 3)), WHITE, 0.25 * alpha)
    for cx in (16, w - 16):
        for cy in (16, h - 16):
            c.fill(circle(cx, cy, 4.5), INK, alpha)
            c.fill(circle(cx - 0.5, cy - 0.5, 3), STEEL_LIGHT, alpha)
    return c


def draw_logo():
    w, h = 384, 192
    c = Canvas(w, h)
    c.fill(ellipse(w / 2, h / 2, w * 0.46, h * 0.42), ORANGE, 0.35, 50)
    for word, y, cell, top, bottom in (("ZOMBIE", 14, 10.0, rgb("#b6d36a"), OLIVE),
                                       ("DEFENSE", 112, 8.5, CREAM, AMBER)):
        tw = text_width(word, cell)
        shape, _, th = text_shape(word, (w - tw) / 2, y, cell)
        c.fill(move(grow(shape, 6), 3, 6), BLACK, 0.5, 6)
        c.fill(grow(shape, 6), INK)
        c.fill(shape, vgrad(top, bottom, y, y + th))
        c.fill(subtract(shape, move(shape, 0, 3)), WHITE, 0.35)
    # blood-orange drips under the first word
    for dx, ln in ((88, 14), (170, 9), (246, 16), (300, 8)):
        d = union(capsule(dx, 86, dx, 86 + ln, 3), circle(dx, 86 + ln, 4.2))
        c.fill(grow(d, 2), INK)
        c.fill(d, RED)
    return c


def draw_background():
    w, h = 480, 270
    c = Canvas(w, h)
    full = rect(0, 0, w, h)
    c.fill(full, vgrad(rgb("#2a2f20"), rgb("#b8652a"), 0, h * 0.72))
    c.fill(circle(w * 0.72, h * 0.3, 36), rgb("#f3b04a"), 0.9, 40)
    c.fill(circle(w * 0.72, h * 0.3, 24), rgb("#fbd27a"), 0.9, 3)
    # far skyline
    seed = 12345
    layers = ((rgb("#4a3a26"), 0.55, 22, 70), (rgb("#2c2419"), 0.66, 30, 90))
    for colour, base, wmin, hmax in layers:
        x = -10
        parts = []
        while x < w + 10:
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            bw = wmin + seed % 36
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            bh = 20 + seed % hmax
            top = h * base - bh
            pts = [(x, h), (x, top), (x + bw * 0.6, top), (x + bw * 0.7, top + 8 + seed % 9),
                   (x + bw, top + 4), (x + bw, h)]
            parts.append(polygon(pts))
            x += bw + 2
        for part in parts:
            c.fill(part, colour)
    # ground
    c.fill(rect(0, h * 0.7, w, h), vgrad(rgb("#2f3522"), rgb("#151810"), h * 0.7, h))
    c.fill(rect(0, h * 0.7, w, h * 0.7 + 3), rgb("#4f5e34"), 0.6)
    # haze
    c.fill(rect(-20, h * 0.55, w + 20, h * 0.75), rgb("#d9873c"), 0.15, 40)
    return c


def draw_star():
    p = Pen(128, 128)
    s = S_star(p, 64, 68, 56, 24)
    draw(p, s, vg(p, YELLOW, ORANGE, 12, 124), width=3, shadow=3, bevel=2)
    p.c.fill(S_ellipse(p, 52, 50, 9, 6), WHITE, 0.4, p.p(4))
    return p.c


def round_button(p, colour):
    disc = S_circle(p, 64, 64, 54)
    draw(p, disc, vg(p, shade(colour, 0.25), shade(colour, -0.4), 10, 118), width=3, shadow=3,
         bevel=2.5)


def draw_close():
    p = Pen(128, 128)
    round_button(p, RED)
    x_shape = union(S_line(p, 44, 44, 84, 84, 8), S_line(p, 84, 44, 44, 84, 8))
    draw(p, x_shape, CREAM, width=2.5)
    return p.c


def draw_pause():
    p = Pen(128, 128)
    round_button(p, OLIVE)
    for bx in (52, 76):
        draw(p, S_rect(p, bx - 7, 40, bx + 7, 88, 3), CREAM, width=2.5)
    return p.c


def draw_play():
    p = Pen(128, 128)
    round_button(p, MOSS)
    draw(p, grow(S_poly(p, [(52, 40), (52, 88), (90, 64)]), p.p(3)), CREAM, width=2.5)
    return p.c


def draw_settings():
    p = Pen(128, 128)
    teeth = [S_box(p, 64, 64, 9, 50, 3)]
    gear = teeth[0]
    parts = [rotate(gear, k * math.pi / 4, p.x(64), p.y(64)) for k in range(4)]
    body = union(S_circle(p, 64, 64, 38), *parts)
    body = subtract(body, S_circle(p, 64, 64, 15))
    draw(p, body, vg(p, STEEL_LIGHT, STEEL_DARK, 14, 114), width=3, shadow=3, bevel=2)
    p.c.fill(stroke(S_circle(p, 64, 64, 26), p.p(2)), STEEL_DARK, 0.7)
    return p.c


def draw_cell_highlight():
    c = Canvas(64, 64)
    c.fill(rect(6, 6, 58, 58, 8), WHITE, 1.0, 10)
    return c


def draw_shield():
    p = Pen(128, 128)
    sh = S_poly(p, [(64, 10), (108, 24), (104, 70), (64, 118), (24, 70), (20, 24)])
    sh = grow(sh, -2)
    draw(p, sh, vg(p, STEEL_LIGHT, STEEL_DARK, 10, 118), width=3, shadow=3, bevel=2)
    inner = grow(sh, -p.p(9))
    p.c.fill(inner, vg(p, BLUE, BLUE_DARK, 20, 110))
    p.c.fill(stroke(inner, p.p(2.5)), ORANGE, 0.95)
    s = S_star(p, 64, 60, 18, 8)
    p.c.fill(s, CREAM)
    return p.c


def draw_white():
    c = Canvas(4, 4)
    c.fill(rect(-2, -2, 6, 6), WHITE)
    return c


# ---------------------------------------------------------------------------------------


def build_all(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    jobs = {}
    towers = {}
    blockers = {}
    for n in range(1, 5):
        towers[n] = draw_tower(n)
        jobs["Tower%d" % n] = towers[n]
    for n in range(1, 4):
        blockers[n] = draw_blocker(n)
        jobs["Blocker%d" % n] = blockers[n]
    for n in range(1, 8):
        art = towers[n] if n <= 4 else blockers[n - 4]
        jobs["Card%d" % n] = draw_card(n, art)
    for n in range(1, 12):
        jobs["LevelIcon%d" % n] = draw_level_icon(n)
    for n in range(1, 4):
        jobs["Character%d" % n] = draw_character(n)
    for n in range(1, 5):
        jobs["Chest%d" % n] = draw_chest(n)
    for n in range(1, 4):
        jobs["CoinsPack%d" % n] = draw_coins_pack(n)
    jobs.update({
        "Lock": draw_lock(),
        "Coin": draw_coin_icon(),
        "Supply": draw_supply(),
        "Gas": draw_gas(),
        "Heart": draw_heart(),
        "Clock": draw_clock(),
        "ButtonGreen": draw_button(MOSS),
        "ButtonRed": draw_button(RED),
        "ButtonBlue": draw_button(BLUE),
        "ButtonGrey": draw_button(STEEL),
        "Panel": draw_panel(rgb("#4a4030")),
        "PanelDark": draw_panel(rgb("#1f2119"), border=STEEL_DARK, alpha=0.92),
        "Logo": draw_logo(),
        "Background": draw_background(),
        "Star": draw_star(),
        "Close": draw_close(),
        "Pause": draw_pause(),
        "Play": draw_play(),
        "Settings": draw_settings(),
        "CellHighlight": draw_cell_highlight(),
        "Shield": draw_shield(),
        "White": draw_white(),
    })
    for name, canvas in jobs.items():
        canvas.save_png(os.path.join(out_dir, name + ".png"))
    return sorted(jobs)
