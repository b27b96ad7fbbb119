# Animation clips of the humanoid rigs, authored as key poses, and the state machines that play them.
import json
from svgkit import PPU

CHANNELS = {"rot": 1, "pos": 2, "scale": 2, "alpha": 1}
DEFAULT = {"rot": 0, "pos": (0, 0), "scale": (1, 1), "alpha": 1}

def clip(length, keys, loop=False, events=(), ease="InOutSine"):
    """keys: [(t, {part: {"rot": deg, "pos": (px, px), "scale": (sx, sy), "alpha": a, "sprite": name}}, ease?)]"""
    used = {}
    for k in keys:
        for part, chans in k[1].items():
            for ch in chans:
                used.setdefault(part, set()).add(ch)
    tracks = {}
    for part, chans in used.items():
        tr = {}
        for ch in chans:
            if ch == "sprite":
                tr["sprite"] = [[round(k[0], 4), k[1][part]["sprite"]] for k in keys if part in k[1] and "sprite" in k[1][part]]
                continue
            out = []
            for k in keys:
                v = k[1].get(part, {}).get(ch, DEFAULT[ch])
                e = k[2] if len(k) > 2 else None
                if ch == "pos":
                    row = [round(k[0], 4), round(v[0] / PPU, 4), round(v[1] / PPU, 4)]
                elif ch == "scale":
                    row = [round(k[0], 4), v[0], v[1]]
                else:
                    row = [round(k[0], 4), v]
                if e: row.append(e)
                out.append(row)
            tr[ch] = out
        tracks[part] = tr
    c = {"length": length, "loop": loop, "ease": ease, "tracks": tracks}
    if events: c["events"] = [[round(t, 4), n] for t, n in events]
    return c

def P(**parts):
    """Pose shorthand: P(ArmFront=90, Hips=(0, 3)) — numbers are rotations, tuples positions, dicts as given."""
    out = {}
    for k, v in parts.items():
        if isinstance(v, dict): out[k] = v
        elif isinstance(v, tuple): out[k] = {"pos": v}
        else: out[k] = {"rot": v}
    return out

def merge(*poses):
    out = {}
    for p in poses:
        for k, v in p.items():
            out.setdefault(k, {}).update(v)
    return out

def face(mood):
    return {"Face": {"sprite": "face:" + mood}}

# ---------------------------------------------------------------- hero / humanoid clips
STANCE = P(ArmFront=18, ArmBack=-12, Hand=0, Torso=-2)
STANCE_IN = P(ArmFront=22, ArmBack=-16, Torso=-4, Hips=(0, -1.2), Head=2)

def idle():
    return clip(1.2, [(0, STANCE), (0.6, STANCE_IN), (1.2, STANCE)], loop=True)

def run():
    a = merge(P(LegFront=38, LegBack=-34, ArmFront=-40, ArmBack=42, Torso=-10, Hips=(0, 0), Head=4))
    m = merge(P(LegFront=0, LegBack=0, ArmFront=0, ArmBack=0, Torso=-10, Hips=(0, 3), Head=4))
    b = merge(P(LegFront=-34, LegBack=38, ArmFront=42, ArmBack=-40, Torso=-10, Hips=(0, 0), Head=4))
    return clip(0.44, [(0, a), (0.11, m), (0.22, b), (0.33, m), (0.44, a)], loop=True, ease="Linear")

def drag():
    a = merge(P(ArmFront=118, ArmBack=165, LegFront=22, LegBack=-12, Torso=6, Head=10, Hips=(0, 3)), face("happy"))
    b = merge(P(ArmFront=128, ArmBack=150, LegFront=-10, LegBack=24, Torso=2, Head=6, Hips=(0, 4)), face("happy"))
    return clip(0.6, [(0, a), (0.3, b), (0.6, a)], loop=True)

def strike(length, windup, hit, t_wind, t_hit, hit_event, sound_at=None, end_event=True, extra_events=()):
    ev = [(sound_at if sound_at is not None else t_wind + (t_hit - t_wind) * 0.4, "PlaySound"), (t_hit, hit_event)]
    ev += list(extra_events)
    if end_event: ev.append((length - 0.05, "Attack"))
    keys = [(0, STANCE), (t_wind, windup, "OutQuad"), (t_hit, hit, "OutQuad"), (t_hit + (length - t_hit) * 0.45, hit),
            (length, STANCE)]
    return clip(length, keys, events=ev)

