# Humanoid cut-out parts (hero skins, enemies, bosses, princess) on one skeleton: Hips > Legs, Torso > Arms,
# Head > Face. Parts are drawn in design px at the rig's own scale; each family passes its look.
from svgkit import *
from rig import Node, Sprite

SW = 2.6          # figure outline width (screen px)
SKIN = "#f6c7a1"
SKIN_SHADE = "#e3a47f"

def hl(d, op=0.35):
    return path(d, fill="#ffffff", stroke=None, sw=0, opacity=op)

# ------------------------------------------------------------------ heads
def head_base(L, sw):
    """The head circle and ears. L: look dict."""
    e = []
    sk = L.get("skin", SKIN)
    ear = L.get("ear", "round")
    if ear == "pointy":   # goblin / elf ears sticking back
        e.append(path("M14 22 L1 14 L6 27 Z", fill=sk, sw=sw))
        e.append(path("M12 21 L5 17 L8 25 Z", fill=shade(sk, 0.8), stroke=None, sw=0))
    elif ear == "round":
        e.append(ellipse(13, 24, 4.2, 5, fill=sk, sw=sw))
    jaw = L.get("jaw", "round")
    if jaw == "square":
        e.append(path("M7 14 Q8 4 23 4 Q38 4 40 16 L41 30 Q40 39 28 40 L14 40 Q6 38 6 28 Z", fill=sk, sw=sw))
    elif jaw == "skull":
        e.append(path("M7 20 Q7 4 23 4 Q40 4 40 20 Q40 28 36 31 L35 38 L16 38 L15 32 Q7 28 7 20 Z", fill=sk, sw=sw))
    else:
        e.append(circle(23.5, 22, 17, fill=sk, sw=sw))
    if jaw != "skull":
        e.append(ellipse(35, 29, 3.6, 2.2, fill="#ff8a8a", stroke=None, sw=0, opacity=0.45))
    e.append(hl("M12 14 Q16 7 23 6 Q17 10 14 17 Z", 0.3))
    return e

def hair(L, sw):
    st = L.get("hair_style")
    c = L.get("hair", "#7a4a2a")
    e = []
    if st == "short":
        e.append(path("M6 24 Q3 6 22 3 Q38 1 42 14 Q36 10 30 12 Q31 16 26 15 Q22 12 18 15 Q14 13 13 24 Z", fill=c, sw=sw))
        e.append(hl("M12 10 Q18 5 26 5 Q19 8 15 13 Z", 0.3))
    elif st == "spiky":
        e.append(path("M6 25 Q2 14 6 9 L4 2 L12 6 L15 -1 L21 5 L27 -1 L30 6 L37 2 L37 9 Q44 12 42 17 Q34 11 28 14 Q24 11 18 15 Q14 14 12 24 Z", fill=c, sw=sw))
        e.append(hl("M11 9 L14 4 L17 8 Z", 0.4))
    elif st == "long":   # princess: long hair falling behind
        e.append(path("M5 24 Q2 6 22 3 Q40 2 42 15 Q36 11 30 12 Q28 16 22 14 Q16 15 14 22 Q14 30 10 38 Q4 36 5 24 Z", fill=c, sw=sw))
        e.append(hl("M12 10 Q18 5 26 5 Q19 8 15 13 Z", 0.35))
    elif st == "blond":
        e.append(path("M6 25 Q2 6 23 3 Q40 2 42 16 Q37 12 32 14 Q28 10 22 13 Q17 11 14 16 Q12 20 12 25 Z", fill=c, sw=sw))
        e.append(hl("M12 10 Q18 5 26 5 Q19 8 15 13 Z", 0.4))
    return e

