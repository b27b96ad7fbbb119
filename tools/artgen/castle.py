# The castle mode's art: eight rooms (each floor its own), the castle's walls and roof, the courtyard, the
# lock over an unbuilt floor with its price plate and bar, the flying coin; the figures' castle clips
# (idle, drag, boxing and eight dances) with their state machines, the castle figures, and the castle's
# scene template with its floors, stand points, spawn points and camera. Run by hand:
#   python3 tools/artgen/castle.py
import sys, os, json, math
sys.path.insert(0, os.path.dirname(__file__))
from svgkit import *
from rig import Node, find, node_json
import clips as C
from clips import clip, P, merge, face
from figures import hero_rig, princess_rig
import main as M

ROOM_W, ROOM_H = 250, 144          # px: 5.2 x 3.0 units at the castle camera's 48 px per unit
CPPU = 48.0
UNIT_W, UNIT_H = ROOM_W / CPPU, ROOM_H / CPPU
STONE, STONE_D, STONE_L = "#b9b3c9", "#8c85a0", "#d9d4e6"
WOOD, WOOD_D = "#a8703c", "#7a4c26"

def floorboards(color=WOOD, dark=WOOD_D, y=124):
    e = [rect(0, y, ROOM_W, ROOM_H - y, fill=color, stroke=None, sw=0)]
    for x in range(0, ROOM_W, 31):
        e.append(line(x, y + 2, x, ROOM_H, stroke=dark, sw=1.4))
    e.append(line(0, y, ROOM_W, y, stroke=OUT, sw=2.4))
    return e

def window(x, y, w=34, h=46, glass="#9fd8ff"):
    return [path("M%d %d L%d %d L%d %d Q%d %d %d %d Z" % (x, y + h, x, y + w / 2, x + w, y + w / 2, x + w / 2, y - w / 3, x, y + w / 2),
                 fill=STONE_L, sw=2.4),
            path("M%d %d L%d %d L%d %d Q%d %d %d %d Z" % (x + 4, y + h - 3, x + 4, y + w / 2, x + w - 4, y + w / 2, x + w / 2, y - w / 3 + 6, x + 4, y + w / 2),
                 fill=glass, sw=1.6),
            line(x + w / 2, y, x + w / 2, y + h - 3, stroke=OUT, sw=1.4),
            line(x + 4, y + h * 0.62, x + w - 4, y + h * 0.62, stroke=OUT, sw=1.4)]

def banner(x, y, color, emblem="#f2c14e"):
    return [path("M%d %d L%d %d L%d %d L%d %d L%d %d Z" % (x, y, x + 22, y, x + 22, y + 44, x + 11, y + 36, x, y + 44), fill=color, sw=2),
            circle(x + 11, y + 16, 5, fill=emblem, sw=1.4), line(x - 3, y, x + 25, y, stroke=WOOD_D, sw=3)]

def chandelier(cx, y):
    e = [line(cx, 0, cx, y, stroke=OUT, sw=1.6), path("M%d %d Q%d %d %d %d" % (cx - 26, y, cx, y + 14, cx + 26, y), fill=None, stroke="#e8b923", sw=3)]
    for dx in (-26, -9, 9, 26):
        e += [rect(cx + dx - 2, y - 8, 4, 8, fill="#fff4d0", sw=1), circle(cx + dx, y - 11, 2.5, fill="#ffd23a", stroke=None, sw=0)]
    return e

def room_back(color, stripe=None):
    e = [rect(0, 0, ROOM_W, ROOM_H, fill=color, stroke=None, sw=0)]
    if stripe:
        for x in range(0, ROOM_W, 24):
            e.append(rect(x, 0, 12, 124, fill=stripe, stroke=None, sw=0, opacity=0.35))
    e.append(rect(0, 0, ROOM_W, 10, fill=shade(color, 0.7), stroke=None, sw=0))
    return e

def frame():
    return [rect(1.5, 1.5, ROOM_W - 3, ROOM_H - 3, rx=3, fill=None, stroke=OUT, sw=3)]

