#!/usr/bin/env python3
"""Generates the editor's pictures and icons.

Run from anywhere: `python3 res/pictures/make_pictures.py`.  Writes the
toolbar strip, the About picture and the splash pictures into this folder,
and icons 128 and 129 and the desktop icons into ../icons.  The output is
the same on every run, so `make_pictures.py --check` can tell whether the
committed files are what the script makes, and checks their headers.
"""

import math
import os
import struct
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches

import motifs as m  # noqa: E402
import pixel_art  # noqa: E402
from raster import (Canvas, DitheredGradient, VerticalGradient, draw_text, mix,  # noqa: E402
                    bmp_bytes, exact_picture, ico_bytes, png_bytes, reduced_picture, rgb,
                    text_width)

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.join(HERE, '..', 'icons')


# ---------------------------------------------------------------- palettes

def named(colours, **names):
    """A scene palette: the picture's colours by hex value, looked up by
    the names the motifs use."""
    pal = {name: rgb(value) for name, value in colours.items()}
    for name, value in names.items():
        if isinstance(value, str) and value not in colours:
            raise KeyError('%s: no colour %r in this palette' % (name, value))
        pal[name] = pal[value] if isinstance(value, str) else value
    pal['colours'] = [rgb(c) for c in colours.values()]
    return pal


DAY16 = {
    'black': '#000000', 'white': '#ffffff', 'skin': '#ffc898', 'salmon': '#f08060',
    'yellow': '#ffd820', 'orange': '#ff7c00', 'red': '#e02424', 'darkred': '#901c1c',
    'sky': '#4a9cf0', 'lightsky': '#b4dcff', 'navy': '#203c98', 'green': '#44b044',
    'darkgreen': '#1c6c2c', 'brown': '#7a4a22', 'grey': '#7c7c8c', 'lightgrey': '#c8c8d0',
}

FIGURE16 = dict(outline='black', skin='skin', eye='white', nose='salmon', mouth='darkred',
                tongue='salmon', hair='yellow', shirt='orange', collar='white', belt='brown',
                trousers='navy', clog='yellow', clog_shade='brown', bubble='white',
                bubble_text='black', cheek=None, shine=None)


def day16(**extra):
    names = dict(FIGURE16, cloud='white', cloud_edge='lightsky', sun='yellow', sun_ray='orange',
                 mill='brown', mill_cap='grey', door='darkred', glass='navy', sail='white',
                 stem='darkgreen', tulip_red='red', field_green='green', trim='white',
                 spoke='grey', ink_width=2)
    names.update(extra)
    return named(DAY16, **names)


# ---------------------------------------------------------------- About box

def hills(cv, colour, top, wave, period, phase=0.0):
    w, h = cv.width, cv.height
    edge = [(x, top - wave * math.sin(x / period + phase)) for x in range(0, w + 8, 6)]
    cv.polygon(edge + [(w, h), (0, h)], colour)


def about_picture():
    """Picture 130: Flerp by the windmill over the program's name."""
    pal = day16()
    w, h = 221, 217
    cv = Canvas(w, h, pal['sky'])
    cv.rect(0, 0, w, 150, DitheredGradient(10, 140, pal['sky'], pal['lightsky']))
    m.cloud(cv, pal, 185, 28, 30)
    m.cloud(cv, pal, 120, 16, 20)
    hills(cv, pal['green'], 140, 10, 40)
    m.windmill(cv, pal, 48, 148, 120, angle=25)
    for i, x in enumerate(range(8, 221, 14)):
        m.tulip(cv, pal, x, 168 + (i % 2) * 5, 14, pal[('red', 'yellow', 'orange')[i % 3]])
    mouth = m.flerp(cv, pal, 150, 176, 120, m.WAVE)
    m.bubble_fitting(cv, pal, 72, 40, (mouth[0] - 20, mouth[1] - 6), ['Auke!'], size=3)
    title = 'Rarideve'
    draw_text(cv, (w - text_width(title, 4)) // 2, 181, title, pal['orange'], 4,
              outline=pal['outline'], outline_width=2, shadow=(pal['navy'], 2, 2))
    return exact_picture(cv, pal['colours'])


# ---------------------------------------------------------------- splash pictures

FIGURE256 = dict(outline='#1c1a28', skin='#ffcf9e', eye='#ffffff', nose='#f27c64',
                 mouth='#8a1824', tongue='#f2767a', hair='#ffd030', shirt='#ff7a00',
                 collar='#ffffff', belt='#6b3f1d', trousers='#2b4ba6', clog='#f6c445',
                 clog_shade='#9a6a2a', bubble='#ffffff', bubble_text='#1c1a28',
                 cheek='#ffa48c', shine='#fff2e6')


