#!/usr/bin/env python3
"""Writes the boost windows' content: the window templates under content/resources/UI/Modals
(the default boost window, the per-type windows of the passive income, the roulette and the
advert removal, the roulette's prize view and the bought-product result window), the wheel's
slice texture (Textures/UI/Disc.png,
an antialiased white disc drawn here) and the passive-income window's bigger boosts. Run from
the repository root."""

import json
import pathlib
import struct
import zlib

ROOT = pathlib.Path("content/resources")

CREAM = {"r": 0.99, "g": 0.96, "b": 0.9, "a": 1}
INK = {"r": 0.24, "g": 0.2, "b": 0.28, "a": 1}
MINOR = {"r": 0.45, "g": 0.41, "b": 0.5, "a": 1}
WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
GREEN = {"r": 0.3, "g": 0.72, "b": 0.33, "a": 1}
PURPLE = {"r": 0.55, "g": 0.4, "b": 0.9, "a": 1}
BLUE = {"r": 0.2, "g": 0.55, "b": 0.95, "a": 1}
GOLD = {"r": 1, "g": 0.78, "b": 0.25, "a": 1}
RED = {"r": 0.93, "g": 0.3, "b": 0.3, "a": 1}
SHADOW = {"r": 0, "g": 0, "b": 0, "a": 0.3}
CLICK = {"type": "Audio.UiSoundBehaviour", "onClick": [{"asset": "Audio/Ui/Click"}],
         "onClickInactive": [{"asset": "Audio/Ui/ClickInactive"}]}
# The windows' shared show and hide clips.
SHOW = "Animations/UI/ModalShow"
HIDE = "Animations/UI/ModalHide"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    anchor_max = anchor_max or anchor_min
    return {"type": "Engine.UI.RectTransform",
            "anchorMin": {"x": anchor_min[0], "y": anchor_min[1]},
            "anchorMax": {"x": anchor_max[0], "y": anchor_max[1]},
            "anchoredPosition": {"x": pos[0], "y": pos[1]},
            "sizeDelta": {"x": size[0], "y": size[1]},
            "pivot": {"x": pivot[0], "y": pivot[1]}}


def fill():
    return rect((0, 0), (1, 1))


def node(name, components, children=(), active=True):
    made = {"name": name, "components": components, "children": list(children)}
    if not active:
        made["active"] = False
    return made


