"""The nine toolbar buttons drawn again at twice the size (32x30), for
screens scaled to 150% and 200%.  Same motifs, palette and light grey
button face as the 16x15 pixel art, with the finer lines and the detail
that the larger grid has room for; edges stay hard, since the toolbar
masks the button face by its exact colour, which therefore stands only
where the bar is to show through."""

import math

from raster import Canvas, Picture, exact_picture
from pixel_art import CLASSIC, TOOLBAR_LEGEND

WIDTH, HEIGHT = 32, 30
INK = {letter: int(hex_text[1:], 16) for letter, hex_text in TOOLBAR_LEGEND.items()}
FACE, BLACK, WHITE, GREY = INK['.'], INK['k'], INK['w'], INK['g']


class Grid(Canvas):
    """A button canvas addressed by whole pixels: boxes and lines include
    both end points."""

    def __init__(self):
        super().__init__(WIDTH, HEIGHT, FACE)

    def box(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1 + 1, y1 + 1, colour)

    def frame(self, x0, y0, x1, y1, outline, fill=None):
        self.box(x0, y0, x1, y1, outline)
        if fill is not None:
            self.box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)

    def stroke(self, x0, y0, x1, y1, colour):
        """A one-pixel line, Bresenham's way."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x1 > x0 else -1), (1 if y1 > y0 else -1)
        err = dx + dy
        while True:
            self.pixel(x0, y0, colour)
            if (x0, y0) == (x1, y1):
                return
            twice = 2 * err
            if twice >= dy:
                err += dy
                x0 += sx
            if twice <= dx:
                err += dx
                y0 += sy

    def path(self, points, colour, closed=False):
        ends = points + points[:1] if closed else points
        for (xa, ya), (xb, yb) in zip(ends, ends[1:]):
            self.stroke(xa, ya, xb, yb, colour)

    def text_lines(self, x0, x1, rows, colour):
        """Rows of a page's text: short dark lines at the given heights and
        lengths, starting at x0 and never past x1."""
        for y, length in rows:
            self.box(x0, y, min(x1, x0 + length - 1), y, colour)


def page(g, x0, y0, x1, y1, fold):
    """A sheet with its top right corner folded over by `fold` pixels."""
    g.polygon([(x0, y0), (x1 + 1 - fold, y0), (x1 + 1, y0 + fold), (x1 + 1, y1 + 1), (x0, y1 + 1)], BLACK)
    g.polygon([(x0 + 1, y0 + 1), (x1 + 1 - fold, y0 + 1), (x1, y0 + fold), (x1, y1), (x0 + 1, y1)], WHITE)
    corner = x1 - fold + 1
    g.path([(corner, y0), (corner, y0 + fold), (x1, y0 + fold)], BLACK, closed=True)


def new_button():
    g = Grid()
    page(g, 6, 1, 26, 28, 7)
    g.box(27, 9, 27, 28, GREY)
    g.box(7, 29, 27, 29, GREY)
    return g


def open_button():
    g = Grid()
    yellow, olive = INK['y'], INK['o']
    # the folder's back with its tab
    g.polygon([(1, 9), (8, 9), (10, 11), (22, 11), (22, 17), (5, 17), (1, 27)], BLACK)
    g.polygon([(2, 10), (7.6, 10), (9.6, 12), (21, 12), (21, 16.5), (4.5, 16.5), (2, 23)], yellow)
    g.box(2, 10, 2, 24, olive)
    g.box(3, 10, 7, 10, WHITE)
    # the open front flap
    g.polygon([(6, 16), (30, 16), (23, 28), (0, 28)], BLACK)
    g.polygon([(7, 17), (28.3, 17), (22.4, 27), (1.7, 27)], yellow)
    g.stroke(7, 18, 2, 26, WHITE)
    # the arrow swinging open over the top
    g.path([(17, 5), (19, 3), (21, 2), (24, 2), (26, 3), (28, 5)], BLACK)
    g.path([(17, 6), (19, 4), (21, 3), (24, 3), (26, 4), (28, 6)], BLACK)
    g.polygon([(25, 6), (31, 6), (31, 12)], BLACK)
    return g


def save_button():
    g = Grid()
    navy = INK['n']
    g.polygon([(2, 1), (29, 1), (30, 2), (30, 29), (4, 29), (2, 27)], BLACK)
    g.polygon([(3, 2), (29, 2), (29, 28), (4.4, 28), (3, 26.6)], navy)
    # the label, with its lines of text
    g.frame(7, 2, 24, 15, BLACK, WHITE)
    g.text_lines(10, 21, [(6, 11), (9, 8), (12, 10)], BLACK)
    # the metal shutter with its window
    g.frame(8, 19, 25, 28, BLACK, GREY)
    g.box(11, 21, 15, 26, navy)
    g.box(9, 20, 24, 20, WHITE)
    return g


def cut_button():
    g = Grid()
    red = INK['r']
    # the blades cross at the pivot, each running on into the other side's handle
    for side in (-1, 1):
        g.line(15.5 + side * 8.5, 2, 15.5 - side * 2.5, 18, 3.2, BLACK)
    g.box(15, 12, 16, 13, GREY)
    # the handles: red rings
    for cx in (9, 22):
        g.ellipse(cx, 23, 6.2, 5.7, red)
        g.ellipse(cx, 23, 3.6, 3.1, FACE)
    return g


def copy_button():
    g = Grid()
    navy = INK['n']
    page(g, 2, 1, 17, 22, 5)
    g.text_lines(5, 14, [(8, 8), (11, 10), (14, 7), (17, 9)], BLACK)
    g.polygon([(12, 8), (25, 8), (30, 13), (30, 29), (12, 29)], navy)
    g.polygon([(13, 9), (24.6, 9), (29, 13.4), (29, 28), (13, 28)], WHITE)
    g.path([(24, 8), (24, 13), (29, 13)], navy)
    g.text_lines(15, 27, [(16, 11), (19, 9), (22, 12), (25, 8)], navy)
    return g


def paste_button():
    g = Grid()
    olive = INK['o']
    # the clipboard and its clip
    g.frame(2, 3, 25, 28, BLACK, olive)
    g.frame(8, 1, 19, 6, BLACK, GREY)
    g.box(10, 0, 17, 0, BLACK)
    g.box(10, 3, 17, 3, WHITE)
    g.box(3, 7, 24, 7, INK['m'])
    # the sheet being pasted
    page(g, 13, 11, 30, 29, 5)
    g.text_lines(16, 27, [(18, 10), (21, 8), (24, 11), (27, 9)], BLACK)
    return g


def print_button():
    g = Grid()
    # the paper coming in at the top
    g.frame(8, 1, 23, 11, BLACK, WHITE)
    g.text_lines(11, 20, [(4, 8), (7, 6)], BLACK)
    # the printer's body
    g.polygon([(4, 10), (27, 10), (31, 14), (31, 22), (0, 22), (0, 14)], BLACK)
    g.polygon([(4.5, 11), (26.5, 11), (30, 14.5), (30, 21), (1, 21), (1, 14.5)], WHITE)
    g.box(1, 16, 30, 21, GREY)
    g.box(23, 17, 24, 18, INK['y'])
    g.box(26, 17, 27, 18, INK['l'])
    # the printed sheet coming out
    g.frame(5, 22, 26, 29, BLACK, WHITE)
    g.text_lines(8, 23, [(24, 14), (26, 10)], BLACK)
    return g


def about_button():
    g = Grid()
    blue = INK['b']
    hook = [(16 + 6 * math.cos(math.radians(a)), 9 + 5.5 * math.sin(math.radians(a)))
            for a in range(190, 415, 15)] + [(16, 18)]
    g.polyline(hook, 7, BLACK)
    g.ellipse(16, 26, 3.5, 3.5, BLACK)
    g.polyline(hook, 4.2, blue)
    g.ellipse(16, 26, 2.1, 2.1, blue)
    return g


# 'ABC' in bold capitals, eight pixels wide and nine high.
LETTERS = (
    ("..####..", ".######.", "##....##", "##....##", "########", "########", "##....##", "##....##", "##....##"),
    ("######..", "#######.", "##....##", "#######.", "#######.", "##....##", "##....##", "#######.", "######.."),
    ("..######", ".#######", "##......", "##......", "##......", "##......", "##......", ".#######", "..######"),
)


def spelling_button():
    g = Grid()
    for i, letter in enumerate(LETTERS):
        for y, row in enumerate(letter):
            for x, ink in enumerate(row):
                if ink == '#':
                    g.pixel(2 + 10 * i + x, 1 + y, BLACK)
    g.polygon([(6, 19), (9, 16), (14, 21), (25, 11), (28, 14), (14, 27)], INK['r'])
    return g


BUTTONS = [new_button, open_button, save_button, cut_button, copy_button, paste_button,
           print_button, about_button, spelling_button]


def toolbar_strip():
    """The nine 32x30 button images side by side."""
    pictures = [exact_picture(draw(), CLASSIC) for draw in BUTTONS]
    rows = [b''.join(p.rows[y] for p in pictures) for y in range(HEIGHT)]
    return Picture(WIDTH * len(pictures), HEIGHT, CLASSIC, rows, 4)
