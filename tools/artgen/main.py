# Writes every picture, clip library, state machine and figure template of the battle's presentation.
import sys, json, os
sys.path.insert(0, os.path.dirname(__file__))
from svgkit import *
from rig import *
from figures import *
import clips as C
import weapons as W

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SPR = ROOT + "/sprites"
NAMES = []   # (sprite name, w, h, pivot) for the names file

def put_sprite(sp, s=1.0):
    write(SPR, sp.name + ".svg", sp.svg(s))
    w, h = math.ceil(sp.w * s), math.ceil(sp.h * s)
    NAMES.append(("sprites/" + sp.name, w, h, sp.pivot_norm(s)))

def put_svg(name, svg, pivot=(0.5, 0.5), note=""):
    write(SPR, name + ".svg", svg)
    import re
    m = re.search(r'width="(\d+)" height="(\d+)"', svg)
    NAMES.append(("sprites/" + name, int(m.group(1)), int(m.group(2)), pivot, note))

def compact(obj):
    """JSON with short lists of numbers and strings kept on one line."""
    import re
    text = json.dumps(obj, indent=1)
    def squash(m):
        inner = re.sub(r"\s+", " ", m.group(1)).strip()
        return "[" + inner + "]"
    return re.sub(r"\[((?:\s*(?:-?[0-9.e+-]+|\"[^\"]*\"|true|false),?)+\s*)\]", squash, text)

def put_json(rel, obj):
    write(ROOT, rel, compact(obj) + "\n")

def rigidbodies(root, main="Hips", limbs=("ArmFront", "ArmBack", "LegFront", "LegBack", "Head")):
    m = find(root, main)
    m.extra.append({"type": "Rigidbody2D", "mass": 10, "gravityScale": 1.4, "isKinematic": True})
    for l in limbs:
        n = find(root, l)
        if n: n.extra.append({"type": "Rigidbody2D", "mass": 1, "gravityScale": 0, "isKinematic": True})

def figure_template(root, scale, mirror, comps, anchor_height, tex=None):
    root.children.append(Node("TopAnchor", (0, anchor_height * PPU / scale), 0, None, 0))
    j = node_json(root, mirror, scale, 0, tex)
    j["components"] = comps + j.get("components", [])
    if scale != 1: j["scale"] = [scale, scale, 1]
    return j

def ragdoll(depth_x, spin):
    return {"type": "RallDog", "active": False, "mainRigids": ["Hips"], "depthDirection": [depth_x, 0.35],
            "limbSpin": 260, "spin": spin}

def main():
    # ---- the hero
    for skin in SKIN_ORDER:
        for sp in hero_skin_sprites(skin): put_sprite(sp)
        # The whole figure standing, for screens that show the skin as one picture.
        r, _ = hero_rig(skin)
        body = compose(r, size=(72, 104), margin=6, ground=False)
        put_svg("skins/%s/body" % skin, body, (0.5, 6 / 104))
    for sp in hero_faces(): put_sprite(sp)
    for a in ARMOR_ORDER:
        for sp in armor_sprites(a, ARMORS[a]): put_sprite(sp)
    for sp in W.weapon_sprites(): put_sprite(sp)
    for n, f in W.CATALOGUE: put_svg("weapons/%s/avatar" % n, W.icon(n, f))
    put_sprite(shadow_sprite("figures/shadow"))
    skin_parts = [{"node": n, "part": p} for n, p in [("Head", "head"), ("Torso", "torso"), ("ArmBack", "arm_back"),
                  ("ArmFront", "arm_front"), ("LegBack", "leg_back"), ("LegFront", "leg_front"), ("Hand", "hand")]]
    for screen in (False, True):
        root, L = hero_rig("knight")
        if not screen: rigidbodies(root)
        comps = [{"type": "Animator", "controller": "anim/controllers/Hero", "spriteAliases": {"face": "sprites/hero/face_"}},
                 {"type": "AnimationEventTrigger"},
                 {"type": "PlayerAnimationController", "audioPlayerNormalAttack": ["sounds/hit_1", "sounds/hit_2", "sounds/hit_3"]},
                 {"type": "PlayerModel", "armorCharacter": ["Armor0", "Armor1", "Armor2"],
                  "weaponCharacter": ["Weapon%d" % i for i in range(6)], "skinParts": skin_parts}]
        if not screen: comps.append(ragdoll(-1, 320))
        put_json("prefabs/figures/%s.json" % ("HeroScreen" if screen else "Hero"), figure_template(root, 1.0, False, comps, 1.55))

    # ---- enemies and bosses
    for f in figures():
        root, L = f.rig()
        for sp in collect_sprites(root).values():
            if sp.name.startswith("weapons/") or sp.name == "figures/shadow": continue
            put_sprite(sp, f.tex)
        for sp in f.face_sprites(): put_sprite(sp, f.tex)
        rigidbodies(root)
        comps = [{"type": "Animator", "controller": "anim/controllers/" + f.controller, "mirror": True,
                  "spriteAliases": {"face": "sprites/%s/face_" % f.folder}},
                 {"type": "AnimationEventTrigger"}, ragdoll(1, -320)]
        put_json("prefabs/figures/%s.json" % f.name, figure_template(root, f.scale, True, comps, f.label, f.tex))

    # ---- the princess
    root, L = princess_rig()
    for sp in collect_sprites(root).values():
        if sp.name != "figures/shadow": put_sprite(sp)
    for sp in princess_faces(): put_sprite(sp)
    rigidbodies(root)
    comps = [{"type": "Animator", "controller": "anim/controllers/Princess", "mirror": True,
              "spriteAliases": {"face": "sprites/princess/face_"}},
             {"type": "AnimationEventTrigger"}, ragdoll(1, -200)]
    put_json("prefabs/figures/Princess.json", figure_template(root, 1.0, True, comps, 1.55))

    # ---- clips and state machines
    put_json("anim/humanoid.json", C.library())
    for name, c in C.controllers().items(): put_json("anim/controllers/%s.json" % name, c)

    import scenery
    scenery.main(put_svg, put_json, put_sprite)

    with open(os.path.join(os.environ.get("TMPDIR", "/tmp"), "sprite_names.txt"), "w") as out:
        for row in sorted(set((r[0], r[1], r[2], tuple(round(v, 3) for v in r[3])) for r in NAMES)):
            out.write("%s — %dx%d — pivot (%s, %s)\n" % (row[0], row[1], row[2], row[3][0], row[3][1]))
    print("wrote", len(WRITTEN), "files")

if __name__ == "__main__":
    main()