def attacks():
    A = {}
    A["attack_jab"] = strike(0.55, merge(P(ArmFront=-30, ArmBack=20, Torso=6, Hips=(-2, 0)), face("angry")),
                             merge(P(ArmFront=96, ArmBack=-30, Torso=-12, Hips=(6, 0), LegFront=16, LegBack=-16), face("angry")),
                             0.14, 0.22, "PlayParicle1")
    A["attack_hook"] = strike(0.55, merge(P(ArmBack=-40, ArmFront=30, Torso=8, Hips=(-2, 0)), face("angry")),
                              merge(P(ArmBack=100, ArmFront=-20, Torso=-16, Hips=(6, 0), LegFront=14, LegBack=-18), face("angry")),
                              0.14, 0.24, "PlayParicle1")
    A["attack_kick"] = strike(0.6, merge(P(LegFront=-30, Torso=8, ArmFront=40, ArmBack=-30, Hips=(-2, 2)), face("angry")),
                              merge(P(LegFront=100, LegBack=-10, Torso=18, ArmFront=60, ArmBack=-50, Hips=(4, 4)), face("angry")),
                              0.16, 0.26, "PlayParicle1")
    A["attack_uppercut"] = strike(0.62, merge(P(ArmFront=-20, Torso=10, Hips=(-1, -5), LegFront=20, LegBack=-20), face("angry")),
                                  merge(P(ArmFront=170, ArmBack=-40, Torso=-6, Hips=(5, 8), LegFront=-10, LegBack=20), face("angry")),
                                  0.18, 0.28, "PlayParicle1")
    # Weapon strikes: Hand turns the weapon (its rest points up and a little forward).
    A["attack_slash"] = strike(0.62, merge(P(ArmFront=170, Hand=-75, ArmBack=-30, Torso=8, Hips=(-2, 1)), face("angry")),
                               merge(P(ArmFront=38, Hand=-125, ArmBack=20, Torso=-16, Hips=(6, -2), LegFront=18, LegBack=-18), face("angry")),
                               0.18, 0.27, "PlayParicle6")
    A["attack_side"] = strike(0.6, merge(P(ArmFront=-70, Hand=-40, Torso=12, Hips=(-3, 0)), face("angry")),
                              merge(P(ArmFront=105, Hand=-100, Torso=-18, Hips=(6, 0), LegFront=16, LegBack=-16), face("angry")),
                              0.18, 0.26, "PlayParicle6")
    A["attack_smash"] = strike(0.72, merge(P(ArmFront=185, Hand=-40, ArmBack=160, Torso=12, Hips=(-2, 3)), face("angry")),
                               merge(P(ArmFront=30, Hand=-110, ArmBack=40, Torso=-24, Hips=(5, -5), LegFront=24, LegBack=-20), face("angry")),
                               0.26, 0.36, "PlayParicle4")
    A["attack_swing"] = strike(0.68, merge(P(ArmFront=-95, Hand=-20, Torso=16, Hips=(-3, 0)), face("angry")),
                               merge(P(ArmFront=140, Hand=-140, Torso=-20, Hips=(5, 1), LegFront=14, LegBack=-14), face("angry")),
                               0.22, 0.33, "PlayParicle4")
    A["attack_thrust"] = strike(0.58, merge(P(ArmFront=70, Hand=-125, Torso=8, Hips=(-5, 0), LegFront=-10, LegBack=10), face("angry")),
                                merge(P(ArmFront=84, Hand=-139, Torso=-12, Hips=(10, 0), LegFront=24, LegBack=-20), face("angry")),
                                0.16, 0.24, "PlayParicle6")
    A["attack_cast"] = strike(0.7, merge(P(ArmFront=150, Hand=-100, ArmBack=120, Torso=8, Head=8), face("angry")),
                              merge(P(ArmFront=95, Hand=-95, ArmBack=-30, Torso=-10, Hips=(3, 0)), face("angry")),
                              0.24, 0.36, "PlayParicle3")
    A["attack_generic"] = strike(0.55, merge(P(ArmFront=140, Hand=-60, Torso=6), face("angry")),
                                 merge(P(ArmFront=50, Hand=-110, Torso=-12, Hips=(5, 0)), face("angry")),
                                 0.15, 0.24, "PlayParicle1")
    return A

