"""The settings screen (a template every scene with settings opens) and the controller that
applies the stored settings to a scene. The screen has no click of its own: a scene that opens it
clicks every press through its ButtonClickSound, so a press here clicks once and the click is not
cut when Back closes the screen."""
from . import icons, opener

KEY = "settings/settings_screen"
GREY = [0.3, 0.3, 0.35, 1]
ICON_ON = "sprite:templates/settings/icons/switch_on.png"
ICON_OFF = "sprite:templates/settings/icons/switch_off.png"


def _toggle(kit, name, oid, y):
    return {"name": name, "id": oid,
            "components": [kit.rect((0.5, 0.5), (256, 128), (360, y)),
                           {"type": "Button"},
                           {"type": "ToggleButton", "_onIcon": ICON_ON, "_offIcon": ICON_OFF,
                            "_button": "#%s:Button" % oid, "_icon": "#%sIcon:Image" % oid}],
            "children": [{"name": "Icon", "id": oid + "Icon",
                          "components": [kit.rect(size=(256, 128)), {"type": "Image", "sprite": ICON_ON}]}]}


def _slider(name, oid, y, kit):
    return {"name": name, "id": oid,
            "components": [kit.rect((0.5, 0.5), (480, 64), (-60, y)),
                           {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1}]}


def write_template(kit):
    icons.switch(kit.path("templates/settings/icons/switch_on.png"), True)
    icons.switch(kit.path("templates/settings/icons/switch_off.png"), False)
    row_label = lambda text, y: kit.label(text, size=(360, 100), name=text + "Label", pos=(-520, y),
                                          font=56)
    kit.write_json("templates/settings/settings_screen.json", {
        "name": "SettingsScreen", "id": "root",
        # Over the road in the city: the car waits while the player changes settings.
        "components": [{"type": "Canvas", "sortingOrder": 60, "expand": True}, {"type": "BlocksDriving"},
                       {"type": "SettingsUI", "_fxToggleButton": "#fxToggle:ToggleButton",
                        "_musicToggleButton": "#musicToggle:ToggleButton",
                        "_carVolumeButton": "#carToggle:ToggleButton", "_returnButton": "#back:Button",
                        "_musicVolumeSlider": "#musicVolume:Slider", "_fxVolumeSlider": "#fxVolume:Slider",
                        "_qualityState": "#quality:Dropdown"}],
        "children": [
            # A button with no action keeps presses from reaching the scene behind the screen.
            {"name": "Shade", "components": [kit.rect(stretch=True), {"type": "Image", "color": [0, 0, 0, 0.6]},
                                             {"type": "Button"}]},
            {"name": "Panel", "components": [kit.rect((0.5, 0.5), (1600, 1100), (0, -40)),
                                             {"type": "Image", "color": [0.1, 0.11, 0.14, 0.95]}],
             "children": [
                 kit.label("Settings", size=(800, 120), font=72, name="Title", anchor=(0.5, 1), pos=(0, -100)),
                 row_label("Music", 250), _slider("MusicVolume", "musicVolume", 250, kit),
                 _toggle(kit, "MusicToggle", "musicToggle", 250),
                 row_label("Effects", 90), _slider("FxVolume", "fxVolume", 90, kit),
                 _toggle(kit, "FxToggle", "fxToggle", 90),
                 row_label("Car sounds", -70), _toggle(kit, "CarToggle", "carToggle", -70),
                 row_label("Quality", -230),
                 {"name": "Quality", "id": "quality",
                  "components": [kit.rect((0.5, 0.5), (480, 100), (-60, -230)), {"type": "Dropdown"}]},
                 kit.button("Back", "Back", (0.5, 0.5), (0, -420),
                            [kit.call("#root:SettingsUI", "Destroy")],
                            oid="back", colour=GREY),
             ]},
        ],
    })
    kit.catalog[KEY] = "templates/settings/settings_screen.json"


def scene_objects(kit, spawner, fx_sources, music_sources, button_anchor, button_pos):
    """The controller of a scene and the button that opens the screen, in a canvas of its own
    drawn under the scene's main canvas (so a pause panel there covers it)."""
    open_button = opener.opener(kit, "SettingsButton", "Settings", button_anchor, button_pos,
                                kit.call("#settings:SettingsController", "SpawnSettings"), "settingsButton")
    return [
        {"name": "Settings", "id": "settings", "components": [
            {"type": "SettingsController", "_settingsVisualsPrefab": "template:" + KEY,
             "ObjectsToEnable": ["#settingsButton"], "_fxSources": fx_sources,
             "_musicSources": music_sources, "_spawner": spawner}]},
        {"name": "SettingsCanvas", "components": [{"type": "Canvas", "sortingOrder": -1, "expand": True}],
         "children": [open_button]},
    ]
