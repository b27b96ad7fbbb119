# Items, floors and towers, background, effects, number plates, icons, and the presentation templates.
import math
from svgkit import *
from looks import SKINS, SKIN_ORDER
from rig import Sprite

SW = 3

def hl(d, op=0.4):
    return path(d, fill="#fff", stroke=None, sw=0, opacity=op)

# ------------------------------------------------------------------ items (pivot bottom centre unless noted)
def potion():
    e = [ellipse(26, 57, 16, 3.5, fill="#000", stroke=None, sw=0, opacity=0.2),
         path("M19 10 L33 10 L33 20 Q46 27 45 41 Q44 56 26 56 Q8 56 7 41 Q6 27 19 20 Z", fill="#ff4d6d", sw=SW),
         path("M10 38 Q26 32 42 38 Q43 53 26 54 Q9 53 10 38 Z", fill="#d6204a", stroke=None, sw=0),
         rect(16, 3, 20, 9, 3, fill="#a0683a", sw=SW),
         path("M20 25 Q14 30 13 38", fill=None, stroke="#fff", sw=3, opacity=0.7),
         path("M26 31 Q29 27 32 31 Q32 35 26 39 Q20 35 20 31 Q23 27 26 31 Z", fill="#fff", stroke=None, sw=0, opacity=0.85)]
    return doc(52, 60, "".join(e))

def crystal():
    e = [ellipse(26, 57, 17, 3.5, fill="#000", stroke=None, sw=0, opacity=0.2),
         path("M26 2 L44 20 L34 56 L18 56 L8 20 Z", fill="#4fc3ff", sw=SW),
         path("M26 2 L30 20 L26 56 L22 20 Z", fill="#9fe4ff", stroke=None, sw=0),
         path("M8 20 L44 20", fill=None, stroke="#2a8fd0", sw=2), path("M26 2 L26 56", fill=None, stroke="#2a8fd0", sw=1.5),
         path("M14 22 L20 22 L21 44 Z", fill="#fff", stroke=None, sw=0, opacity=0.6),
         path("M46 6 L48 11 L53 12 L48 14 L46 19 L44 14 L39 12 L44 11 Z", fill="#fff", sw=1.5)]
    return doc(56, 60, "".join(e))

def electric_box():
    e = [ellipse(32, 57, 26, 3.5, fill="#000", stroke=None, sw=0, opacity=0.2),
         rect(6, 14, 52, 42, 6, fill="#f5c542", sw=SW),
         rect(10, 18, 44, 34, 4, fill="#3a3a46", sw=2),
         path("M35 20 L22 37 L31 37 L27 50 L42 31 L33 31 L37 20 Z", fill="#ffe14a", sw=2),
         rect(14, 6, 8, 10, 2, fill="#9aa0b4", sw=2.4), rect(42, 6, 8, 10, 2, fill="#9aa0b4", sw=2.4),
         path("M12 4 Q9 -2 4 2 M52 4 Q56 -2 60 2", fill=None, stroke="#7fe3ff", sw=2.4),
         hl("M10 16 L54 16 L54 18 L10 18 Z", 0.5)]
    for x in (12, 24, 36, 48):
        e.append(path("M%d 52 L%d 56" % (x, x + 4), fill=None, stroke=OUT, sw=2))
    return doc(64, 60, "".join(e))

def shield(skin):
    L = SKINS[skin]
    p, s, a = L["primary"], L["secondary"], L.get("accent")
    e = [circle(30, 34, 28, fill=s, stroke=None, sw=0, opacity=0.3),
         path("M30 6 L52 14 Q52 44 30 58 Q8 44 8 14 Z", fill=p, sw=SW),
         path("M30 12 L46 18 Q46 41 30 52 Q14 41 14 18 Z", fill=shade(p, 0.85), stroke=s, sw=2.4),
         path("M30 20 L33 28 L41 28 L35 33 L37 41 L30 36 L23 41 L25 33 L19 28 L27 28 Z", fill=s, sw=1.8),
         hl("M12 16 L26 10 L24 14 L14 19 Z", 0.5)]
    return doc(60, 64, "".join(e))

def chest(opened):
    wood, wood_d, band = "#b06a2a", "#7a4218", "#f2c14e"
    e = [ellipse(36, 61, 30, 3.5, fill="#000", stroke=None, sw=0, opacity=0.2)]
    if opened:
        e += [path("M10 22 L62 22 L58 4 L14 4 Z", fill=wood_d, sw=SW),
              path("M14 22 Q36 8 58 22", fill="#ffe66a", stroke=None, sw=0),
              circle(26, 19, 5, fill="#ffd23a", sw=2), circle(38, 16, 5, fill="#ffd23a", sw=2), circle(48, 20, 5, fill="#ffd23a", sw=2),
              path("M60 8 L62 4 L64 8 L68 10 L64 12 L62 16 L60 12 L56 10 Z", fill="#fff", sw=1.2)]
    e += [rect(8, 26, 56, 34, 5, fill=wood, sw=SW), rect(8, 26, 56, 8, 3, fill=wood_d, sw=SW * 0.8),
          rect(16, 26, 7, 34, 1, fill=band, sw=2), rect(49, 26, 7, 34, 1, fill=band, sw=2)]
    if not opened:
        e += [path("M8 28 Q8 6 36 6 Q64 6 64 28 Z", fill=wood, sw=SW), path("M16 28 Q16 9 23 8 L23 28 Z", fill=band, sw=2),
              path("M49 8 Q56 9 56 28 L49 28 Z", fill=band, sw=2), hl("M14 14 Q24 8 36 8 Q22 12 17 20 Z", 0.35)]
    e += [rect(30, 30, 12, 13, 3, fill="#ffd23a", sw=2.2), circle(36, 36, 2, fill=OUT, stroke=None, sw=0)]
    return doc(72, 64, "".join(e))