def hat(L, sw):
    st = L.get("hat")
    c = L.get("hat_color", "#333")
    e = []
    if st == "hood":
        e.append(path("M4 30 Q0 4 22 1 Q42 0 44 18 L40 20 Q36 9 24 9 Q12 10 12 26 L12 36 Q6 36 4 30 Z", fill=c, sw=sw))
        e.append(path("M2 30 L-2 40 L9 36 Z", fill=shade(c, 0.8), sw=sw))
        e.append(hl("M10 10 Q16 4 26 4 Q17 8 13 14 Z", 0.3))
    elif st == "ninja":
        e.append(path("M5 26 Q2 4 23 3 Q41 3 42 17 Q36 12 24 12 Q14 12 13 26 Z", fill=c, sw=sw))
        e.append(path("M16 29 Q26 27 41 26 L40 33 Q36 40 26 40 Q16 39 15 33 Z", fill=c, sw=sw))
        e.append(rect(10, 11, 33, 5, 2, fill=L.get("band", "#d94141"), sw=sw * 0.8))
        e.append(path("M8 13 L-3 9 L0 16 L-3 22 L8 16 Z", fill=L.get("band", "#d94141"), sw=sw * 0.8))
    elif st == "tricorn":
        e.append(path("M2 13 Q10 16 23 14 Q36 16 46 11 L44 16 Q34 22 23 20 Q10 22 0 17 Z", fill=c, sw=sw))
        e.append(path("M8 14 Q8 -2 24 -1 Q40 0 38 14 Q23 12 8 14 Z", fill=c, sw=sw))
        e.append(path("M4 15 Q23 18 44 13", fill=None, stroke=L.get("trim", "#f1c40f"), sw=2))
        e.append(circle(24, 7, 3.2, fill="#f4f0e8", sw=1.5))
        e.append(hl("M12 4 Q18 1 26 1 Q18 4 15 8 Z", 0.25))
    elif st == "fur":
        e.append(path("M4 28 Q1 4 23 2 Q43 2 43 20 Q39 12 25 11 Q12 11 12 28 Z", fill=c, sw=sw))
        e.append(path("M3 30 Q0 24 5 22 Q3 17 8 16 Q8 11 13 12 Q16 9 20 11", fill=None, stroke=shade(c, 0.85), sw=2))
        e.append(hl("M11 9 Q17 4 26 4 Q18 8 14 13 Z", 0.5))
    elif st == "sunrays":  # a golden circlet with a sun disc
        e.append(path("M10 11 Q24 6 40 10 L40 14 Q24 10 10 15 Z", fill="#ffd23a", sw=sw * 0.8))
        e.append(circle(26, 8, 4.5, fill="#ffe066", sw=sw * 0.7))
        for dx, dy in ((-7, -3), (0, -7), (7, -3)):
            e.append(path("M%s %s L%s %s" % (26 + dx * 0.7, 8 + dy * 0.7, 26 + dx * 1.3, 8 + dy * 1.3), fill=None, stroke="#ffd23a", sw=2))
    elif st == "dragon":   # small dragon horns and a dark crest
        e.append(path("M14 9 Q8 0 12 -6 Q14 2 19 5 Z", fill="#ffd25a", sw=sw * 0.9))
        e.append(path("M30 6 Q30 -3 36 -7 Q35 2 35 8 Z", fill="#ffd25a", sw=sw * 0.9))
    elif st == "plume":    # a guard's helmet rim with a red plume
        e.append(path("M5 20 Q4 4 23 3 Q42 4 42 18 L38 18 Q36 10 24 10 Q12 10 11 20 Z", fill="#e8c35a", sw=sw))
        e.append(path("M20 4 Q14 -10 30 -10 Q40 -8 36 4 Q30 -2 20 4 Z", fill="#d9413c", sw=sw * 0.9))
        e.append(hl("M11 9 Q17 5 26 5 Q18 8 14 13 Z", 0.35))
    elif st == "crown":
        e.append(path("M13 8 L15 -2 L20 5 L24 -3 L28 5 L33 -2 L34 8 Q24 10 13 8 Z", fill="#ffd84a", sw=sw * 0.8))
        e.append(circle(24, 4, 1.8, fill="#ff5c8a", stroke=None, sw=0))
    elif st == "horns":   # troll / demon horns
        e.append(path("M10 10 Q2 2 4 -6 Q10 2 16 6 Z", fill=c, sw=sw))
        e.append(path("M34 7 Q40 -2 38 -8 Q44 -2 41 10 Z", fill=c, sw=sw))
    elif st == "helmet_rusty":
        e.append(path("M5 22 Q4 3 23 2 Q42 3 42 20 L36 20 Q35 10 24 10 Q12 10 11 22 Z", fill=c, sw=sw))
        e.append(rect(21, -3, 5, 8, 1.5, fill=shade(c, 0.8), sw=sw * 0.8))
        e.append(hl("M11 9 Q17 5 26 5 Q18 8 14 13 Z", 0.3))
    elif st == "knight":   # closed helm with a visor slit and small horns
        e.append(path("M9 10 Q2 2 3 -5 Q9 2 14 5 Z", fill="#c8c0b0", sw=sw))
        e.append(path("M5 30 Q3 3 23 2 Q43 3 42 22 L42 34 Q30 40 16 38 Q6 37 5 30 Z", fill=c, sw=sw))
        e.append(path("M22 18 L42 17 L42 24 L22 25 Z", fill="#14121c", sw=sw * 0.8))
        e.append(path("M20 4 Q26 0 34 6", fill=None, stroke=shade(c, 1.5), sw=2))
        e.append(hl("M10 9 Q16 4 25 4 Q17 8 13 15 Z", 0.25))
    elif st == "warlock":  # tall crooked hood with horns
        e.append(path("M8 10 Q-2 0 0 -12 Q8 0 14 4 Z", fill="#2a2030", sw=sw))
        e.append(path("M3 34 Q-1 10 12 2 Q20 -16 34 -22 Q30 -8 38 2 Q46 12 44 24 L40 23 Q37 10 24 10 Q12 10 11 26 L12 40 Q5 40 3 34 Z", fill=c, sw=sw))
        e.append(path("M12 2 Q24 -2 38 2", fill=None, stroke=L.get("secondary", "#f0c040"), sw=2.4))
        e.append(hl("M12 -2 Q20 -12 30 -18 Q22 -8 16 2 Z", 0.25))
    elif st == "demon":    # big curled horns
        e.append(path("M12 8 Q-4 4 -2 -14 Q2 -4 10 -4 Q14 -2 18 4 Z", fill=c, sw=sw))
        e.append(path("M32 5 Q40 -6 52 -12 Q50 2 40 10 Z", fill=c, sw=sw))
        e.append(path("M8 -4 Q4 -8 2 -12 M40 2 Q44 -4 48 -8", fill=None, stroke=shade(c, 0.8), sw=1.6))
    elif st == "skullhood":
        e.append(path("M2 34 Q-2 2 23 0 Q45 0 45 22 L41 22 Q38 9 24 9 Q12 10 11 26 L12 40 Q4 40 2 34 Z", fill=c, sw=sw))
        e.append(hl("M10 9 Q16 3 26 3 Q17 7 13 13 Z", 0.25))
    return e