def combos():
    C = {}
    ang = face("angry")
    C["combo_flurry"] = clip(0.9, [
        (0, STANCE), (0.1, merge(P(ArmFront=100, ArmBack=-30, Torso=-12, Hips=(5, 0)), ang), "OutQuad"),
        (0.2, merge(P(ArmFront=-10, ArmBack=100, Torso=-14, Hips=(6, 0)), ang), "OutQuad"),
        (0.3, merge(P(ArmFront=100, ArmBack=-30, Torso=-12, Hips=(6, 0)), ang), "OutQuad"),
        (0.42, merge(P(ArmFront=-30, ArmBack=-20, Torso=10, Hips=(0, -3), LegFront=20), ang), "OutQuad"),
        (0.54, merge(P(ArmFront=175, ArmBack=-40, Torso=-8, Hips=(7, 9), LegFront=-10, LegBack=30), ang), "OutQuad"),
        (0.7, merge(P(ArmFront=160, Torso=-6, Hips=(5, 4)), ang)), (0.9, STANCE)],
        events=[(0.06, "PlaySound"), (0.1, "PlayParicle1"), (0.16, "PlaySound"), (0.2, "PlayParicle1"), (0.26, "PlaySound"),
                (0.3, "PlayParicle1"), (0.48, "PlaySound"), (0.54, "PlayParicle5"), (0.84, "Attack")])
    C["combo_slashes"] = clip(0.9, [
        (0, STANCE), (0.1, merge(P(ArmFront=160, Hand=-75, Torso=8), ang), "OutQuad"),
        (0.2, merge(P(ArmFront=40, Hand=-125, Torso=-16, Hips=(6, -2), LegFront=16, LegBack=-16), ang), "OutQuad"),
        (0.3, merge(P(ArmFront=-60, Hand=-40, Torso=12, Hips=(3, 0)), ang), "OutQuad"),
        (0.4, merge(P(ArmFront=105, Hand=-100, Torso=-18, Hips=(7, 0), LegFront=16, LegBack=-16), ang), "OutQuad"),
        (0.52, merge(P(ArmFront=190, Hand=-40, ArmBack=150, Torso=10, Hips=(5, 6)), ang), "OutQuad"),
        (0.64, merge(P(ArmFront=30, Hand=-110, ArmBack=40, Torso=-24, Hips=(9, -4), LegFront=24, LegBack=-20), ang), "InQuad"),
        (0.76, merge(P(ArmFront=30, Hand=-110, Torso=-20, Hips=(8, -3)), ang)), (0.9, STANCE)],
        events=[(0.12, "PlaySound"), (0.2, "PlayParicle6"), (0.33, "PlaySound"), (0.4, "PlayParicle6"), (0.56, "PlaySound"),
                (0.64, "PlayParicle4"), (0.68, "PlayParicle5"), (0.84, "Attack")])
    C["combo_spinkick"] = clip(0.9, [
        (0, STANCE), (0.12, merge(P(Hips={"pos": (0, -4), "rot": 0}, LegFront=20, LegBack=-20, ArmFront=40), ang)),
        (0.3, merge(P(Hips={"pos": (6, 14), "rot": -180}, LegFront=90, LegBack=-10, ArmFront=120, ArmBack=-120), ang), "Linear"),
        (0.48, merge(P(Hips={"pos": (10, 8), "rot": -360}, LegFront=100, LegBack=-20, ArmFront=60, ArmBack=-60), ang), "OutQuad"),
        (0.62, merge(P(Hips={"pos": (4, 0), "rot": -360}, LegFront=10, ArmFront=30), ang)),
        (0.9, merge(P(Hips={"pos": (0, 0), "rot": -360}), STANCE))],
        events=[(0.2, "PlaySound"), (0.46, "PlayParicle5"), (0.84, "Attack")])
    C["combo_whirl"] = clip(0.9, [
        (0, STANCE), (0.12, merge(P(ArmFront=-60, Hand=-40, Torso=14, Hips=(-3, 0)), ang)),
        (0.3, merge(P(Hips={"pos": (5, 4), "rot": -180}, ArmFront=100, Hand=-125), ang), "Linear"),
        (0.48, merge(P(Hips={"pos": (8, 4), "rot": -360}, ArmFront=100, Hand=-125), ang), "Linear"),
        (0.6, merge(P(Hips={"pos": (6, 0), "rot": -360}, ArmFront=40, Hand=-125, Torso=-16), ang), "OutQuad"),
        (0.9, merge(P(Hips={"pos": (0, 0), "rot": -360}), STANCE))],
        events=[(0.14, "PlaySound"), (0.3, "PlayParicle6"), (0.36, "PlaySound"), (0.58, "PlayParicle5"), (0.84, "Attack")])
    C["combo_leap"] = clip(0.92, [
        (0, STANCE), (0.14, merge(P(Hips=(0, -5), LegFront=24, LegBack=-24, ArmFront=-30, Torso=10), ang)),
        (0.38, merge(P(Hips=(6, 26), ArmFront=190, Hand=-40, ArmBack=160, LegFront=-20, LegBack=30, Torso=6), ang), "OutQuad"),
        (0.5, merge(P(Hips=(10, -5), ArmFront=30, Hand=-110, ArmBack=40, Torso=-26, LegFront=30, LegBack=-24), ang), "InQuad"),
        (0.66, merge(P(Hips=(8, -3), ArmFront=30, Hand=-110, Torso=-20), ang)), (0.92, STANCE)],
        events=[(0.3, "PlaySound"), (0.5, "PlayParicle4"), (0.56, "PlayParicle5"), (0.86, "Attack")])
    C["combo_storm"] = clip(0.92, [
        (0, STANCE), (0.16, merge(P(ArmFront=160, Hand=-90, ArmBack=140, Torso=8, Head=10, Hips=(0, 2)), ang)),
        (0.3, merge(P(ArmFront=100, Hand=-95, ArmBack=-20, Torso=-10, Hips=(3, 0)), ang), "OutQuad"),
        (0.42, merge(P(ArmFront=150, Hand=-90, ArmBack=130, Torso=6, Hips=(0, 3)), ang)),
        (0.56, merge(P(ArmFront=95, Hand=-95, ArmBack=-30, Torso=-12, Hips=(4, 0)), ang), "OutQuad"),
        (0.7, merge(P(ArmFront=95, Hand=-95, Torso=-12, Hips=(4, 0)), ang)), (0.92, STANCE)],
        events=[(0.22, "PlaySound"), (0.3, "PlayParicle3"), (0.5, "PlaySound"), (0.56, "PlayParicle3"), (0.62, "PlayParicle5"),
                (0.86, "Attack")])
    return C