def room_ring():
    e = room_back("#3b3358")
    for x, c in ((40, "#ffe066"), (125, "#ffffff"), (210, "#ffe066")):
        e.append(path("M%d 0 L%d 124 L%d 124 Z" % (x, x - 30, x + 30), fill=c, stroke=None, sw=0, opacity=0.12))
    e += [rect(0, 112, ROOM_W, 32, fill="#2e86c1", stroke=None, sw=0), rect(0, 112, ROOM_W, 6, fill="#7fc8f8", stroke=None, sw=0),
          line(0, 112, ROOM_W, 112, stroke=OUT, sw=2.4)]
    for x in (14, 236):
        e += [rect(x - 5, 52, 10, 62, fill="#d8d0e0", sw=2), rect(x - 7, 48, 14, 8, rx=2, fill="#b3261e", sw=1.6)]
    for y, c in ((62, "#b3261e"), (78, "#ffffff"), (94, "#2e86c1")):
        e.append(line(14, y, 236, y, stroke=c, sw=3.4))
    e += [text(125, 34, "BOX", 22, fill="#ffe066", sw=3)]
    return e + frame()

def room_hall():
    e = room_back("#7a2a3a", "#9a3a4a") + floorboards("#c9a36b", "#a07a44")
    e += [path("M95 124 L155 124 L170 144 L80 144 Z", fill="#b3261e", stroke=None, sw=0)]
    e += banner(24, 22, "#1f3a68") + banner(204, 22, "#1f3a68") + chandelier(125, 34)
    e += [rect(103, 70, 44, 54, rx=4, fill="#e8c35a", sw=2.4), rect(109, 50, 32, 28, rx=10, fill="#b3261e", sw=2.2),
          rect(107, 90, 36, 10, fill="#b3261e", sw=1.8)]
    return e + frame()

def room_kitchen():
    e = room_back("#f4ead0") + floorboards("#8a5a2b", "#6a4020")
    for x in range(0, ROOM_W, 18):
        for y in range(14, 70, 18):
            e.append(rect(x + 1, y + 1, 16, 16, fill="#e0f0f4", stroke="#b8d0d8", sw=1))
    e += [rect(150, 54, 80, 70, rx=6, fill="#8c85a0", sw=2.6), rect(162, 80, 56, 34, rx=12, fill="#2a1f2d", sw=2),
          path("M172 112 Q178 92 186 104 Q190 86 198 104 Q204 94 208 112 Z", fill="#ff7a1a", stroke=None, sw=0),
          path("M180 112 Q186 100 190 108 Q196 98 200 112 Z", fill="#ffd23a", stroke=None, sw=0),
          rect(18, 84, 96, 40, fill=WOOD, sw=2.4), rect(18, 80, 96, 8, fill=WOOD_D, sw=2)]
    for x, c in ((30, "#b8c2cc"), (58, "#f28c28"), (86, "#b8c2cc")):
        e += [ellipse(x + 8, 72, 12, 9, fill=c, sw=2), rect(x - 5, 64, 26, 4, fill=shade(c, 0.8), sw=1.4)]
    e += [line(20, 28, 120, 28, stroke=WOOD_D, sw=4), circle(40, 40, 9, fill="#f2c14e", sw=1.6), circle(70, 42, 7, fill="#7bc043", sw=1.6),
          circle(98, 40, 8, fill="#e05050", sw=1.6)]
    return e + frame()

def room_library():
    e = room_back("#4e6b3e") + floorboards("#6b4a2a", "#4a3220")
    cols = ["#b3261e", "#3a6ea5", "#f2c14e", "#4e8a3e", "#6b3fa0", "#f28c28", "#e8e0d0"]
    for sx in (10, 150):
        e.append(rect(sx, 14, 90, 110, fill=WOOD_D, sw=2.6))
        for row in range(4):
            y = 20 + row * 26
            x = sx + 5
            i = row * 3 + sx
            while x < sx + 84:
                w = 6 + (i * 7) % 5
                h = 18 + (i * 5) % 5
                e.append(rect(x, y + 22 - h, w, h, fill=cols[i % len(cols)], stroke=OUT, sw=1))
                x += w + 1
                i += 1
            e.append(rect(sx + 2, y + 22, 86, 3, fill=WOOD, stroke=None, sw=0))
    e += [line(112, 20, 104, 124, stroke=WOOD, sw=4), line(134, 20, 142, 124, stroke=WOOD, sw=4)]
    for y in range(34, 124, 16):
        e.append(line(104 + (124 - y) * 8 / 104, y, 142 - (124 - y) * 8 / 104, y, stroke=WOOD, sw=3))
    e += [ellipse(125, 14, 14, 6, fill="#ffe066", stroke=None, sw=0, opacity=0.6)]
    return e + frame()

