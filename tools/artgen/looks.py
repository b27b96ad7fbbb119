# The looks of every figure: hero skins, enemies, bosses, princess.
from svgkit import shade

SKINS = {
    "knight":  dict(primary="#3a6ea5", secondary="#c9d3dd", accent="#f2c14e", hair="#7a4a2a", hair_style="short",
                    pants="#5a6478", boot="#8a5a2b", emblem="star", cuff="#c9d3dd"),
    "ranger":  dict(primary="#4e8a3e", secondary="#e0a43a", accent="#7a5230", hair="#5a3a20", hair_style="short",
                    hat="hood", hat_color="#3f7432", pants="#6b5236", boot="#5a3a20", emblem=None, cuff="#7a5230"),
    "crimson": dict(primary="#b3261e", secondary="#f2c14e", accent="#2b2b2b", hair="#2b2b2b", hair_style="spiky",
                    pants="#2b2b2b", boot="#1c1c1c", emblem="flame", cuff="#2b2b2b", band="#2b2b2b"),
    "frost":   dict(primary="#7fc8f8", secondary="#f4faff", accent="#2e86c1", hair="#dff4ff", hair_style="short",
                    hat="fur", hat_color="#f4faff", pants="#2e86c1", boot="#e8f6ff", emblem="star", cuff="#f4faff"),
    "shadow":  dict(primary="#5b3f8c", secondary="#b388ff", accent="#2f2f3a", hair="#1c1c24", hair_style=None,
                    hat="ninja", hat_color="#2f2f3a", band="#b388ff", pants="#2f2f3a", boot="#1c1c24", sleeve="#5b3f8c",
                    glove="#2f2f3a"),
    "sunlord": dict(primary="#f28c28", secondary="#ffe066", accent="#ffffff", hair="#ffd23a", hair_style="blond",
                    hat="sunrays", pants="#ffffff", boot="#e8b923", emblem="star", cape="#ffe066", cuff="#ffe066"),
    "ember":   dict(primary="#8e1b3a", secondary="#ff7a1a", accent="#3b0d1c", hair="#ff7a1a", hair_style="spiky",
                    hat="dragon", hat_color="#3b0d1c", pants="#3b0d1c", boot="#2a0810", emblem="flame", cuff="#ff7a1a"),
    "royal":   dict(primary="#1f3a68", secondary="#e8c35a", accent="#f5f5f5", hair="#4a2a1a", hair_style="short",
                    hat="plume", hat_color="#e8c35a", pants="#f5f5f5", boot="#1a1a24", emblem="cross", cape="#b3261e",
                    cuff="#e8c35a"),
}
SKIN_ORDER = ["knight", "ranger", "crimson", "frost", "shadow", "sunlord", "ember", "royal"]

GOBLIN = dict(skin="#7bc043", ear="pointy", primary="#8b5e34", secondary="#c9a36b", accent="#5b3a1e", hair=None,
              hair_style=None, pants="#6b4a2a", boot="#4a3220", eye="#2a1f2d", sleeve="#7bc043", body="tunic",
              mood_default="angry")
ORC = dict(skin="#5e9e3a", ear="round", jaw="square", primary="#6b4a2a", secondary="#a0a0a8", accent="#3a2a1a",
           hair="#2a2a20", hair_style=None, tusks=True, pants="#4a3a2a", boot="#2e241a", sleeve="#5e9e3a",
           cuff="#a0a0a8", body="tunic")
TROLL = dict(skin="#6fa39a", ear="pointy", jaw="square", primary="#7a5a3a", secondary="#d8d0b8", accent="#f0e6c8",
             hat="horns", hat_color="#efe6cf", tusks=True, pants="#5a4a3a", boot="#3a3028", sleeve="#6fa39a",
             body="belly")
SKELETON = dict(skin="#ede8d8", ear=None, jaw="skull", primary="#6d6a7a", secondary="#a85a3a", accent="#4a4654",
                hat="helmet_rusty", hat_color="#8a7a6a", eyes_style="socket", glow="#7dff8a", bony=True,
                pants="#4a4654", boot="#5a5060", sleeve="#ede8d8", body="ribs", glove="#ede8d8")
DARK_KNIGHT = dict(skin="#3a3350", ear=None, jaw="round", primary="#3a3350", secondary="#8a6ad0", accent="#22202e",
                   hat="knight", hat_color="#2c2840", eyes_style="glow", glow="#ff3b3b", pants="#2c2840",
                   boot="#1e1c28", sleeve="#4a4266", cuff="#8a6ad0", glove="#4a4266", body="tunic", cape="#7a2a3a",
                   emblem="star")
BONE_MAGE = dict(skin="#ede8d8", ear=None, jaw="skull", primary="#6b3fa0", secondary="#3ad6a0", accent="#e8c94a",
                 hat="skullhood", hat_color="#55308a", eyes_style="socket", glow="#3affc0", bony=True,
                 pants="#55308a", boot="#3a2060", sleeve="#6b3fa0", body="robe", glove="#ede8d8")
VOZOR = dict(skin="#b8a8d8", ear="pointy", jaw="round", primary="#4a2a7a", secondary="#f0c040", accent="#2a1a4a",
             hat="warlock", hat_color="#33205a", eyes_style="glow", glow="#40f0ff", beard="#d8d8e8",
             pants="#33205a", boot="#22163a", sleeve="#4a2a7a", cuff="#f0c040", body="robe", glove="#b8a8d8")
ZAZER = dict(skin="#c8412e", ear="pointy", jaw="square", primary="#2a2a30", secondary="#f0b030", accent="#5a1a1a",
             hat="demon", hat_color="#f4ead0", eyes_style="glow", glow="#ffd23a", fangs=True,
             pants="#2a2a30", boot="#1a1a20", sleeve="#c8412e", cuff="#f0b030", body="belly", glove="#c8412e")
PRINCESS = dict(skin="#f8d2b4", ear="round", primary="#f28db2", secondary="#ffffff", accent="#ffd84a",
                hair="#f5c542", hair_style="long", hat="crown", pants="#f28db2", boot="#d05a8a", body="dress",
                sleeve="#f7b0cb", eye="#3a6ea5")
