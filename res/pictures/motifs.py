"""The things the pictures are made of: the Flerp figure, his speech
bubble, and the Dutch scenery around him (canal houses, windmill, tulips,
bicycle, tram, water, sky).

Every motif draws with named colours from the scene's palette `pal` and
with the scene's outline width `pal['ink_width']`, so one drawing serves
both the 16-colour pictures (hard edges, few colours) and the 256-colour
ones (smooth edges, shading).
"""

import math

from raster import (LINE_HEIGHT, arc_points, draw_text_centred, rounded_rect_points,
                    text_width)


def ink(pal):
    return pal['ink_width']


# ---------------------------------------------------------------- Flerp

class Pose:
    """How Flerp stands: where each hand goes (relative to the shoulder, in
    figure units), where he looks, and what he holds."""

    def __init__(self, left_hand=(-6, 22), right_hand=(6, 22), gaze=(0, 0),
                 left_item=None, right_item=None, mouth='grin'):
        self.left_hand, self.right_hand = left_hand, right_hand
        self.gaze, self.mouth = gaze, mouth
        self.left_item, self.right_item = left_item, right_item


WAVE = Pose(right_hand=(14, -24), gaze=(1, -1))


def flerp(cv, pal, x, ground, height, pose=WAVE):
    """Flerp standing on `ground` at `x`, `height` pixels tall.  Returns
    the position of his mouth, where a speech bubble's tail points."""
    u = height / 100.0

    def at(px, py):
        return x + px * u, ground + py * u

    w = ink(pal)
    _legs(cv, pal, at, u, w)
    _arm(cv, pal, at, u, w, -1, pose.left_hand, pose.left_item, behind=True)
    _arm(cv, pal, at, u, w, 1, pose.right_hand, pose.right_item, behind=True)
    _torso(cv, pal, at, u, w)
    hands = [_arm(cv, pal, at, u, w, side, hand, item, behind=False)
             for side, hand, item in ((-1, pose.left_hand, pose.left_item),
                                      (1, pose.right_hand, pose.right_item))]
    _head(cv, pal, at, u, w, pose)
    for (hx, hy), item in zip(hands, (pose.left_item, pose.right_item)):
        if item:
            item(cv, pal, hx, hy, u)
    return at(0, -63)


def flerp_head(cv, pal, cx, cy, u, pose=WAVE):
    """Only his head, its centre at cx, cy; `u` pixels per figure unit
    (the head is about 42 units wide and 36 tall)."""
    def at(px, py):
        return cx + px * u, cy + (py + 73) * u

    _head(cv, pal, at, u, ink(pal), pose)


def _legs(cv, pal, at, u, w):
    for side in (-1, 1):
        cv.limb([at(side * 6, -30), at(side * 7, -16), at(side * 8, -6)],
                10 * u, pal['trousers'], pal['outline'], w)
    for side in (-1, 1):
        cx, cy = at(side * 11, -3.5)
        cv.blob(cx, cy, 10 * u, 4.5 * u, pal['clog'], pal['outline'], w)
        hx, hy = at(side * 8, -5.5)
        cv.blob(hx, hy, 4.5 * u, 1.8 * u, pal['clog_shade'], pal['clog_shade'], 0)


def _torso(cv, pal, at, u, w):
    body = [at(-13, -55), at(13, -55), at(15, -42), at(13, -27), at(-13, -27), at(-15, -42)]
    cv.shape(body, pal['shirt'], pal['outline'], w)
    # a white collar and buttons make the shirt read as a shirt when small
    collar = [at(-7, -56), at(0, -49), at(7, -56)]
    cv.shape(collar, pal['collar'], pal['outline'], w * 0.8)
    for by in (-44, -36):
        bx, byy = at(0, by)
        cv.blob(bx, byy, 1.4 * u, 1.4 * u, pal['collar'], pal['outline'], 0)
    belt = [at(-13, -31), at(13, -31), at(13, -27), at(-13, -27)]
    cv.shape(belt, pal['belt'], pal['outline'], w * 0.8)


