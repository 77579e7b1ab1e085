"""The wallet's display in the driving scenes, in the garage's look: the coin and the amount in
gold beside it, on a dark plate like the rest of the driving hud so that it reads over a bright
sky as well as over asphalt. Both driving scenes' generators place it in the top left corner, on
the row of their pause button: in the city over the minimap (the same left edge), in the career
scene left of the mission clock."""

GOLD = [1, 0.85, 0.2, 1]
PLATE = [0.05, 0.06, 0.09, 0.6]
MIDDLE_LEFT = 3
COIN = "sprite:sprites/coin.png"

# In canvas units from the top left corner: the plate spans x 50..530, and its middle is `top`
# units down (the city's minimap frame starts 240 down: a plate at 120 keeps 60 clear of it).
SIZE = (480, 120)
LEFT = 290


def _rect(anchor, size, pos):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def money_display(top, oid="money"):
    """The plate with the coin and the amount; the amount's Text and MoneyUISystem are on the
    object with id `oid`, which the scene's wallet lists."""
    width, height = SIZE
    return {"name": "MoneyPanel", "components": [_rect((0, 1), SIZE, (LEFT, -top)), {"type": "Image", "color": PLATE}],
            "children": [
                {"name": "Coin", "components": [_rect((0, 0.5), (90, 90), (70, 0)), {"type": "Image", "sprite": COIN}]},
                # Wide enough for eight digits and their separators at this size.
                {"name": "Money", "id": oid, "components": [
                    _rect((0, 0.5), (width - 150, height), (135 + (width - 150) / 2, 0)),
                    {"type": "Text", "text": "0", "color": GOLD, "fontSize": 56, "alignment": MIDDLE_LEFT},
                    {"type": "MoneyUISystem", "_moneyText": "#%s:Text" % oid}]}]}
