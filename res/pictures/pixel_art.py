"""Hand-placed pixels for the small images: the nine toolbar buttons (in
the classic 16-colour palette, on the light grey that the toolbar treats
as its button face) and Flerp's face at 16x16 for the icons.  One letter
per pixel; the legends say which colour each letter is."""

from raster import Picture, rgb

# The classic 16-colour palette, in its usual order.
CLASSIC = [rgb(c) for c in (
    '#000000', '#800000', '#008000', '#808000', '#000080', '#800080', '#008080', '#c0c0c0',
    '#808080', '#ff0000', '#00ff00', '#ffff00', '#0000ff', '#ff00ff', '#00ffff', '#ffffff')]

TOOLBAR_LEGEND = {
    '.': '#c0c0c0', 'k': '#000000', 'w': '#ffffff', 'g': '#808080', 'y': '#ffff00',
    'o': '#808000', 'n': '#000080', 'b': '#0000ff', 'c': '#00ffff', 't': '#008080',
    'r': '#ff0000', 'm': '#800000', 'G': '#008000', 'l': '#00ff00',
}

NEW = """
................
...kkkkkkkk.....
...kwwwwwwkk....
...kwwwwwwkwk...
...kwwwwwwkkkk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kkkkkkkkkkk..
................
"""

OPEN = """
................
..........kkk...
.........k...k.k
..............kk
.kkk.........kkk
kyyykkkkkkk.....
kywyyyyyyyk.....
kyoyyyyyyyk.....
kyokkkkkkkkkkkk.
kyokyyyyyyyyyyk.
kokyyyyyyyyyyk..
kokyyyyyyyyyk...
kkyyyyyyyyyk....
kkkkkkkkkkk.....
................
"""

SAVE = """
................
.kkkkkkkkkkkkkk.
.knnwwwwwwwwnnk.
.knnwwwwwwwwnnk.
.knnwkkkkkkwnnk.
.knnwwwwwwwwnnk.
.knnwkkkkkwwnnk.
.knnwwwwwwwwnnk.
.knnnnnnnnnnnnk.
.knnnnnnnnnnnnk.
.knnngggggggnnk.
.knnngwwgggggnk.
.knnngwwgggggnk.
..knngggggggnnk.
...kkkkkkkkkkkk.
"""

CUT = """
................
...k.......k....
...kk.....kk....
....k.....k.....
....kk...kk.....
.....k...k......
.....kk.kk......
......kgk.......
......rkr.......
.....rr.rr......
..rrrr...rrrr...
.r...r...r...r..
.r...r...r...r..
..rrr.....rrr...
................
"""

COPY = """
................
.kkkkkk.........
.kwwwwkk........
.kwkkwkwk.......
.kwwwwwwk.......
.kwkkkkwk.......
.kwwwwnnnnnn....
.kwkkknwwwwnn...
.kwwwwnwnnwnwn..
.kwkkknwwwwwwn..
.kwwwwnwnnnnwn..
.kkkkknwwwwwwn..
......nwnnnwwn..
......nwwwwwwn..
......nnnnnnnn..
"""

PASTE = """
.....kkkk.......
.kkkkgwwgkkkk...
.koookkkkkook...
.kooooooooook...
.kooooooooook...
.kooookkkkkkkkk.
.kooookwwwwwwwk.
.kooookwkkkkkwk.
.kooookwwwwwwwk.
.kooookwkkkkwwk.
.kooookwwwwwwwk.
.kooookwkkkkkwk.
.kkkkkkwwwwwwwk.
......kkkkkkkkk.
................
"""

PRINT = """
................
....kkkkkkkk....
....kwwwwwwk....
....kwkkkkwk....
....kwwwwwwk....
..kkkkkkkkkkkk..
.kwwwwwwwwwwwwk.
.kggggggggggggk.
.kgggggggggylgk.
.kggggggggggggk.
.kkkkkkkkkkkkkk.
..kwwwwwwwwwwk..
..kwkkkkkkkwwk..
..kwwwwwwwwwwk..
..kkkkkkkkkkkk..
"""

ABOUT = """
................
.....kkkkk......
....kbbbbbk.....
...kbbkkkbbk....
...kbbk.kbbk....
....kk..kbbk....
.......kbbk.....
......kbbk......
.....kbbk.......
.....kbbk.......
......kk........
......kk........
.....kbbk.......
.....kbbk.......
......kk........
"""


def _spelling():
    """'ABC' over a red tick."""
    letters = [(".kk.", "k..k", "kkkk", "k..k", "k..k"),
               ("kkk.", "k..k", "kkk.", "k..k", "kkk."),
               (".kkk", "k...", "k...", "k...", ".kkk")]
    rows = ["." * 16]
    rows += ["." + ".".join(letter[r] for letter in letters) + "." for r in range(5)]
    rows += ["." * 16]
    rows += ["." * 13 + "rr.", "." * 12 + "rr..", "...rr......rr...", "....rr....rr....",
             ".....rr..rr.....", "......rrrr......", ".......rr......."]
    rows += ["." * 16]
    return rows


TOOLBAR_BUTTONS = [NEW, OPEN, SAVE, CUT, COPY, PASTE, PRINT, ABOUT, _spelling()]


def rows_of(art):
    rows = art.strip('\n').split('\n') if isinstance(art, str) else list(art)
    widths = {len(r) for r in rows}
    if len(widths) != 1:
        raise ValueError('ragged pixel art: widths %s' % sorted(widths))
    return rows


def toolbar_strip():
    """The nine 16x15 button images side by side."""
    buttons = [rows_of(b) for b in TOOLBAR_BUTTONS]
    for b in buttons:
        if (len(b[0]), len(b)) != (16, 15):
            raise ValueError('a toolbar button is %dx%d, not 16x15' % (len(b[0]), len(b)))
    index = {letter: CLASSIC.index(rgb(c)) for letter, c in TOOLBAR_LEGEND.items()}
    rows = [bytes(index[ch] for b in buttons for ch in b[y]) for y in range(15)]
    return Picture(16 * len(buttons), 15, CLASSIC, rows, 4)


# Flerp's face for the 16x16 icons.  ' ' is transparent.
FACE_LEGEND = {'k': '#000000', 'y': '#ffd820', 's': '#ffc898', 'w': '#ffffff',
               'r': '#f08060', 'm': '#901c1c'}

FACE16 = """
    kk kk kk    
   kyykyykyyk   
  kyyyyyyyyyyk  
 kyyyyyyyyyyyyk 
kyyssssssssssyyk
kssswwsssswwsssk
kssswksssskwsssk
kssswwsssswwsssk
ksssssrrrrsssssk
ksssssrrrrsssssk
 ksskkkkkkkkssk 
 ksskmmmmmmkssk 
  ksskmmmmkssk  
   kssskksssk   
    kksssskk    
      kkkk      
"""
