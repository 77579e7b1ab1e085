"""The prize case: its prize table and icons, the slot template, the case screen with its strip,
win marker and controls, and the claim panel. All of it goes into the garage scene."""
from . import icons

GREEN = [0.15, 0.6, 0.3, 1]
GREY = [0.3, 0.3, 0.35, 1]
GOLD = [1, 0.85, 0.2, 1]
SLOT = 400
SLOT_SPACING = 24

# Money prizes: amount, probability, coins in the icon's stack. Car prizes: catalogue index and
# probability. The probabilities are binary fractions, so their sum is exactly 1 in single
# precision too.
MONEY = [(250, 0.3125, 1), (500, 0.25, 2), (1000, 0.1875, 3), (2500, 0.125, 4), (5000, 0.0625, 5)]
CAR_PRIZES = [(1, 0.03125), (2, 0.03125)]


def write_prizes(kit, cars):
    keys = []
    for amount, probability, coins in MONEY:
        name = "money_%d" % amount
        icons.coin_stack(kit.path("templates/prize_case/icons/%s.png" % name), coins)
        kit.write_json("data/prizes/%s.json" % name, {
            "record": "MoneyPrize", "_icon": "sprite:templates/prize_case/icons/%s.png" % name,
            # The claim panel puts the label straight after "Your prize is".
            "_label": " %d coins" % amount, "Probability": probability, "_amount": amount})
        keys.append("prizes/" + name)
    for index, probability in CAR_PRIZES:
        car = cars[index]
        name = "car_%d" % index
        icons.car_side(kit.path("templates/prize_case/icons/%s.png" % name), car["colour"])
        kit.write_json("data/prizes/%s.json" % name, {
            "record": "CarPrize", "_icon": "sprite:templates/prize_case/icons/%s.png" % name,
            "_label": " the %s" % car["title"], "Probability": probability, "_carIndex": index,
            "_carName": car["title"]})
        keys.append("prizes/" + name)
    for key in keys:
        kit.catalog[key] = "data/%s.json" % key
    return ["asset:" + key for key in keys]


def write_slot(kit):
    kit.write_json("templates/prize_case/slot.json", {
        "name": "Slot", "id": "root",
        "components": [kit.rect(size=(SLOT, SLOT)), {"type": "Image", "color": [0.16, 0.2, 0.3, 1]},
                       {"type": "BoxCollider2D", "size": [SLOT, SLOT]},
                       {"type": "PrizeHolderSlot", "_icon": "#icon:Image", "_name": "#name:Text"}],
        "children": [
            {"name": "Icon", "id": "icon", "components": [kit.rect(size=(280, 280), pos=(0, 40)), {"type": "Image"}]},
            kit.label("", size=(380, 80), font=44, name="Name", oid="name", pos=(0, -150)),
        ],
    })
    kit.catalog["prize_case/slot"] = "templates/prize_case/slot.json"