def shock():
    keys = [(0, merge(STANCE, face("hurt")))]
    t = 0.05
    i = 0
    while t < 0.62:
        s = 1 if i % 2 == 0 else -1
        keys.append((t, merge(P(ArmFront=70 + 10 * s, ArmBack=-70 - 10 * s, Torso=5 * s, Head=-6 * s,
                                Hips={"pos": (1.6 * s, 1.5)}, LegFront=8 * s, LegBack=-8 * s), face("hurt")), "Linear"))
        t += 0.05
        i += 1
    keys.append((0.8, merge(STANCE, face("hurt"))))
    return clip(0.8, keys, events=[(0.75, "Attack")])

def slide():
    low = P(Hips={"pos": (0, -6), "rot": 0}, Torso=-28, LegFront=70, LegBack=-20, ArmBack=130, ArmFront=-50, Head=10)
    return clip(0.55, [(0, STANCE), (0.1, merge(low, face("angry")), "OutQuad"), (0.4, merge(low, face("angry"))), (0.55, STANCE)])

def pickup():
    return clip(0.72, [
        (0, STANCE), (0.18, P(Hips=(2, -6), Torso=-32, Head=-10, ArmFront=70, ArmBack=40, LegFront=28, LegBack=-8), "OutQuad"),
        (0.3, P(Hips=(2, -6), Torso=-32, Head=-10, ArmFront=60, ArmBack=30, LegFront=28, LegBack=-8)),
        (0.46, merge(P(Hips=(0, 4), Torso=4, Head=8, ArmFront=125, ArmBack=-20), face("happy")), "OutBack"),
        (0.6, merge(P(Hips=(0, 2), Torso=2, Head=6, ArmFront=120, ArmBack=-20), face("happy"))), (0.72, STANCE)],
        events=[(0.66, "Attack")])

