"""The garage's way to the driving statistics: a button that opens the statistics screen the city
generator writes (template city/stats_screen) over the garage, and its controller."""
from . import opener

SCREEN = "template:city/stats_screen"
# The stored totals, one row each, in the order the screens show them.
ROWS = [{"_description": "Driven", "_type": 1}, {"_description": "Drifted", "_type": 0},
        {"_description": "Jumped", "_type": 2}]


def garage_objects(kit, button_anchor, button_pos):
    open_button = opener.opener(kit, "StatisticsButton", "Statistics", button_anchor, button_pos,
                                kit.call("#garageStats:TopStatsController", "SpawnStats"), "statsButton")
    return [
        {"name": "Statistics", "id": "garageStats", "components": [
            {"type": "TopStatsController", "_prefab": SCREEN, "_descriptions": ROWS,
             "_objectsAfterReturn": ["#statsButton"]}]},
        {"name": "StatisticsCanvas", "components": [{"type": "Canvas", "sortingOrder": -1, "expand": True}],
         "children": [open_button]},
    ]