def _arm(cv, pal, at, u, w, side, hand, item, behind):
    """Upper arms go behind the torso, the rest in front; returns the
    hand's position in pixels."""
    shoulder = at(side * 11, -51)
    hx, hy = hand
    end = at(side * 11 + hx, -51 + hy)
    elbow = at(side * 11 + hx * 0.55 + side * 5, -51 + hy * 0.5 + 2)
    if behind:
        cv.limb([shoulder, elbow], 8 * u, pal['shirt'], pal['outline'], w)
        return end
    cv.limb([elbow, end], 7 * u, pal['shirt'], pal['outline'], w)
    cv.polyline([shoulder, elbow], 8 * u, pal['shirt'])
    if not item:
        cv.blob(end[0], end[1], 4.5 * u, 4.5 * u, pal['skin'], pal['outline'], w)
    return end


def _head(cv, pal, at, u, w, pose):
    for side in (-1, 1):
        ex, ey = at(side * 17, -72)
        cv.blob(ex, ey, 4 * u, 5 * u, pal['skin'], pal['outline'], w)
    hx, hy = at(0, -73)
    cv.blob(hx, hy, 17 * u, 16 * u, pal['skin'], pal['outline'], w)
    _hair(cv, pal, at, u, w)
    _face(cv, pal, at, u, w, pose)


def _hair(cv, pal, at, u, w):
    """A mop of curls over the crown, leaving the forehead free."""
    outer, inner = [], []
    steps = 48
    for i in range(steps + 1):
        a = math.radians(188 + 164 * i / steps)
        r = 1.1 + 0.16 * abs(math.sin(7 * (a - math.radians(188))))
        outer.append(at(17 * r * math.cos(a), -73 + 16 * r * math.sin(a)))
    for i in range(16, -1, -1):
        a = math.radians(188 + 164 * i / 16)
        inner.append(at(16.5 * math.cos(a), -78 + 10 * math.sin(a)))
    cv.shape(outer + inner, pal['hair'], pal['outline'], w)


def _face(cv, pal, at, u, w, pose):
    gx, gy = pose.gaze
    for side in (-1, 1):
        ex, ey = at(side * 6, -77)
        cv.blob(ex, ey, 4.5 * u, 5.5 * u, pal['eye'], pal['outline'], w * 0.8)
        cv.blob(ex + gx * 1.5 * u, ey + gy * 1.5 * u + u, 2.2 * u, 2.6 * u,
                pal['outline'], pal['outline'], 0)
        bx, by = at(side * 6.5, -85)
        cv.polyline(arc_points(bx, by, 3.6 * u, 1.8 * u, 210, 330, 6), 1.3 * u, pal['outline'])
    if pal.get('cheek') is not None:
        for side in (-1, 1):
            cx, cy = at(side * 11, -66)
            cv.blob(cx, cy, 3.2 * u, 2.2 * u, pal['cheek'], pal['cheek'], 0)
    _mouth(cv, pal, at, u, w, pose.mouth)
    nx, ny = at(0, -70)
    cv.blob(nx, ny, 5.5 * u, 4.5 * u, pal['nose'], pal['outline'], w)
    if pal.get('shine') is not None:
        sx, sy = at(-1.8, -71.5)
        cv.blob(sx, sy, 1.4 * u, 1.1 * u, pal['shine'], pal['shine'], 0)


def _mouth(cv, pal, at, u, w, kind):
    if kind == 'oh':
        mx, my = at(0, -61)
        cv.blob(mx, my, 4 * u, 4 * u, pal['mouth'], pal['outline'], w)
        return
    top = at(0, -65)
    grin = arc_points(top[0], top[1], 10 * u, 7.5 * u, 0, 180, 20)
    cv.shape(grin, pal['mouth'], pal['mouth'], 0)
    tx, ty = at(1.5, -59.8)
    cv.ellipse(tx, ty, 4.5 * u, 2.2 * u, pal['tongue'])
    cv.rect(top[0] - 7 * u, top[1], top[0] + 7 * u, top[1] + 2 * u, pal['eye'])
    cv.polyline(grin, w, pal['outline'], closed=True)


# ---------------------------------------------------------------- things Flerp holds

