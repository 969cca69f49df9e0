#!/usr/bin/env python3
"""Writes the bonus windows' templates, content/resources/UI/Modals/BonusOfflineIncomeModal.json
and BonusNewBuildingModal.json, and the windows' shared clips Animations/UI/ModalShow.json and
ModalHide.json (a window fades and swells in, and fades and shrinks out). Texts are translation
keys. Run from the repository root."""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))

from window_parts import (  # noqa: E402  the windows' shared parts
    PANEL, PILL, WHITE, rect, fill, window_canvas)

ROOT = pathlib.Path("content/resources")
CREAM = {"r": 0.99, "g": 0.96, "b": 0.9, "a": 1}
INK = {"r": 0.3, "g": 0.22, "b": 0.16, "a": 1}
SOFT_INK = {"r": 0.5, "g": 0.42, "b": 0.34, "a": 1}
GOLD = {"r": 1, "g": 0.78, "b": 0.22, "a": 1}
GREEN = {"r": 0.3, "g": 0.71, "b": 0.31, "a": 1}
BLUE = {"r": 0.2, "g": 0.55, "b": 0.96, "a": 1}
VIOLET = {"r": 0.55, "g": 0.3, "b": 0.9, "a": 1}
RIBBON = {"r": 0.93, "g": 0.42, "b": 0.25, "a": 1}
SHADE = {"r": 0, "g": 0, "b": 0, "a": 0.25}
DARK_OUTLINE = {"r": 0.1, "g": 0.08, "b": 0.2, "a": 0.6}
DURATION_SHOW = 0.3
DURATION_HIDE = 0.22


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def top(pos, size):
    """Placed from the top edge of the panel: `pos` is the centre's offset from it."""
    return rect((0.5, 1), (0.5, 1), pos, size)


def image(sprite, color, sliced=True, raycast=False):
    component = {"type": "Engine.UI.Image", "color": color, "raycastTarget": raycast}
    if sprite:
        component["sprite"] = sprite
    if sliced:
        component.update({"imageType": 1, "pixelsPerUnitMultiplier": 0.5})
    elif sprite:
        component["preserveAspect"] = True
    return component


def shadow(distance=-8):
    return {"type": "Engine.UI.Shadow", "effectColor": SHADE,
            "effectDistance": {"x": 0, "y": distance}}


def text(name, transform, size, color, key=None, bold=True, outline=False, align=4, upper=False):
    components = [transform,
                  {"type": "Engine.UI.Text", "text": "", "fontSize": size, "color": color,
                   "alignment": align, "fontStyle": 1 if bold else 0, "raycastTarget": False,
                   "horizontalOverflow": 0, "lineSpacing": 1.05}]
    if outline:
        components.append({"type": "Engine.UI.Outline", "effectColor": DARK_OUTLINE,
                           "effectDistance": {"x": 2, "y": -2}})
    if key is not None:
        localize = {"type": "Tolvenex.LocalizeText", "Id": key}
        if upper:
            localize["letters"] = 1
        components.append(localize)
    return {"name": name, "components": components}


def icon(name, sprite, pos, size, anchor=(0.5, 0.5)):
    return {"name": name,
            "components": [rect(anchor, anchor, pos, size), image(sprite, WHITE, sliced=False)]}


def button(name, pos, size, color, children, on_click=None):
    clicks = [{"target": {"ref": on_click[0]}, "method": on_click[1]}] if on_click else []
    component = {"type": "Engine.UI.Button", "targetGraphic": {"ref": "."}}
    if clicks:
        component["onClick"] = clicks
    return {"name": name,
            "components": [top(pos, size), image(PANEL, color, raycast=True), component,
                           shadow(-6)],
            "children": children}


def window(name, component, panel_children, panel_height):
    dim = {"name": "Dim",
           "components": [fill(), image(None, {"r": 0.03, "g": 0.02, "b": 0.08, "a": 0.62},
                                        sliced=False, raycast=True)]}
    panel = {"name": "Panel",
             "components": [centred((0, -40), (920, panel_height)), image(PANEL, CREAM),
                            shadow(-14)],
             "children": panel_children}
    return window_canvas(name, component, [dim, panel])


def ribbon(key, y):
    return {"name": "Ribbon",
            "components": [rect((0.5, 1), (0.5, 1), (0, y), (760, 130)), image(PANEL, RIBBON),
                           shadow(-6)],
            "children": [text("Title", fill(14), 60, WHITE, key, outline=True)]}