def smooth(**names):
    """A palette for the smooth-edged 256-colour pictures."""
    pal = {k: rgb(v) for k, v in dict(FIGURE256, **names).items() if isinstance(v, str)}
    pal.update({k: v for k, v in names.items() if not isinstance(v, str)})
    return pal


STREET = dict(cloud='#ffffff', cloud_edge='#a8cff0', sun='#ffe040', sun_ray='#ffb020',
              glass='#2c3a5c', trim='#ffffff', door='#5a2a18', brick='#a8442e',
              umber='#6e3a24', cream='#eadcb4', sage='#6c8a72', ochre='#d6a044',
              slate='#4e5e80', stone='#8e8e98', cobble='#b4a488', water='#2f6fb6',
              water_deep='#1b3f7a', water_light='#8cc4f0', bike_red='#c8202c', spoke='#9090a0',
              ink_width=1.6)


def canal_picture():
    """Picture 135: the canal houses, the wide splash."""
    pal = smooth(**STREET)
    w, h = 297, 189
    cv = Canvas(w, h, pal['water'], scale=3)
    cv.rect(0, 0, w, 112, VerticalGradient(0, 112, rgb('#4aa2f4'), rgb('#d4eeff')))
    m.sun(cv, pal, 40, 26, 13)
    m.cloud(cv, pal, 110, 20, 22)
    m.cloud(cv, pal, 265, 30, 18)
    houses = [(30, 80, 'step', 'brick'), (26, 70, 'bell', 'cream'), (32, 88, 'neck', 'umber'),
              (28, 74, 'spout', 'sage'), (30, 84, 'step', 'ochre'), (26, 68, 'bell', 'slate'),
              (32, 86, 'neck', 'brick'), (28, 72, 'spout', 'cream'), (30, 82, 'step', 'umber'),
              (26, 76, 'bell', 'sage')]
    quay = 112
    m.house_row(cv, pal, -6, quay, houses)
    cv.rect(0, quay, w, quay + 4, pal['stone'])
    cv.line(0, quay + 4, w, quay + 4, 1.2, pal['outline'])
    cv.rect(0, quay + 4, w, 160, VerticalGradient(quay + 4, 160, pal['water'], pal['water_deep'], 8))
    _reflections(cv, pal, -6, quay + 4, houses)
    m.ripples(cv, pal, 0, w, quay + 8, 158, pal['water_light'], spacing=8)
    cv.rect(0, 158, w, h, pal['cobble'])
    cv.line(0, 158, w, 158, 1.6, pal['outline'])
    for x in range(0, w, 12):
        for row, y in enumerate(range(164, h, 7)):
            cv.line(x + (row % 2) * 6, y, x + (row % 2) * 6 + 8, y, 1, rgb('#998a70'))
    m.bicycle(cv, pal, 160, 170, 44, 'bike_red')
    mouth = m.flerp(cv, pal, 245, 185, 118, m.Pose(left_hand=(-24, -10), gaze=(-1, 0)))
    m.bubble_fitting(cv, pal, 170, 10, (mouth[0] - 16, mouth[1] - 6), ['Watâh!'], size=3)
    draw_text(cv, 10, 165, 'Flerpomaat', pal['shirt'], 2, outline=pal['outline'], outline_width=1)
    return reduced_picture(cv)


def _reflections(cv, pal, x, top, houses):
    """Each house mirrored in the canal as wavering bands of its colour."""
    for width, height, _, wall in houses:
        tint = mix(pal[wall], pal['water_deep'], 0.5)
        for y in range(top, round(top + height * 0.45), 3):
            sway = (y * 7) % 5 - 2
            cv.rect(x + 2 + sway, y, x + width - 2 + sway, y + 2, tint)
        x += width


PORTRAIT = (222, 300)


