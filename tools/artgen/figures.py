# Every figure of the battle as a rig: the hero (per skin, with armour and weapons), the enemies of the two
# families, the two bosses and the princess.
from svgkit import *
from rig import Node, Sprite, find
from humanoid import *
from looks import *
import weapons as W

MOODS = ["normal", "angry", "hurt", "happy", "sad"]

# ---------------------------------------------------------------- armour (hero)
ARMORS = {"leather": ("#9a6a3a", "#6e4424", "#d8b070"), "chain": ("#b8c2cc", "#7a8694", "#e8eef4"),
          "plate": ("#8e1b3a", "#f2c14e", "#ff9aa8")}
ARMOR_ORDER = ["leather", "chain", "plate"]

def armor_sprites(name, cols):
    c, d, l = cols
    chest = [path("M5 3 Q16 -1 27 3 Q31 12 29 20 Q16 24 3 20 Q1 12 5 3 Z", fill=c, sw=SW),
             path("M16 3 L16 21", fill=None, stroke=d, sw=1.8), path("M6 11 Q16 15 26 11", fill=None, stroke=d, sw=1.8),
             path("M8 5 L11 5 L9 16 L7 16 Z", fill=l, stroke=None, sw=0, opacity=0.7)]
    helmet = [path("M6 26 Q3 4 23 2 Q43 3 42 20 L37 20 Q36 11 24 11 Q13 11 12 26 Z", fill=c, sw=SW),
              path("M8 22 L12 22 L12 30 L8 30 Z", fill=d, sw=SW * 0.8),
              path("M20 2 Q30 -2 36 6", fill=None, stroke=l, sw=2.2)]
    if name == "chain":
        for y in (6, 10, 14):
            for x in range(7, 27, 4):
                chest.append(circle(x + (2 if y % 8 else 0), y, 1.4, fill=None, stroke=d, sw=1))
    if name == "plate":
        helmet.append(path("M21 2 L24 -7 L27 2 Z", fill="#f2c14e", sw=1.6))
        helmet.append(path("M10 8 Q4 0 6 -6 Q10 2 15 5 Z", fill="#f2c14e", sw=1.6))
    shoulder = [path("M0 4 Q7 -3 15 4 L15 9 Q7 11 0 9 Z", fill=c, sw=SW), path("M3 4 Q7 1 11 4", fill=None, stroke=l, sw=1.6)]
    return (Sprite("armors/%s/piece" % name, 36, 28, (18, 24), [group(chest, transform="translate(2,2)")]),
            Sprite("armors/%s/helmet" % name, 46, 48, (22, 45), [group(helmet, transform="translate(0,4)")]),
            Sprite("armors/%s/shoulder" % name, 16, 13, (8, 4), [group(shoulder, transform="translate(0.5,1)")]))

def hero_rig(skin="knight"):
    L = dict(SKINS[skin])
    extras = {"Torso": [], "Head": [], "ArmFront": []}
    for i, a in enumerate(ARMOR_ORDER):
        chest, helm, sh = armor_sprites(a, ARMORS[a])
        extras["Torso"].append(Node("Armor%d" % i, (0, 1), 0, chest, 24, active=False))
        extras["Head"].append(Node("Armor%d" % i, (0, 0), 0, helm, 27, active=False))
        extras["ArmFront"].append(Node("Armor%d" % i, (0, 1), 0, sh, 30, active=False))
    root = humanoid("skins/%s/body" % skin, L, weapon_sprites=W.weapon_sprites(), extras=extras,
                    parts={"face": face_sprite("hero/face_normal", dict(eye=OUT), "normal")})
    return root, L

def hero_faces():
    return [face_sprite("hero/face_" + m, dict(eye=OUT), m) for m in MOODS]

def hero_skin_sprites(skin):
    L = dict(SKINS[skin])
    p = "skins/%s/body" % skin
    return [head_sprite(p + "/head", L), torso_sprite(p + "/torso", L), arm_sprite(p + "/arm_back", L, back=True),
            arm_sprite(p + "/arm_front", L, hand=False), leg_sprite(p + "/leg_back", L, back=True),
            leg_sprite(p + "/leg_front", L), fist_sprite(p + "/hand", L)]

# ---------------------------------------------------------------- enemies
class Figure:
    def __init__(self, name, folder, look, scale, gear=None, joints=None, faces=True, face_mood="angry",
                 armed=False, label=1.3, controller="Enemy", extras=None, parts=None, tex=None):
        self.name, self.folder, self.look, self.scale = name, folder, look, scale
        # Pictures are drawn at the size they are shown: bosses stand on their floor three times bigger.
        self.tex = tex if tex is not None else scale
        self.gear, self.joints, self.faces, self.face_mood = gear, joints, faces, face_mood
        self.armed, self.label, self.controller, self.extras, self.parts = armed, label, controller, extras or {}, parts or {}

    def rig(self):
        L = dict(self.look)
        prefix = self.folder
        extras = {k: list(v) for k, v in self.extras.items()}
        if self.gear:
            extras.setdefault("Hand", []).append(Node("Gear", (0, 0), -35, self.gear, 28))
        parts = dict(self.parts)
        parts.setdefault("face", face_sprite(prefix + "/face_" + self.face_mood, L, self.face_mood))
        return humanoid(prefix, L, parts=parts, weapon_sprites=W.weapon_sprites() if self.armed else None,
                        extras=extras, joints=self.joints), L

    def face_sprites(self):
        L = dict(self.look)
        return [face_sprite(self.folder + "/face_" + m, L, m) for m in MOODS]