def open_chest():
    return clip(0.82, [
        (0, STANCE), (0.18, P(Hips=(3, -6), Torso=-30, Head=-8, ArmFront=75, ArmBack=70, LegFront=26, LegBack=-10)),
        (0.36, merge(P(Hips=(2, -3), Torso=-10, Head=6, ArmFront=115, ArmBack=150, LegFront=16), face("happy")), "OutBack"),
        (0.6, merge(P(Hips=(0, 3), Torso=4, Head=8, ArmFront=122, ArmBack=165), face("happy"))), (0.82, STANCE)],
        events=[(0.3, "PlaySoundOpenChest"), (0.76, "Attack")])

def win():
    up = merge(P(Hips=(0, 9), ArmFront=122, ArmBack=170, LegFront=-14, LegBack=18, Head=8), face("happy"))
    down = merge(P(Hips=(0, 0), ArmFront=110, ArmBack=150, LegFront=0, LegBack=0, Head=2), face("happy"))
    return clip(0.7, [(0, down), (0.3, up, "OutQuad"), (0.7, down, "InQuad")], loop=True)

def lose():
    return clip(1.0, [
        (0, merge(STANCE, face("hurt"))), (0.18, merge(P(Torso=22, Head=18, Hips=(-5, 2), ArmFront=-60, ArmBack=-80, LegFront=20), face("hurt")), "OutQuad"),
        (0.5, merge(P(Torso=30, Head=22, Hips=(-7, -9), ArmFront=-100, ArmBack=-110, LegFront=70, LegBack=50), face("hurt")), "OutBounce"),
        (1.0, merge(P(Torso=30, Head=24, Hips=(-7, -9), ArmFront=-100, ArmBack=-110, LegFront=70, LegBack=50), face("hurt")))],
        events=[(0.35, "Die")])

def smash():
    ang = face("angry")
    return clip(1.0, [
        (0, STANCE), (0.2, merge(P(Hips=(0, -5), Torso=10, LegFront=24, LegBack=-24, ArmFront=-20, ArmBack=-30), ang)),
        (0.5, merge(P(Hips=(0, 8), Torso=12, ArmFront=190, Hand=-40, ArmBack=175, LegFront=-10, LegBack=20, Head=10), ang), "OutQuad"),
        (0.7, merge(P(Hips=(5, -6), Torso=-30, ArmFront=25, Hand=-110, ArmBack=35, LegFront=30, LegBack=-24, Head=-10), ang), "InQuad"),
        (0.85, merge(P(Hips=(5, -5), Torso=-28, ArmFront=25, Hand=-110, ArmBack=35, LegFront=30, LegBack=-24), ang)), (1.0, STANCE)],
        events=[(0.62, "PlaySound"), (0.7, "BreakTower")])

def fly():
    a = merge(P(ArmFront=150, ArmBack=-140, LegFront=40, LegBack=-30, Torso=16, Head=14), face("hurt"))
    b = merge(P(ArmFront=-140, ArmBack=150, LegFront=-30, LegBack=40, Torso=8, Head=4), face("hurt"))
    return clip(0.5, [(0, a), (0.25, b), (0.5, a)], loop=True)

def teleport(down):
    a, b = P(Hips={"scale": (1, 1), "pos": (0, 0)}), P(Hips={"scale": (0.15, 1.8), "pos": (0, 10)})
    return clip(0.5, [(0, a if down else b), (0.5, b if down else a, "InBack" if down else "OutBack")])

# ---------------------------------------------------------------- enemies, bosses, princess
E_STANCE = P(ArmFront=24, ArmBack=-10, Torso=-4, Hand=0)
E_STANCE_IN = P(ArmFront=30, ArmBack=-14, Torso=-7, Hips=(0, -1.5), Head=-3)

def enemy_idle(period=1.4, amp=1.0):
    st_in = {k: {kk: (tuple(x * amp for x in vv) if isinstance(vv, tuple) else vv * amp) for kk, vv in v.items()} for k, v in E_STANCE_IN.items()}
    return clip(period, [(0, E_STANCE), (period / 2, st_in), (period, E_STANCE)], loop=True)