def tulip_picture():
    """Picture 136: tulip fields under a windmill."""
    pal = day16()
    w, h = PORTRAIT
    cv = Canvas(w, h, pal['sky'])
    cv.rect(0, 0, w, 180, DitheredGradient(20, 170, pal['sky'], pal['lightsky']))
    m.sun(cv, pal, 190, 34, 14)
    m.cloud(cv, pal, 60, 150, 22)
    hills(cv, pal['darkgreen'], 164, 3, 25)
    m.windmill(cv, pal, 160, 170, 118, angle=10)
    m.tulip_field(cv, pal, 0, w, 172, h, ['red', 'yellow', 'orange', 'white'])
    for i, x in enumerate(range(6, w, 18)):
        m.tulip(cv, pal, x + (i % 2) * 4, 268 + (i % 3) * 5, 18, pal[('red', 'yellow', 'orange')[i % 3]])
    pose = m.Pose(right_hand=(16, -14), right_item=m.tulip_in_hand, gaze=(1, -1))
    mouth = m.flerp(cv, pal, 78, 290, 160, pose)
    m.bubble_fitting(cv, pal, 62, 70, (mouth[0] - 4, mouth[1] - 38), ['Supâh!'], size=3)
    return exact_picture(cv, pal['colours'])


def bicycle_picture():
    """Picture 137: off on the bicycle along the canal houses."""
    pal = day16(brick='darkred', umber='brown', cream='white', sage='green', ochre='orange',
                slate='grey', bike_red='red', glass='navy', door='brown')
    w, h = PORTRAIT
    cv = Canvas(w, h, pal['sky'])
    cv.rect(0, 0, w, 160, DitheredGradient(0, 150, pal['sky'], pal['lightsky']))
    m.cloud(cv, pal, 170, 30, 24)
    houses = [(34, 100, 'step', 'brick'), (30, 86, 'bell', 'cream'), (36, 112, 'neck', 'umber'),
              (30, 92, 'spout', 'ochre'), (34, 104, 'step', 'slate'), (30, 88, 'bell', 'brick'),
              (36, 100, 'neck', 'cream')]
    m.house_row(cv, pal, -10, 176, houses)
    cv.rect(0, 176, w, 186, pal['lightgrey'])
    cv.line(0, 186, w, 186, 2, pal['black'])
    cv.rect(0, 187, w, h, pal['grey'])
    cv.rect(0, 232, w, 236, pal['white'])
    m.bicycle(cv, pal, 124, 286, 84, 'bike_red')
    pose = m.Pose(right_hand=(22, 4), gaze=(1, -1))
    mouth = m.flerp(cv, pal, 74, 292, 158, pose)
    m.bubble_fitting(cv, pal, 150, 84, (mouth[0] + 22, mouth[1] - 24), ['Ik gaat!'], size=3)
    return exact_picture(cv, pal['colours'])


def tram_picture():
    """Picture 138: waiting at the tram stop."""
    pal = smooth(**STREET, tram='#f4f4f0', tram_stripe='#2a62c0', lamp='#fff0a0',
                 street='#8a8a94', kerb='#c4c4cc', rail='#5c5c66')
    w, h = PORTRAIT
    cv = Canvas(w, h, pal['street'], scale=3)
    cv.rect(0, 0, w, 190, VerticalGradient(0, 190, rgb('#58a8f6'), rgb('#d8f0ff')))
    m.cloud(cv, pal, 170, 40, 26)
    m.cloud(cv, pal, 40, 24, 16)
    houses = [(36, 118, 'neck', 'umber'), (32, 100, 'step', 'cream'), (38, 126, 'bell', 'brick'),
              (32, 104, 'spout', 'slate'), (36, 120, 'step', 'ochre'), (34, 108, 'neck', 'sage'),
              (30, 96, 'bell', 'brick')]
    m.house_row(cv, pal, -14, 196, houses)
    cv.rect(0, 196, w, 204, pal['kerb'])
    cv.line(0, 204, w, 204, 1.4, pal['outline'])
    for y in (262, 276):
        cv.line(0, y, w, y, 2.4, pal['rail'])
    m.tram(cv, pal, 116, 262, 150, 64)
    pose = m.Pose(right_hand=(22, -14), gaze=(1, -1))
    mouth = m.flerp(cv, pal, 62, 296, 150, pose)
    m.bubble_fitting(cv, pal, 108, 72, (mouth[0] + 14, mouth[1] - 26), ['Daah komp', 'de trem!'], size=2)
    return reduced_picture(cv)


NIGHT16 = {
    'black': '#000000', 'white': '#ffffff', 'skin': '#ffc898', 'salmon': '#f08060',
    'yellow': '#ffd820', 'orange': '#ff7c00', 'darkred': '#901c1c', 'brick': '#a04030',
    'navy': '#203c98', 'midnight': '#0c1438', 'nightblue': '#1c2c68', 'moon': '#fff4b0',
    'brown': '#7a4a22', 'grey': '#7c7c8c', 'darkgrey': '#3c3c4c', 'lightgrey': '#c8c8d0',
}