def face_overlay(L, mood, sw):
    """Eyes, brows and mouth for a mood: normal, angry, hurt, happy, sad."""
    e = []
    eye = L.get("eye", OUT)
    style_ = L.get("eyes_style", "dot")
    ex1, ex2, ey = 27.5, 36.5, 21
    if style_ == "socket":
        for x in (ex1, ex2):
            e.append(ellipse(x, ey + 1, 4, 4.6, fill="#2a1f2d", stroke=None, sw=0))
            e.append(circle(x + 0.5, ey + 1, 1.6, fill=L.get("glow", "#7dff8a"), stroke=None, sw=0))
        if mood in ("hurt", "sad"):
            e.append(path("M31 31 Q34 28 37 31", fill=None, sw=1.8))
        else:
            e.append(path("M27 31 L39 31", fill=None, sw=1.6))
            for x in (29, 32, 35, 38): e.append(line(x, 29.5, x, 32.5, sw=1.2))
        return e
    if style_ == "glow":
        g = L.get("glow", "#ff4040")
        for x in (ex1, ex2):
            e.append(ellipse(x, ey, 5.5, 3.8, fill=g, stroke=None, sw=0, opacity=0.3))
            if mood == "hurt":
                e.append(path("M%s %s L%s %s M%s %s L%s %s" % (x - 2.5, ey - 2.5, x + 2.5, ey + 2.5, x + 2.5, ey - 2.5, x - 2.5, ey + 2.5), fill=None, stroke=g, sw=2.2))
            else:
                e.append(ellipse(x, ey, 3.4, 2.2, fill=g, stroke=None, sw=0))
        if mood in ("angry", "normal"):
            e.append(path("M24 15.5 L31 18.5 M40 15.5 L34 18.5", fill=None, sw=2.2))
        if L.get("fangs"):
            e.append(path("M27 29 Q33.5 35 40 29 Z", fill="#5a0a0a", sw=1.6))
            e.append(path("M29 29.5 L30.5 33 L32 30 M35 30 L36.5 33 L38 29.5", fill="#fff8e0", sw=1))
        if L.get("beard"):
            e.append(path("M20 28 Q20 48 31 54 Q42 48 42 28 Q37 33 31 32 Q25 33 20 28 Z", fill=L["beard"], sw=sw * 0.8))
            e.append(path("M27 36 Q30 44 31 50 M35 36 Q33 44 31 50", fill=None, stroke=shade(L["beard"], 0.8), sw=1.4))
        return e
    if mood == "hurt":
        for x in (ex1, ex2):
            e.append(path("M%s %s L%s %s M%s %s L%s %s" % (x - 2.5, ey - 2.5, x + 2.5, ey + 2.5, x + 2.5, ey - 2.5, x - 2.5, ey + 2.5), fill=None, sw=2))
        e.append(ellipse(33.5, 31, 3, 2.6, fill="#7a2a2a", sw=1.6))
    elif mood == "happy":
        for x in (ex1, ex2):
            e.append(path("M%s %s Q%s %s %s %s" % (x - 2.8, ey + 1, x, ey - 3, x + 2.8, ey + 1), fill=None, sw=2))
        e.append(path("M29 28 Q33.5 35 38.5 28 Z", fill="#7a2a2a", sw=1.6))
    else:
        for x in (ex1, ex2):
            e.append(ellipse(x, ey, 2.4, 3.3, fill=eye, stroke=None, sw=0))
            e.append(circle(x + 0.8, ey - 1.2, 0.9, fill="#fff", stroke=None, sw=0))
        if mood == "angry":
            e.append(path("M24 15 L31 18 M40 15 L34 18", fill=None, sw=2.2))
            e.append(path("M30 31 Q33.5 28.5 37 31", fill=None, sw=1.8))
        elif mood == "sad":
            e.append(path("M25 17 L30 15 M39 17 L34 15", fill=None, sw=1.8))
            e.append(path("M30 32 Q33.5 29 37 32", fill=None, sw=1.8))
            e.append(path("M26 25 Q25 28 26.5 29 Q28 28 26 25 Z", fill="#7fd3ff", sw=1))
        else:
            e.append(path("M30 29.5 Q33.5 32.5 37 29.5", fill=None, sw=1.8))
    if L.get("tusks"):
        e.append(path("M28 32 L29 27 L31 32 Z", fill="#fff8e0", sw=1.2))
        e.append(path("M36 32 L37 27 L39 32 Z", fill="#fff8e0", sw=1.2))
    if L.get("beard"):
        e.append(path("M22 30 Q22 46 31 50 Q41 46 41 30 Q36 34 31 33 Q26 34 22 30 Z", fill=L["beard"], sw=sw * 0.8))
    return e