def key():
    e = [circle(12, 15, 9, fill="#ffd23a", sw=SW), circle(12, 15, 3.5, fill="#b07a10", sw=2),
         rect(19, 12, 30, 6, 2, fill="#ffd23a", sw=SW), rect(38, 17, 5, 8, 1, fill="#ffd23a", sw=2.4),
         rect(45, 17, 5, 10, 1, fill="#ffd23a", sw=2.4), hl("M6 10 Q10 6 15 7 Q10 9 8 13 Z", 0.6)]
    return doc(54, 30, "".join(e))

def sword_item():
    e = [path("M6 58 Q8 46 24 44 Q44 44 46 58 Z", fill="#9aa0b4", sw=SW), hl("M12 52 Q16 47 24 47 Q17 50 14 55 Z", 0.35),
         path("M21 46 L26 6 L31 46 Z", fill="#e8eef4", sw=SW), path("M26 10 L26 44", fill=None, stroke="#9aa8b8", sw=1.6),
         rect(13, 2, 26, 6, 3, fill="#f2c14e", sw=SW), rect(23, -10, 6, 14, 2.5, fill="#a0683a", sw=SW)]
    return doc(52, 62, group(e, transform="translate(0,2)"))

def tape():
    e = [ellipse(30, 37, 24, 3, fill="#000", stroke=None, sw=0, opacity=0.2),
         rect(4, 4, 52, 30, 4, fill="#3a3a46", sw=SW), rect(10, 8, 40, 12, 2, fill="#f2f2f2", sw=2),
         path("M12 14 L48 14", fill=None, stroke="#ff4d6d", sw=3),
         circle(20, 26, 5, fill="#f2f2f2", sw=2), circle(40, 26, 5, fill="#f2f2f2", sw=2),
         rect(26, 23, 8, 6, 1, fill="#5a5a66", sw=1.5), hl("M8 6 L52 6 L52 8 L8 8 Z", 0.3)]
    return doc(60, 40, "".join(e))

def weapon_generic():
    import weapons as W
    e = [circle(30, 30, 26, fill="#fff4d0", stroke=None, sw=0, opacity=0.8),
         group(W.sword(), transform="translate(30,30) rotate(40) scale(0.62) translate(-20,-46)"),
         group(W.axe(), transform="translate(30,30) rotate(-40) scale(0.62) translate(-20,-46)")]
    return doc(60, 60, "".join(e))

def item_stand():
    e = [ellipse(36, 12, 32, 8, fill="#ffd84a", stroke=None, sw=0, opacity=0.35),
         ellipse(36, 12, 24, 5, fill="#fff4b0", stroke=None, sw=0, opacity=0.6)]
    return doc(72, 24, "".join(e))

# ------------------------------------------------------------------ floors and towers
STONE, STONE_D, STONE_L, MORTAR, INTERIOR = "#b9b3c9", "#8e88a3", "#d9d4e6", "#6e6884", "#4a4560"

