# Weapons: the six catalogue weapons (one canvas, grip at the same point, so any weapon fits any hand node),
# their icons, and the signature gear of the enemies and bosses.
from svgkit import *
from rig import Sprite

SW = 2.6
W, H, GRIP = 40, 88, (20, 76)
STEEL, STEEL_D, WOOD, WOOD_D, GOLD = "#dfe6ee", "#9aa8b8", "#a0683a", "#6e4424", "#f2c14e"

def hl(d, op=0.45):
    return path(d, fill="#fff", stroke=None, sw=0, opacity=op)

def grip(y0=66, y1=84, c=WOOD):
    return [rect(17, y0, 6, y1 - y0, 2.5, fill=c, sw=SW), circle(20, y1 + 1, 3.2, fill=GOLD, sw=SW * 0.8)]

def sword():
    e = grip(64, 82)
    e.append(path("M15 66 L20 10 L25 66 Z", fill=STEEL, sw=SW))
    e.append(path("M20 14 L20 62", fill=None, stroke=STEEL_D, sw=1.6))
    e.append(rect(9, 62, 22, 5, 2.5, fill=GOLD, sw=SW))
    e.append(hl("M17.5 62 L20 16 L19 62 Z"))
    return e

def hammer():
    e = grip(34, 82)
    e.append(rect(6, 14, 28, 22, 4, fill="#8c96a6", sw=SW))
    e.append(rect(4, 17, 4, 16, 1.5, fill=STEEL_D, sw=SW * 0.8))
    e.append(rect(32, 17, 4, 16, 1.5, fill=STEEL_D, sw=SW * 0.8))
    e.append(rect(14, 20, 12, 10, 2, fill=GOLD, sw=1.6))
    e.append(hl("M9 17 L30 17 L30 20 L9 20 Z", 0.4))
    return e

def axe():
    e = grip(20, 82)
    e.append(path("M21 16 Q38 14 38 30 Q38 44 21 42 Z", fill=STEEL, sw=SW))
    e.append(path("M19 20 Q8 22 8 29 Q8 36 19 38 Z", fill=STEEL_D, sw=SW))
    e.append(rect(17, 12, 6, 10, 2, fill=GOLD, sw=SW * 0.8))
    e.append(hl("M24 19 Q34 19 35 28 L31 28 Q30 22 24 22 Z"))
    return e

def spear():
    e = grip(40, 84)
    e.append(rect(18, 14, 4, 30, 1.5, fill=WOOD, sw=SW))
    e.append(path("M20 0 L27 14 L20 22 L13 14 Z", fill=STEEL, sw=SW))
    e.append(path("M13 22 L20 18 L27 22 L20 26 Z", fill="#d94141", sw=1.6))
    e.append(hl("M20 3 L24 13 L20 17 Z"))
    return e

def mace():
    e = grip(36, 82)
    for a in range(0, 360, 45):
        import math
        x, y = 20 + 15 * math.cos(math.radians(a)), 24 + 15 * math.sin(math.radians(a))
        e.append(path("M%s %s L%s %s L%s %s Z" % (fmt(20 + 9 * math.cos(math.radians(a - 18))), fmt(24 + 9 * math.sin(math.radians(a - 18))),
                                                  fmt(x), fmt(y), fmt(20 + 9 * math.cos(math.radians(a + 18))), fmt(24 + 9 * math.sin(math.radians(a + 18)))),
                      fill=STEEL_D, sw=1.8))
    e.append(circle(20, 24, 11, fill="#b9c2ce", sw=SW))
    e.append(hl("M13 20 Q16 15 22 15 Q17 18 15 23 Z"))
    return e

def staff():
    e = grip(22, 84, WOOD)
    e.append(rect(17.5, 18, 5, 50, 2.5, fill=WOOD, sw=SW))
    e.append(path("M20 22 Q9 14 12 4 Q16 12 20 10 Q24 12 28 4 Q31 14 20 22 Z", fill=GOLD, sw=SW * 0.9))
    e.append(circle(20, 10, 7, fill="#7a5cff", sw=SW))
    e.append(circle(20, 10, 11, fill="#9f8aff", stroke=None, sw=0, opacity=0.35))
    e.append(hl("M16 8 Q18 5 21 5 Q18 7 17.5 10 Z", 0.7))
    return e

CATALOGUE = [("sword", sword), ("axe", axe), ("hammer", hammer), ("spear", spear), ("mace", mace), ("staff", staff)]

def weapon_sprites():
    return [Sprite("weapons/%s/model" % n, W, H, GRIP, f()) for n, f in CATALOGUE]

def icon(name, fn):
    """A 96 px card icon: the weapon tilted on a soft disc."""
    e = [circle(48, 48, 44, fill="#ffe9a8", sw=3), circle(48, 48, 36, fill="#fff4d0", stroke=None, sw=0)]
    e.append(group(fn(), transform="translate(48,48) rotate(38) scale(1.22) translate(-20,-44)"))
    return doc(96, 96, "".join(e))

