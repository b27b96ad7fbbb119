import sys, os, re, subprocess
tmp = os.environ.get("TMPDIR", "/tmp")
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites")
folders = sys.argv[1].split(",")
maxw = int(sys.argv[2]) if len(sys.argv) > 2 else 1400
bg = sys.argv[3] if len(sys.argv) > 3 else "#bfe3ff"
files = []
for f in folders:
    for dp, dn, fn in os.walk(os.path.join(root, f)):
        for n in sorted(fn):
            if n.endswith(".svg"): files.append(os.path.join(dp, n))
x = y = rowh = 0
parts = []
for p in files:
    s = open(p).read()
    m = re.search(r'width="(\d+)" height="(\d+)"', s)
    w, h = int(m.group(1)), int(m.group(2))
    if x + w > maxw and x > 0:
        x = 0; y += rowh + 22; rowh = 0
    inner = s[s.index(">") + 1:s.rindex("</svg>")]
    parts.append('<g transform="translate(%d,%d)"><rect width="%d" height="%d" fill="none" stroke="#ff00ff" stroke-width="0.5"/>%s</g>' % (x, y, w, h, inner))
    parts.append('<text x="%d" y="%d" font-size="10" font-family="DejaVu Sans">%s</text>' % (x, y + h + 12, os.path.relpath(p, root)[:-4]))
    x += w + 12; rowh = max(rowh, h)
H = y + rowh + 30
svg = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><rect width="%d" height="%d" fill="%s"/>%s</svg>' % (maxw, H, maxw, H, bg, "".join(parts))
open(os.path.join(tmp, "sheet.svg"), "w").write(svg)
subprocess.run(["rsvg-convert", os.path.join(tmp, "sheet.svg"), "-o", os.path.join(tmp, "sheet.png")], check=True)
print(H)