def enemy_swing(length=0.5, heavy=False):
    wind = P(ArmFront=165 if heavy else 150, Hand=-30, ArmBack=-30, Torso=10, Hips=(-2, 2 if heavy else 1))
    hit = P(ArmFront=30, Hand=-110, ArmBack=20, Torso=-18, Hips=(5, -3 if heavy else 0), LegFront=18, LegBack=-16)
    return clip(length, [(0, E_STANCE), (length * 0.36, wind, "OutQuad"), (length * 0.55, hit, "OutQuad"),
                         (length * 0.75, hit), (length, E_STANCE)])

def enemy_jab(length=0.45):
    wind = P(ArmFront=-20, ArmBack=30, Torso=8, Hips=(-2, 0))
    hit = P(ArmFront=92, Hand=-125, Torso=-12, Hips=(6, 0), LegFront=16, LegBack=-14)
    return clip(length, [(0, E_STANCE), (length * 0.3, wind, "OutQuad"), (length * 0.5, hit, "OutQuad"),
                         (length * 0.72, hit), (length, E_STANCE)])

def enemy_cast(length=0.6, big=False):
    wind = P(ArmFront=160, Hand=-110, ArmBack=130, Torso=8, Head=10, Hips=(0, 2))
    hit = P(ArmFront=95, Hand=-95, ArmBack=-20, Torso=-10, Hips=(4, 0))
    return clip(length, [(0, E_STANCE), (length * 0.4, wind), (length * 0.6, hit, "OutBack"), (length * 0.8, hit), (length, E_STANCE)])

def enemy_hit():
    h = merge(P(Torso=16, Head=14, Hips=(-4, 1), ArmFront=-20, ArmBack=-40), face("hurt"))
    return clip(0.4, [(0, E_STANCE), (0.08, h, "OutQuad"), (0.2, h), (0.4, E_STANCE)])

def boss_idle():
    a = P(ArmFront=28, ArmBack=-12, Torso=-3, Head=-2)
    b = P(ArmFront=36, ArmBack=-18, Torso=-8, Head=-6, Hips=(0, -2))
    return clip(1.8, [(0, a), (0.9, b), (1.8, a)], loop=True)

def boss_roar():
    a = P(ArmFront=28, ArmBack=-12, Torso=-3)
    r = merge(P(ArmFront=120, ArmBack=110, Torso=10, Head=14, Hips=(0, 2)), face("angry"))
    return clip(1.0, [(0, a), (0.3, r, "OutBack"), (0.7, r), (1.0, a)])

P_STANCE = merge(P(ArmFront=-24, ArmBack=-30, Torso=0, Hand=0), {"Ropes": {"alpha": 1}})

def princess_idle():
    a = merge(P_STANCE, face("sad"))
    b = merge(P(ArmFront=-26, ArmBack=-32, Torso=3, Head=5, Hips=(0, -1)), {"Ropes": {"alpha": 1}}, face("sad"))
    return clip(1.6, [(0, a), (0.8, b), (1.6, a)], loop=True)

def captive():
    keys = []
    for i, t in enumerate([0, 0.15, 0.3, 0.45, 0.6, 0.9, 1.2]):
        s = [0, 1, -1, 1, -1, 0, 0][i]
        keys.append((t, merge(P(ArmFront=-24 + 4 * s, ArmBack=-30 - 4 * s, Torso=7 * s, Head=-8 * s, Hips=(1.5 * s, 0),
                                LegFront=6 * s, LegBack=-6 * s), {"Ropes": {"alpha": 1}}, face("hurt" if s else "sad"))))
    return clip(1.2, keys, loop=True)

def freed():
    down = merge(P(ArmFront=112, ArmBack=155, Hips=(0, 0), Head=6), {"Ropes": {"alpha": 0}}, face("happy"))
    up = merge(P(ArmFront=124, ArmBack=172, Hips=(0, 8), Head=10, LegFront=-16, LegBack=14), {"Ropes": {"alpha": 0}}, face("happy"))
    return clip(0.6, [(0, down), (0.25, up, "OutQuad"), (0.6, down, "InQuad")], loop=True)