def night_picture():
    """Picture 139: good night on the canal."""
    pal = named(NIGHT16, **dict(FIGURE16, moon='moon', moon_shade='lightgrey', star='white',
                                glass='yellow', trim='darkgrey', door='brown', umber='brown',
                                slate='darkgrey', ink_width=2))
    w, h = PORTRAIT
    cv = Canvas(w, h, pal['midnight'])
    cv.rect(0, 0, w, 180, DitheredGradient(40, 175, pal['midnight'], pal['nightblue']))
    m.moon(cv, pal, 168, 42, 20)
    m.stars(cv, pal, [(30, 20, 2), (80, 46, 1), (120, 14, 2), (206, 90, 1), (60, 100, 1),
                      (12, 70, 1), (140, 80, 1), (200, 14, 1)])
    houses = [(34, 96, 'step', 'brick'), (32, 84, 'bell', 'slate'), (36, 106, 'neck', 'umber'),
              (30, 88, 'spout', 'brick'), (34, 100, 'step', 'slate'), (32, 90, 'bell', 'umber'),
              (36, 98, 'neck', 'brick')]
    m.house_row(cv, pal, -12, 186, houses)
    cv.rect(0, 186, w, 190, pal['grey'])
    cv.rect(0, 190, w, 250, pal['navy'])
    m.ripples(cv, pal, 0, w, 192, 246, pal['yellow'], spacing=10)
    cv.rect(0, 248, w, h, pal['darkgrey'])
    cv.line(0, 248, w, 248, 2, pal['black'])
    pose = m.Pose(right_hand=(14, -24), gaze=(1, -1), mouth='oh')
    mouth = m.flerp(cv, pal, 92, 296, 150, pose)
    m.bubble_fitting(cv, pal, 94, 74, (mouth[0] - 10, mouth[1] - 30), ['Kap nâh!'], size=3)
    return exact_picture(cv, pal['colours'])


BEACH16 = {
    'black': '#000000', 'white': '#ffffff', 'skin': '#ffc898', 'salmon': '#f08060',
    'yellow': '#ffd820', 'orange': '#ff7c00', 'red': '#e02424', 'darkred': '#901c1c',
    'sky': '#4a9cf0', 'lightsky': '#b4dcff', 'navy': '#203c98', 'sea': '#2a70c8',
    'sand': '#f0d890', 'sandshade': '#c8a860', 'marram': '#6a9a3c', 'grey': '#7c7c8c',
}


def beach_picture():
    """Picture 140: a day at the seaside with a herring."""
    pal = named(BEACH16, **dict(FIGURE16, cloud='white', cloud_edge='lightsky', tower_red='red',
                                tower_white='white', beam='yellow', fish='grey', belt='darkred',
                                clog_shade='sandshade', ink_width=2))
    w, h = PORTRAIT
    cv = Canvas(w, h, pal['sky'])
    cv.rect(0, 0, w, 150, DitheredGradient(10, 140, pal['sky'], pal['lightsky']))
    m.cloud(cv, pal, 70, 36, 24)
    cv.rect(0, 140, w, 196, pal['sea'])
    m.waves(cv, pal, 0, w, 142, 194, pal['white'], spacing=9)
    hills(cv, pal['sand'], 196, 6, 30, 1.0)
    m.lighthouse(cv, pal, 186, 168, 120)
    dune = [(120, 196), (150, 170), (222, 166), (222, 200), (120, 200)]
    cv.shape(dune, pal['sandshade'], pal['sandshade'], 0)
    for x in range(130, 222, 7):
        cv.line(x, 176 - (x % 3) * 2, x + 3, 168 - (x % 4) * 2, 1.5, pal['marram'])
    cv.rect(0, 200, w, h, pal['sand'])
    for x, y in ((20, 262), (150, 284), (200, 240), (120, 232), (40, 224)):
        cv.rect(x, y, x + 3, y + 1, pal['sandshade'])
    m.parasol(cv, pal, 168, 282, 86)
    pose = m.Pose(right_hand=(18, -12), right_item=m.herring, gaze=(1, -1))
    mouth = m.flerp(cv, pal, 72, 294, 152, pose)
    m.bubble_fitting(cv, pal, 70, 70, (mouth[0] - 6, mouth[1] - 30), ['Stgand!'], size=3)
    return exact_picture(cv, pal['colours'])