def coffee_cup(cv, pal, x, y, u):
    w = ink(pal)
    cup = [(x - 6 * u, y - 6 * u), (x + 6 * u, y - 6 * u), (x + 4.5 * u, y + 4 * u),
           (x - 4.5 * u, y + 4 * u)]
    cv.polyline(arc_points(x + 6 * u, y - 1.5 * u, 3 * u, 3 * u, -90, 90, 8), 1.6 * u + w, pal['outline'])
    cv.shape(cup, pal['cup'], pal['outline'], w)
    cv.blob(x, y - 6 * u, 6 * u, 1.6 * u, pal['coffee'], pal['outline'], w * 0.8)
    for dx in (-2, 2):
        cv.polyline([(x + dx * u, y - 9 * u), (x + (dx + 1.5) * u, y - 12 * u),
                     (x + dx * u, y - 15 * u)], max(1, 0.9 * u), pal['steam'])
    cv.blob(x - 6 * u, y, 3.5 * u, 3.5 * u, pal['skin'], pal['outline'], w)


def tulip_in_hand(cv, pal, x, y, u):
    tulip(cv, pal, x, y - 14 * u, 16 * u, pal['tulip_red'])
    cv.blob(x, y, 4.5 * u, 4.5 * u, pal['skin'], pal['outline'], ink(pal))


def herring(cv, pal, x, y, u):
    w = ink(pal)
    body = [(x, y), (x + 3 * u, y - 8 * u), (x + 3 * u, y - 18 * u), (x, y - 24 * u),
            (x - 3 * u, y - 18 * u), (x - 3 * u, y - 8 * u)]
    cv.shape(body, pal['fish'], pal['outline'], w)
    tail = [(x, y - 23 * u), (x - 5 * u, y - 29 * u), (x + 5 * u, y - 29 * u)]
    cv.shape(tail, pal['fish'], pal['outline'], w)
    cv.blob(x, y + 1 * u, 4.5 * u, 4.5 * u, pal['skin'], pal['outline'], w)


# ---------------------------------------------------------------- speech bubble

def bubble(cv, pal, x0, y0, x1, y1, tail_tip, lines, size=2):
    """A rounded speech bubble whose tail points at `tail_tip`, with the
    lines of text centred in it."""
    w = ink(pal)
    body = rounded_rect_points(x0, y0, x1, y1, min(12, (y1 - y0) / 2))
    cv.shape(body, pal['bubble'], pal['outline'], w)
    tx, ty = tail_tip
    cx = min(max(tx, x0 + 14), x1 - 14)
    base_y = y1 - w if ty > y1 else y0 + w
    root = [(cx - 7, base_y), (cx + 7, base_y)]
    cv.polygon([root[0], (tx, ty), root[1]], pal['bubble'])
    cv.polyline([root[0], (tx, ty), root[1]], w, pal['outline'])
    cv.polygon(rounded_rect_points(x0 + w / 2 + 0.5, y0 + w / 2 + 0.5, x1 - w / 2 - 0.5,
                                   y1 - w / 2 - 0.5, min(12, (y1 - y0) / 2) - w / 2),
               pal['bubble'])
    text_height = (LINE_HEIGHT * len(lines) - 3) * size
    top = round((y0 + y1) / 2 - text_height / 2) + size
    draw_text_centred(cv, (x0 + x1) / 2, top, lines, pal['bubble_text'], size)


def bubble_fitting(cv, pal, centre_x, top, tail_tip, lines, size=2, pad=8):
    """A bubble just large enough for its text."""
    width = max(text_width(line, size) for line in lines) + 2 * pad + 4
    height = (LINE_HEIGHT * len(lines) - 1) * size + 2 * pad - 2
    x0 = round(centre_x - width / 2)
    bubble(cv, pal, x0, top, x0 + width, top + height, tail_tip, lines, size)


# ---------------------------------------------------------------- sky