def head_sprite(name, L, sw=SW):
    e = []
    if L.get("hair_style") == "long":
        e.append(path("M6 20 Q0 36 6 46 L18 46 Q14 34 16 22 Z", fill=L.get("hair"), sw=sw))
    e += head_base(L, sw)
    e += hair(L, sw)
    e += hat(L, sw)
    return Sprite(name, 46, 48, (22, 45), [group(e, transform="translate(0,4)")])

def face_sprite(name, L, mood, sw=SW):
    return Sprite(name, 46, 62, (22, 45), [group(face_overlay(L, mood, sw), transform="translate(0,4)")])

# ------------------------------------------------------------------ torso
def torso_sprite(name, L, sw=SW):
    p, s, a = L["primary"], L["secondary"], L["accent"]
    e = []
    body = L.get("body", "tunic")
    if body == "robe":
        e.append(path("M7 2 Q16 -1 25 2 L30 30 Q16 34 2 30 Z", fill=p, sw=sw))
        e.append(path("M16 2 L16 31", fill=None, stroke=s, sw=3))
        e.append(path("M9 3 Q16 9 23 3", fill=None, stroke=a, sw=2.2))
    elif body == "ribs":
        e.append(path("M9 3 Q16 0 23 3 L22 20 Q16 23 10 20 Z", fill=L.get("skin"), sw=sw))
        for y in (7, 11, 15): e.append(path("M10.5 %d Q16 %d 21.5 %d" % (y, y + 3, y), fill=None, sw=1.6))
        e.append(rect(14.5, 2, 3, 20, 1, fill=shade(L.get("skin"), 0.9), sw=1.4))
        e.append(path("M7 20 L25 20 L26 28 L6 28 Z", fill=p, sw=sw))
    elif body == "dress":
        e.append(path("M8 2 Q16 -1 24 2 L25 16 Q16 19 7 16 Z", fill=p, sw=sw))
        e.append(path("M9 3 Q16 8 23 3", fill=None, stroke=s, sw=2))
        e.append(circle(16, 8, 2, fill=a, sw=1.2))
    elif body == "belly":
        e.append(path("M5 2 Q16 -2 27 2 Q33 14 29 24 Q16 30 3 24 Q-1 14 5 2 Z", fill=L.get("skin"), sw=sw))
        e.append(path("M8 14 Q16 20 24 14", fill=None, stroke=shade(L.get("skin"), 0.85), sw=1.6))
        e.append(path("M4 20 L28 20 L29 27 Q16 31 3 27 Z", fill=p, sw=sw))
        e.append(path("M6 4 Q12 10 16 7 Q20 10 26 4", fill=None, stroke=a, sw=2.2))
        for x in (9, 13, 19, 23): e.append(path("M%d 6 L%d 11 L%d 6" % (x - 1.5, x, x + 1.5), fill="#fff8e0", sw=1))
    else:  # tunic
        e.append(path("M5 3 Q16 -1 27 3 Q31 14 30 24 Q16 29 2 24 Q1 14 5 3 Z", fill=p, sw=sw))
        e.append(path("M10 2.5 L16 10 L22 2.5", fill=None, stroke=s, sw=2.4))
        e.append(rect(2.5, 18, 27, 4.5, 1.5, fill=a, sw=sw * 0.7))
        e.append(rect(13.5, 17.5, 5, 5.5, 1, fill=s, sw=1.3))
        if L.get("emblem") == "cross":
            e.append(path("M16 7 L16 15 M12.5 10.5 L19.5 10.5", fill=None, stroke=s, sw=2.4))
        elif L.get("emblem") == "flame":
            e.append(path("M16 7 Q20 11 17.5 15 Q16 12 14.5 15 Q12 11 16 7 Z", fill=s, sw=1.2))
        elif L.get("emblem") == "star":
            e.append(path("M16 7 L17.5 10.5 L21 11 L18.2 13.2 L19 16.5 L16 14.6 L13 16.5 L13.8 13.2 L11 11 L14.5 10.5 Z", fill=s, sw=1.1))
        if L.get("cape"):
            e.insert(0, path("M5 2 L-1 28 L9 30 L13 4 Z", fill=L["cape"], sw=sw))
    e.append(hl("M9 4 L12 4 L9 20 L7 20 Z", 0.28))
    return Sprite(name, 36, 32, (18, 29), [group(e, transform="translate(2,2)")])