# ---- enemy gear (drawn pointing up from the grip, grip at the pivot)
def club():
    e = [path("M17 80 L15 40 Q10 20 18 8 Q30 4 31 20 Q30 36 23 80 Z", fill=WOOD, sw=SW),
         circle(22, 18, 2, fill=WOOD_D, stroke=None, sw=0), circle(17, 30, 1.6, fill=WOOD_D, stroke=None, sw=0),
         hl("M16 14 Q19 9 24 9 Q19 13 18 20 Z", 0.3)]
    return Sprite("enemies/gear/club", 40, 88, GRIP, e)

def bone_club():
    e = [rect(16, 24, 9, 58, 4, fill="#f0e8d0", sw=SW), circle(14, 20, 8, fill="#f0e8d0", sw=SW),
         circle(27, 20, 8, fill="#f0e8d0", sw=SW), circle(20, 86, 5, fill="#f0e8d0", sw=SW),
         hl("M10 16 Q13 12 17 13 Q13 16 12 20 Z", 0.5)]
    return Sprite("enemies/gear/bone_club", 44, 96, (20.5, 80), e)

def rusty_sword():
    e = grip(64, 82, "#4a3a2a")
    e.append(path("M15 66 L16 14 L20 8 L25 14 L25 66 Z", fill="#b8b0a0", sw=SW))
    e.append(path("M18 30 L21 33 L18 36", fill=None, stroke="#8a5a3a", sw=1.6))
    e.append(rect(10, 62, 20, 5, 2, fill="#7a6a5a", sw=SW))
    return Sprite("enemies/gear/rusty_sword", W, H, GRIP, e)

def round_shield():
    e = [circle(20, 20, 17, fill="#8a6a4a", sw=SW), circle(20, 20, 11, fill="#a0805a", stroke="#6a4a2a", sw=2),
         circle(20, 20, 4, fill="#b8b0a0", sw=1.8), hl("M8 14 Q12 6 20 5 Q13 10 11 17 Z", 0.3)]
    return Sprite("enemies/gear/round_shield", 40, 40, (20, 20), e)

def greatsword():
    e = grip(70, 90, "#2a2438")
    e.append(path("M13 72 L14 14 L20 2 L26 14 L27 72 Z", fill="#5a5470", sw=SW))
    e.append(path("M20 8 L20 68", fill=None, stroke="#c04060", sw=2.2))
    e.append(path("M6 68 L34 68 L30 75 L10 75 Z", fill="#8a6ad0", sw=SW))
    e.append(hl("M16 68 L18 16 L19 68 Z", 0.3))
    return Sprite("enemies/gear/greatsword", 40, 100, (20, 82), e)

def skull_staff():
    e = [rect(17.5, 20, 5, 66, 2.5, fill="#5a3a2a", sw=SW), circle(20, 14, 10, fill="#ede8d8", sw=SW),
         ellipse(16.5, 14, 2.6, 3, fill="#2a1f2d", stroke=None, sw=0), ellipse(23.5, 14, 2.6, 3, fill="#2a1f2d", stroke=None, sw=0),
         circle(16.5, 14, 1.2, fill="#3affc0", stroke=None, sw=0), circle(23.5, 14, 1.2, fill="#3affc0", stroke=None, sw=0),
         circle(20, 14, 15, fill="#3affc0", stroke=None, sw=0, opacity=0.25)]
    return Sprite("enemies/gear/skull_staff", 40, 92, (20, 78), e)

def orb_staff():
    e = [path("M17 96 L18 30 L22 30 L23 96 Z", fill="#2a1a4a", sw=SW),
         path("M20 34 Q6 26 8 8 Q14 20 20 18 Q26 20 32 8 Q34 26 20 34 Z", fill="#f0c040", sw=SW),
         circle(20, 18, 22, fill="#40f0ff", stroke=None, sw=0, opacity=0.25),
         circle(20, 18, 10, fill="#40f0ff", sw=SW), hl("M15 14 Q17 10 22 10 Q17 13 16.5 17 Z", 0.8)]
    return Sprite("bosses/vozor/orb_staff", 40, 100, (20, 80), e)

def cleaver():
    e = [rect(16.5, 66, 7, 26, 3, fill="#3a2a20", sw=SW), circle(20, 93, 4, fill="#f0b030", sw=SW * 0.8),
         path("M12 68 L10 10 Q24 0 34 8 L32 40 Q28 52 28 68 Z", fill="#6a6a78", sw=SW),
         path("M30 10 L32 40 Q28 52 28 66", fill=None, stroke="#ff8a3a", sw=3),
         path("M8 66 L32 66 L30 72 L10 72 Z", fill="#f0b030", sw=SW),
         circle(20, 20, 3.5, fill="#2a2a30", stroke=None, sw=0), hl("M13 14 Q20 6 28 8 Q19 10 15 20 Z", 0.3)]
    return Sprite("bosses/zazer/cleaver", 44, 100, (20, 80), e)