def cloud(cv, pal, x, y, size):
    w = ink(pal) * 0.8
    puffs = [(-0.55, 0.1, 0.35), (0.0, -0.15, 0.45), (0.5, 0.05, 0.38), (0.2, 0.2, 0.35),
             (-0.25, 0.25, 0.3)]
    for dx, dy, r in puffs:
        cv.ellipse(x + dx * size, y + dy * size, r * size + w, r * size * 0.8 + w, pal['cloud_edge'])
    for dx, dy, r in puffs:
        cv.ellipse(x + dx * size, y + dy * size, r * size, r * size * 0.8, pal['cloud'])


def sun(cv, pal, x, y, r):
    for i in range(12):
        a = math.radians(i * 30 + 15)
        cv.line(x + math.cos(a) * r * 1.25, y + math.sin(a) * r * 1.25,
                x + math.cos(a) * r * 1.6, y + math.sin(a) * r * 1.6, max(1.5, r / 5), pal['sun_ray'])
    cv.blob(x, y, r, r, pal['sun'], pal['sun_ray'], ink(pal) * 0.8)


# ---------------------------------------------------------------- canal houses

def canal_house(cv, pal, x, ground, width, height, gable, wall, trim='trim'):
    """A narrow canal house standing on `ground`; `gable` is 'step',
    'bell', 'neck' or 'spout'."""
    w = ink(pal)
    top = ground - height
    cv.shape(_gable_outline(x, top, width, gable) + [(x + width, ground), (x, ground)],
             pal[wall], pal['outline'], w)
    _windows(cv, pal, x, top, width, height, gable, trim)
    door_w = max(6, width * 0.28)
    dx = x + width * 0.5 - door_w / 2
    door = rounded_rect_points(dx, ground - height * 0.2, dx + door_w, ground + door_w, door_w / 2)
    cv.shape(door, pal['door'], pal['outline'], w * 0.8)
    cv.rect(x - 1, ground - 1, x + width + 1, ground + w, pal['outline'])


def _gable_outline(x, top, width, gable):
    """Outline of the house from its bottom-left corner up over the gable
    to the bottom-right corner's side."""
    g = width * 0.55
    left, right, mid = x, x + width, x + width / 2
    if gable == 'step':
        steps, pts = 3, [(left, top + g)]
        for i in range(steps):
            sx = left + width * 0.5 * i / steps
            sy = top + g - g * i / steps
            pts += [(sx, sy), (sx, sy - g / steps), (sx + width * 0.5 / steps, sy - g / steps)]
        pts = pts[1:] if pts[0] == pts[1] else pts
        mirrored = [(2 * mid - px, py) for px, py in reversed(pts)]
        return pts + mirrored
    if gable == 'bell':
        return ([(left, top + g)] + arc_points(left + width * 0.2, top + g * 0.55, width * 0.2, g * 0.45, 90, 0, 6)
                + arc_points(mid, top + g * 0.35, width * 0.3, g * 0.35, 180, 360, 12)
                + arc_points(right - width * 0.2, top + g * 0.55, width * 0.2, g * 0.45, 180, 90, 6)
                + [(right, top + g)])
    if gable == 'neck':
        nl, nr = left + width * 0.25, right - width * 0.25
        return [(left, top + g), (left, top + g * 0.75), (nl, top + g * 0.7), (nl, top + g * 0.15)] \
            + arc_points(mid, top + g * 0.15, width * 0.25, g * 0.2, 180, 360, 10) \
            + [(nr, top + g * 0.15), (nr, top + g * 0.7), (right, top + g * 0.75), (right, top + g)]
    return [(left, top + g), (mid, top), (right, top + g)]


def _windows(cv, pal, x, top, width, height, gable, trim):
    w = ink(pal) * 0.7
    g = width * 0.55
    win_w = width * 0.22
    floors = max(1, int((height - g - height * 0.22) / (win_w * 1.9)))
    body_top = top + g
    span = height - g - height * 0.24
    for f in range(floors):
        wy = body_top + span * (f + 0.25) / floors
        for col in (0.27, 0.73):
            wx = x + width * col - win_w / 2
            cv.shape([(wx, wy), (wx + win_w, wy), (wx + win_w, wy + win_w * 1.3), (wx, wy + win_w * 1.3)],
                     pal['glass'], pal[trim], w + 1)
            cv.line(wx + win_w / 2, wy, wx + win_w / 2, wy + win_w * 1.3, max(1, w * 0.8), pal[trim])
    # the attic window with its hoist beam
    ax, ay = x + width / 2, top + g * (0.55 if gable != 'spout' else 0.7)
    cv.blob(ax, ay, win_w * 0.45, win_w * 0.55, pal['glass'], pal[trim], w + 1)
    cv.line(ax, top + g * 0.18, ax, top + g * 0.02 - 2, max(1.5, w * 1.2), pal['outline'])