def amount_row(y):
    """The base amount with a coin, large."""
    return {"name": "Amount",
            "components": [top((0, y), (760, 150)), image(PILL, GOLD)],
            "children": [icon("Coin", {"asset": "Sprites/UI/Icons/Coin"}, (90, 0), (110, 110),
                              (0, 0.5)),
                         text("Value", rect((0, 0), (1, 1), (50, 0), (-140, 0)), 84, INK)]}


def multiplier_buttons(root, y):
    """The advert (x2) and hard-currency (x5) offers side by side; the hard one's rest timer."""
    ads = button("AdsButton", (-215, y), (400, 230), BLUE, [
        icon("Icon", {"asset": "Sprites/UI/Icons/Clapper"}, (0, 52), (76, 76), (0.5, 0.5)),
        text("Multiplier", rect((0, 0), (1, 0), (0, 70), (-20, 60)), 46, WHITE, outline=True),
        text("Amount", rect((0, 0), (1, 0), (0, 26), (-20, 40)), 34, WHITE),
    ])
    hard = button("HardButton", (215, y), (400, 230), VIOLET, [
        {"name": "Price",
         "components": [rect((0.5, 1), (0.5, 1), (0, -52), (200, 64))],
         "children": [icon("Gem", {"asset": "Sprites/UI/Icons/Gem"}, (-50, 0), (60, 60)),
                      text("Value", centred((30, 0), (120, 64)), 46, WHITE, outline=True)]},
        text("Multiplier", rect((0, 0), (1, 0), (0, 70), (-20, 60)), 46, WHITE, outline=True),
        text("Amount", rect((0, 0), (1, 0), (0, 26), (-20, 40)), 34, WHITE),
    ])
    timer = {"name": "Timer",
             "components": [top((215, y - 150), (400, 56)),
                            {"type": "Common.UI.Timer", "timerUI": {"ref": "Shown"},
                             "timerLabel": {"ref": "Shown/Label"}}],
             "children": [{"name": "Shown",
                           "components": [fill(), image(PILL, {"r": 0.3, "g": 0.2, "b": 0.45,
                                                               "a": 0.85})],
                           "children": [
                               icon("Clock", {"asset": "Sprites/UI/Icons/AlarmClock"}, (-140, 0),
                                    (44, 44)),
                               text("Label", centred((20, 0), (260, 56)), 36, WHITE)]}]}
    return [ads, hard, timer]


def claim_button(root, y):
    return button("ClaimButton", (0, y), (560, 140), GREEN,
                  [text("Label", fill(10), 58, WHITE, "Button_Claim", outline=True, upper=True)],
                  (root, "Hide"))


def offline_window():
    root = "/BonusOfflineIncomeModal"
    time_row = {"name": "Time",
                "components": [top((0, -430), (760, 130))],
                "children": [
                    text("Caption", rect((0, 1), (1, 1), (0, -22), (0, 44)), 36, SOFT_INK,
                         "Bonus_Offline_TimeAway", bold=False),
                    {"name": "Bar",
                     "components": [rect((0, 0), (1, 0), (0, 34), (-260, 44)),
                                    {"type": "Engine.UI.Slider", "interactable": False,
                                     "fillRect": {"ref": "Fill"}, "transition": 0}],
                     "children": [
                         {"name": "Back", "components": [fill(), image(PILL, {
                             "r": 0.85, "g": 0.78, "b": 0.66, "a": 1})]},
                         {"name": "Fill", "components": [fill(), image(PILL, GREEN)]}]},
                    text("Cur", rect((0, 0), (0, 0), (60, 34), (120, 50)), 36, INK),
                    text("Max", rect((1, 0), (1, 0), (-60, 34), (120, 50)), 36, INK)]}
    hint_online = text("OnlineHint", top((0, -290), (800, 100)), 38,
                       SOFT_INK, "Bonus_Offline_Body", bold=False)
    hint_offline = text("OfflineHint", top((0, -290), (800, 100)), 38,
                        RIBBON, "Bonus_Offline_Unverified")
    bank = icon("Bank", {"asset": "Sprites/UI/Icons/Bank"}, (0, -170), (140, 140), (0.5, 1))
    close_hint = text("CloseHint", top((0, -1175), (800, 50)), 32, SOFT_INK,
                      "Button_Claim_Hint", bold=False)
    children = [ribbon("Bonus_Offline_Title", 20), bank, hint_online, hint_offline, time_row,
                amount_row(-580)]
    children += multiplier_buttons(root, -790)
    children += [claim_button(root, -1070), close_hint]
    component = {"type": "UI.Modals.BonusOfflineIncomeModal",
                 "adsButton": {"ref": "Panel/AdsButton"},
                 "adsMultiplierText": {"ref": "Panel/AdsButton/Multiplier"},
                 "adsBonusAmount": {"ref": "Panel/AdsButton/Amount"},
                 "hardButton": {"ref": "Panel/HardButton"},
                 "hardMultiplierText": {"ref": "Panel/HardButton/Multiplier"},
                 "hardBonusAmount": {"ref": "Panel/HardButton/Amount"},
                 "hardPrice": {"ref": "Panel/HardButton/Price/Value"},
                 "multiplierTimer": {"ref": "Panel/Timer"},
                 "bonusAmountText": {"ref": "Panel/Amount/Value"},
                 "timeCur": {"ref": "Panel/Time/Cur"},
                 "timeMax": {"ref": "Panel/Time/Max"},
                 "timeProgress": {"ref": "Panel/Time/Bar"},
                 "onlineOnlyItems": [{"ref": "Panel/OnlineHint"}],
                 "offlineOnlyItems": [{"ref": "Panel/OfflineHint"}],
                 "closeHintLocalizeText": {"ref": "Panel/CloseHint"}}
    return window("BonusOfflineIncomeModal", component, children, 1230)


