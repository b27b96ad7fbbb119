# Minimal SVG building helpers for the game's flat art.
import math, os

OUT = "#2a1f2d"   # outline colour of everything
PPU = 68.6        # screen px per world unit at the gameplay camera

def fmt(v):
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)

def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None: continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, fmt(v)))
    return " ".join(out)

def style(fill=None, stroke=OUT, sw=3, opacity=None, join="round", cap="round", extra=""):
    s = []
    s.append("fill:%s" % (fill if fill else "none"))
    if stroke and sw > 0:
        s.append("stroke:%s;stroke-width:%s;stroke-linejoin:%s;stroke-linecap:%s" % (stroke, fmt(sw), join, cap))
    else:
        s.append("stroke:none")
    if opacity is not None: s.append("opacity:%s" % fmt(opacity))
    if extra: s.append(extra)
    return ";".join(s)

def path(d, fill=None, stroke=OUT, sw=3, opacity=None, **kw):
    return '<path d="%s" style="%s" %s/>' % (d, style(fill, stroke, sw, opacity), attrs(**kw))

def ellipse(cx, cy, rx, ry, fill=None, stroke=OUT, sw=3, opacity=None, **kw):
    return '<ellipse %s style="%s" %s/>' % (attrs(cx=cx, cy=cy, rx=rx, ry=ry), style(fill, stroke, sw, opacity), attrs(**kw))

def circle(cx, cy, r, fill=None, stroke=OUT, sw=3, opacity=None, **kw):
    return ellipse(cx, cy, r, r, fill, stroke, sw, opacity, **kw)

def rect(x, y, w, h, rx=0, fill=None, stroke=OUT, sw=3, opacity=None, **kw):
    return '<rect %s style="%s" %s/>' % (attrs(x=x, y=y, width=w, height=h, rx=rx), style(fill, stroke, sw, opacity), attrs(**kw))

def poly(points, fill=None, stroke=OUT, sw=3, opacity=None, closed=True):
    d = "M" + " L".join("%s %s" % (fmt(float(x)), fmt(float(y))) for x, y in points) + (" Z" if closed else "")
    return path(d, fill, stroke, sw, opacity)

def line(x1, y1, x2, y2, stroke=OUT, sw=3, opacity=None):
    return '<line %s style="%s"/>' % (attrs(x1=x1, y1=y1, x2=x2, y2=y2), style(None, stroke, sw, opacity))

def group(items, transform=None, opacity=None, clip=None):
    a = []
    if transform: a.append('transform="%s"' % transform)
    if opacity is not None: a.append('opacity="%s"' % fmt(opacity))
    if clip: a.append('clip-path="url(#%s)"' % clip)
    return "<g %s>%s</g>" % (" ".join(a), "".join(items))

def text(x, y, s, size, fill="#fff", stroke=OUT, sw=4, weight="bold", anchor="middle", family="DejaVu Sans"):
    st = "font-family:%s;font-weight:%s;font-size:%spx;text-anchor:%s;fill:%s;stroke:%s;stroke-width:%s;paint-order:stroke;stroke-linejoin:round" % (
        family, weight, fmt(size), anchor, fill, stroke, fmt(sw))
    return '<text x="%s" y="%s" style="%s">%s</text>' % (fmt(x), fmt(y), st, s)

_grad_id = [0]
def lin_grad(stops, x1=0, y1=0, x2=0, y2=1, gid=None):
    if gid is None:
        _grad_id[0] += 1
        gid = "g%d" % _grad_id[0]
    st = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (fmt(o), c, fmt(a if a is not None else 1))
                 for (o, c, *rest) in stops for a in [rest[0] if rest else None])
    return gid, '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), st)

def rad_grad(stops, cx=0.5, cy=0.5, r=0.5, gid=None):
    if gid is None:
        _grad_id[0] += 1
        gid = "g%d" % _grad_id[0]
    st = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (fmt(o), c, fmt(a if a is not None else 1))
                 for (o, c, *rest) in stops for a in [rest[0] if rest else None])
    return gid, '<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (gid, fmt(cx), fmt(cy), fmt(r), st)

def doc(w, h, body, defs=""):
    w, h = int(math.ceil(w)), int(math.ceil(h))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s%s</svg>\n'
            % (w, h, w, h, ("<defs>%s</defs>" % defs) if defs else "", body))

def shade(hexc, f):
    """Darken (f<1) or lighten (f>1) a #rrggbb colour."""
    hexc = hexc.lstrip("#")
    r, g, b = int(hexc[0:2], 16), int(hexc[2:4], 16), int(hexc[4:6], 16)
    if f <= 1:
        r, g, b = r * f, g * f, b * f
    else:
        t = f - 1
        r, g, b = r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t
    return "#%02x%02x%02x" % (int(max(0, min(255, r))), int(max(0, min(255, g))), int(max(0, min(255, b))))

WRITTEN = []
def write(root, name, content):
    p = os.path.join(root, name)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    old = open(p).read() if os.path.exists(p) else None
    if old != content:
        open(p, "w").write(content)
    WRITTEN.append(name)