def house_row(cv, pal, x, ground, houses):
    """Houses side by side: each (width, height, gable, wall colour name)."""
    for width, height, gable, wall in houses:
        canal_house(cv, pal, x, ground, width, height, gable, wall)
        x += width


# ---------------------------------------------------------------- windmill

def windmill(cv, pal, x, ground, size, angle=20):
    w = ink(pal)
    body = [(x - size * 0.28, ground), (x - size * 0.16, ground - size * 0.75),
            (x + size * 0.16, ground - size * 0.75), (x + size * 0.28, ground)]
    cv.shape(body, pal['mill'], pal['outline'], w)
    for f in (0.3, 0.55):
        cv.line(x - size * (0.28 - 0.12 * f), ground - size * 0.75 * f,
                x + size * (0.28 - 0.12 * f), ground - size * 0.75 * f, w, pal['outline'])
    door = rounded_rect_points(x - size * 0.06, ground - size * 0.16, x + size * 0.06, ground + 2, size * 0.06)
    cv.shape(door, pal['door'], pal['outline'], w * 0.8)
    cv.blob(x, ground - size * 0.45, size * 0.045, size * 0.06, pal['glass'], pal['outline'], w * 0.8)
    cap = arc_points(x, ground - size * 0.74, size * 0.2, size * 0.16, 180, 360, 12)
    cv.shape(cap, pal['mill_cap'], pal['outline'], w)
    hub = (x, ground - size * 0.8)
    for i in range(4):
        _sail(cv, pal, hub, size * 0.62, math.radians(angle + i * 90), w)
    cv.blob(hub[0], hub[1], size * 0.04, size * 0.04, pal['outline'], pal['outline'], 0)


def _sail(cv, pal, hub, length, a, w):
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    hx, hy = hub
    cv.line(hx, hy, hx + ux * length, hy + uy * length, max(2, w * 1.2), pal['outline'])
    near, far, breadth = length * 0.2, length * 0.98, length * 0.2
    frame = [(hx + ux * near, hy + uy * near), (hx + ux * far, hy + uy * far),
             (hx + ux * far + nx * breadth, hy + uy * far + ny * breadth),
             (hx + ux * near + nx * breadth, hy + uy * near + ny * breadth)]
    cv.shape(frame, pal['sail'], pal['outline'], w * 0.8)
    for t in (0.4, 0.6, 0.8):
        d = near + (far - near) * t
        cv.line(hx + ux * d, hy + uy * d, hx + ux * d + nx * breadth, hy + uy * d + ny * breadth,
                max(1, w * 0.5), pal['outline'])
    mid = breadth / 2
    cv.line(hx + ux * near + nx * mid, hy + uy * near + ny * mid,
            hx + ux * far + nx * mid, hy + uy * far + ny * mid, max(1, w * 0.5), pal['outline'])


# ---------------------------------------------------------------- tulips

def tulip(cv, pal, x, y, size, colour):
    """A tulip whose flower sits at x, y; the stem runs down `size`."""
    w = ink(pal) * 0.8
    cv.line(x, y, x, y + size, max(1.5, size * 0.1), pal['stem'])
    leaf = [(x, y + size), (x - size * 0.35, y + size * 0.35), (x - size * 0.05, y + size * 0.65)]
    cv.polygon(leaf, pal['stem'])
    r = size * 0.28
    flower = [(x - r, y - r * 1.1), (x - r * 0.45, y - r * 0.5), (x, y - r * 1.25),
              (x + r * 0.45, y - r * 0.5), (x + r, y - r * 1.1), (x + r * 0.95, y + r * 0.2)] \
        + arc_points(x, y + r * 0.1, r * 0.95, r * 0.75, 0, 180, 8)[1:-1] + [(x - r * 0.95, y + r * 0.2)]
    cv.shape(flower, colour, pal['outline'], w)