def room_ballroom():
    e = room_back("#5b3f8c", "#7a5ab0")
    for i, x in enumerate(range(0, ROOM_W, 25)):
        for j, y in enumerate((118, 131)):
            e.append(rect(x, y, 25, 13, fill="#f4f0fa" if (i + j) % 2 == 0 else "#2f2f3a", stroke=None, sw=0))
    e.append(line(0, 118, ROOM_W, 118, stroke=OUT, sw=2.4))
    e += window(18, 26) + window(198, 26) + chandelier(125, 40)
    for x, c in ((70, "#ff9aa8"), (180, "#7fc8f8"), (125, "#ffe066")):
        e.append(circle(x, 70, 5, fill=c, stroke=None, sw=0, opacity=0.8))
    return e + frame()

def room_garden():
    e = room_back("#bfe8c0") + floorboards("#a0a0a8", "#80808a")
    for x in range(0, ROOM_W, 50):
        e.append(path("M%d 124 L%d 20 Q%d 0 %d 20 L%d 124" % (x + 2, x + 2, x + 25, x + 48, x + 48), fill="#e6f6ff", stroke="#7fa8b8", sw=2, opacity=0.8))
    e += [ellipse(125, 116, 34, 8, fill="#8c85a0", sw=2), rect(119, 78, 12, 36, fill="#b9b3c9", sw=2),
          path("M125 78 Q110 60 100 96 M125 78 Q140 60 150 96", fill=None, stroke="#5ab4ff", sw=3),
          ellipse(125, 112, 28, 5, fill="#5ab4ff", stroke=None, sw=0)]
    for x in (30, 62, 190, 222):
        e += [rect(x - 10, 104, 20, 20, fill="#c8412e", sw=2), circle(x, 90, 15, fill="#4e8a3e", sw=2),
              circle(x - 6, 84, 4, fill="#ff9aa8", stroke=None, sw=0), circle(x + 6, 94, 4, fill="#ffe066", stroke=None, sw=0)]
    return e + frame()

def room_music():
    e = room_back("#1f3a68", "#2a4a80") + floorboards("#8e1b3a", "#6a1028")
    e += [path("M20 124 L20 70 Q20 50 60 50 L110 50 Q130 50 130 70 L130 124", fill="#2a1f2d", sw=2.4),
          rect(20, 84, 110, 12, fill="#f4f0fa", sw=1.6)]
    for x in range(24, 128, 8):
        e.append(rect(x, 84, 4, 7, fill="#2a1f2d", stroke=None, sw=0))
    e += [ellipse(200, 100, 26, 10, fill="#e8c35a", sw=2), rect(174, 100, 52, 20, fill="#b3261e", sw=2),
          ellipse(200, 120, 26, 8, fill="#b3261e", sw=2), line(176, 60, 190, 96, stroke=WOOD, sw=3), line(224, 60, 210, 96, stroke=WOOD, sw=3)]
    for x, y in ((150, 30), (170, 22), (90, 24)):
        e += [circle(x, y + 14, 5, fill="#ffe066", sw=1.4), line(x + 5, y + 14, x + 5, y, stroke="#ffe066", sw=2.4)]
    return e + frame()

def room_treasury():
    e = room_back("#3a2a1a", "#4a3a2a") + floorboards("#6b4a2a", "#4a3220")
    for cx, n in ((60, 5), (190, 4)):
        for i in range(n):
            for j in range(n - i):
                e.append(ellipse(cx - (n - i) * 8 + j * 16 + 8, 118 - i * 8, 9, 5, fill="#ffd23a", stroke="#d99a00", sw=1.2))
    e += [rect(104, 86, 42, 32, rx=4, fill=WOOD, sw=2.4), path("M104 90 Q125 66 146 90 Z", fill=WOOD_D, sw=2.4),
          rect(121, 92, 8, 10, fill="#f2c14e", sw=1.4),
          path("M108 40 L116 56 L125 36 L134 56 L142 40 L140 64 L110 64 Z", fill="#f2c14e", sw=2.2),
          circle(125, 52, 4, fill="#e05050", stroke=None, sw=0)]
    for x, y in ((30, 30), (220, 40), (170, 24), (80, 50)):
        e.append(path("M%d %d L%d %d L%d %d L%d %d Z" % (x, y - 6, x + 3, y, x, y + 6, x - 3, y), fill="#fff", stroke=None, sw=0))
    return e + frame()

ROOMS = [("ring", room_ring), ("hall", room_hall), ("kitchen", room_kitchen), ("library", room_library),
         ("ballroom", room_ballroom), ("garden", room_garden), ("music", room_music), ("treasury", room_treasury)]

