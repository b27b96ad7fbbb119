# Cut-out rigs: node trees with joints, sprites, pivots and draw orders; emits figure templates and composes
# posed previews as a single SVG (same maths as the engine: local pos, z rotation, scale, pivot, flipX).
import math, json
from svgkit import *

class Node:
    def __init__(self, name, pos=(0, 0), rot=0, sprite=None, order=0, children=None, active=True, scale=(1, 1),
                 extra=None, alpha=1):
        self.name, self.pos, self.rot, self.sprite = name, pos, rot, sprite
        self.order, self.children, self.active, self.scale = order, children or [], active, scale
        self.extra = extra or []   # extra component records
        self.alpha = alpha

class Sprite:
    """A part picture: canvas w x h in design px, pivot in canvas px from top-left, elements drawn in canvas px."""
    def __init__(self, name, w, h, pivot, elems, defs=""):
        self.name, self.w, self.h, self.pivot, self.elems, self.defs = name, w, h, pivot, elems, defs

    def pivot_norm(self, s=1.0):
        w, h = math.ceil(self.w * s), math.ceil(self.h * s)
        return (self.pivot[0] * s / w, 1 - self.pivot[1] * s / h)

    def svg(self, s=1.0):
        body = group(self.elems, transform="scale(%s)" % fmt(float(s))) if s != 1 else "".join(self.elems)
        return doc(self.w * s, self.h * s, body, self.defs)

# ---- affine helpers (y-up world) ----
def mat_mul(a, b):
    return (a[0]*b[0] + a[2]*b[1], a[1]*b[0] + a[3]*b[1], a[0]*b[2] + a[2]*b[3], a[1]*b[2] + a[3]*b[3],
            a[0]*b[4] + a[2]*b[5] + a[4], a[1]*b[4] + a[3]*b[5] + a[5])

def mat_local(pos, rot, scale):
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    sx, sy = scale
    return (c*sx, s*sx, -s*sy, c*sy, pos[0], pos[1])

def compose(root, pose=None, mirror=False, rig_scale=1.0, margin=20, ground=True, extra_svg="", size=None, sprite_over=None):
    """A preview SVG of the rig in design px (1 unit = PPU px) under an optional pose:
    pose[name] = {"rot": deg, "pos": (dx, dy) px, "scale": (sx, sy), "alpha": a, "sprite": Sprite}."""
    pose = pose or {}
    sprite_over = sprite_over or {}
    draws = []
    side = -1 if mirror else 1
    def walk(n, m, alpha_parent):
        if not n.active: return
        p = pose.get(n.name, {})
        pos = (side * (n.pos[0] + p.get("pos", (0, 0))[0]), n.pos[1] + p.get("pos", (0, 0))[1])
        rot = side * (n.rot + p.get("rot", 0))
        sc = p.get("scale", (1, 1))
        scale = (n.scale[0] * sc[0], n.scale[1] * sc[1])
        mm = mat_mul(m, mat_local(pos, rot, scale))
        sp = sprite_over.get(n.name, p.get("sprite", n.sprite))
        a = n.alpha * p.get("alpha", 1)
        if sp is not None and a > 0:
            px, py = sp.pivot
            fx = -1 if mirror else 1
            # canvas -> local (y-up, pivot origin, mirrored about the pivot when flipX)
            loc = (fx, 0, 0, -1, -px * fx, py)
            draws.append((n.order, len(draws), mat_mul(mm, loc), sp, a))
        for ch in n.children: walk(ch, mm, a)
    walk(root, (rig_scale, 0, 0, rig_scale, 0, 0), 1)
    w, h = size or (220, 260)
    view = (1, 0, 0, -1, w / 2, h - margin)
    out = []
    if ground:
        out.append(line(0, h - margin, w, h - margin, stroke="#88aa66", sw=2))
    for order, idx, m, sp, a in sorted(draws, key=lambda d: (d[0], d[1])):
        mm = mat_mul(view, m)
        out.append('<g transform="matrix(%s)" opacity="%s">%s</g>' % (",".join(fmt(float(v)) for v in mm), fmt(float(a)), "".join(sp.elems)))
    defs = "".join(sp.defs for _, _, _, sp, _ in draws)
    return doc(w, h, "".join(out) + extra_svg, defs)

def collect_sprites(root, out=None):
    out = {} if out is None else out
    if root.sprite is not None: out[root.sprite.name] = root.sprite
    for c in root.children: collect_sprites(c, out)
    return out

# ---- templates ----
def node_json(n, mirror, rig_scale, base_order, tex_scale=None):
    """tex_scale: the pixel scale the rig's own pictures were drawn at (rig_scale when None)."""
    tex_scale = rig_scale if tex_scale is None else tex_scale
    side = -1 if mirror else 1
    j = {"name": n.name}
    if not n.active: j["active"] = False
    x, y = round(n.pos[0] / PPU * side, 4) + 0.0, round(n.pos[1] / PPU, 4) + 0.0
    if abs(x) > 1e-6 or abs(y) > 1e-6: j["position"] = [round(x, 4), round(y, 4), 0]
    if n.rot: j["rotation"] = [0, 0, round(n.rot * side, 3) + 0.0]
    if n.scale != (1, 1): j["scale"] = [n.scale[0], n.scale[1], 1]
    comps = []
    if n.sprite is not None:
        sp = n.sprite
        # Pictures shared by every rig (weapons, the shadow) are drawn at design size and scale with the figure.
        shared = sp.name.startswith("weapons/") or sp.name.startswith("figures/")
        s = 1.0 if shared else tex_scale
        c = {"type": "SpriteRenderer", "sprite": "sprites/" + sp.name, "pivot": [round(v, 4) for v in sp.pivot_norm(s)],
             "pixelsPerUnit": round(PPU * s, 3), "sortingOrder": base_order + n.order}
        if mirror: c["flipX"] = True
        if n.alpha != 1: c["color"] = [1, 1, 1, n.alpha]
        comps.append(c)
    comps.extend(n.extra)
    if comps: j["components"] = comps
    if n.children: j["children"] = [node_json(c, mirror, rig_scale, base_order, tex_scale) for c in n.children]
    return j

def find(root, name):
    if root.name == name: return root
    for c in root.children:
        r = find(c, name)
        if r: return r
    return None
