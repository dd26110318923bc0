"""Raster drawing for the editor's pictures and icons.

Owns the canvas (RGB samples, optionally supersampled for smooth edges),
the shape primitives the scenes are built from, a small pixel font, the
reduction of a canvas to a 16- or 256-colour palette, and the writers for
uncompressed BMP (version 3 headers), ICO and PNG files (with an alpha
channel from a supersampled canvas's coverage).  Standard library
only, so the pictures can be regenerated on any machine with Python 3.
"""

import math
import struct
import zlib
from array import array


def rgb(hex_text):
    """'#rrggbb' -> packed 0xRRGGBB."""
    return int(hex_text.lstrip('#'), 16)


def channels(colour):
    return (colour >> 16) & 255, (colour >> 8) & 255, colour & 255


def pack(r, g, b):
    return (int(r) << 16) | (int(g) << 8) | int(b)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    ca, cb = channels(a), channels(b)
    return pack(*(round(x + (y - x) * t) for x, y in zip(ca, cb)))


# ---------------------------------------------------------------- paints

class VerticalGradient:
    """Smooth top-to-bottom blend, in a limited number of bands so the
    256-colour palette keeps room for everything else."""

    def __init__(self, top_y, bottom_y, top_colour, bottom_colour, bands=24):
        self.top_y, self.bottom_y = top_y, bottom_y
        self.top, self.bottom, self.bands = top_colour, bottom_colour, bands

    def span(self, canvas, x0, x1, row):
        y = (row + 0.5) / canvas.scale
        t = (y - self.top_y) / max(1e-9, self.bottom_y - self.top_y)
        t = min(1.0, max(0.0, t))
        t = math.floor(t * self.bands) / max(1, self.bands - 1)
        return array('I', [mix(self.top, self.bottom, min(1.0, t))]) * (x1 - x0)


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


class DitheredGradient:
    """Top-to-bottom blend of two palette colours by ordered dithering, the
    16-colour way of showing a sky that brightens towards the horizon."""

    def __init__(self, top_y, bottom_y, top_colour, bottom_colour):
        self.top_y, self.bottom_y = top_y, bottom_y
        self.top, self.bottom = top_colour, bottom_colour

    def span(self, canvas, x0, x1, row):
        y = (row + 0.5) / canvas.scale
        t = (y - self.top_y) / max(1e-9, self.bottom_y - self.top_y)
        level = min(16, max(0, round(t * 16)))
        bayer_row = BAYER4[row % 4]
        return array('I', (self.bottom if bayer_row[x % 4] < level else self.top
                           for x in range(x0, x1)))


# ---------------------------------------------------------------- canvas

class Canvas:
    """RGB samples at `scale` samples per pixel in each direction.  All
    drawing coordinates are in pixels of the finished picture."""

    def __init__(self, width, height, background, scale=1):
        self.width, self.height, self.scale = width, height, scale
        self.sample_width, self.sample_height = width * scale, height * scale
        self.rows = [array('I', [background]) * self.sample_width
                     for _ in range(self.sample_height)]

    # -- filling

    def _paint_span(self, row, x0, x1, paint):
        x0, x1 = max(0, x0), min(self.sample_width, x1)
        if x1 <= x0:
            return
        if isinstance(paint, int):
            self.rows[row][x0:x1] = array('I', [paint]) * (x1 - x0)
        else:
            self.rows[row][x0:x1] = paint.span(self, x0, x1, row)

    def polygon(self, points, paint):
        """Fill a polygon (even-odd rule), sampling at sample centres."""
        s = self.scale
        pts = [(x * s, y * s) for x, y in points]
        edges = [(pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts))]
        edges = [(a, b) for a, b in edges if a[1] != b[1]]
        if not edges:
            return
        top = max(0, math.floor(min(p[1] for p in pts)))
        bottom = min(self.sample_height, math.ceil(max(p[1] for p in pts)))
        for row in range(top, bottom):
            yc = row + 0.5
            crossings = []
            for (xa, ya), (xb, yb) in edges:
                if (ya <= yc < yb) or (yb <= yc < ya):
                    crossings.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            crossings.sort()
            for left, right in zip(crossings[0::2], crossings[1::2]):
                self._paint_span(row, math.ceil(left - 0.5), math.ceil(right - 0.5), paint)

    def rect(self, x0, y0, x1, y1, paint):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], paint)

    def ellipse(self, cx, cy, rx, ry, paint, angle=0.0):
        self.polygon(ellipse_points(cx, cy, rx, ry, angle, self.scale), paint)

    def line(self, x0, y0, x1, y1, width, colour):
        """A stroke with round ends."""
        self.ellipse(x0, y0, width / 2, width / 2, colour)
        self.ellipse(x1, y1, width / 2, width / 2, colour)
        length = math.hypot(x1 - x0, y1 - y0)
        if length == 0:
            return
        nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny),
                      (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour)

    def polyline(self, points, width, colour, closed=False):
        ends = list(zip(points, points[1:] + points[:1] if closed else points[1:]))
        for (xa, ya), (xb, yb) in ends:
            self.line(xa, ya, xb, yb, width, colour)

    # -- outlined shapes, the cartoon look

    def shape(self, points, fill, outline, width):
        self.polygon(points, fill)
        if width:
            self.polyline(points, width, outline, closed=True)

    def blob(self, cx, cy, rx, ry, fill, outline, width, angle=0.0):
        """An ellipse with an outline of `width` centred on its edge."""
        if width:
            self.ellipse(cx, cy, rx + width / 2, ry + width / 2, outline, angle)
        self.ellipse(cx, cy, max(0.1, rx - width / 2), max(0.1, ry - width / 2), fill, angle)

    def limb(self, points, thickness, fill, outline, width):
        """A bent tube (arm, leg) with an outline all round."""
        self.polyline(points, thickness + 2 * width, outline)
        self.polyline(points, thickness, fill)

    # -- single pixels, for hand-made pixel art

    def pixel(self, x, y, colour):
        s = self.scale
        for row in range(y * s, y * s + s):
            self.rows[row][x * s:x * s + s] = array('I', [colour]) * s