def big_shoulder(name, c, spikes=True):
    e = [path("M-1 6 Q8 -4 19 5 L19 12 Q8 14 -1 12 Z", fill=c, sw=SW)]
    if spikes:
        e += [path("M3 2 L1 -8 L8 0 Z", fill="#e8e0d0", sw=1.8), path("M11 0 L13 -10 L16 2 Z", fill="#e8e0d0", sw=1.8)]
    return Sprite(name, 22, 26, (10, 14), [group(e, transform="translate(1.5,12)")])

def cape_sprite(name, c, length=44):
    e = [path("M8 0 Q0 %d 2 %d L26 %d Q24 20 20 0 Z" % (length * 0.6, length, length), fill=c, sw=SW),
         path("M8 4 Q5 %d 6 %d" % (length * 0.6, length - 4), fill=None, stroke=shade(c, 0.75), sw=1.8)]
    return Sprite(name, 30, length + 4, (14, 2), [group(e, transform="translate(1,2)")])

def tail_robe(name, c, t, length=30):
    e = [path("M3 0 L29 0 L35 %d Q18 %d 0 %d Z" % (length, length + 5, length), fill=c, sw=SW),
         path("M1 %d Q18 %d 34 %d" % (length - 4, length + 1, length - 4), fill=None, stroke=t, sw=2.4)]
    return Sprite(name, 38, length + 8, (18, 1), [group(e, transform="translate(1.5,1)")])

def figures():
    F = []
    F.append(Figure("GoblinGrunt", "enemies/goblin", GOBLIN, 0.82, armed=True, label=1.25,
                    joints={"shoulder": (-8, 19)}))
    F.append(Figure("OrcBrute", "enemies/orc", ORC, 1.05, gear=W.club(), label=1.6,
                    extras={"ArmFront": [Node("Pad", (0, 2), 0, big_shoulder("enemies/orc/pad", "#8a8e98", False), 30)]}))
    F.append(Figure("TrollChief", "enemies/troll", TROLL, 1.32, gear=W.bone_club(), label=1.95, controller="EnemyHeavy",
                    extras={"ArmFront": [Node("Pad", (0, 2), 0, big_shoulder("enemies/troll/pad", "#7a5a3a"), 30)]}))
    F.append(Figure("SkeletonGuard", "enemies/skeleton", SKELETON, 0.98, gear=W.rusty_sword(), label=1.5,
                    extras={"ArmBack": [Node("Shield", (2, -16), 0, W.round_shield(), 22)]}))
    F.append(Figure("DarkKnight", "enemies/darkknight", DARK_KNIGHT, 1.12, gear=W.greatsword(), label=1.7,
                    face_mood="normal",
                    extras={"Torso": [Node("Cape", (-4, 26), 0, cape_sprite("enemies/darkknight/cape", "#7a2a3a", 40), 18)],
                            "ArmFront": [Node("Pad", (0, 2), 0, big_shoulder("enemies/darkknight/pad", "#4a4266"), 30)]}))
    F.append(Figure("BoneMage", "enemies/bonemage", BONE_MAGE, 1.02, gear=W.skull_staff(), label=1.65,
                    controller="EnemyCaster",
                    extras={"Hips": [Node("Robe", (0, 10), 0, tail_robe("enemies/bonemage/robe", "#6b3fa0", "#3ad6a0", 28), 24)]}))
    F.append(Figure("BossWarlockVozor", "bosses/vozor", VOZOR, 0.9, tex=2.7, gear=W.orb_staff(), label=1.35, controller="BossCaster",
                    face_mood="normal",
                    extras={"Hips": [Node("Robe", (0, 12), 0, tail_robe("bosses/vozor/robe", "#4a2a7a", "#f0c040", 30), 24)],
                            "Torso": [Node("Cape", (-5, 27), 0, cape_sprite("bosses/vozor/cape", "#22163a", 52), 18)],
                            "ArmFront": [Node("Pad", (0, 2), 0, big_shoulder("bosses/vozor/pad", "#33205a"), 30)]}))
    F.append(Figure("BossZazerAzizi", "bosses/zazer", ZAZER, 0.95, tex=2.85, gear=W.cleaver(), label=1.4, controller="Boss",
                    extras={"Torso": [Node("Cape", (-5, 27), 0, cape_sprite("bosses/zazer/cape", "#5a1a1a", 46), 18)],
                            "ArmFront": [Node("Pad", (0, 2), 0, big_shoulder("bosses/zazer/pad", "#f0b030"), 30)],
                            "ArmBack": [Node("PadBack", (0, 2), 0, big_shoulder("bosses/zazer/pad_back", "#c08a1e"), 21)]}))
    return F

# ---------------------------------------------------------------- princess
def rope_sprite():
    e = [path("M-2 6 Q16 12 34 6", fill=None, stroke="#c8a060", sw=5), path("M-2 6 Q16 12 34 6", fill=None, stroke="#8a6a3a", sw=1.4),
         path("M0 16 Q16 22 32 16", fill=None, stroke="#c8a060", sw=5), path("M0 16 Q16 22 32 16", fill=None, stroke="#8a6a3a", sw=1.4),
         circle(30, 12, 3.5, fill="#c8a060", sw=1.6)]
    return Sprite("princess/ropes", 40, 28, (19, 22), [group(e, transform="translate(4,2)")])

def princess_rig():
    L = dict(PRINCESS)
    extras = {"Hips": [Node("Skirt", (0, 12), 0, skirt_sprite("princess/skirt", L), 24)],
              "Torso": [Node("Ropes", (0, 2), 0, rope_sprite(), 32)]}
    root = humanoid("princess", L, parts={"face": face_sprite("princess/face_sad", L, "sad")}, extras=extras,
                    joints={"hip": 19})
    return root, L

def princess_faces():
    L = dict(PRINCESS)
    return [face_sprite("princess/face_" + m, L, m) for m in MOODS]
