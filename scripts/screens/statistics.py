"""The garage's way to the driving statistics: a button that opens the statistics screen the city
generator writes (template city/stats_screen) over the garage, and its controller."""
from . import sounds

GREY = [0.3, 0.3, 0.35, 1]
SCREEN = "template:city/stats_screen"
# The stored totals, one row each, in the order the screens show them.
ROWS = [{"_description": "Driven", "_type": 1}, {"_description": "Drifted", "_type": 0},
        {"_description": "Jumped", "_type": 2}]


def garage_objects(kit, button_anchor, button_pos):
    open_button = kit.button("StatisticsButton", "Statistics", button_anchor, button_pos,
                             [kit.call(sounds.CLICK, "Play"),
                              kit.call("#garageStats:TopStatsController", "SpawnStats"),
                              kit.call("#statsButton:ActiveSwitch", "SetActive", False)],
                             oid="statsButton", colour=GREY)
    open_button["components"].append({"type": "ActiveSwitch"})
    return [
        {"name": "Statistics", "id": "garageStats", "components": [
            {"type": "TopStatsController", "_prefab": SCREEN, "_descriptions": ROWS,
             "_objectsAfterReturn": ["#statsButton"]}]},
        {"name": "StatisticsCanvas", "components": [{"type": "Canvas", "sortingOrder": -1}],
         "children": [open_button]},
    ]