def library():
    clips = {"idle": idle(), "run": run(), "drag": drag(), "shock": shock(), "slide": slide(), "pickup": pickup(),
             "open_chest": open_chest(), "win": win(), "lose": lose(), "smash": smash(), "fly": fly(),
             "teleport_down": teleport(True), "teleport_up": teleport(False),
             "enemy_idle": enemy_idle(), "enemy_attack_a": enemy_swing(), "enemy_attack_b": enemy_jab(),
             "enemy_smash": enemy_swing(0.65, heavy=True), "enemy_cast": enemy_cast(), "enemy_cast_b": enemy_cast(0.5),
             "enemy_hit": enemy_hit(), "boss_idle": boss_idle(), "boss_attack": enemy_swing(0.75, heavy=True),
             "boss_attack_b": enemy_jab(0.6), "boss_cast": enemy_cast(0.8, big=True), "boss_roar": boss_roar(),
             "princess_idle": princess_idle(), "captive": captive(), "freed": freed()}
    clips.update(attacks())
    clips.update(combos())
    aliases = {"atk": "attack_jab", "attack": "enemy_attack_a", "happy2": "captive", "idle2": "princess_idle",
               "happy": "freed", "die": "fly", "Die": "lose", "slide": "slide", "TeleportDown": "teleport_down",
               "TeleportUp": "teleport_up", "CollectItem": "pickup", "AttackWrench": "attack_swing",
               "AttackTap": "attack_jab", "AttackHammer": "attack_smash", "AttackNormal": "attack_hook",
               "AttackSaw": "attack_side", "ShockElectric": "shock", "ElectricDie": "lose", "Victory": "win",
               "Run": "run", "Hurt": "enemy_hit", "defeat": "boss_roar"}
    aliases = {k: v for k, v in aliases.items() if k not in clips}
    return {"clips": clips, "aliases": aliases}

# ---------------------------------------------------------------- state machines
LIB = "anim/humanoid"
# Catalogue weapons carry attack variants 0 to 5; an armed enemy plays these for the numbers past its own two.
WEAPON_VARIANTS = {"2": "attack_side", "3": "attack_smash", "4": "attack_swing", "5": "attack_cast"}

def any_to(state, trigger, param, value, blend=0.06):
    return {"from": "Any", "to": state, "when": [[trigger], [param, "==", value]], "blend": blend}

def exit_to(frm, to="Idle", blend=0.12):
    return {"from": frm, "to": to, "exitTime": 1.0, "blend": blend}

def hero_controller():
    # One set of clips for bare hands and one for a weapon in hand: the variant numbers are shared by both.
    unarmed = {"0": "attack_jab", "1": "attack_hook", "2": "attack_kick", "3": "attack_uppercut", "4": "attack_hook",
               "5": "attack_jab"}
    armed = {"0": "attack_thrust", "1": "attack_slash", "2": "attack_side", "3": "attack_smash", "4": "attack_swing",
             "5": "attack_cast"}
    states = [
        {"name": "Idle", "clip": "idle"},
        {"name": "Attack", "clip": "attack_jab", "variants": {"parameter": "AttackType", "clips": unarmed}},
        {"name": "AttackArmed", "clip": "attack_generic", "variants": {"parameter": "AttackType", "clips": armed}},
        {"name": "Win", "clip": "win"},
        {"name": "Lose", "clip": "lose"},
        {"name": "Move", "clip": "pickup", "variants": {"parameter": "MoveType", "clips": {"1": "shock", "2": "slide", "3": "pickup"}}},
        {"name": "Run", "clip": "run"},
        {"name": "Drag", "clip": "drag"},
        {"name": "Break", "clip": "smash"},
        {"name": "OpenChest", "clip": "open_chest"},
        {"name": "Combo", "clip": "combo_flurry", "variants": {"parameter": "ComboType", "clips": {"0": "combo_flurry", "1": "combo_spinkick"}}},
        {"name": "ComboArmed", "clip": "combo_slashes", "variants": {"parameter": "ComboType", "clips": {
            "0": "combo_slashes", "1": "combo_whirl", "2": "combo_leap", "3": "combo_storm"}}},
        {"name": "Fly", "clip": "fly"},
    ]
    tr = []
    for i, s in enumerate(["Idle", "Attack", "Win", "Lose", "Move", "Run", "Drag", "Break", "OpenChest", "Combo"]):
        if s in ("Attack", "Combo"):
            t = any_to(s + "Armed", "OnChangeState", "StateType", i)
            t["when"].append(["Armed", True])
            tr.append(t)
        tr.append(any_to(s, "OnChangeState", "StateType", i))
    tr += [exit_to(s) for s in ["Attack", "AttackArmed", "Move", "OpenChest", "Combo", "ComboArmed", "Break"]]
    return {"library": LIB, "defaultState": "Idle",
            "parameters": [{"name": n, "type": "Int"} for n in ["StateType", "AttackType", "ComboType", "MoveType", "IdleType"]] +
                          [{"name": "OnChangeState", "type": "Trigger"}, {"name": "Armed", "type": "Bool"}],
            "states": states, "transitions": tr}