def text(name, content, size, color, transform, key=None, bold=True, outline=False, align=4):
    components = [transform,
                  {"type": "Engine.UI.Text", "text": content, "fontSize": size, "color": color,
                   "alignment": align, "raycastTarget": False, "fontStyle": 1 if bold else 0,
                   "horizontalOverflow": 0, "resizeTextForBestFit": True,
                   "resizeTextMinSize": max(20, size // 2), "resizeTextMaxSize": size}]
    if outline:
        components.append({"type": "Engine.UI.Outline",
                           "effectColor": {"r": 0, "g": 0, "b": 0, "a": 0.4},
                           "effectDistance": {"x": 2, "y": -2}})
    if key is not None:
        components.append({"type": "Tolvenex.LocalizeText", "text": {"ref": "."}, "Id": key})
    return node(name, components)


def image(name, sprite, transform, color=WHITE, extra=None):
    component = {"type": "Engine.UI.Image", "color": color, "raycastTarget": False,
                 "preserveAspect": True}
    if sprite:
        component["sprite"] = {"asset": sprite}
    component.update(extra or {})
    return node(name, [transform, component])


def rounded(color, radius, raycast=False):
    return {"type": "Common.UI.RoundedRect", "color": color, "radius": [radius],
            "raycastTarget": raycast}


def button(name, color, pos, size, children, active=True, listener=None):
    clicks = {"type": "Engine.UI.Button"}
    if listener:
        clicks["onClick"] = listener
    return node(name, [rect((0.5, 0), (0.5, 0), pos, size), rounded(color, 36, True),
                       {"type": "Engine.UI.Shadow", "effectColor": SHADOW,
                        "effectDistance": {"x": 0, "y": -8}}, clicks, CLICK],
                children, active)


def label_with_icon(icon, label_name, content, key=None, size=48):
    """An icon at the left and a label filling the rest."""
    return [image("Icon", icon, rect((0, 0.5), (0, 0.5), (62, 0), (76, 76))),
            text(label_name, content, size, WHITE, rect((0, 0), (1, 1), (40, 0), (-110, -20)),
                 key, outline=True)]


def two_lines(icon, content, price_name=None, price=""):
    """A profit line above and the way to pay below."""
    lower = [image("Icon", icon, rect((0.5, 0), (0.5, 0), (-40 if price_name else 0, 44),
                                      (60, 60)))]
    if price_name:
        lower.append(text(price_name, price, 44, WHITE, rect((0.5, 0), (0.5, 0), (30, 44),
                                                               (120, 64)), outline=True))
    return [text("Profit", content, 46, WHITE, rect((0, 1), (1, 1), (0, -46), (-30, 64)),
                 outline=True)] + lower


def canvas(name, behaviour, panel, panel_size, extra=()):
    animation = {"type": "Engine.Animation", "playAutomatically": False,
                 "animations": [{"asset": SHOW}, {"asset": HIDE}]}
    return node(name, [fill(), {"type": "Engine.UI.Canvas", "sortingOrder": 1000},
                       {"type": "Engine.UI.CanvasScaler", "uiScaleMode": 1,
                        "referenceResolution": {"x": 1080, "y": 1920},
                        "matchWidthOrHeight": 0.5},
                       {"type": "Engine.UI.GraphicRaycaster"},
                       {"type": "Engine.UI.CanvasGroup"}, animation, behaviour] + list(extra),
                [node("Dim", [fill(), {"type": "Engine.UI.Image",
                                       "color": {"r": 0.06, "g": 0.07, "b": 0.14, "a": 0.7}}]),
                 # The window's controls go off with the panel's group while the dim still
                 # holds the touches, so nothing reaches the game below a window held open.
                 node("Panel", [rect(size=panel_size), rounded(CREAM, 56),
                                {"type": "Engine.UI.CanvasGroup"},
                                {"type": "Engine.UI.Shadow", "effectColor": SHADOW,
                                 "effectDistance": {"x": 0, "y": -12}}], panel)])


def header(accent, height, title_name="Title"):
    hide = [{"target": {"ref": "../.."}, "method": "Hide"}]
    return [node("Ribbon", [rect((0, 1), (1, 1), (0, 0), (0, 150), (0.5, 1)),
                            rounded(accent, 56)],
                 [text(title_name, "", 64, WHITE, rect((0, 0), (1, 1), (0, 0), (-290, -20)),
                       outline=True)]),
            node("Close", [rect((1, 1), (1, 1), (-20, -20), (110, 110), (1, 1)),
                           rounded({"r": 0, "g": 0, "b": 0, "a": 0.18}, 55, True),
                           {"type": "Engine.UI.Button", "onClick": hide}, CLICK],
                 [image("X", "Sprites/UI/Chrome/Close", rect(size=(70, 70)))])]


def cooldown():
    """Over the advert button while its cooldown runs: a clock and the time left."""
    return node("Cooldown", [fill(), rounded({"r": 0.2, "g": 0.16, "b": 0.3, "a": 0.85}, 36)], [
        image("Clock", "Sprites/UI/Chrome/Schedule", rect((0, 0.5), (0, 0.5), (62, 0), (64, 64))),
        text("Label", "", 48, WHITE, rect((0, 0), (1, 1), (40, 0), (-110, -20)))],
        active=False)


def usage_timer(buttons="Panel/Buttons"):
    return {"type": "UI.Boosts.BoostUsageTimer", "timerUI": {"ref": buttons + "/Ads/Cooldown"},
            "timerLabel": {"ref": buttons + "/Ads/Cooldown/Label"}, "timerPledge": 2,
            "dependentButton": {"ref": buttons + "/Ads"}}


def offer_buttons(y, passive=False, price=10, free_key="Free"):
    """Free (with the tokens held), advert and hard-currency offers, and the claim button."""
    free = button("Free", GREEN, (0, y), (600, 160), [
        text("Label", "", 56, WHITE, rect((0, 0), (1, 1), (-40, 0), (-160, -20)), free_key,
             outline=True),
        text("Tokens", "", 48, WHITE, rect((1, 0.5), (1, 0.5), (-80, 0), (140, 80)),
             outline=True)])
    if passive:
        ads = button("Ads", PURPLE, (-215, y), (400, 190),
                     two_lines("Sprites/UI/Icons/Clapper", "Claim x2") + [cooldown()])
        hard = button("Hard", BLUE, (215, y), (400, 190),
                      two_lines("Sprites/UI/Icons/Gem", "Claim x5", "Price", str(price)))
    else:
        ads = button("Ads", PURPLE, (-215, y), (400, 160),
                     label_with_icon("Sprites/UI/Icons/Clapper", "Label", "", "Free") + [cooldown()])
        hard = button("Hard", BLUE, (215, y), (400, 160),
                      label_with_icon("Sprites/UI/Icons/Gem", "Price", str(price)))
    claim = button("Claim", GREEN, (0, y), (600, 160), [
        text("Label", "", 60, WHITE, fill(), "Claim", outline=True)], active=False)
    return [free, ads, hard, claim]


def offer_fields(price, buttons="Panel/Buttons"):
    return {"activateForFree": {"ref": buttons + "/Free"},
            "activateForAds": {"ref": buttons + "/Ads"},
            "activateForHard": {"ref": buttons + "/Hard"},
            "activateForHardPrice": {"ref": buttons + "/Hard/Price"},
            "activateForHardPriceAmount": price,
            "tokensCountLabel": {"ref": buttons + "/Free/Tokens"},
            "claim": {"ref": buttons + "/Claim"}}


def boost_window(name, behaviour_type, accent, passive=False, price=10):
    panel = header(accent, 150) + [
        node("Glow", [rect(pos=(0, 170), size=(360, 360)),
                      {"type": "Engine.UI.Image", "sprite": {"asset": "Sprites/UI/Disc"},
                       "color": {"r": 1, "g": 0.85, "b": 0.4, "a": 0.35},
                       "raycastTarget": False}]),
        image("Icon", None, rect(pos=(0, 170), size=(260, 260))),
        text("Body", "", 84, INK, rect(pos=(0, -50), size=(760, 110))),
        text("Hint", "", 42, MINOR, rect(pos=(0, -140), size=(760, 90)), bold=False),
        node("Buttons", [rect((0.5, 0), (0.5, 0), (0, 0), (0, 0), (0.5, 0))],
             offer_buttons(120, passive, price)),
    ]
    behaviour = {"type": behaviour_type, "modalGroup": {"ref": "Panel"}, "icon": {"ref": "Panel/Icon"},
                 "title": {"ref": "Panel/Ribbon/Title"}, "body": {"ref": "Panel/Body"},
                 "hint": {"ref": "Panel/Hint"}}
    behaviour.update(offer_fields(price))
    if passive:
        price_path = "Panel/Buttons/Hard/Price"
        behaviour.update({"adsBoostOverride": {"asset": "Data/Boosts/Overrides/MoneySoftX2"},
                          "activateForAdsProfit": {"ref": "Panel/Buttons/Ads/Profit"},
                          "hardBoostOverride": {"asset": "Data/Boosts/Overrides/MoneySoftX5"},
                          "activateForHardProfit": {"ref": "Panel/Buttons/Hard/Profit"},
                          "activateForHardPrice": {"ref": price_path}})
    return canvas(name, behaviour, panel, (900, 980), [usage_timer()])


WHEEL = 780


def roulette_window(price=10):
    wheel = node("WheelPlace", [rect(pos=(0, 60), size=(WHEEL, WHEEL))], [
        image("Rim", "Sprites/UI/Disc", rect(size=(WHEEL + 60, WHEEL + 60)), GOLD),
        node("Wheel", [rect(size=(WHEEL, WHEEL))], [
            node("Prizes", [fill()], [prize_view()]),
            image("Hub", "Sprites/UI/Disc", rect(size=(150, 150)), GOLD),
            image("HubStar", "Sprites/UI/Icons/GlowingStar", rect(size=(100, 100)))]),
        image("Pointer", "Sprites/UI/Chrome/ArrowDown",
              rect((0.5, 1), (0.5, 1), (0, 10), (150, 150)), RED,
              {"preserveAspect": True}),
    ])
    panel = header(PURPLE, 150) + [
        wheel,
        node("Buttons", [rect((0.5, 0), (0.5, 0), (0, 0), (0, 0), (0.5, 0))],
             offer_buttons(100, False, price, "BoostRouletteModal_Spin")),
    ]
    behaviour = {"type": "UI.Modals.BoostRouletteModal", "modalGroup": {"ref": "Panel"},
                 "title": {"ref": "Panel/Ribbon/Title"},
                 "prizesPlace": {"ref": "Panel/WheelPlace/Wheel/Prizes"},
                 "prizeTemplate": {"asset": "UI/Modals/RoulettePrize"},
                 "wheel": {"ref": "Panel/WheelPlace/Wheel"}, "wheelCenterAngle": 0,
                 "spinLoopsCount": 10, "spinBackAngle": 15, "spinBackDuration": 0.5,
                 "spinDuration": 3,
                 "sectorColors": [{"r": 1, "g": 0.55, "b": 0.3, "a": 1},
                                  {"r": 0.35, "g": 0.7, "b": 0.95, "a": 1},
                                  {"r": 0.55, "g": 0.82, "b": 0.35, "a": 1},
                                  {"r": 0.95, "g": 0.45, "b": 0.65, "a": 1}]}
    behaviour.update(offer_fields(price))
    return canvas("BoostRouletteModal", behaviour, panel, (980, 1340), [usage_timer()])


def prize_view():
    return node("RoulettePrize", [fill(), {"type": "UI.Modals.RoulettePrize",
                                           "text": {"ref": "Text"}, "icon": {"ref": "Icon"},
                                           "sector": {"ref": "Sector"}}], [
        image("Sector", "Sprites/UI/Disc", fill(), WHITE,
              {"imageType": 3, "fillMethod": 4, "fillOrigin": 2, "fillClockwise": True,
               "fillAmount": 0.125, "preserveAspect": False}),
        image("Icon", None, rect(pos=(0, 270), size=(120, 120))),
        text("Text", "", 44, WHITE, rect(pos=(0, 175), size=(220, 64)), outline=True),
    ])


def result_window():
    # "+", the clock and the time side by side, centred together, whichever of them show.
    plus = text("Plus", "+", 84, INK, rect(size=(60, 110)))
    amount = text("Body", "", 84, INK, rect(size=(420, 110)))
    for line in (plus, amount):
        line["components"][1]["resizeTextForBestFit"] = False
    body = node("BodyLine", [rect(pos=(0, -50), size=(760, 110)),
                             {"type": "Engine.UI.HorizontalLayoutGroup", "childAlignment": 4,
                              "spacing": 14, "childControlWidth": True,
                              "childControlHeight": False, "childForceExpandWidth": False,
                              "childForceExpandHeight": False}], [
        plus,
        node("TimeIcon", [rect(size=(90, 90)),
                          {"type": "Engine.UI.Image", "raycastTarget": False,
                           "preserveAspect": True},
                          {"type": "Engine.UI.LayoutElement", "preferredWidth": 90}]),
        amount])
    panel = header(GOLD, 150) + [
        node("Glow", [rect(pos=(0, 170), size=(360, 360)),
                      {"type": "Engine.UI.Image", "sprite": {"asset": "Sprites/UI/Disc"},
                       "color": {"r": 1, "g": 0.85, "b": 0.4, "a": 0.35},
                       "raycastTarget": False}]),
        image("Icon", None, rect(pos=(0, 170), size=(260, 260))),
        body,
        text("Hint", "", 42, MINOR, rect(pos=(0, -140), size=(760, 90)), bold=False),
        button("Claim", GREEN, (0, 120), (600, 160),
               [text("Label", "", 60, WHITE, fill(), "Claim", outline=True)]),
    ]
    behaviour = {"type": "UI.Modals.InappBoostPurchaseResultModal", "modalGroup": {"ref": "Panel"},
                 "icon": {"ref": "Panel/Icon"}, "title": {"ref": "Panel/Ribbon/Title"},
                 "hint": {"ref": "Panel/Hint"}, "bodyPlus": {"ref": "Panel/BodyLine/Plus"},
                 "bodyIcon": {"ref": "Panel/BodyLine/TimeIcon"},
                 "body": {"ref": "Panel/BodyLine/Body"}, "claimButton": {"ref": "Panel/Claim"}}
    return canvas("InappBoostPurchaseResultModal", behaviour, panel, (900, 980))


def disc_png(size=256):
    """An antialiased white disc on transparency, as an RGBA PNG."""
    rows = []
    centre = (size - 1) / 2
    radius = size / 2 - 1
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            coverage = 0
            for sy in range(4):
                for sx in range(4):
                    dx = x + (sx + 0.5) / 4 - 0.5 - centre
                    dy = y + (sy + 0.5) / 4 - 0.5 - centre
                    coverage += dx * dx + dy * dy <= radius * radius
            row += bytes([255, 255, 255, round(255 * coverage / 16)])
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def write(path, value):
    target = ROOT / path
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(json.dumps(value, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")


def main():
    write("UI/Modals/BoostModal.json", boost_window("BoostModal", "UI.Modals.BoostModal", BLUE))
    write("UI/Modals/BoostRemoveAdsModal.json",
          boost_window("BoostRemoveAdsModal", "UI.Modals.BoostModal", RED, price=30))
    write("UI/Modals/BoostPassiveIncomeModal.json",
          boost_window("BoostPassiveIncomeModal", "UI.Modals.BoostPassiveIncomeModal", GREEN,
                       passive=True))
    write("UI/Modals/BoostRouletteModal.json", roulette_window())
    write("UI/Modals/RoulettePrize.json", prize_view())
    write("UI/Modals/InappBoostPurchaseResultModal.json", result_window())
    (ROOT / "Textures/UI").mkdir(parents=True, exist_ok=True)
    (ROOT / "Textures/UI/Disc.png").write_bytes(disc_png())
    write("Sprites/UI/Disc.json", {"type": "Engine.Sprite", "texture": {"asset": "Textures/UI/Disc"},
                                   "pixelsPerUnit": 100})
    for name, duration in (("MoneySoftX2", 3600), ("MoneySoftX5", 9000)):
        write("Data/Boosts/Overrides/%s.json" % name,
              {"type": "Data.Boosts.PassiveIncome", "category": 3,
               "icon": {"asset": "Sprites/Boosts/MoneySoft"},
               "activationSounds": ["Audio/Boosts/Activate"], "isTimeMachine": False,
               "duration": duration})


if __name__ == "__main__":
    main()
