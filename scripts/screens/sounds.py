"""The audio sources of a scene. Every sound is made in code (platform/audio/GeneratedSounds.cpp):
our own, with no licence of anyone else's to follow."""

MUSIC, EFFECTS = 1, 0


def source(name, oid, clip, group=EFFECTS, volume=1.0, loop=False, play=False):
    return {"name": name, "id": oid, "components": [
        {"type": "AudioSource", "clip": "generated:" + clip, "volume": volume, "loop": loop,
         "playOnAwake": play, "group": group}]}


# name, id, clip, volume: the effects every screen of ours can play.
EFFECT_SOUNDS = [
    ("Click", "sndClick", "click", 0.7),
    ("Tick", "sndTick", "tick", 0.6),
    ("Purchase", "sndPurchase", "purchase", 0.8),
    ("Win", "sndWin", "win", 0.8),
    ("Lose", "sndLose", "lose", 0.8),
]
CLICK = "#sndClick:AudioSource"


def scene_sounds():
    """A root object with the music loop and the effects, and the references the settings
    controller needs for its two lists."""
    children = [source("Music", "sndMusic", "music", MUSIC, volume=0.45, loop=True, play=True)]
    children += [source(n, oid, clip, EFFECTS, volume=v) for n, oid, clip, v in EFFECT_SOUNDS]
    node = {"name": "Sounds", "children": children}
    fx = ["#%s:AudioSource" % oid for _, oid, _, _ in EFFECT_SOUNDS]
    return node, fx, ["#sndMusic:AudioSource"]