def enemy_controller(idle="enemy_idle", unarmed=("enemy_attack_a", "enemy_attack_b"), vorn=None):
    vorn = vorn or (unarmed[0], unarmed[1], "attack_kick", "attack_hook")
    attack = dict(WEAPON_VARIANTS, **{str(i): c for i, c in enumerate(unarmed)})
    attack_vorn = dict(WEAPON_VARIANTS, **{str(i): c for i, c in enumerate(vorn)})
    states = [{"name": "Idle", "clip": idle},
              {"name": "Attack", "clip": unarmed[0], "variants": {"parameter": "AttackType", "clips": attack}},
              {"name": "Hit", "clip": "enemy_hit"},
              {"name": "AttackVorn", "clip": vorn[0], "variants": {"parameter": "AttackTypeVorn", "clips": attack_vorn}},
              {"name": "Fly", "clip": "fly"},
              {"name": "Roar", "clip": "boss_roar"}]
    tr = [any_to("Idle", "OnChangeState", "StateType", 0), any_to("Attack", "OnChangeState", "StateType", 1),
          any_to("Hit", "OnChangeState", "StateType", 2), any_to("Idle", "OnChangeStateTick", "StateTypeVorn", 0),
          any_to("AttackVorn", "OnChangeStateTick", "StateTypeVorn", 1)]
    tr += [exit_to(s) for s in ["Attack", "Hit", "AttackVorn", "Roar"]]
    params = [{"name": n, "type": "Int"} for n in ["StateType", "AttackType", "HitType", "StateTypeVorn", "AttackTypeVorn"]]
    params += [{"name": "OnChangeState", "type": "Trigger"}, {"name": "OnChangeStateTick", "type": "Trigger"}]
    return {"library": LIB, "defaultState": "Idle", "parameters": params, "states": states, "transitions": tr}

def princess_controller():
    states = [{"name": "Idle", "clip": "princess_idle"}, {"name": "Captive", "clip": "captive"},
              {"name": "Freed", "clip": "freed"}, {"name": "Hit", "clip": "captive"}, {"name": "Fly", "clip": "fly"}]
    # The first attack of a level shows her struggling in her ropes; the next one (the hero reaching her)
    # frees her, and another puts her back (the hero fell on her floor).
    tr = [any_to("Idle", "OnChangeState", "StateType", 0),
          {"from": "Captive", "to": "Freed", "when": [["OnChangeState"], ["StateType", "==", 1]], "blend": 0.1},
          {"from": "Freed", "to": "Captive", "when": [["OnChangeState"], ["StateType", "==", 1]], "blend": 0.1},
          {"from": "Idle", "to": "Captive", "when": [["OnChangeState"], ["StateType", "==", 1]], "blend": 0.1},
          {"from": "Hit", "to": "Captive", "when": [["OnChangeState"], ["StateType", "==", 1]], "blend": 0.1},
          any_to("Hit", "OnChangeState", "StateType", 2)]
    params = [{"name": n, "type": "Int"} for n in ["StateType", "AttackType", "HitType"]] + [{"name": "OnChangeState", "type": "Trigger"}]
    return {"library": LIB, "defaultState": "Idle", "parameters": params, "states": states, "transitions": tr}

def controllers():
    return {"Hero": hero_controller(),
            "Enemy": enemy_controller(),
            "EnemyHeavy": enemy_controller(unarmed=("enemy_smash", "enemy_attack_a")),
            "EnemyCaster": enemy_controller(unarmed=("enemy_cast", "enemy_cast_b"), vorn=("enemy_cast", "enemy_cast_b", "enemy_attack_b", "enemy_cast")),
            "Boss": enemy_controller(idle="boss_idle", unarmed=("boss_attack", "boss_attack_b")),
            "BossCaster": enemy_controller(idle="boss_idle", unarmed=("boss_cast", "boss_attack"), vorn=("boss_cast", "boss_attack", "boss_attack_b", "boss_cast")),
            "Princess": princess_controller()}