def ellipse_points(cx, cy, rx, ry, angle=0.0, scale=1):
    segments = max(16, min(160, int(math.pi * (rx + ry) * scale / 2)))
    ca, sa = math.cos(angle), math.sin(angle)
    points = []
    for i in range(segments):
        t = 2 * math.pi * i / segments
        x, y = rx * math.cos(t), ry * math.sin(t)
        points.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return points


def arc_points(cx, cy, rx, ry, start_deg, end_deg, steps=16):
    """Points along an elliptic arc; angles in degrees, y pointing down."""
    return [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
            for a in (start_deg + (end_deg - start_deg) * i / steps for i in range(steps + 1))]


def rounded_rect_points(x0, y0, x1, y1, radius):
    r = min(radius, (x1 - x0) / 2, (y1 - y0) / 2)
    return (arc_points(x1 - r, y0 + r, r, r, 270, 360, 6)
            + arc_points(x1 - r, y1 - r, r, r, 0, 90, 6)
            + arc_points(x0 + r, y1 - r, r, r, 90, 180, 6)
            + arc_points(x0 + r, y0 + r, r, r, 180, 270, 6))


# ---------------------------------------------------------------- pixel font
#
# Capitals stand on rows 0-6; lower case has its x-height on rows 2-6 and
# descenders on rows 7-8.  '#' is ink.