def coffee_picture():
    """Picture 141: a coffee by the canal at sunset."""
    pal = smooth(**STREET, hull='#3a5a8a', cabin='#e8d8b0', lit_window='#ffe27a',
                 tulip_red='#e02a2a', tulip_yellow='#ffd23a', table='#f4f4f4', cup='#ffffff',
                 coffee='#5a3418', steam='#ffffff', waffle='#c8843a', deck='#9a6a3e',
                 deck_line='#6e4626', bridge_brick='#8a3a2a')
    pal['sun'], pal['sun_ray'] = rgb('#ffe070'), rgb('#ffb040')
    w, h = PORTRAIT
    cv = Canvas(w, h, pal['deck'], scale=3)
    cv.rect(0, 0, w, 130, VerticalGradient(0, 130, rgb('#6a4aa0'), rgb('#ff9a50'), 28))
    cv.ellipse(60, 128, 26, 26, rgb('#ffd860'))
    cv.rect(0, 128, w, 214, VerticalGradient(128, 214, rgb('#e0784a'), rgb('#3a3a78'), 12))
    for y in range(134, 210, 6):
        half = 22 - (y - 134) * 0.2
        cv.rect(60 - half + (y % 12) - 6, y, 60 + half + (y % 12) - 6, y + 2, rgb('#ffd070'))
    m.bridge(cv, pal, 110, 240, 110, 138, 'bridge_brick')
    m.houseboat(cv, pal, 8, 176, 92)
    cv.rect(0, 214, w, h, pal['deck'])
    cv.line(0, 214, w, 214, 1.6, pal['outline'])
    for y in range(226, h, 14):
        cv.line(0, y, w, y, 1, pal['deck_line'])
    m.cafe_table(cv, pal, 168, 286, 70)
    pose = m.Pose(right_hand=(20, -10), right_item=m.coffee_cup, gaze=(1, -1))
    mouth = m.flerp(cv, pal, 74, 294, 152, pose)
    m.bubble_fitting(cv, pal, 156, 40, (mouth[0] + 20, mouth[1] - 26), ['Koppie?'], size=3)
    return reduced_picture(cv)


# ---------------------------------------------------------------- icons

ICON16 = {
    'black': '#000000', 'white': '#ffffff', 'skin': '#ffc898', 'salmon': '#f08060',
    'yellow': '#ffd820', 'orange': '#ff7c00', 'darkred': '#901c1c', 'navy': '#203c98',
    'grey': '#7c7c8c', 'lightgrey': '#c8c8d0', 'brown': '#7a4a22', 'red': '#e02424',
    'green': '#44b044', 'sky': '#4a9cf0', 'lightsky': '#b4dcff', 'darkgreen': '#1c6c2c',
}
TRANSPARENT = rgb('#ff00ff')  # drawing key, never part of an icon


def icon_image(canvas):
    """(picture, mask) of a canvas drawn on the transparent key; masked
    pixels are stored black, as icon masks expect."""
    mask = [[c == TRANSPARENT for c in row] for row in canvas.rows]
    for row in canvas.rows:
        for x, c in enumerate(row):
            if c == TRANSPARENT:
                row[x] = 0
    return exact_picture(canvas, [rgb(c) for c in ICON16.values()]), mask


def paint_face16(cv, left, top):
    for y, row in enumerate(pixel_art.rows_of(pixel_art.FACE16)):
        for x, letter in enumerate(row):
            if letter != ' ':
                cv.pixel(left + x, top + y, rgb(pixel_art.FACE_LEGEND[letter]))


def face16():
    cv = Canvas(16, 16, TRANSPARENT)
    paint_face16(cv, 0, 0)
    return icon_image(cv)


def document32():
    """Icon 129's large image: a page of text with Flerp in its corner."""
    black, white, grey = rgb(ICON16['black']), rgb(ICON16['white']), rgb(ICON16['grey'])
    cv = Canvas(32, 32, TRANSPARENT)
    page = [(3, 0), (20, 0), (27, 7), (27, 31), (3, 31)]
    cv.polygon(page, black)
    cv.polygon([(4, 1), (19, 1), (26, 8), (26, 30), (4, 30)], white)
    cv.polygon([(19, 1), (19, 8), (26, 8)], black)
    cv.polygon([(20, 2), (20, 7), (25, 7)], rgb(ICON16['lightgrey']))
    for y, length in ((5, 12), (9, 18), (13, 16), (17, 9), (21, 8), (25, 10)):
        cv.rect(7, y, 7 + length, y + 2, grey)
    paint_face16(cv, 16, 16)
    return icon_image(cv)