def tulip_field(cv, pal, x0, x1, horizon, bottom, colours):
    """Stripes of flowers running to the horizon, seen from above."""
    n = len(colours)
    vanish_x = (x0 + x1) / 2
    for i in range(n * 3):
        left = x0 - (x1 - x0) + (x1 - x0) * 3 * i / (n * 3)
        right = x0 - (x1 - x0) + (x1 - x0) * 3 * (i + 1) / (n * 3)
        stripe = [(vanish_x + (left - vanish_x) * 0.08, horizon), (vanish_x + (right - vanish_x) * 0.08, horizon),
                  (right, bottom), (left, bottom)]
        cv.polygon(stripe, pal[colours[i % n]] if i % 2 == 0 else pal['field_green'])


# ---------------------------------------------------------------- bicycle

def bicycle(cv, pal, x, ground, size, frame_colour):
    """An upright Dutch bicycle, its rear wheel centred at x."""
    w = ink(pal)
    r = size * 0.3
    rear, front = (x, ground - r), (x + size * 0.85, ground - r)
    for cx, cy in (rear, front):
        cv.polyline([(cx + r * math.cos(a), cy + r * math.sin(a)) for a in
                     (math.radians(d) for d in range(0, 360, 10))], max(2, w * 1.5), pal['outline'], closed=True)
        for d in range(0, 180, 30):
            a = math.radians(d)
            cv.line(cx - r * math.cos(a), cy - r * math.sin(a), cx + r * math.cos(a), cy + r * math.sin(a),
                    max(0.8, w * 0.35), pal['spoke'])
        cv.blob(cx, cy, size * 0.03, size * 0.03, pal['outline'], pal['outline'], 0)
    crank = (x + size * 0.38, ground - r * 0.95)
    seat = (x + size * 0.28, ground - size * 0.62)
    head = (x + size * 0.75, ground - size * 0.62)
    tube = max(2, w * 1.4)
    for a, b in ((rear, crank), (rear, seat), (seat, crank), (crank, head), (head, front)):
        cv.line(*a, *b, tube + w, pal['outline'])
    for a, b in ((rear, crank), (rear, seat), (seat, crank), (crank, head), (head, front)):
        cv.line(*a, *b, tube, pal[frame_colour])
    cv.line(seat[0] - size * 0.08, seat[1] - size * 0.04, seat[0] + size * 0.06, seat[1] - size * 0.04,
            size * 0.06, pal['outline'])
    cv.polyline([head, (head[0] - size * 0.04, head[1] - size * 0.1), (head[0] - size * 0.16, head[1] - size * 0.12)],
                max(2, w * 1.2), pal['outline'])
    # the mudguard and the chain guard make it a Dutch one
    cv.polyline(arc_points(front[0], front[1], r * 1.1, r * 1.1, 200, 340, 10), max(1.5, w), pal[frame_colour])
    cv.polyline(arc_points(rear[0], rear[1], r * 1.1, r * 1.1, 200, 340, 10), max(1.5, w), pal[frame_colour])
    cv.blob(crank[0], crank[1], size * 0.07, size * 0.07, pal['spoke'], pal['outline'], w * 0.7)


# ---------------------------------------------------------------- tram