def case_screen(kit, prizes):
    case = "#case:CaseScroll"
    band = {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, 0.5],
            "sizeDelta": [0, SLOT + 80], "anchoredPosition": [0, 0]}
    return {
        "name": "PrizeCase", "id": "case", "active": False,
        # Expanded, as the garage's other canvases: on a wide short window the strip, the hint and
        # the spin button keep their places instead of growing into each other.
        "components": [
            {"type": "Canvas", "sortingOrder": 30, "expand": True}, {"type": "ActiveSwitch"},
            # The spawner comes first: its prize table is ready when the case fills the strip.
            {"type": "CaseSlotSpawner", "ContentTransform": "#strip", "_prizes": prizes,
             "_slotPrefab": "template:prize_case/slot"},
            {"type": "CaseUIController", "_watchAdButton": "#watchAd:Button", "_startSpinButton": "#spin:Button",
             "_takeRewardClaimer": "#takePrize"},
            {"type": "CaseScroll", "_rewardCaseService": "#claim:ClaimReward", "_caseUi": "#case:CaseUIController",
             "_slotSpawner": "#case:CaseSlotSpawner", "_spinPanel": "#strip", "_winPosition": "#marker",
             "_tickSound": "#sndTick:AudioSource", "_stopSound": "#sndWin:AudioSource",
             "IsUsedRewardPopUp": True, "_slotsNumber": 120},
        ],
        "children": [
            {"name": "Shade", "components": [kit.rect(stretch=True), {"type": "Image", "color": [0.03, 0.04, 0.07, 0.97]},
                                             {"type": "Button"}]},
            kit.label("Prize case", size=(1000, 140), font=80, name="Title", anchor=(0.5, 1), pos=(0, -280)),
            kit.label("Watch a video, spin the strip, win what stops under the needle", size=(2200, 90),
                      font=44, name="Hint", anchor=(0.5, 1), pos=(0, -400), colour=[0.75, 0.78, 0.85, 1]),
            {"name": "Band", "components": [band, {"type": "Image", "color": [0.08, 0.1, 0.16, 1]}]},
            # The strip: slot 0 fills its rect under the marker, the others follow to the right.
            {"name": "Strip", "id": "strip",
             "components": [kit.rect(size=(SLOT, SLOT)), {"type": "HorizontalLayoutGroup", "spacing": SLOT_SPACING}]},
            {"name": "WinMarker", "id": "marker",
             "components": [kit.rect(size=(24, SLOT + 140)),
                            {"type": "Image", "sprite": "sprite:templates/prize_case/icons/marker.png"}]},
            kit.button("WatchAdButton", "Watch video to spin", (0.5, 0), (0, 300),
                       [kit.call(case, "WatchAdToEbableSpin")], oid="watchAd", size=(900, 150), colour=GREEN),
            kit.button("SpinButton", "Spin", (0.5, 0), (0, 300), [kit.call(case, "StartSpin")], oid="spin",
                       size=(900, 150), colour=GREEN, active=False),
            kit.button("TakePrizeButton", "Take prize", (0.5, 0), (0, 300),
                       [kit.call("#claim:ActiveSwitch", "SetActive", True)], oid="takePrize",
                       size=(900, 150), colour=GREEN, active=False),
            kit.button("BackButton", "Back", (0, 0), (300, 300), [kit.call("#case:ActiveSwitch", "SetActive", False)],
                       oid="caseBack", colour=GREY),
        ],
    }


def claim_panel(kit, money, spawner):
    return {
        "name": "ClaimPanel", "id": "claim", "active": False,
        # Expanded: the whole panel and its Take button stay on a wide short window.
        "components": [
            {"type": "Canvas", "sortingOrder": 35, "expand": True}, {"type": "ActiveSwitch"},
            {"type": "ClaimReward", "_exitButton": "#take:Button", "_icon": "#prizeIcon:Image",
             "_congratulationText": "#prizeText:Text", "_money": money, "_spawner": spawner,
             "_claimSound": "#sndPurchase:AudioSource"},
        ],
        "children": [
            {"name": "Shade", "components": [kit.rect(stretch=True), {"type": "Image", "color": [0, 0, 0, 0.7]},
                                             {"type": "Button"}]},
            {"name": "Panel", "components": [kit.rect(size=(1500, 1150), pos=(0, -60)),
                                             {"type": "Image", "color": [0.1, 0.11, 0.15, 0.97]}],
             "children": [
                 kit.label("You won!", size=(900, 130), font=84, name="Title", anchor=(0.5, 1), pos=(0, -110),
                           colour=GOLD),
                 {"name": "Icon", "id": "prizeIcon", "components": [kit.rect(size=(560, 560), pos=(0, 90)),
                                                                    {"type": "Image"}]},
                 kit.label("", size=(1400, 120), font=72, name="Text", oid="prizeText", pos=(0, -270)),
                 # Taking the prize also closes the panel: the exit listener runs after the binding.
                 kit.button("TakeButton", "Take", (0.5, 0), (0, 140),
                            [kit.call("#claim:ClaimReward", "ProcessReward")],
                            oid="take", size=(600, 150), colour=GREEN),
             ]},
        ],
    }


def garage_objects(kit, cars, money, spawner):
    """Writes the case's records and templates; returns the garage's root objects for it."""
    icons.marker(kit.path("templates/prize_case/icons/marker.png"))
    prizes = write_prizes(kit, cars)
    write_slot(kit)
    opener = kit.button("PrizeCaseButton", "Prize case", (0, 0), (300, 560),
                        [kit.call("#case:ActiveSwitch", "SetActive", True)],
                        oid="openCase", colour=GREEN)
    return [
        {"name": "PrizeCaseCanvas", "components": [{"type": "Canvas", "sortingOrder": -1, "expand": True}], "children": [opener]},
        case_screen(kit, prizes),
        claim_panel(kit, money, spawner),
    ]