GLYPHS = {
    'A': ".###.|#...#|#...#|#####|#...#|#...#|#...#",
    'B': "####.|#...#|#...#|####.|#...#|#...#|####.",
    'C': ".###.|#...#|#....|#....|#....|#...#|.###.",
    'D': "####.|#...#|#...#|#...#|#...#|#...#|####.",
    'E': "#####|#....|#....|####.|#....|#....|#####",
    'F': "#####|#....|#....|####.|#....|#....|#....",
    'G': ".###.|#...#|#....|#.###|#...#|#...#|.####",
    'H': "#...#|#...#|#...#|#####|#...#|#...#|#...#",
    'I': "###|.#.|.#.|.#.|.#.|.#.|###",
    'J': "..###|...#.|...#.|...#.|#..#.|#..#.|.##..",
    'K': "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#",
    'L': "#....|#....|#....|#....|#....|#....|#####",
    'M': "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#",
    'N': "#...#|##..#|#.#.#|#..##|#...#|#...#|#...#",
    'O': ".###.|#...#|#...#|#...#|#...#|#...#|.###.",
    'P': "####.|#...#|#...#|####.|#....|#....|#....",
    'Q': ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#",
    'R': "####.|#...#|#...#|####.|#.#..|#..#.|#...#",
    'S': ".####|#....|#....|.###.|....#|....#|####.",
    'T': "#####|..#..|..#..|..#..|..#..|..#..|..#..",
    'U': "#...#|#...#|#...#|#...#|#...#|#...#|.###.",
    'V': "#...#|#...#|#...#|#...#|.#.#.|.#.#.|..#..",
    'W': "#...#|#...#|#...#|#.#.#|#.#.#|##.##|#...#",
    'X': "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#",
    'Y': "#...#|#...#|.#.#.|..#..|..#..|..#..|..#..",
    'Z': "#####|....#|...#.|..#..|.#...|#....|#####",
    'a': ".....|.....|.###.|....#|.####|#...#|.####",
    'b': "#....|#....|####.|#...#|#...#|#...#|####.",
    'c': "....|....|.###|#...|#...|#...|.###",
    'd': "....#|....#|.####|#...#|#...#|#...#|.####",
    'e': ".....|.....|.###.|#...#|#####|#....|.###.",
    'f': "..##|.#..|####|.#..|.#..|.#..|.#..",
    'g': ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###.",
    'h': "#....|#....|####.|#...#|#...#|#...#|#...#",
    'i': "#|.|#|#|#|#|#",
    'j': "...#|....|..##|...#|...#|...#|...#|#..#|.##.",
    'k': "#...|#...|#..#|#.#.|##..|#.#.|#..#",
    'l': "##|.#|.#|.#|.#|.#|.#",
    'm': ".....|.....|##.#.|#.#.#|#.#.#|#.#.#|#.#.#",
    'n': ".....|.....|####.|#...#|#...#|#...#|#...#",
    'o': ".....|.....|.###.|#...#|#...#|#...#|.###.",
    'p': ".....|.....|####.|#...#|#...#|#...#|####.|#....|#....",
    'q': ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#",
    'r': "....|....|#.##|##..|#...|#...|#...",
    's': ".....|.....|.####|#....|.###.|....#|####.",
    't': ".#..|.#..|####|.#..|.#..|.#..|..##",
    'u': ".....|.....|#...#|#...#|#...#|#...#|.####",
    'v': ".....|.....|#...#|#...#|#...#|.#.#.|..#..",
    'w': ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#.",
    'x': ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#",
    'y': ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###.",
    'z': ".....|.....|#####|...#.|..#..|.#...|#####",
    'â': "..#..|.#.#.|.###.|....#|.####|#...#|.####",
    'è': ".#...|..#..|.###.|#...#|#####|#....|.###.",
    'é': "...#.|..#..|.###.|#...#|#####|#....|.###.",
    'ù': ".#...|..#..|#...#|#...#|#...#|#...#|.####",
    '0': ".###.|#...#|#..##|#.#.#|##..#|#...#|.###.",
    '1': "..#..|.##..|..#..|..#..|..#..|..#..|.###.",
    '2': ".###.|#...#|....#|...#.|..#..|.#...|#####",
    '3': "####.|....#|....#|.###.|....#|....#|####.",
    '4': "...#.|..##.|.#.#.|#..#.|#####|...#.|...#.",
    '5': "#####|#....|####.|....#|....#|#...#|.###.",
    '6': ".###.|#....|#....|####.|#...#|#...#|.###.",
    '7': "#####|....#|...#.|..#..|.#...|.#...|.#...",
    '8': ".###.|#...#|#...#|.###.|#...#|#...#|.###.",
    '9': ".###.|#...#|#...#|.####|....#|....#|.###.",
    '!': "#|#|#|#|#|.|#",
    '?': ".###.|#...#|....#|...#.|..#..|.....|..#..",
    '.': ".|.|.|.|.|.|#",
    ',': ".|.|.|.|.|.|#|#",
    "'": "#|#",
    '-': "...|...|...|###",
    ' ': "...",
}

FONT_HEIGHT = 9
LINE_HEIGHT = 10


def glyph_rows(char):
    rows = GLYPHS[char].split('|')
    return rows + [''] * (FONT_HEIGHT - len(rows))


def text_width(text, size=1):
    widths = [len(glyph_rows(c)[0]) for c in text]
    return (sum(widths) + max(0, len(widths) - 1)) * size


def text_cells(text, size=1):
    """Top-left corners of the inked font pixels, relative to the text's
    own top-left corner."""
    cells, x = [], 0
    for char in text:
        rows = glyph_rows(char)
        for y, row in enumerate(rows):
            cells.extend((x + gx * size, y * size) for gx, c in enumerate(row) if c == '#')
        x += (len(rows[0]) + 1) * size
    return cells