def tram(cv, pal, x, ground, length, height):
    """A city tram running to the left, its nose at x."""
    w = ink(pal)
    top = ground - height
    body = rounded_rect_points(x, top, x + length, ground - height * 0.12, height * 0.18)
    cv.shape(body, pal['tram'], pal['outline'], w)
    cv.rect(x + 1, ground - height * 0.42, x + length - 1, ground - height * 0.3, pal['tram_stripe'])
    win_top, win_bottom = top + height * 0.16, top + height * 0.5
    cv.shape(rounded_rect_points(x + height * 0.08, win_top, x + height * 0.35, win_bottom, 3),
             pal['glass'], pal['outline'], w * 0.8)
    n = max(2, int((length - height * 0.5) / (height * 0.36)))
    step = (length - height * 0.5) / n
    for i in range(n):
        wx = x + height * 0.45 + i * step
        cv.shape(rounded_rect_points(wx, win_top, wx + step * 0.78, win_bottom, 2),
                 pal['glass'], pal['outline'], w * 0.8)
    cv.line(x + length * 0.45, top, x + length * 0.4, top - height * 0.22, max(1.5, w), pal['outline'])
    cv.line(x + length * 0.4, top - height * 0.22, x + length * 0.55, top - height * 0.3, max(1.5, w), pal['outline'])
    cv.blob(x + height * 0.12, ground - height * 0.22, height * 0.05, height * 0.05, pal['lamp'], pal['outline'], w * 0.6)
    for wx in (x + length * 0.18, x + length * 0.32, x + length * 0.68, x + length * 0.82):
        cv.blob(wx, ground - height * 0.07, height * 0.08, height * 0.08, pal['outline'], pal['outline'], 0)


# ---------------------------------------------------------------- water

def ripples(cv, pal, x0, x1, y0, y1, colour, spacing=9):
    """Short wave strokes over water."""
    row = 0
    y = y0 + spacing / 2
    while y < y1:
        offset = (row % 2) * spacing * 1.5
        x = x0 + offset
        while x < x1 - spacing:
            cv.polyline(arc_points(x + spacing / 2, y, spacing / 2, 2, 200, 340, 4), max(1, ink(pal) * 0.6), colour)
            x += spacing * 3
        y += spacing
        row += 1


# ---------------------------------------------------------------- seaside

def lighthouse(cv, pal, x, ground, height):
    w = ink(pal)
    base, top = height * 0.14, height * 0.09
    bands = 5
    for i in range(bands):
        y0 = ground - height * 0.8 * i / bands
        y1 = ground - height * 0.8 * (i + 1) / bands
        r0 = base + (top - base) * i / bands
        r1 = base + (top - base) * (i + 1) / bands
        cv.polygon([(x - r0, y0), (x + r0, y0), (x + r1, y1), (x - r1, y1)],
                   pal['tower_red'] if i % 2 == 0 else pal['tower_white'])
    cv.polyline([(x - base, ground), (x - top, ground - height * 0.8), (x + top, ground - height * 0.8),
                 (x + base, ground)], w, pal['outline'])
    lamp_top = ground - height * 0.95
    cv.shape([(x - top, ground - height * 0.8), (x + top, ground - height * 0.8), (x + top, lamp_top),
              (x - top, lamp_top)], pal['beam'], pal['outline'], w)
    cv.shape([(x - top * 1.3, lamp_top), (x, ground - height * 1.04), (x + top * 1.3, lamp_top)],
             pal['tower_red'], pal['outline'], w)
    cv.rect(x - top * 1.4, ground - height * 0.8 - w, x + top * 1.4, ground - height * 0.8 + w, pal['outline'])


def parasol(cv, pal, x, ground, size):
    w = ink(pal)
    top = ground - size
    cv.line(x, top, x + size * 0.08, ground, max(2, w), pal['outline'])
    canopy = arc_points(x, top + size * 0.12, size * 0.55, size * 0.32, 180, 360, 16)
    scallops = []
    for i in range(6, -1, -1):
        sx = x - size * 0.55 + size * 1.1 * i / 6
        scallops.append((sx, top + size * 0.12))
        if i:
            scallops.append((sx - size * 0.55 / 6, top + size * 0.17))
    cv.polygon(canopy + scallops, pal['tower_red'])
    for i in (1, 3, 5):
        a0, a1 = 180 + 180 * i / 6, 180 + 180 * (i + 1) / 6
        wedge = [(x, top - size * 0.2)] + arc_points(x, top + size * 0.12, size * 0.55, size * 0.32, a0, a1, 4)
        cv.polygon(wedge + [(x - size * 0.55 + size * 1.1 * (i + 1) / 6, top + size * 0.14),
                            (x - size * 0.55 + size * 1.1 * i / 6, top + size * 0.14)], pal['tower_white'])
    cv.polyline(canopy + scallops, w, pal['outline'], closed=True)