# ------------------------------------------------------------------ arms and legs
def arm_sprite(name, L, back=False, hand=True, sw=SW):
    p = L.get("sleeve", L["primary"])
    sk = L.get("skin", SKIN)
    if back:
        p, sk = shade(p, 0.82), shade(sk, 0.88)
    e = []
    if L.get("bony"):
        e.append(rect(5, 1, 4, 21, 2, fill=sk, sw=sw * 0.8))
        e.append(circle(7, 3, 3.5, fill=sk, sw=sw * 0.8))
    else:
        e.append(rect(3.5, 12, 7, 10, 3.5, fill=sk, sw=sw))
        e.append(rect(1, 0, 12, 15, 5.5, fill=p, sw=sw))
        if L.get("cuff"): e.append(rect(2, 11, 10, 4, 2, fill=L["cuff"], sw=sw * 0.7))
        e.append(hl("M4 2 L6 2 L5 11 L3.5 11 Z", 0.25))
    if hand:
        e.append(circle(7, 23, 4.8, fill=L.get("glove", sk), sw=sw))
    return Sprite(name, 14, 29, (7, 4), e)

def fist_sprite(name, L, sw=SW):
    c = L.get("glove", L.get("skin", SKIN))
    e = [circle(7, 7, 5, fill=c, sw=sw), path("M4.5 5 Q7 4 9.5 5", fill=None, sw=1.3)]
    return Sprite(name, 14, 14, (7, 7), e)