def draw_text(canvas, x, y, text, colour, size=1, outline=None, outline_width=1, shadow=None):
    """Pixel text with its top-left corner at x, y; `size` pixels per font
    pixel, optionally ringed with an outline and offset by a drop shadow."""
    cells = text_cells(text, size)
    if shadow:
        colour_s, dx, dy = shadow
        ring = outline_width if outline is not None else 0
        for cx, cy in cells:
            canvas.rect(x + cx - ring + dx, y + cy - ring + dy,
                        x + cx + size + ring + dx, y + cy + size + ring + dy, colour_s)
    if outline is not None:
        for cx, cy in cells:
            canvas.rect(x + cx - outline_width, y + cy - outline_width,
                        x + cx + size + outline_width, y + cy + size + outline_width, outline)
    for cx, cy in cells:
        canvas.rect(x + cx, y + cy, x + cx + size, y + cy + size, colour)


def draw_text_centred(canvas, centre_x, y, lines, colour, size=1, **style):
    for i, line in enumerate(lines):
        draw_text(canvas, round(centre_x - text_width(line, size) / 2),
                  y + i * LINE_HEIGHT * size, line, colour, size, **style)


# ---------------------------------------------------------------- palettes

class Picture:
    """A finished indexed picture: rows of palette indices, top row first."""

    def __init__(self, width, height, palette, rows, bits):
        self.width, self.height = width, height
        self.palette, self.rows, self.bits = palette, rows, bits


def downsample(canvas):
    s = canvas.scale
    if s == 1:
        return [list(r) for r in canvas.rows]
    out = []
    area = s * s
    for y in range(canvas.height):
        band = canvas.rows[y * s:(y + 1) * s]
        row = []
        for x in range(canvas.width):
            r = g = b = 0
            for sample_row in band:
                for c in sample_row[x * s:(x + 1) * s]:
                    r += c >> 16
                    g += (c >> 8) & 255
                    b += c & 255
            row.append(pack(round(r / area), round(g / area), round(b / area)))
        out.append(row)
    return out


def exact_picture(canvas, palette):
    """16-colour pictures are drawn in their palette's colours only; any
    other colour is a mistake in the drawing code."""
    index = {c: i for i, c in enumerate(palette)}
    pixels = downsample(canvas)
    stray = {c for row in pixels for c in row} - set(index)
    if stray:
        raise ValueError('colours outside the palette: ' + ', '.join('#%06x' % c for c in sorted(stray)))
    rows = [bytes(index[c] for c in row) for row in pixels]
    return Picture(canvas.width, canvas.height, list(palette), rows, 4 if len(palette) <= 16 else 8)


def reduced_picture(canvas, colours=256):
    """Reduce a smooth-edged canvas to at most `colours` colours: exact when
    it already has so few, else median cut refined by a few rounds of
    nearest-centre averaging."""
    pixels = downsample(canvas)
    counts = {}
    for row in pixels:
        for c in row:
            counts[c] = counts.get(c, 0) + 1
    if len(counts) <= colours:
        palette = sorted(counts)
    else:
        palette = refine(median_cut(counts, colours), counts)
    nearest = nearest_index_map(palette, counts)
    rows = [bytes(nearest[c] for c in row) for row in pixels]
    return Picture(canvas.width, canvas.height, palette, rows, 8)


def median_cut(counts, colours):
    boxes = [[(channels(c), n) for c, n in counts.items()]]
    while len(boxes) < colours:
        splittable = [b for b in boxes if len(b) > 1]
        if not splittable:
            break
        box = max(splittable, key=lambda b: box_range(b) * sum(n for _, n in b))
        boxes.remove(box)
        axis = max(range(3), key=lambda a: max(c[a] for c, _ in box) - min(c[a] for c, _ in box))
        box.sort(key=lambda item: item[0][axis])
        half, seen = sum(n for _, n in box) / 2, 0
        for cut, (_, n) in enumerate(box):
            seen += n
            if seen >= half:
                break
        cut = min(max(cut + 1, 1), len(box) - 1)
        boxes += [box[:cut], box[cut:]]
    return [box_mean(b) for b in boxes]


def box_range(box):
    return max(max(c[a] for c, _ in box) - min(c[a] for c, _ in box) for a in range(3))


def box_mean(box):
    total = sum(n for _, n in box)
    return pack(*(round(sum(c[a] * n for c, n in box) / total) for a in range(3)))