def waves(cv, pal, x0, x1, y0, y1, colour, spacing=10):
    """Rows of little breaking crests on the sea."""
    for row, y in enumerate(range(int(y0 + spacing / 2), int(y1), spacing)):
        for x in range(int(x0 - spacing + (row % 2) * spacing), int(x1), spacing * 2):
            cv.polyline(arc_points(x + spacing / 2, y + 2, spacing / 2, 3, 200, 330, 5), max(1, ink(pal) * 0.7), colour)


# ---------------------------------------------------------------- night

def moon(cv, pal, x, y, r):
    cv.blob(x, y, r, r, pal['moon'], pal['outline'], ink(pal) * 0.6)
    for dx, dy, cr in ((-0.3, -0.2, 0.22), (0.3, 0.25, 0.16), (0.1, -0.45, 0.1)):
        cv.ellipse(x + dx * r, y + dy * r, cr * r, cr * r, pal['moon_shade'])


def stars(cv, pal, spots):
    for x, y, size in spots:
        cv.rect(x, y - size, x + 1, y + size + 1, pal['star'])
        cv.rect(x - size, y, x + size + 1, y + 1, pal['star'])


# ---------------------------------------------------------------- canal side

def bridge(cv, pal, x0, x1, deck, water, colour):
    """An arched brick bridge over the canal, seen from the side."""
    w = ink(pal)
    span = x1 - x0
    arch = arc_points((x0 + x1) / 2, water, span * 0.32, (water - deck) * 0.72, 360, 180, 16)
    cv.polygon([(x0, water), (x0, deck), (x1, deck), (x1, water)] + arch, pal[colour])
    cv.polyline([(x0, deck), (x1, deck)], w, pal['outline'])
    cv.polyline(arch, w, pal['outline'])
    for px in range(int(x0 + 6), int(x1), 10):
        cv.line(px, deck - 8, px, deck, max(1, w * 0.7), pal['outline'])
    cv.line(x0, deck - 8, x1, deck - 8, max(1, w * 0.8), pal['outline'])


def houseboat(cv, pal, x, waterline, length):
    w = ink(pal)
    h = length * 0.28
    hull = [(x, waterline - h * 0.35), (x + length, waterline - h * 0.35),
            (x + length * 0.95, waterline + h * 0.1), (x + length * 0.05, waterline + h * 0.1)]
    cv.shape(hull, pal['hull'], pal['outline'], w)
    cabin = rounded_rect_points(x + length * 0.12, waterline - h, x + length * 0.82, waterline - h * 0.35, 3)
    cv.shape(cabin, pal['cabin'], pal['outline'], w)
    for i in range(4):
        wx = x + length * (0.18 + i * 0.16)
        cv.shape(rounded_rect_points(wx, waterline - h * 0.85, wx + length * 0.09, waterline - h * 0.55, 1.5),
                 pal['lit_window'], pal['outline'], w * 0.7)
    for i in range(3):
        px = x + length * (0.86 + i * 0.035)
        cv.blob(px, waterline - h * 0.45, length * 0.02, length * 0.035, pal[('tulip_red', 'tulip_yellow', 'tulip_red')[i]],
                pal['outline'], 0)


def cafe_table(cv, pal, x, ground, size):
    w = ink(pal)
    top = ground - size * 0.75
    cv.line(x, top, x, ground - 2, max(2, size * 0.06), pal['outline'])
    cv.line(x - size * 0.25, ground, x + size * 0.25, ground, max(2, size * 0.05), pal['outline'])
    cv.blob(x, top, size * 0.5, size * 0.1, pal['table'], pal['outline'], w)
    # a stroopwafel on a saucer
    cv.blob(x - size * 0.15, top - size * 0.04, size * 0.17, size * 0.04, pal['cup'], pal['outline'], w * 0.8)
    cv.blob(x - size * 0.15, top - size * 0.08, size * 0.13, size * 0.035, pal['waffle'], pal['outline'], w * 0.8)
