"""The button that opens a screen over a scene: it calls the screen's controller and hides itself
until the controller shows it again (its click is the scene's, as for every press)."""

GREY = [0.3, 0.3, 0.35, 1]


def opener(kit, name, text, anchor, pos, controller_call, oid):
    button = kit.button(name, text, anchor, pos,
                        [controller_call,
                         kit.call("#%s:ActiveSwitch" % oid, "SetActive", False)],
                        oid=oid, colour=GREY)
    button["components"].append({"type": "ActiveSwitch"})
    return button