def lock_cover():
    e = [rect(0, 0, ROOM_W, ROOM_H, fill="#1b1530", stroke=None, sw=0, opacity=0.6)]
    for x in (18, 228):
        e.append(rect(x - 6, 0, 12, ROOM_H, fill=WOOD, sw=2))
    for y in (20, 118):
        e.append(rect(0, y - 6, ROOM_W, 12, fill=WOOD, sw=2))
    e += [path("M12 20 L238 118", fill=None, stroke=WOOD_D, sw=6), path("M12 118 L238 20", fill=None, stroke=WOOD_D, sw=6)]
    return e

def price_plate():
    return [rect(2, 2, 136, 44, rx=14, fill="#2a1f2d", stroke="#f2c14e", sw=3)]

def bar_back():
    return [rect(1.5, 1.5, 117, 13, rx=6, fill="#2a1f2d", stroke=OUT, sw=2)]

def bar_fill():
    return [rect(0, 0, 113, 9, rx=4, fill="#ffd23a", stroke=None, sw=0), rect(2, 1, 109, 3, rx=1.5, fill="#fff4b0", stroke=None, sw=0)]

def castle_body(w, h):
    e = [rect(0, 0, w, h, fill=STONE, stroke=OUT, sw=3)]
    for y in range(8, h, 22):
        off = 0 if (y // 22) % 2 == 0 else 20
        for x in range(-off, w, 40):
            e.append(rect(x + 2, y, 36, 18, rx=2, fill=STONE_L if (x + y) % 3 == 0 else STONE, stroke=STONE_D, sw=1, opacity=0.6))
    return e

def roof(w):
    e = []
    for x in range(0, w - 10, 36):
        e.append(rect(x + 4, 56, 24, 26, fill=STONE, sw=2.4))
    e.append(rect(0, 78, w, 26, fill=STONE_D, sw=2.6))
    for cx in (60, w - 60):
        e += [rect(cx - 34, 10, 68, 70, fill=STONE, sw=2.6), path("M%d 12 L%d -40 L%d 12 Z" % (cx - 44, cx, cx + 44), fill="#5b3f8c", sw=2.6),
              line(cx, -40, cx, -80, stroke=OUT, sw=2.4), path("M%d -80 L%d -70 L%d -60 Z" % (cx, cx + 26, cx), fill="#b3261e", sw=2),
              rect(cx - 10, 30, 20, 30, rx=10, fill="#2a1f2d", stroke=None, sw=0)]
    e += [rect(w / 2 - 60, 20, 120, 56, rx=10, fill="#1f3a68", stroke="#f2c14e", sw=3),
          text(w / 2, 58, "CASTLE", 26, fill="#ffe066", sw=3)]
    return group(e, transform="translate(0,84)")

def courtyard(w, h):
    e = [rect(0, 0, w, h, fill="#7bc043", stroke=None, sw=0), rect(0, 0, w, 10, fill="#5e9e3a", stroke=None, sw=0),
         path("M%d 0 L%d 0 L%d %d L%d %d Z" % (w / 2 - 40, w / 2 + 40, w / 2 + 110, h, w / 2 - 110, h), fill="#d8c8a0", stroke=None, sw=0)]
    for x in range(20, w, 60):
        e += [path("M%d %d l4 -10 l4 10" % (x, 40 + (x * 7) % 60), fill=None, stroke="#4e8a3e", sw=2)]
    return e

def write_art():
    for name, fn in ROOMS:
        M.put_svg("castle/room_" + name, doc(ROOM_W, ROOM_H, "".join(fn())))
    M.put_svg("castle/lock_cover", doc(ROOM_W, ROOM_H, "".join(lock_cover())))
    M.put_svg("castle/price_plate", doc(140, 48, "".join(price_plate())))
    M.put_svg("castle/bar_back", doc(120, 16, "".join(bar_back())))
    M.put_svg("castle/bar_fill", doc(113, 9, "".join(bar_fill())), (0, 0.5))
    W = 2 * ROOM_W + 30
    M.put_svg("castle/castle_body", doc(W, 4 * ROOM_H + 5 * 8, "".join(castle_body(W, 4 * ROOM_H + 5 * 8))))
    M.put_svg("castle/castle_roof", doc(W, 188, roof(W)), (0.5, 0))
    M.put_svg("castle/courtyard", doc(540, 200, "".join(courtyard(540, 200))), (0.5, 1))

# ---------------------------------------------------------------- clips
STANCE = C.STANCE

def step_dance():       # 1: side steps with clapping hands
    a = merge(P(Hips=(-4, 0), LegFront=14, LegBack=-6, ArmFront=60, ArmBack=50, Torso=-6, Head=-4), face("happy"))
    b = merge(P(Hips=(0, 4), LegFront=0, LegBack=0, ArmFront=95, ArmBack=85, Torso=0, Head=4), face("happy"))
    c = merge(P(Hips=(4, 0), LegFront=-6, LegBack=14, ArmFront=60, ArmBack=50, Torso=6, Head=-4), face("happy"))
    return clip(0.8, [(0, a), (0.2, b), (0.4, c), (0.6, b), (0.8, a)], loop=True)

def arms_wave():        # 2: both arms up, swaying
    a = merge(P(ArmFront=150, ArmBack=170, Torso=-10, Head=-8, Hips=(-3, 2), LegFront=8), face("happy"))
    b = merge(P(ArmFront=170, ArmBack=150, Torso=10, Head=8, Hips=(3, 2), LegBack=8), face("happy"))
    return clip(1.0, [(0, a), (0.5, b), (1.0, a)], loop=True)

def jump_dance():       # 3: little hops with a fist pump
    d = merge(P(Hips=(0, -4), LegFront=24, LegBack=-20, ArmFront=40, ArmBack=-20, Torso=4), face("happy"))
    u = merge(P(Hips=(0, 12), LegFront=-10, LegBack=16, ArmFront=165, ArmBack=20, Torso=-4, Head=6), face("happy"))
    return clip(0.6, [(0, d), (0.25, u, "OutQuad"), (0.6, d, "InQuad")], loop=True)

def twist():            # 4: the twist
    a = merge(P(Hips=(-3, -3), Torso=-16, LegFront=30, LegBack=10, ArmFront=70, ArmBack=-40, Head=10), face("happy"))
    b = merge(P(Hips=(3, -3), Torso=16, LegFront=-10, LegBack=-30, ArmFront=-40, ArmBack=70, Head=-10), face("happy"))
    return clip(0.7, [(0, a), (0.35, b), (0.7, a)], loop=True)

def spin():             # 5: a turn on the spot (squash to edge-on and back)
    a = merge(P(Hips={"scale": (1, 1), "pos": (0, 2)}, ArmFront=110, ArmBack=120), face("happy"))
    b = merge(P(Hips={"scale": (0.2, 1), "pos": (0, 6)}, ArmFront=150, ArmBack=150), face("happy"))
    c = merge(P(Hips={"scale": (-1, 1), "pos": (0, 2)}, ArmFront=110, ArmBack=120), face("happy"))
    return clip(1.0, [(0, a), (0.25, b), (0.5, c), (0.75, b), (1.0, a)], loop=True, ease="Linear")

def robot():            # 6: stiff robot arms
    a = merge(P(ArmFront=90, Hand=-90, ArmBack=0, Torso=0, Head=0, Hips=(0, 0)), face("normal"))
    b = merge(P(ArmFront=0, Hand=0, ArmBack=90, Torso=0, Head=12, Hips=(0, 2)), face("normal"))
    return clip(0.8, [(0, a), (0.38, a), (0.4, b), (0.78, b), (0.8, a)], loop=True, ease="Linear")

def bow():              # 7: a courtly bow
    a = merge(P(Torso=0, ArmFront=20, ArmBack=-20, Head=0), face("happy"))
    b = merge(P(Torso=-40, Head=-20, ArmFront=-70, ArmBack=60, Hips=(0, -2), LegFront=10), face("happy"))
    return clip(1.4, [(0, a), (0.5, b), (0.9, b), (1.4, a)], loop=True)

def disco():            # 8: point up, point down
    a = merge(P(ArmFront=150, ArmBack=-30, Torso=-8, Hips=(-3, 3), LegFront=20, Head=8), face("happy"))
    b = merge(P(ArmFront=-30, ArmBack=150, Torso=8, Hips=(3, 3), LegBack=20, Head=-8), face("happy"))
    return clip(0.6, [(0, a), (0.3, b), (0.6, a)], loop=True)

def boxing():           # 0: guard up, bounce, jab
    g = merge(P(ArmFront=70, Hand=-110, ArmBack=80, Torso=-8, Head=-4, Hips=(0, -2), LegFront=16, LegBack=-16), face("angry"))
    u = merge(P(ArmFront=70, Hand=-110, ArmBack=80, Torso=-8, Head=-4, Hips=(0, 3), LegFront=10, LegBack=-10), face("angry"))
    j = merge(P(ArmFront=92, Hand=-10, ArmBack=80, Torso=-14, Head=-6, Hips=(3, 0), LegFront=22, LegBack=-18), face("angry"))
    return clip(1.0, [(0, g), (0.2, u), (0.4, g), (0.5, j, "OutQuad"), (0.62, g), (0.8, u), (1.0, g)], loop=True)

def library():
    return {"clips": {"idle": C.idle(), "drag": C.drag(), "princess_idle": princess_idle(), "dance_0": boxing(),
                      "dance_1": step_dance(), "dance_2": arms_wave(), "dance_3": jump_dance(), "dance_4": twist(),
                      "dance_5": spin(), "dance_6": robot(), "dance_7": bow(), "dance_8": disco()},
            "aliases": {}}

def princess_idle():
    a = merge(P(ArmFront=-20, ArmBack=-26, Torso=0), face("happy"))
    b = merge(P(ArmFront=-24, ArmBack=-30, Torso=3, Head=5, Hips=(0, -1)), face("happy"))
    return clip(1.6, [(0, a), (0.8, b), (1.6, a)], loop=True)

def controller(idle):
    dances = {str(i): "dance_%d" % i for i in range(9)}
    states = [{"name": "Dance", "clip": "dance_1", "variants": {"parameter": "DanceState", "clips": dances}},
              {"name": "Idle", "clip": idle}, {"name": "Drag", "clip": "drag"}]
    tr = [C.any_to(s, "OnChangeState", "StateType", i) for i, s in enumerate(["Dance", "Idle", "Drag"])]
    params = [{"name": n, "type": "Int"} for n in ["DanceState", "StateType", "IdleType"]] + [{"name": "OnChangeState", "type": "Trigger"}]
    return {"library": "anim/castle", "defaultState": "Idle", "parameters": params, "states": states, "transitions": tr}

# ---------------------------------------------------------------- figures
def drop(root, name):
    for c in list(root.children):
        if c.name == name:
            root.children.remove(c)
        else:
            drop(c, name)

def figure(root, mirror, ctrl, faces, base_order):
    root.children.append(Node("TopAnchor", (0, 1.55 * M.PPU), 0, None, 0))
    j = node_json(root, mirror, 1.0, base_order)
    j["components"] = [{"type": "Animator", "controller": "anim/controllers/" + ctrl, "mirror": mirror,
                        "spriteAliases": {"face": faces}}] + j.get("components", [])
    return j

def castle_figure(name, fig, role, audio="sounds/drop_back"):
    comp = {"type": "GirlCastle" if role == "isGirl" else "PlayerCastle", role: True, "dropTowerAudio": audio}
    return {"name": name, "layer": "Player",
            "components": [comp, {"type": "ChangeStateAnimation", "animator": "Figure"},
                           {"type": "PlayerCastleAnimation"},
                           {"type": "BoxCollider2D", "size": [0.8, 1.5], "offset": [0, 0.75]}],
            "children": [fig]}

def write_figures():
    M.put_json("anim/castle.json", library())
    M.put_json("anim/controllers/CastleFigure.json", controller("idle"))
    M.put_json("anim/controllers/CastlePrincess.json", controller("princess_idle"))
    skin_parts = [{"node": n, "part": p} for n, p in [("Head", "head"), ("Torso", "torso"), ("ArmBack", "arm_back"),
                  ("ArmFront", "arm_front"), ("LegBack", "leg_back"), ("LegFront", "leg_front"), ("Hand", "hand")]]
    for name, skin, role, order in (("Hero", "knight", "isMainPlayer", 10), ("Companion", "ranger", "isVornMan", 0)):
        root, _ = hero_rig(skin)
        hero = role == "isMainPlayer"
        # Weapons stay in the tower game; the hero keeps the skin and armour the player chose.
        for n in tuple("Weapon%d" % i for i in range(6)) + (() if hero else ("Armor0", "Armor1", "Armor2")):
            drop(root, n)
        fig = figure(root, False, "CastleFigure", "sprites/hero/face_", order)
        fig["name"] = "Figure"
        if hero:
            fig["components"].append({"type": "PlayerModel", "armorCharacter": ["Armor0", "Armor1", "Armor2"],
                                      "weaponCharacter": [], "skinParts": skin_parts})
        M.put_json("prefabs/castle/%s.json" % name, castle_figure("Castle" + name, fig, role))
    root, _ = princess_rig()
    drop(root, "Ropes")
    fig = figure(root, True, "CastlePrincess", "sprites/princess/face_", 0)
    fig["name"] = "Figure"
    M.put_json("prefabs/castle/Princess.json", castle_figure("CastlePrincess", fig, "isGirl"))
    M.put_json("prefabs/castle/Coin.json", {
        "name": "CastleCoin",
        "components": [{"type": "MovingObject"},
                       {"type": "SpriteRenderer", "sprite": "sprites/icons/coin", "size": [0.5, 0.5], "sortingOrder": 15}]})

# ---------------------------------------------------------------- the castle scene
# Floor id, room, price in coins, slices, advert floor, dances of males, dances of princesses. Prices rise
# with what the first hundred levels pay (100 to 300 coins a level, more with the wheel); an advert floor's
# price only stands for its place in that order, as it is bought by an advert.
FLOORS = [(1, "ring", 300, 10, False, [0], [2, 3]),
          (2, "hall", 600, 12, False, [7, 1, 4], [7, 2]),
          (3, "kitchen", 1000, 10, True, [1, 6, 3], [1, 4]),
          (4, "library", 1500, 20, False, [7, 6, 4], [7, 2, 1]),
          (5, "ballroom", 3000, 25, False, [1, 4, 5, 8], [5, 2, 8]),
          (6, "garden", 4500, 10, True, [3, 2, 1], [2, 3, 5]),
          (7, "music", 6000, 40, False, [8, 6, 3], [8, 4, 1]),
          (8, "treasury", 10000, 50, False, [3, 8, 2, 5], [3, 5, 2])]

def sprite(name, sprite_name, pos, size, order, pivot=None, active=True, extra=None):
    c = {"type": "SpriteRenderer", "sprite": sprite_name, "size": size, "sortingOrder": order}
    if pivot: c["pivot"] = pivot
    n = {"name": name, "position": pos, "components": [c] + (extra or [])}
    if not active: n["active"] = False
    return n

def floor_node(fid, room, price, steps, ads, boys, girls, x, y):
    stand = []
    xs = [-2.05, -1.25, -0.42, 0.42, 1.25, 2.05]
    if room == "ring":
        # Princesses cheer from the corners; the males pair off across the middle.
        xs = [-2.15, 2.15, -1.45, -0.55, 0.55, 1.45]
    for i, sx in enumerate(xs):
        n = {"name": "Stand%d" % i, "position": [sx, -1.22, 0]}
        stand.append(n)
    lock_children = [
        # Under the figures (whose parts start at 19), so the hero held over a lock stays in sight.
        sprite("Cover", "sprites/castle/lock_cover", [0, 0, 0], [UNIT_W, UNIT_H], 4),
        sprite("Plate", "sprites/castle/price_plate", [0, 0.62, 0], [2.9, 1.0], 5),
        sprite("Icon", "sprites/ui/common/icon_video" if ads else "sprites/icons/coin", [-0.95, 0.62, 0], [0.62, 0.62], 6),
        sprite("BarBack", "sprites/castle/bar_back", [0, -0.05, 0], [2.5, 0.34], 5),
        sprite("Fill", "sprites/castle/bar_fill", [-1.18, -0.05, 0], [2.36, 0.19], 6, pivot=[0, 0.5]),
    ]
    comp = {"type": "CastleBuild", "idTower": fid, "originalPrice": price, "isBuyAds": ads, "maxBuyStep": steps,
            "listPosStand": ["Stand%d" % i for i in range(6)], "listAnimationBoyTower": boys,
            "listAnimationGirlTower": girls, "priceText": "Lock/Price", "SliceCoinToBuy": "Lock",
            "coinInput": "CoinInput", "spawnCoinInput": "Castle/CoinTarget", "moneyPrefab": "prefabs/castle/Coin",
            "fill": "Lock/Fill", "boxingStep": 0, "boxingGirlStep": 0,
            "builtEffect": "BuiltFx", "builtAudio": "sounds/tower_up"}
    return {"name": "Floor%d" % fid, "position": [x, y, 0], "components": [comp],
            "children": [sprite("Room", "sprites/castle/room_" + room, [0, 0, 2], [UNIT_W, UNIT_H], -20),
                         {"name": "Pick", "layer": "BuyPoint", "components": [{"type": "BoxCollider2D", "size": [UNIT_W, UNIT_H]}]},
                         # The room's floor for figures placed without the pool, which look for stand points.
                         {"name": "StandArea", "layer": "StandPoint", "components": [{"type": "BoxCollider2D", "size": [UNIT_W, UNIT_H]}]},
                         {"name": "CoinInput", "position": [0, 0.62, 0]},
                         {"name": "BuiltFx", "active": False, "components": [
                             {"type": "BattleEffect", "duration": 0.6, "startScale": 0.4, "endScale": 1.3},
                             {"type": "SpriteRenderer", "sprite": "sprites/ui/common/rays", "size": [4.2, 4.2], "sortingOrder": 3}]},
                         {"name": "Lock", "children": lock_children + [
                             {"name": "Price", "position": [0.3, 0.62, 0],
                              "components": [{"type": "TextRenderer", "text": str(price), "fontSize": 0.5, "color": "#FFEB04",
                                              "outlineColor": "#2A1F2D", "outlineWidth": 0.05, "sortingOrder": 7}]}]}] + stand}

def write_scene():
    row_h = UNIT_H + 8 / CPPU
    col_x = (UNIT_W + 10 / CPPU) / 2
    base_y = -5.5
    floors = []
    for i, f in enumerate(FLOORS):
        row, col = divmod(i, 2)
        floors.append(floor_node(*f, -col_x if col == 0 else col_x, base_y + UNIT_H / 2 + row * row_h))
    body_w, body_h = (2 * ROOM_W + 30) / CPPU, (4 * ROOM_H + 40) / CPPU
    top = base_y + 4 * row_h
    girls = []
    for i in range(12):
        row, k = divmod(i, 6)
        girls.append({"name": "Girl%d" % i, "position": [-4.4 + k * 1.76 + (0.88 if row else 0), -6.55 - row * 1.2, 0]})
    scene = {"name": "Castle", "position": [1000, 0, 0], "active": False, "children": [
        {"name": "CastleCamera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 10, "backgroundColor": "#5AB4FF"}, {"type": "CastleCamera"}]},
        {"name": "BGSelect", "layer": "BGSelect", "position": [0, 0, -5],
         "components": [{"type": "BoxCollider", "size": [60, 60, 0.2]}]},
        {"name": "Backdrop", "children": [
            sprite("Sky", "sprites/bg/sky", [0, 0, 20], [30, 22], -100),
            sprite("HillsFar", "sprites/bg/hills_far", [0, -4.2, 19], [24, 6], -95),
            sprite("Cloud0", "sprites/bg/cloud_0", [-3.6, 8.6, 18], [3.4, 1.4], -94),
            sprite("Cloud1", "sprites/bg/cloud_1", [3.8, 7.2, 18], [3.0, 1.25], -94),
            sprite("Courtyard", "sprites/castle/courtyard", [0, base_y, 5], [12, 5.0], -60, pivot=[0.5, 1]),
            sprite("Body", "sprites/castle/castle_body", [0, base_y + body_h / 2 - 4 / CPPU, 4], [body_w, body_h], -40),
            sprite("Roof", "sprites/castle/castle_roof", [0, top - 0.1, 4], [body_w, 188 / CPPU], -41, pivot=[0.5, 0])]},
        {"name": "Floors", "children": floors},
        {"name": "CoinTarget", "position": [3.0, 8.9, 0]},
        {"name": "Spawn", "children": [
            {"name": "Hero", "position": [0, -9.1, 0]},
            {"name": "Boy0", "position": [-1.7, -9.1, 0]},
            {"name": "Boy1", "position": [1.7, -9.1, 0]}] + girls},
        {"name": "Builder", "components": [{
            "type": "CastleBuildController", "vornMan": "prefabs/castle/Companion", "girl": "prefabs/castle/Princess",
            "mainPlayer": "prefabs/castle/Hero", "mainPlayerSpawnPos": "Castle/Spawn/Hero",
            "spawnBoyPos": ["Castle/Spawn/Boy0", "Castle/Spawn/Boy1"],
            "spawnGirlPos": ["Castle/Spawn/Girl%d" % i for i in range(12)],
            "listCastBuild": ["Castle/Floors/Floor%d" % f[0] for f in FLOORS]}]}]}
    M.put_json("prefabs/castle/Castle.json", scene)

if __name__ == "__main__":
    write_art()
    write_figures()
    write_scene()
    print("wrote", len(M.WRITTEN) if hasattr(M, "WRITTEN") else "", "castle files")