def new_building_window():
    root = "/BonusNewBuildingModal"
    picture = {"name": "Building",
               "components": [top((0, -240), (320, 320)),
                              image({"asset": "Sprites/UI/Ring"}, {"r": 1, "g": 0.93, "b": 0.7,
                                                                     "a": 1}, sliced=False)],
               "children": [{"name": "Icon",
                             "components": [fill(30), image(None, WHITE, sliced=False)]}]}
    body = text("Body", top((0, -450), (800, 90)), 38, SOFT_INK,
                "Bonus_NewBuilding_Body", bold=False)
    children = [ribbon("Bonus_NewBuilding_Title", 20), picture, body, amount_row(-580)]
    children += multiplier_buttons(root, -790)
    children += [claim_button(root, -1070)]
    component = {"type": "UI.Modals.BonusNewBuildingModal",
                 "adsButton": {"ref": "Panel/AdsButton"},
                 "adsMultiplierText": {"ref": "Panel/AdsButton/Multiplier"},
                 "adsBonusAmount": {"ref": "Panel/AdsButton/Amount"},
                 "hardButton": {"ref": "Panel/HardButton"},
                 "hardMultiplierText": {"ref": "Panel/HardButton/Multiplier"},
                 "hardBonusAmount": {"ref": "Panel/HardButton/Amount"},
                 "hardPrice": {"ref": "Panel/HardButton/Price/Value"},
                 "multiplierTimer": {"ref": "Panel/Timer"},
                 "bonusAmountText": {"ref": "Panel/Amount/Value"},
                 "buildingIcon": {"ref": "Panel/Building/Icon"}}
    return window("BonusNewBuildingModal", component, children, 1180)


def key(time, value, tangent=0):
    return {"time": time, "value": value, "inTangent": tangent, "outTangent": tangent}


def curve(path, type_name, prop, keys):
    return {"path": path, "type": type_name, "property": prop, "curve": {"keys": keys}}


def clip(curves):
    return {"type": "Engine.AnimationClip", "frameRate": 60, "curves": curves}


def show_clip():
    t = DURATION_SHOW
    scale = [key(0, 0.82), key(t * 0.65, 1.04), key(t, 1)]
    return clip([curve("", "Engine.UI.CanvasGroup", "alpha", [key(0, 0), key(t * 0.6, 1),
                                                              key(t, 1)])] +
                [curve("Panel", "Engine.UI.RectTransform", "localScale." + axis, scale)
                 for axis in "xy"])


def hide_clip():
    t = DURATION_HIDE
    scale = [key(0, 1), key(t, 0.86)]
    return clip([curve("", "Engine.UI.CanvasGroup", "alpha", [key(0, 1), key(t, 0)])] +
                [curve("Panel", "Engine.UI.RectTransform", "localScale." + axis, scale)
                 for axis in "xy"])


def write(path, document):
    target = ROOT / path
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(json.dumps(document, indent=1, ensure_ascii=False) + "\n")


def main():
    write("Animations/UI/ModalShow.json", show_clip())
    write("Animations/UI/ModalHide.json", hide_clip())
    write("UI/Modals/BonusOfflineIncomeModal.json", offline_window())
    write("UI/Modals/BonusNewBuildingModal.json", new_building_window())


if __name__ == "__main__":
    main()