def brick_wall(w, h, x0=0, y0=0, interior=True):
    e = [rect(x0 + 2, y0 + 2, w - 4, h - 4, 6, fill=STONE, sw=SW)]
    if interior:
        e.append(rect(x0 + 14, y0 + 12, w - 28, h - 14, 10, fill=INTERIOR, sw=SW * 0.8))
        e.append(rect(x0 + 14, y0 + 12, w - 28, 18, 8, fill="#3a3650", stroke=None, sw=0))
    rows = int(h // 16)
    for r in range(rows):
        y = y0 + 4 + r * 16
        off = 0 if r % 2 == 0 else 14
        for x in range(int(x0 + 4 - off), int(x0 + w - 4), 28):
            if interior and x0 + 14 < x + 14 and x < x0 + w - 14 and y > y0 + 8:
                # bricks only on the pillars left and right of the opening
                if not (x < x0 + 10 or x > x0 + w - 38):
                    continue
            bx, bw = max(x, x0 + 4), min(x + 26, x0 + w - 4) - max(x, x0 + 4)
            if bw > 4:
                e.append(rect(bx, y, bw, 13, 3, fill=STONE_L if (r + x // 28) % 3 == 0 else STONE, stroke=MORTAR, sw=1.4))
    return e

def floor_wall(w=199, h=130):
    e = brick_wall(w, h)
    # windows and a banner in the back of the room
    e.append(path("M%s 40 Q%s 28 %s 40 L%s 62 L%s 62 Z" % (w / 2 - 12, w / 2, w / 2 + 12, w / 2 + 12, w / 2 - 12), fill="#2a2640", sw=2.4))
    e.append(path("M%s 44 L%s 60 M%s 52 L%s 52" % (w / 2, w / 2, w / 2 - 10, w / 2 + 10), fill=None, stroke="#6e6884", sw=1.6))
    for x in (w * 0.26, w * 0.74):
        e.append(rect(x - 3, 52, 6, 14, 2, fill="#7a4a2a", sw=1.8))
        e.append(path("M%s 52 Q%s 42 %s 36 Q%s 44 %s 52 Z" % (x - 4, x - 5, x, x + 5, x + 4), fill="#ffb03a", sw=1.6))
        e.append(circle(x, 46, 9, fill="#ffd84a", stroke=None, sw=0, opacity=0.25))
    return doc(w, h, "".join(e))

def floor_slab(w=209, h=21, spots=(-72, -24, 24, 72)):
    e = [rect(2, 3, w - 4, h - 5, 6, fill=STONE_D, sw=SW), rect(2, 3, w - 4, 8, 4, fill=STONE_L, sw=SW * 0.8)]
    for x in range(12, w - 10, 34):
        e.append(line(x, 12, x, h - 3, stroke=MORTAR, sw=1.4))
    for sx in spots:
        cx = w / 2 + sx
        e.append(ellipse(cx, 6.5, 15, 3.2, fill="#f2c14e", stroke="#a0782a", sw=1.6))
        e.append(ellipse(cx, 6, 8, 1.6, fill="#fff0a0", stroke=None, sw=0, opacity=0.8))
    return doc(w, h, "".join(e))

def floor_roof(w=220, h=69):
    e = [path("M8 %d L%d 6 L%d %d Z" % (h - 14, w / 2, w - 8, h - 14), fill="#d9534f", sw=SW),
         path("M%d 10 L%d %d L%d %d Z" % (w / 2, w / 2 - 30, h - 14, w / 2 - 6, h - 14), fill="#ef7570", stroke=None, sw=0, opacity=0.8)]
    for i in range(1, 5):
        y = 6 + (h - 20) * i / 5
        half = (w / 2 - 8) * i / 5
        e.append(path("M%s %s Q%s %s %s %s" % (fmt(w / 2 - half), fmt(y), fmt(w / 2), fmt(y + 4), fmt(w / 2 + half), fmt(y)), fill=None, stroke="#a83a36", sw=1.6))
    e.append(rect(2, h - 18, w - 4, 14, 4, fill=STONE, sw=SW))
    for x in range(6, w - 20, 24):
        e.append(rect(x, h - 24, 16, 8, 2, fill=STONE_L, sw=1.6))
    e.append(path("M%d 8 L%d -0 L%d 10" % (w / 2, w / 2, w / 2 + 16), fill=None, sw=2))
    e.append(path("M%d 0 L%d 4 L%d 8 Z" % (w / 2, w / 2 + 16, w / 2), fill="#ffd23a", sw=1.6))
    return doc(w, h, group(e, transform="translate(0,4)").replace("-0 ", "0 "))

def floor_chain(w=192, h=110):
    e = []
    for (x1, y1, x2, y2) in ((6, 10, w - 6, h - 14), (w - 6, 10, 6, h - 14)):
        n = 14
        for i in range(n + 1):
            t = i / n
            x, y = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
            ang = math.degrees(math.atan2(y2 - y1, x2 - x1))
            rx, ry = (9, 5) if i % 2 == 0 else (8, 3)
            e.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(%s %s %s)" style="%s"/>' % (
                fmt(x), fmt(y), rx, ry, fmt(ang), fmt(x), fmt(y), style("#c9ced8" if i % 2 == 0 else "#9aa3b2", OUT, 2.4)))
    cx, cy = w / 2, h / 2 + 4
    e += [path("M%s %s Q%s %s %s %s" % (cx - 11, cy - 6, cx, cy - 30, cx + 11, cy - 6), fill=None, stroke=OUT, sw=9),
          path("M%s %s Q%s %s %s %s" % (cx - 11, cy - 6, cx, cy - 30, cx + 11, cy - 6), fill=None, stroke="#c9ced8", sw=4.5),
          rect(cx - 20, cy - 8, 40, 32, 7, fill="#f2c14e", sw=SW), circle(cx, cy + 5, 4.5, fill=OUT, stroke=None, sw=0),
          rect(cx - 2, cy + 6, 4, 10, 1.5, fill=OUT, stroke=None, sw=0), hl("M%s %s L%s %s L%s %s Z" % (cx - 16, cy - 4, cx - 8, cy - 4, cx - 16, cy + 10), 0.5)]
    return doc(w, h, "".join(e))

def floor_highlight(w=213, h=147):
    gid, g = rad_grad([(0, "#fff6a0", 0.0), (0.75, "#ffe14a", 0.25), (0.92, "#ffd23a", 0.85), (1, "#ffd23a", 0)], 0.5, 0.5, 0.7)
    e = [rect(4, 4, w - 8, h - 8, 18, fill="url(#%s)" % gid, stroke="#fff39a", sw=4)]
    return doc(w, h, "".join(e), g)

def player_floor_wall(w=178, h=130):
    e = brick_wall(w, h)
    e[0] = rect(2, 2, w - 4, h - 4, 6, fill="#c7d6ec", sw=SW)
    e.append(path("M%s 34 L%s 50 L%s 62 L%s 50 Z" % (w / 2, w / 2 + 14, w / 2, w / 2 - 14), fill="#3c7dd9", sw=2.4))
    e.append(path("M%s 40 L%s 50 L%s 56" % (w / 2, w / 2 + 7, w / 2), fill=None, stroke="#f2c14e", sw=2))
    return doc(w, h, "".join(e).replace(STONE_L, "#e4ecf8").replace(STONE, "#c7d6ec").replace(MORTAR, "#8a9ab8").replace(INTERIOR, "#4a5a80"))

def player_roof(w=196, h=69):
    return floor_roof(w, h).replace("#d9534f", "#3c7dd9").replace("#ef7570", "#6aa0ea").replace("#a83a36", "#2a5aa8")

def tower_base(w=260, h=70, color=STONE_D):
    e = [path("M0 %d L10 10 L%d 10 L%d %d Z" % (h, w - 10, w, h), fill=color, sw=SW),
         rect(6, 4, w - 12, 12, 4, fill=STONE, sw=SW)]
    for x in range(20, w - 20, 30):
        e.append(rect(x, 24, 22, 12, 3, fill=shade(color, 1.15), stroke=MORTAR, sw=1.4))
        e.append(rect(x + 12, 42, 22, 12, 3, fill=shade(color, 1.1), stroke=MORTAR, sw=1.4))
    e.append(path("M-10 %d Q%d %d %d %d" % (h - 2, w / 2, h - 12, w + 10, h - 2), fill="#5cb85c", sw=SW))
    return doc(w, h, group(e, transform="translate(0,-2)"))

# ------------------------------------------------------------------ background
def sky(h=1024):
    gid, g = lin_grad([(0, "#5ab4ff"), (0.55, "#9fd8ff"), (1, "#e6f6ff")])
    return doc(16, h, '<rect width="16" height="%d" fill="url(#%s)"/>' % (h, gid), g)

def cloud(w=240, h=100, seed=0):
    import random
    rnd = random.Random(seed)
    e = []
    blobs = [(w * 0.25, h * 0.62, h * 0.3), (w * 0.45, h * 0.45, h * 0.38), (w * 0.68, h * 0.55, h * 0.32), (w * 0.82, h * 0.68, h * 0.22)]
    for x, y, r in blobs:
        r *= 1 + rnd.uniform(-0.1, 0.1)
        e.append(circle(x, y, r, fill="#ffffff", stroke=None, sw=0))
    e.append(rect(w * 0.18, h * 0.62, w * 0.68, h * 0.26, h * 0.13, fill="#ffffff", stroke=None, sw=0))
    e.append(rect(w * 0.18, h * 0.74, w * 0.68, h * 0.14, h * 0.07, fill="#dcefff", stroke=None, sw=0))
    return doc(w, h, group(e, opacity=0.95))

def hills(w, h, color, seed, amp, base):
    import random
    rnd = random.Random(seed)
    pts = []
    n = 8
    for i in range(n + 1):
        pts.append((w * i / n, base - amp * (0.5 + 0.5 * rnd.random())))
    d = "M0 %d L0 %s " % (h, fmt(pts[0][1]))
    for i in range(n):
        x0, y0 = pts[i]
        x1, y1 = pts[i + 1]
        d += "Q%s %s %s %s " % (fmt((x0 + x1) / 2), fmt(min(y0, y1) - amp * 0.5), fmt(x1), fmt(y1))
    d += "L%d %d Z" % (w, h)
    # tile seamlessly: the last point equals the first
    return path(d, fill=color, stroke=None, sw=0)

def hills_svg(w, h, color, seed, amp, base):
    import random
    e = [hills(w, h, color, seed, amp, base)]
    return doc(w, h, "".join(e))

def castle_silhouette(w=420, h=300, color="#8fa6c8"):
    e = []
    def tower(x, tw, th, roof=True):
        y = h - th
        e.append(rect(x, y, tw, th, 0, fill=color, stroke=None, sw=0))
        for i in range(int(tw // 12)):
            e.append(rect(x + i * 12, y - 8, 7, 9, 0, fill=color, stroke=None, sw=0))
        if roof:
            e.append(path("M%s %s L%s %s L%s %s Z" % (x - 6, y - 6, x + tw / 2, y - tw * 0.9, x + tw + 6, y - 6), fill=shade(color, 0.88), stroke=None, sw=0))
            e.append(path("M%s %s L%s %s L%s %s" % (x + tw / 2, y - tw * 0.9, x + tw / 2, y - tw * 0.9 - 18, x + tw / 2 + 14, y - tw * 0.9 - 12), fill=shade(color, 0.88), stroke=shade(color, 0.88), sw=2))
        for j in range(int(th // 40)):
            e.append(rect(x + tw / 2 - 3, y + 20 + j * 40, 6, 12, 3, fill=shade(color, 1.18), stroke=None, sw=0))
    e.append(rect(40, h - 120, w - 80, 120, 0, fill=color, stroke=None, sw=0))
    for i in range(int((w - 80) // 16)):
        e.append(rect(40 + i * 16, h - 128, 9, 9, 0, fill=color, stroke=None, sw=0))
    tower(10, 54, 200)
    tower(w - 64, 54, 200)
    tower(w / 2 - 40, 80, 260)
    tower(110, 40, 160, False)
    tower(w - 150, 40, 160, False)
    e.append(path("M%s %s Q%s %s %s %s L%s %s Z" % (w / 2 - 20, h, w / 2 - 20, h - 44, w / 2, h - 50, w / 2, h), fill=shade(color, 0.8), stroke=None, sw=0))
    e.append(path("M%s %s Q%s %s %s %s L%s %s Z" % (w / 2 + 20, h, w / 2 + 20, h - 44, w / 2, h - 50, w / 2, h), fill=shade(color, 0.8), stroke=None, sw=0))
    return doc(w, h, "".join(e))

def ground(w=1024, h=140):
    e = [rect(0, 20, w, h - 20, 0, fill="#6cc04a", stroke=None, sw=0), rect(0, 40, w, h - 40, 0, fill="#58a83a", stroke=None, sw=0),
         path("M0 22 " + " ".join("Q%d %d %d 22" % (x + 16, 10, x + 32) for x in range(0, w, 32)) + " L%d 30 L0 30 Z" % w, fill="#7fd35a", stroke=None, sw=0)]
    import random
    rnd = random.Random(3)
    for i in range(40):
        x, y = rnd.uniform(0, w), rnd.uniform(50, h - 10)
        e.append(ellipse(x, y, rnd.uniform(6, 14), rnd.uniform(2, 4), fill="#4a9a30", stroke=None, sw=0))
    for i in range(18):
        x = rnd.uniform(10, w - 10)
        e.append(circle(x, rnd.uniform(26, 36), 3, fill=rnd.choice(["#fff4a0", "#ff9ac0", "#ffffff"]), stroke=None, sw=0))
    return doc(w, h, "".join(e))

def bg_select(w=2048, h=1024):
    """The wide backdrop behind the towers: sky, clouds, far hills with castles, near hills, meadow."""
    gid, g = lin_grad([(0, "#4aa8ff"), (0.5, "#9ad6ff"), (1, "#e8f7ff")])
    e = ['<rect width="%d" height="%d" fill="url(#%s)"/>' % (w, h, gid)]
    e.append(circle(w * 0.82, h * 0.16, 70, fill="#fff6c0", stroke=None, sw=0, opacity=0.9))
    e.append(circle(w * 0.82, h * 0.16, 110, fill="#fff6c0", stroke=None, sw=0, opacity=0.25))
    import random
    rnd = random.Random(7)
    for i in range(9):
        cx, cy, s = rnd.uniform(0, w), rnd.uniform(60, h * 0.42), rnd.uniform(0.7, 1.4)
        c = cloud(240, 100, i)
        inner = c[c.index(">") + 1:c.rindex("</svg>")]
        e.append('<g transform="translate(%s,%s) scale(%s)" opacity="0.9">%s</g>' % (fmt(cx), fmt(cy), fmt(s), inner))
    e.append(hills(w, h, "#b8d8f0", 11, 120, h * 0.62))
    for x, s, col in ((140, 0.8, "#9ab8dc"), (900, 1.0, "#9ab8dc"), (1650, 0.7, "#9ab8dc")):
        cs = castle_silhouette(420, 300, col)
        inner = cs[cs.index(">") + 1:cs.rindex("</svg>")]
        e.append('<g transform="translate(%s,%s) scale(%s)">%s</g>' % (x, fmt(h * 0.62 - 300 * s + 40), fmt(s), inner))
    e.append(hills(w, h, "#8cc8a0", 5, 90, h * 0.74))
    e.append(hills(w, h, "#6cbf5a", 9, 70, h * 0.84))
    e.append(rect(0, h * 0.88, w, h * 0.12, 0, fill="#58a83a", stroke=None, sw=0))
    return doc(w, h, "".join(e), g)

# ------------------------------------------------------------------ effects
def star_burst(w, rays, inner, outer, fill, stroke=OUT, core=None, rot=0):
    c = w / 2
    pts = []
    for i in range(rays * 2):
        a = math.radians(rot + i * 180 / rays)
        r = outer if i % 2 == 0 else inner
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    e = [poly(pts, fill=fill, stroke=stroke, sw=3)]
    if core: e.append(circle(c, c, inner * 0.8, fill=core, stroke=None, sw=0))
    return e

def fx_hit():
    return doc(96, 96, "".join(star_burst(96, 8, 16, 44, "#ffe14a", core="#ffffff") +
                               [circle(48, 48, 30, fill=None, stroke="#fff", sw=4, opacity=0.7)]))

def fx_slash():
    e = [path("M14 86 Q20 20 92 12 Q40 34 26 90 Z", fill="#ffffff", sw=3),
         path("M22 80 Q30 32 80 18 Q42 40 30 84 Z", fill="#bfe8ff", stroke=None, sw=0)]
    return doc(104, 104, "".join(e))

def fx_smash():
    e = [ellipse(80, 40, 74, 22, fill=None, stroke="#fff4d0", sw=7), ellipse(80, 40, 74, 22, fill=None, stroke=OUT, sw=2),
         ellipse(80, 40, 50, 14, fill="#d8c8a8", stroke=None, sw=0, opacity=0.6)]
    for x in (20, 48, 112, 140):
        e.append(path("M%d 36 L%d 8 L%d 34 Z" % (x, x + 6, x + 12), fill="#b8a888", sw=2.2))
    return doc(160, 64, "".join(e))

def fx_combo():
    return doc(128, 128, "".join(star_burst(128, 12, 26, 60, "#ff8a3a", core="#ffe14a", rot=8) +
                                 [circle(64, 64, 44, fill=None, stroke="#ffffff", sw=5, opacity=0.8)]))

def fx_magic():
    gid, g = rad_grad([(0, "#ffffff"), (0.4, "#b48aff"), (0.8, "#6a3aff", 0.6), (1, "#6a3aff", 0)])
    e = [circle(56, 56, 54, fill="url(#%s)" % gid, stroke=None, sw=0)]
    for i in range(6):
        a = math.radians(i * 60 + 15)
        x, y = 56 + 36 * math.cos(a), 56 + 36 * math.sin(a)
        e.append(path("M%s %s l3 -8 l3 8 l8 3 l-8 3 l-3 8 l-3 -8 l-8 -3 Z" % (fmt(x - 3), fmt(y - 3)), fill="#e8f8ff", sw=1.5))
    return doc(112, 112, "".join(e), g)

def fx_power_up():
    e = [circle(50, 70, 42, fill="#7cff6a", stroke=None, sw=0, opacity=0.18)]
    for x, y, k in ((34, 78, 1.0), (64, 58, 1.25), (46, 34, 0.8), (76, 96, 0.7)):
        pts = [(x, y - 16 * k), (x + 13 * k, y), (x + 5 * k, y), (x + 5 * k, y + 14 * k), (x - 5 * k, y + 14 * k), (x - 5 * k, y), (x - 13 * k, y)]
        e.append(poly(pts, fill="#7cff6a", sw=2.4))
    return doc(100, 120, "".join(e))

def fx_heal():
    e = [circle(48, 48, 40, fill="#7cff9a", stroke=None, sw=0, opacity=0.2)]
    for x, y, s in ((48, 44, 1.2), (22, 30, 0.7), (74, 62, 0.8)):
        a, b = 6 * s, 16 * s
        e.append(path("M%s %s h%s v%s h%s v%s h%s v%s h%s v%s h%s v%s h%s Z" % (
            fmt(x - a), fmt(y - b), fmt(2 * a), fmt(b - a), fmt(b - a), fmt(2 * a), fmt(a - b), fmt(b - a), fmt(-2 * a), fmt(a - b),
            fmt(a - b), fmt(-2 * a), fmt(b - a)), fill="#7cff9a", sw=2.4))
    return doc(96, 96, "".join(e))

def fx_smoke():
    e = []
    for x, y, r in ((30, 40, 18), (50, 30, 22), (70, 42, 17), (46, 48, 16), (20, 50, 10), (82, 52, 9)):
        e.append(circle(x, y, r, fill="#f4f0ea", sw=2.6))
    for x, y, r in ((30, 40, 18), (50, 30, 22), (70, 42, 17)):
        e.append(circle(x - r * 0.3, y - r * 0.3, r * 0.35, fill="#fff", stroke=None, sw=0, opacity=0.8))
    return doc(100, 66, "".join(e))

def fx_tower_dust():
    e = []
    for i, x in enumerate(range(16, 200, 26)):
        r = 14 + (i % 3) * 4
        e.append(circle(x, 56 - r * 0.6, r, fill="#e6dcc8", sw=2.4))
    for x in (30, 90, 150, 190):
        e.append(rect(x, 10, 6, 6, 1.5, fill="#b8a888", sw=1.6))
    return doc(216, 80, "".join(e))

def fx_tower_break():
    e = star_burst(256, 10, 50, 120, "#ffb03a", core="#fff4a0", rot=5)
    import random
    rnd = random.Random(4)
    for i in range(14):
        a = math.radians(i * 360 / 14 + rnd.uniform(-10, 10))
        d = rnd.uniform(70, 110)
        x, y = 128 + d * math.cos(a), 128 + d * math.sin(a)
        s = rnd.uniform(8, 16)
        e.append('<rect x="%s" y="%s" width="%s" height="%s" rx="3" transform="rotate(%s %s %s)" style="%s"/>' % (
            fmt(x - s / 2), fmt(y - s / 2), fmt(s), fmt(s * 0.7), fmt(rnd.uniform(0, 90)), fmt(x), fmt(y), style(rnd.choice([STONE, STONE_D, "#d9534f"]), OUT, 2.4)))
    return doc(256, 256, "".join(e))

def fx_shock():
    e = [circle(48, 48, 40, fill="#7fe3ff", stroke=None, sw=0, opacity=0.25)]
    for d in ("M50 6 L34 46 L50 46 L38 90", "M14 30 L36 40 L28 56 L46 64", "M84 28 L64 44 L74 56 L56 70"):
        e.append(path(d, fill=None, stroke=OUT, sw=8))
        e.append(path(d, fill=None, stroke="#fff36a", sw=4))
    return doc(96, 96, "".join(e))

def fx_sparkle():
    e = []
    for x, y, s in ((48, 48, 1.3), (20, 24, 0.6), (76, 30, 0.7), (70, 76, 0.5), (24, 72, 0.6)):
        r = 18 * s
        e.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            fmt(x), fmt(y - r), fmt(x), fmt(y), fmt(x + r), fmt(y), fmt(x), fmt(y), fmt(x), fmt(y + r), fmt(x), fmt(y), fmt(x - r), fmt(y),
            fmt(x), fmt(y), fmt(x), fmt(y - r)), fill="#fff6a0", sw=2))
    return doc(96, 96, "".join(e))

def fx_poof():
    e = []
    for i in range(8):
        a = math.radians(i * 45)
        e.append(circle(48 + 28 * math.cos(a), 48 + 28 * math.sin(a), 12, fill="#e8e0f0", sw=2.4))
    e.append(circle(48, 48, 20, fill="#fff", sw=2.4))
    return doc(96, 96, "".join(e))

def coin(size=40):
    c = size / 2
    e = [circle(c, c, c - 2, fill="#f5b800", sw=2.6), circle(c, c, c - 7, fill="#ffd23a", stroke="#d99a00", sw=1.8),
         path("M%s %s L%s %s" % (c, c - 6, c, c + 6), fill=None, stroke="#d99a00", sw=3),
         hl("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (c - 10, c - 2, c - 9, c - 10, c - 1, c - 11, c - 7, c - 8, c - 8, c - 1), 0.7)]
    return doc(size, size, "".join(e))

# ------------------------------------------------------------------ number plates
def plate(w, h, fill, trim):
    e = [rect(2, 2, w - 4, h - 4, (h - 4) / 2, fill=fill, sw=3), rect(6, 5, w - 12, (h - 10) / 2, (h - 10) / 4, fill="#fff", stroke=None, sw=0, opacity=0.25),
         rect(2, 2, w - 4, h - 4, (h - 4) / 2, fill=None, stroke=trim, sw=1.5)]
    return doc(w, h, "".join(e))

# ------------------------------------------------------------------ icons
def skin_icon(skin):
    import humanoid as H
    L = dict(SKINS[skin])
    head = H.head_sprite("x", L)
    face = H.face_sprite("x", dict(eye=OUT), "happy")
    e = [circle(48, 48, 44, fill=L["secondary"], sw=3), circle(48, 48, 36, fill=shade(L["primary"], 1.35), stroke=None, sw=0),
         group(head.elems + face.elems, transform="translate(14,10) scale(1.5)")]
    return doc(96, 96, "".join(e))

def armor_icon(name, cols):
    c, d, l = cols
    e = [circle(48, 48, 44, fill="#e8e0f8", sw=3),
         path("M24 30 Q48 20 72 30 Q78 52 72 70 Q48 80 24 70 Q18 52 24 30 Z", fill=c, sw=3),
         path("M48 30 L48 74", fill=None, stroke=d, sw=2.4), path("M26 48 Q48 56 70 48", fill=None, stroke=d, sw=2.4),
         path("M30 34 L36 34 L32 62 L28 62 Z", fill=l, stroke=None, sw=0, opacity=0.7)]
    return doc(96, 96, "".join(e))

def cloth_icon():
    e = [circle(48, 48, 44, fill="#e8e0f8", sw=3),
         path("M28 30 L40 24 Q48 30 56 24 L68 30 L74 44 L64 48 L64 74 L32 74 L32 48 L22 44 Z", fill="#d8c8a0", sw=3),
         path("M40 24 Q48 36 56 24", fill=None, stroke="#a08a60", sw=2.4), path("M36 60 L60 60", fill=None, stroke="#a08a60", sw=2)]
    return doc(96, 96, "".join(e))

# ------------------------------------------------------------------ writer
def main(put_svg, put_json, put_sprite):
    B = (0.5, 0.0)
    put_svg("items/potion", potion(), B)
    put_svg("items/crystal", crystal(), B)
    put_svg("items/electric_box", electric_box(), B)
    for s in SKIN_ORDER: put_svg("skins/%s/shield" % s, shield(s), B)
    put_svg("items/chest_closed", chest(False), B)
    put_svg("items/chest_open", chest(True), B)
    put_svg("items/key", key(), (0.5, 0.5))
    put_svg("items/sword_item", sword_item(), B)
    put_svg("items/tape", tape(), B)
    put_svg("items/item_stand", item_stand(), (0.5, 0.5))
    put_svg("items/shield_0", shield(SKIN_ORDER[0]), B, "the energy item's picture until the worn skin's shield is set")
    put_svg("items/weapon_generic", weapon_generic(), (0.5, 0.5), "the weapon item's icon until its drawn weapon's avatar is set")
    put_svg("items/coin", coin(40), (0.5, 0.5))
    put_svg("floor/wall", floor_wall(), B)
    put_svg("floor/slab", floor_slab(), (0.5, 1.0))
    put_svg("floor/roof", floor_roof(), B)
    put_svg("floor/chain", floor_chain(), B)
    put_svg("floor/highlight", floor_highlight(), B)
    put_svg("floor/player_wall", player_floor_wall(), B)
    put_svg("floor/player_slab", floor_slab(189, 21, spots=(0,)), (0.5, 1.0))
    put_svg("floor/player_roof", player_roof(), B)
    put_svg("floor/tower_base", tower_base(), (0.5, 1.0))
    put_svg("floor/player_base", tower_base(206, 72, "#8a9ab8"), (0.5, 1.0))
    put_svg("bg/sky", sky(), (0.5, 0.5))
    for i in range(3): put_svg("bg/cloud_%d" % i, cloud(240, 100, i), (0.5, 0.5))
    put_svg("bg/hills_far", hills_svg(1024, 256, "#b8d8f0", 11, 90, 200), (0.5, 0.0))
    put_svg("bg/hills_near", hills_svg(1024, 220, "#6cbf5a", 9, 70, 170), (0.5, 0.0))
    put_svg("bg/castles", castle_silhouette(), (0.5, 0.0))
    put_svg("bg/ground", ground(), (0.5, 1.0))
    put_svg("bg/bg_select", bg_select(), (0.5, 0.5))
    put_svg("fx/hit_spark", fx_hit())
    put_svg("fx/slash", fx_slash())
    put_svg("fx/smash_ring", fx_smash())
    put_svg("fx/combo_burst", fx_combo())
    put_svg("fx/magic_burst", fx_magic())
    put_svg("fx/power_up", fx_power_up())
    put_svg("fx/heal", fx_heal())
    put_svg("fx/smoke", fx_smoke())
    put_svg("fx/tower_dust", fx_tower_dust(), B)
    put_svg("fx/tower_break", fx_tower_break())
    put_svg("fx/shock", fx_shock())
    put_svg("fx/sparkle", fx_sparkle())
    put_svg("fx/poof", fx_poof())
    put_svg("fx/coin", coin(32))
    put_svg("ui/plate_hero", plate(96, 36, "#3c7dd9", "#9fd0ff"))
    put_svg("ui/plate_enemy", plate(96, 36, "#d9413c", "#ffb0a0"))
    put_svg("ui/plate_item", plate(96, 36, "#3ea84a", "#b0f0a0"))
    put_svg("ui/plate_boss", plate(124, 42, "#6b3fa0", "#f2c14e"))
    for s in SKIN_ORDER: put_svg("skins/%s/avatar" % s, skin_icon(s))
    import figures
    for a in figures.ARMOR_ORDER: put_svg("armors/%s/avatar" % a, armor_icon(a, figures.ARMORS[a]))
    put_svg("armors/cloth/avatar", cloth_icon())
    put_svg("icons/coin", coin(64))
    achievements_and_gifts(put_svg)
    templates(put_json)

def text_node(name, size, color, outline):
    return {"name": name, "components": [{"type": "TextRenderer", "text": "+0", "fontSize": size, "color": color,
                                          "outlineColor": "#2a1f2d", "outlineWidth": outline, "sortingOrder": 71}]}

def templates(put_json):
    put_json("prefabs/presentation/HealthText.json", {
        "name": "HealthText",
        "components": [{"type": "HealthTextController", "text": "Text", "distance": 1.1}],
        "children": [text_node("Text", 0.5, "#ffffff", 0.07)]})
    put_json("prefabs/presentation/AddCoinText.json", {
        "name": "AddCoinText",
        "components": [{"type": "AddCoinTextController", "text": "Text", "coinImage": "Coin", "distance": 1.1}],
        "children": [dict(text_node("Text", 0.5, "#ffe14a", 0.07), position=[-0.2, 0, 0]),
                     {"name": "Coin", "position": [0.42, 0, 0],
                      "components": [{"type": "SpriteRenderer", "sprite": "sprites/fx/coin", "pixelsPerUnit": 68.6, "sortingOrder": 71}]}]})
    put_json("prefabs/presentation/TextDamage.json", {
        "name": "TextDamage",
        "components": [{"type": "TextDamageController", "text": "Text", "distance": 1.0,
                        "positiveColor": "#7cff6a", "negativeColor": "#ff5a5a"}],
        "children": [text_node("Text", 0.55, "#ffffff", 0.08)]})
    put_json("prefabs/scenery/BreakableTower.json", {
        "name": "BreakableTower", "tag": "BreakTower",
        "components": [{"type": "BreakTower", "towerObject": "Tower", "breakTowerParticles": "Burst", "breakTower": "sounds/boss_smash"},
                       {"type": "BoxCollider2D", "size": [2.6, 4.0], "offset": [0, 2.0], "isTrigger": True}],
        "children": [{"name": "Tower", "children": [
                         {"name": "Base", "components": [{"type": "SpriteRenderer", "sprite": "sprites/floor/tower_base", "pivot": [0.5, 1.0], "pixelsPerUnit": 68.6, "sortingOrder": -30}]},
                         {"name": "Wall", "position": [0, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "sprites/floor/wall", "pivot": [0.5, 0], "pixelsPerUnit": 68.6, "sortingOrder": -29}]},
                         {"name": "Roof", "position": [0, 1.95, 0], "components": [{"type": "SpriteRenderer", "sprite": "sprites/floor/roof", "pivot": [0.5, 0], "pixelsPerUnit": 68.6, "sortingOrder": -28}]}]},
                     {"name": "Burst", "active": True, "position": [0, 1.5, 0],
                      "components": [{"type": "BattleEffect", "duration": 0.6, "startScale": 0.4, "endScale": 1.6},
                                     {"type": "SpriteRenderer", "sprite": "sprites/fx/tower_break", "pixelsPerUnit": 68.6, "sortingOrder": 55}]}]})

# ------------------------------------------------------------------ gifts and achievements
def coin_pile(n):
    import random
    rnd = random.Random(n)
    e = [ellipse(48, 80, 34, 7, fill="#000", stroke=None, sw=0, opacity=0.18)]
    rows = [(48, 74, 1)] if n == 1 else []
    spots = {3: [(34, 72), (60, 72), (47, 60)], 6: [(28, 74), (48, 74), (68, 74), (38, 62), (58, 62), (48, 50)],
             10: [(22, 76), (40, 76), (58, 76), (76, 76), (30, 64), (48, 64), (66, 64), (38, 52), (58, 52), (48, 40)]}[n]
    for x, y in spots:
        e.append(ellipse(x, y, 13, 7, fill="#f5b800", sw=2.4))
        e.append(ellipse(x, y - 2, 9, 4, fill="#ffd23a", stroke=None, sw=0))
    e.append(path("M70 22 L72 16 L74 22 L80 24 L74 26 L72 32 L70 26 L64 24 Z", fill="#fff", sw=1.6))
    return doc(96, 96, "".join(e))

def medal(inner, ribbon="#d9413c", rim="#f2c14e"):
    e = [path("M30 4 L44 40 L52 40 L38 4 Z", fill=ribbon, sw=2.4), path("M66 4 L52 40 L44 40 L58 4 Z", fill=shade(ribbon, 0.8), sw=2.4),
         circle(48, 58, 34, fill=rim, sw=3), circle(48, 58, 27, fill="#fff6d8", stroke=shade(rim, 0.8), sw=2)]
    e.append(group(inner, transform="translate(48,58)"))
    return doc(96, 96, "".join(e))

def head_of(look, mood="angry", s=1.0):
    import humanoid as H
    head = H.head_sprite("x", dict(look))
    face = H.face_sprite("x", dict(look), mood)
    return group(head.elems + face.elems, transform="scale(%s) translate(-23,-27)" % fmt(s))

def achievements_and_gifts(put_svg):
    import looks as LK
    for name, n in (("coins_small", 3), ("coins_medium", 6), ("coins_large", 10)):
        put_svg("gifts/" + name, coin_pile(n))
    put_svg("gifts/coins_chest", doc(96, 96, group([chest(True)[chest(True).index(">") + 1:chest(True).rindex("</svg>")]], transform="translate(12,18)")))
    put_svg("gifts/tape", doc(96, 96, group([tape()[tape().index(">") + 1:tape().rindex("</svg>")]], transform="translate(6,24) scale(1.4)")))
    c = coin(40)
    put_svg("achievements/spend_coin", medal([group([c[c.index(">") + 1:c.rindex("</svg>")]], transform="translate(-20,-20)")], "#3ea84a"))
    put_svg("achievements/warlock_vozor", medal([head_of(LK.VOZOR, "angry", 1.05)], "#6b3fa0"))
    put_svg("achievements/zazer_azizi", medal([head_of(LK.ZAZER, "angry", 0.95)], "#8e1b3a"))
    put_svg("achievements/rescue_rovev", medal([head_of(LK.PRINCESS, "happy", 1.05)], "#f28db2"))
    put_svg("achievements/troll_chief", medal([head_of(LK.TROLL, "angry", 1.0)], "#3a6ea5"))
    put_svg("achievements/dark_knight", medal([head_of(LK.DARK_KNIGHT, "normal", 1.0)], "#2f2f3a"))
    put_svg("achievements/bone_mage", medal([head_of(LK.BONE_MAGE, "normal", 1.0)], "#3ad6a0"))