def leg_sprite(name, L, back=False, sw=SW):
    pants = L.get("pants", "#5a5f73")
    boot = L.get("boot", "#7a4a2a")
    if back:
        pants, boot = shade(pants, 0.82), shade(boot, 0.82)
    e = []
    if L.get("bony"):
        e.append(rect(7, 0, 4, 14, 2, fill=shade(L.get("skin"), 0.9 if back else 1), sw=sw * 0.8))
    else:
        e.append(rect(3, 0, 12, 14, 4, fill=pants, sw=sw))
    e.append(path("M2.5 12 L15 12 L15 18 Q19 18.5 19 22.5 L19 25 L2 25 Z", fill=boot, sw=sw))
    e.append(hl("M4.5 14 L7.5 14 L6.5 22 L4.5 22 Z", 0.22))
    return Sprite(name, 21, 26, (9, 4), e)

def skirt_sprite(name, L, sw=SW):
    p, s = L["primary"], L["secondary"]
    e = [path("M7 0 L25 0 L33 26 Q16 31 -1 26 Z", fill=p, sw=sw),
         path("M1 23 Q16 28 31 23", fill=None, stroke=s, sw=2.4),
         hl("M9 2 L12 2 L6 24 L3 24 Z", 0.3)]
    return Sprite(name, 34, 30, (16, 1), [group(e, transform="translate(1,0)")])

def shadow_sprite(name, w=40):
    return Sprite(name, w, 12, (w / 2, 6), [ellipse(w / 2, 6, w / 2 - 1, 5, fill="#000000", stroke=None, sw=0, opacity=0.25)])

# ------------------------------------------------------------------ skeleton
def humanoid(prefix, L, parts=None, face_alias=True, weapon_sprites=None, extras=None, joints=None):
    """The node tree of a humanoid at design scale; sprite names under `prefix`."""
    J = {"hip": 21, "leg_dx": 5, "shoulder": (-8, 20), "shoulder_front": (6, 20), "neck": (1, 23)}
    J.update(joints or {})
    extras = extras or {}
    parts = parts or {}
    head = parts.get("head") or head_sprite(prefix + "/head", L)
    face = parts.get("face") or face_sprite(prefix + "/face_normal", L, "normal")
    torso = parts.get("torso") or torso_sprite(prefix + "/torso", L)
    arm_b = parts.get("arm_back") or arm_sprite(prefix + "/arm_back", L, back=True)
    arm_f = parts.get("arm_front") or arm_sprite(prefix + "/arm_front", L, back=False, hand=False)
    leg_b = parts.get("leg_back") or leg_sprite(prefix + "/leg_back", L, back=True)
    leg_f = parts.get("leg_front") or leg_sprite(prefix + "/leg_front", L)
    fist = parts.get("hand") or fist_sprite(prefix + "/hand", L)
    shadow = parts.get("shadow") or shadow_sprite("figures/shadow")
    weapons = []
    for i, sp in enumerate(weapon_sprites or []):
        weapons.append(Node("Weapon%d" % i, (0, 0), -35, sp, 28, active=False))
    hand_children = weapons + extras.get("Hand", [])
    hand = Node("Hand", (0, -19), 0, fist, 31, hand_children)
    arm_front = Node("ArmFront", J["shoulder_front"], 0, arm_f, 29, [hand] + extras.get("ArmFront", []))
    arm_back = Node("ArmBack", J["shoulder"], 0, arm_b, 21, extras.get("ArmBack", []))
    face_node = Node("Face", (0, 0), 0, face, 26)
    head_node = Node("Head", J["neck"], 0, head, 25, [face_node] + extras.get("Head", []))
    torso_node = Node("Torso", (0, 0), 0, torso, 23, [arm_back, head_node, arm_front] + extras.get("Torso", []))
    leg_back = Node("LegBack", (-J["leg_dx"], 0), 0, leg_b, 20)
    leg_front = Node("LegFront", (J["leg_dx"], 0), 0, leg_f, 22)
    hips_children = [leg_back, leg_front] + extras.get("Hips", []) + [torso_node]
    hips = Node("Hips", (0, J["hip"]), 0, None, 0, hips_children)
    root = Node("Figure", (0, 0), 0, None, 0, [Node("Shadow", (0, 0), 0, shadow, 19), hips])
    return root
