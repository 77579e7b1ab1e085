"""The career selection screen of the garage: a page per chapter with its star total, a button per
mission (number, star marks, lock) and, for chapters 2 and 3, a lock until the chapter before
has earned enough stars. Writes the page and button templates and the chapters' final rewards;
returns the screen's scene object, hidden until the garage's career button shows it."""
from . import career_ui as ui
from . import icons

MISSIONS = 10
# Stars needed in the previous chapter; chapter 1 is always open.
STARS_TO_OPEN = [0, 18, 21]
# The final rewards of the chapters, claimed on the chapter's page once every mission has 3
# stars; a taller stack of coins for a bigger reward.
FINAL_REWARDS = [1500, 3000, 6000]
REWARD_ICON = "templates/career/icons/chapter%d_reward.png"
SCREEN = "#careerScreen"


def write_templates(kit):
    ui.write_icons(kit.path)
    marks = [ui.image("Star%d" % (i + 1), ui.STAR, (56, 56), ((i - 1) * 60, -70), oid="s%d" % i, active=False)
             for i in range(3)]
    kit.write_json("templates/career/mission_button.json", {
        "name": "MissionButton", "id": "root",
        "components": [ui.rect(size=(220, 220)), {"type": "Image", "color": [0.15, 0.35, 0.8, 0.9]}, {"type": "Button"},
                       {"type": "MissionSelectButton", "_button": "#root:Button", "_lock": "#lock",
                        "_levelNumberText": "#number:Text", "_starsLock": ["#s0", "#s1", "#s2"]}],
        "children": [ui.label("", size=(200, 120), font=88, name="Number", oid="number", pos=(0, 20))] + marks +
                    [{"name": "Lock", "id": "lock", "active": False,
                      "components": [ui.rect(stretch=True), {"type": "Image", "color": [0, 0, 0, 0.55]}],
                      "children": [ui.image("Icon", ui.LOCK, (110, 110))]}],
    })
    kit.catalog["career/mission_button"] = "templates/career/mission_button.json"
    kit.write_json("templates/career/chapter_page.json", {
        "name": "ChapterPage", "id": "root",
        "components": [ui.rect(stretch=True),
                       {"type": "ChapterPage", "Lock": "#lock:ChapterLock", "_starsCountText": "#stars:Text",
                        "_titleText": "#title:Text", "_buttonParent": "#buttons", "IsUsingLock": True,
                        "_finalRewardIcon": "#rewardIcon:Image", "_claimButton": "#claim:Button"}],
        "children": [
            ui.label("", size=(800, 120), font=80, name="Title", oid="title", pos=(0, 420)),
            ui.image("StarIcon", ui.STAR, (80, 80), (-90, 300)),
            ui.label("", size=(300, 100), font=64, name="Stars", oid="stars", pos=(60, 300), colour=ui.GOLD),
            {"name": "Buttons", "id": "buttons",
             "components": [ui.rect((0.5, 0.5), (1400, 520), (0, -40)),
                            {"type": "GridLayoutGroup", "cellSize": [220, 220], "spacing": [60, 60], "columns": 5}]},
            # The final reward: its icon, and the claim control the page sets up from the store.
            {"name": "FinalReward", "components": [ui.rect((0.5, 0.5), (460, 300), (900, 330))], "children": [
                ui.image("Icon", REWARD_ICON % 0, (130, 130), (0, 70), oid="rewardIcon"),
                ui.button("ClaimButton", "Claim", (0.5, 0.5), (0, -70), oid="claim", colour=ui.GREEN, size=(440, 110)),
            ]},
            {"name": "Lock", "id": "lock", "active": False,
             "components": [ui.rect(stretch=True), {"type": "Image", "color": [0, 0, 0, 0.8]}, {"type": "Button"},
                            {"type": "ChapterLock", "_buyButton": "#unlock:Button", "_text": "#lockText:Text"}],
             "children": [ui.image("Icon", ui.LOCK, (180, 180), (0, 200)),
                          ui.label("", size=(1500, 120), font=60, name="Text", oid="lockText", pos=(0, 20)),
                          ui.button("Unlock", "Unlock", (0.5, 0.5), (0, -160), oid="unlock", colour=ui.GREEN)]},
        ],
    })
    kit.catalog["career/chapter_page"] = "templates/career/chapter_page.json"
    for chapter, money in enumerate(FINAL_REWARDS):
        icons.coin_stack(kit.path(REWARD_ICON % chapter), 3 + chapter)
        kit.write_json("data/career/chapter%d_reward.json" % chapter,
                       {"record": "RewardContainer", "_rewards": [{"_type": 0, "_data": money}]})
        kit.catalog["career/chapter%d_reward" % chapter] = "data/career/chapter%d_reward.json" % chapter


def open_bindings():
    """What the garage's career button calls: show the screen at the chapter played last."""
    return [ui.call(SCREEN + ":ActiveSwitch", "SetActive", True),
            ui.call(SCREEN + ":MissionCarierSelecter", "SelectCurrentChapter")]


def garage_objects(kit, flow, money):
    write_templates(kit)
    chapters = [{"_missionsCount": MISSIONS, "_starsToOpen": stars,
                 "_chapterButtonPrefab": "template:career/mission_button",
                 "_reward": "asset:career/chapter%d_reward" % chapter,
                 "_chapterFinishReward": "sprite:" + REWARD_ICON % chapter}
                for chapter, stars in enumerate(STARS_TO_OPEN)]
    tabs = [ui.button("Chapter%dButton" % (c + 1), "Chapter %d" % (c + 1), (0.5, 0), ((c - 1) * 420, 150),
                      [ui.call(SCREEN + ":MissionCarierSelecter", "SelectChapter", c)], colour=ui.GREY)
            for c in range(len(STARS_TO_OPEN))]
    return [{
        "name": "CareerScreen", "id": "careerScreen", "active": False,
        # Expanded, as the garage's other screens: on a wide short window the chapter page keeps
        # clear of the banner, the Back button and the chapter tabs.
        "components": [{"type": "Canvas", "sortingOrder": 20, "expand": True}, {"type": "ActiveSwitch"},
                       {"type": "RewardHandler", "_service": money},
                       {"type": "MissionCarierSelecter", "_sceneLoader": flow, "_chapterInfo": chapters,
                        "_chapterPagePrefab": "template:career/chapter_page",
                        "_handler": "#careerScreen:RewardHandler", "_additionalOpenLevels": 1}],
        "children": [
            {"name": "Background", "components": [ui.rect(stretch=True), {"type": "Image", "color": [0.05, 0.06, 0.1, 0.92]},
                                                  {"type": "Button"}]},
            ui.label("Career", size=(600, 120), font=72, name="Heading", anchor=(0, 1), pos=(320, -250)),
            ui.button("CloseButton", "Back", (1, 1), (-240, -250), [ui.call(SCREEN + ":ActiveSwitch", "SetActive", False)],
                      colour=ui.GREY),
        ] + tabs,
    }]
