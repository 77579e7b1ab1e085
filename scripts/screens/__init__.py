"""Screens of the garage that live in their own generator modules (scripts/gen-garage-content
calls add_to_garage); each module writes its templates and records and returns scene objects."""
from . import career_selection, prize_case, settings_screen, sounds, statistics


def add_to_garage(kit, scene, cars, money, spawner):
    sound_node, fx, music = sounds.scene_sounds()
    # Every press in the garage clicks, whichever screen it is on.
    sound_node["components"] = [{"type": "ButtonClickSound", "_source": sounds.CLICK}]
    settings_screen.write_template(kit)
    scene["objects"].append(sound_node)
    scene["objects"] += settings_screen.scene_objects(kit, spawner, fx, music, (0, 0), (300, 400))
    scene["objects"] += prize_case.garage_objects(kit, cars, money, spawner)
    scene["objects"] += career_selection.garage_objects(kit, "#flow:SceneLoaderSystem", money)
    scene["objects"] += statistics.garage_objects(kit, (0, 0), (300, 720))
