"""Vector output for the motifs: a drawing surface with the raster canvas's
calls (polygons, ellipses, round-ended strokes, outlined shapes) that
collects SVG elements instead of samples, so the same drawing code that
paints an icon's pixels also writes it as a scalable image."""

import math

from raster import Canvas


def _number(value):
    text = '%.2f' % value
    return text.rstrip('0').rstrip('.') if '.' in text else text


def _colour(paint):
    if not isinstance(paint, int):
        raise TypeError('vector output takes plain colours only, not %r' % type(paint).__name__)
    return '#%06x' % paint


def _points(points):
    return ' '.join('%s,%s' % (_number(x), _number(y)) for x, y in points)


class SvgCanvas(Canvas):
    """Elements in drawing order, later ones over earlier ones.  The
    outlined shapes (`shape`, `blob`, `limb`) are the raster canvas's own,
    built on the primitives below."""

    def __init__(self, width, height):  # noqa: super().__init__ would allocate samples
        self.width, self.height = width, height
        self.elements = []

    def polygon(self, points, paint):
        self.elements.append('<polygon points="%s" fill="%s"/>' % (_points(points), _colour(paint)))

    def rect(self, x0, y0, x1, y1, paint):
        self.elements.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (
            _number(x0), _number(y0), _number(x1 - x0), _number(y1 - y0), _colour(paint)))

    def ellipse(self, cx, cy, rx, ry, paint, angle=0.0):
        turn = ''
        if angle:
            turn = ' transform="rotate(%s %s %s)"' % (_number(math.degrees(angle)), _number(cx), _number(cy))
        self.elements.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (
            _number(cx), _number(cy), _number(rx), _number(ry), _colour(paint), turn))

    def line(self, x0, y0, x1, y1, width, colour):
        self.polyline([(x0, y0), (x1, y1)], width, colour)

    def polyline(self, points, width, colour, closed=False):
        kind = 'polygon' if closed else 'polyline'
        self.elements.append(
            '<%s points="%s" fill="none" stroke="%s" stroke-width="%s" '
            'stroke-linecap="round" stroke-linejoin="round"/>' % (
                kind, _points(points), _colour(colour), _number(width)))

    def pixel(self, x, y, colour):
        self.rect(x, y, x + 1, y + 1, colour)

    def document(self, size, title):
        """The whole SVG file, shown at `size` pixels unless scaled."""
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s" fill-rule="evenodd">\n'
                '<title>%s</title>\n%s\n</svg>\n' % (
                    size, size, _number(self.width), _number(self.height), title,
                    '\n'.join(self.elements))).encode('utf-8')