def refine(palette, counts, rounds=3):
    for _ in range(rounds):
        nearest = nearest_index_map(palette, counts)
        sums = [[0, 0, 0, 0] for _ in palette]
        for c, n in counts.items():
            acc = sums[nearest[c]]
            r, g, b = channels(c)
            acc[0] += r * n
            acc[1] += g * n
            acc[2] += b * n
            acc[3] += n
        palette = [pack(*(round(v / s[3]) for v in s[:3])) if s[3] else p
                   for s, p in zip(sums, palette)]
    return palette


def nearest_index_map(palette, counts):
    split = [channels(p) for p in palette]
    nearest = {}
    for c in counts:
        r, g, b = channels(c)
        nearest[c] = min(range(len(split)),
                         key=lambda i: (split[i][0] - r) ** 2 * 3 + (split[i][1] - g) ** 2 * 4
                         + (split[i][2] - b) ** 2 * 2)
    return nearest


# ---------------------------------------------------------------- files

def _bitmap_rows(picture, rows):
    """Pixel rows bottom-up, packed at the picture's depth, each padded to
    a multiple of four bytes."""
    out = bytearray()
    for row in reversed(rows):
        if picture.bits == 4:
            padded = list(row) + [0] * (len(row) % 2)
            packed = bytes((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))
        else:
            packed = bytes(row)
        out += packed + b'\0' * (-len(packed) % 4)
    return bytes(out)


def _palette_bytes(picture):
    entries = 1 << picture.bits
    palette = list(picture.palette) + [0] * (entries - len(picture.palette))
    return b''.join(struct.pack('<BBBB', c & 255, (c >> 8) & 255, c >> 16, 0) for c in palette)


def _info_header(picture, height, image_size):
    # BITMAPINFOHEADER: BI_RGB, 72 dpi, the whole palette in use.
    return struct.pack('<IiiHHIIiiII', 40, picture.width, height, 1, picture.bits,
                       0, image_size, 2835, 2835, 1 << picture.bits, 0)


def bmp_bytes(picture):
    pixels = _bitmap_rows(picture, picture.rows)
    palette = _palette_bytes(picture)
    offset = 14 + 40 + len(palette)
    return (struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
            + _info_header(picture, picture.height, len(pixels)) + palette + pixels)


def ico_bytes(images):
    """images: (Picture, mask) pairs, mask rows of booleans, True where the
    icon is transparent."""
    blobs = []
    for picture, mask in images:
        xor = _bitmap_rows(picture, picture.rows)
        and_mask = bytearray()
        for row in reversed(mask):
            bits = bytearray((picture.width + 7) // 8)
            for x, clear in enumerate(row):
                if clear:
                    bits[x // 8] |= 0x80 >> (x % 8)
            and_mask += bits + b'\0' * (-len(bits) % 4)
        blobs.append(_info_header(picture, picture.height * 2, len(xor) + len(and_mask))
                     + _palette_bytes(picture) + xor + bytes(and_mask))
    offset = 6 + 16 * len(images)
    directory = b''
    for (picture, _), blob in zip(images, blobs):
        directory += struct.pack('<BBBBHHII', picture.width % 256, picture.height % 256,
                                 len(picture.palette) % 256, 0, 1, picture.bits, len(blob), offset)
        offset += len(blob)
    return struct.pack('<HHH', 0, 1, len(images)) + directory + b''.join(blobs)


def png_bytes(picture, mask):
    """An RGBA PNG of an indexed picture; masked pixels fully transparent."""
    return rgba_png_bytes(picture.width, picture.height,
                          [[channels(picture.palette[index]) + (0 if clear else 255,)
                            for index, clear in zip(row, clear_row)]
                           for row, clear_row in zip(picture.rows, mask)])


def coverage(canvas, key):
    """Rows of (r, g, b, a) pixels of a supersampled canvas drawn on the
    colour `key`: a pixel's alpha is the share of its samples that were
    drawn on, its colour the mean of those samples."""
    s = canvas.scale
    out = []
    for y in range(canvas.height):
        band = canvas.rows[y * s:(y + 1) * s]
        row = []
        for x in range(canvas.width):
            samples = [c for sample_row in band for c in sample_row[x * s:(x + 1) * s] if c != key]
            if not samples:
                row.append((0, 0, 0, 0))
                continue
            n = len(samples)
            row.append((round(sum(c >> 16 for c in samples) / n),
                        round(sum((c >> 8) & 255 for c in samples) / n),
                        round(sum(c & 255 for c in samples) / n),
                        round(255 * n / (s * s))))
        out.append(row)
    return out


def rgba_png_bytes(width, height, rows):
    """A PNG of rows of (r, g, b, a) pixels."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))

    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))