def face32():
    pal = named(ICON16, **dict(FIGURE16, ink_width=1))
    cv = Canvas(32, 32, TRANSPARENT)
    m.flerp_head(cv, pal, 16, 16.5, 0.74)
    return icon_image(cv)


def toolbar_picture():
    """Picture 128: the toolbar's nine button images."""
    return pixel_art.toolbar_strip()


# Every picture with the size and depth the editor expects of it.
PICTURES = {
    'picture128.bmp': (toolbar_picture, 144, 15, 4),
    'picture130.bmp': (about_picture, 221, 217, 4),
    'picture135.bmp': (canal_picture, 297, 189, 8),
    'picture136.bmp': (tulip_picture, 222, 300, 4),
    'picture137.bmp': (bicycle_picture, 222, 300, 4),
    'picture138.bmp': (tram_picture, 222, 300, 8),
    'picture139.bmp': (night_picture, 222, 300, 4),
    'picture140.bmp': (beach_picture, 222, 300, 4),
    'picture141.bmp': (coffee_picture, 222, 300, 8),
}


def generate():
    """Every output file: its path relative to this folder, and its bytes."""
    files = {name: bmp_bytes(make()) for name, (make, *_) in PICTURES.items()}
    small, program = face16(), face32()
    files['../icons/icon128.ico'] = ico_bytes([small, program])
    files['../icons/icon129.ico'] = ico_bytes([small, document32()])
    # The desktop icon at each size the program icon comes in.
    files['../icons/rarideve-16.png'] = png_bytes(*small)
    files['../icons/rarideve-32.png'] = png_bytes(*program)
    return files


def bmp_header_faults(name, data, width, height, bits):
    """What is wrong with a BMP file's headers, if anything."""
    if len(data) < 54 or data[:2] != b'BM':
        return ['%s: not a BMP file' % name]
    file_size, offset = struct.unpack_from('<I4xI', data, 2)
    (info_size, w, h, planes, depth, compression, _, _, _, used, _) = struct.unpack_from('<IiiHHIIiiII', data, 14)
    expected = {
        'file size': (file_size, len(data)), 'header size': (info_size, 40),
        'width': (w, width), 'height': (h, height), 'planes': (planes, 1),
        'bits per pixel': (depth, bits), 'compression': (compression, 0),
        'palette entries': (used, 1 << bits),
        'pixel offset': (offset, 54 + 4 * (1 << bits)),
        'pixel bytes': (len(data) - offset, height * ((width * bits + 31) // 32 * 4)),
    }
    return ['%s: %s is %d, not %d' % (name, what, got, want)
            for what, (got, want) in expected.items() if got != want]


def icon_faults(files):
    faults = []
    for name in ('../icons/icon128.ico', '../icons/icon129.ico'):
        data = files[name]
        count = struct.unpack_from('<H', data, 4)[0]
        sizes = [struct.unpack_from('<BBBBHH', data, 6 + 16 * i) for i in range(count)]
        if [(e[0], e[1], e[5]) for e in sizes] != [(16, 16, 4), (32, 32, 4)]:
            faults.append('%s: images %s, not 16x16 and 32x32 at 4 bits' % (name, sizes))
    if small_image(files['../icons/icon128.ico']) != small_image(files['../icons/icon129.ico']):
        faults.append("icon 129's 16x16 image differs from icon 128's")
    return faults


def small_image(ico):
    size, offset = struct.unpack_from('<II', ico, 6 + 8)
    return ico[offset:offset + size]


def check(files):
    """Compare the committed files with a fresh run and check the headers
    of the committed ones."""
    committed, faults = {}, []
    for name, data in files.items():
        path = os.path.join(HERE, name)
        committed[name] = open(path, 'rb').read() if os.path.exists(path) else b''
        if committed[name] != data:
            faults.append('%s: differs from what this script makes; run it again' % name)
    if faults:
        return faults
    for name, (_, width, height, bits) in PICTURES.items():
        faults += bmp_header_faults(name, committed[name], width, height, bits)
    return faults + icon_faults(committed)


def main():
    files = generate()
    if sys.argv[1:] == ['--check']:
        faults = check(files)
        for fault in faults:
            print(fault, file=sys.stderr)
        sys.exit(1 if faults else 0)
    for name, data in files.items():
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(data)
        print('wrote', os.path.normpath(name))


if __name__ == '__main__':
    main()
