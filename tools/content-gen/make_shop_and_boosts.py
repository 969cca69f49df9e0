#!/usr/bin/env python3
"""Writes the shop tab's template (content/resources/UI/Menu/ShopBody.json: the catalogue's four
products with their promotion timers, the boosts sold for adverts and crystals, the advert
challenge), the animator controllers and clips of the gameplay boost buttons and the timed-boost
indicators (Animations/UI/), and the game scene's boosts panel ("/UI/GameplayBoosts", replaced in
content/scenes/Game.json, which also gets the menu's Shop section when it lacks one). Run from the
repository root."""

import json
import pathlib

RES = pathlib.Path("content/resources")
SCENE = pathlib.Path("content/scenes/Game.json")

WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
CARD = {"r": 1, "g": 0.99, "b": 0.96, "a": 1}
ICON_BACK = {"r": 0.95, "g": 0.92, "b": 0.86, "a": 1}
INK = {"r": 0.22, "g": 0.2, "b": 0.26, "a": 1}
MUTED = {"r": 0.5, "g": 0.45, "b": 0.4, "a": 1}
GREEN = {"r": 0.33, "g": 0.74, "b": 0.32, "a": 1}
BLUE = {"r": 0.36, "g": 0.55, "b": 0.92, "a": 1}
PURPLE = {"r": 0.55, "g": 0.36, "b": 0.85, "a": 1}
ORANGE = {"r": 0.98, "g": 0.55, "b": 0.16, "a": 1}
RED = {"r": 0.92, "g": 0.26, "b": 0.24, "a": 1}
TRACK = {"r": 0.88, "g": 0.84, "b": 0.78, "a": 1}
CLEAR = {"r": 1, "g": 1, "b": 1, "a": 0}


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "Engine.UI.RectTransform",
            "anchorMin": {"x": anchor_min[0], "y": anchor_min[1]},
            "anchorMax": {"x": anchor_max[0], "y": anchor_max[1]},
            "anchoredPosition": {"x": pos[0], "y": pos[1]},
            "sizeDelta": {"x": size[0], "y": size[1]},
            "pivot": {"x": pivot[0], "y": pivot[1]}}


def fill():
    return rect((0, 0), (1, 1))


def node(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def rounded(color, radius, raycast=False):
    return {"type": "Common.UI.RoundedRect", "color": color, "radius": [radius],
            "raycastTarget": raycast}


def shadow(alpha=0.25, distance=-6):
    return {"type": "Engine.UI.Shadow", "effectColor": {"r": 0, "g": 0, "b": 0, "a": alpha},
            "effectDistance": {"x": 0, "y": distance}}


def image(sprite=None, color=WHITE, raycast=False):
    c = {"type": "Engine.UI.Image", "color": color, "raycastTarget": raycast,
         "preserveAspect": True}
    if sprite:
        c["sprite"] = {"asset": sprite}
    return c


def label(name, transform, size, color, text="", key=None, bold=False, align=3, outline=False):
    components = [transform,
                  {"type": "Engine.UI.Text", "text": text, "fontSize": size, "color": color,
                   "alignment": align, "raycastTarget": False, "fontStyle": 1 if bold else 0,
                   "resizeTextForBestFit": True, "resizeTextMinSize": size * 2 // 3,
                   "resizeTextMaxSize": size}]
    if outline:
        components.append({"type": "Engine.UI.Outline",
                           "effectColor": {"r": 0, "g": 0, "b": 0, "a": 0.35},
                           "effectDistance": {"x": 2, "y": -2}})
    if key is not None:
        components.append({"type": "Tolvenex.LocalizeText", "text": {"ref": "."}, "Id": key})
    return node(name, components)


def icon_back(sprite=None):
    return node("IconBack", [rect((0, 0.5), (0, 0.5), (100, 0), (150, 150)),
                             rounded(ICON_BACK, 30)],
                [node("Icon", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (118, 118)),
                               image(sprite)])])


def timer_pill(name, pos, anchor=(1, 1)):
    """A countdown pill, hidden until its timer runs."""
    return node(name, [rect(anchor, anchor, pos, (220, 58)), rounded(ORANGE, 29), shadow(0.2, -3)],
                [node("Clock", [rect((0, 0.5), (0, 0.5), (34, 0), (40, 40)),
                                image("Sprites/UI/Icons/AlarmClock")]),
                 label("Label", rect((0, 0), (1, 1), (24, 0), (-58, 0)), 32, WHITE, "00:00",
                       bold=True, align=4)], active=False)


def section_title(name, key):
    return node(name, [rect((0, 1), (1, 1), (0, 0), (0, 76), (0.5, 1)),
                       {"type": "Engine.UI.LayoutElement", "preferredHeight": 76}],
                [label("Label", rect((0, 0), (1, 1), (12, -6), (-24, 0)), 40, MUTED, key=key,
                       bold=True)])


PRODUCTS = [("idletower.hard.small", "Sprites/Boosts/HardPack"),
            ("idletower.starter", "Sprites/Boosts/IncomeRate"),
            ("idletower.noads", "Sprites/Boosts/RemoveAds"),
            ("idletower.timemachine", "Sprites/Boosts/TimeMachine")]


def product(index, product_id):
    name = "Product" + str(index + 1)
    return node(name, [rect((0, 1), (1, 1), (0, 0), (0, 214), (0.5, 1)),
                       {"type": "Engine.UI.LayoutElement", "preferredHeight": 214},
                       {"type": "UI.ShopButton", "productId": product_id,
                        "price": {"ref": "Buy/Price"},
                        "productStuff": [
                            {"title": {"ref": "Title"}, "hint": {"ref": "Hint"},
                             "icon": {"ref": "IconBack/Icon"}},
                            {"title": {"ref": "Extras/First"}},
                            {"title": {"ref": "Extras/Second"}}]},
                       {"type": "Engine.UI.Button", "targetGraphic": {"ref": "Buy"}}],
                [node("Back", [rect((0, 0), (1, 1), (0, 0), (0, -18)), rounded(CARD, 30),
                               shadow(0.18, -5)]),
                 icon_back(),
                 label("Title", rect((0, 1), (1, 1), (-115, -52), (-590, 56)), 44, INK, bold=True),
                 label("Hint", rect((0, 1), (1, 1), (-115, -104), (-590, 44)), 32, MUTED),
                 node("Extras", [rect((0, 0), (1, 0), (-115, 50), (-590, 36))],
                      [label("First", rect((0, 0), (0.4, 1)), 30, GREEN, bold=True),
                       label("Second", rect((0.4, 0), (1, 1), (8, 0), (-16, 0)), 30, GREEN,
                             bold=True)]),
                 node("Buy", [rect((1, 0.5), (1, 0.5), (-160, -6), (270, 112)),
                              rounded(GREEN, 40, raycast=True), shadow(0.3, -7)],
                      [label("Price", fill(), 46, WHITE, "", bold=True, align=4)]),
                 node("Promo", [rect((1, 1), (1, 1), (-160, -6), (0, 0)),
                                {"type": "UI.ShopTimer", "productId": product_id,
                                 "timerUI": {"ref": "Pill"}, "timerLabel": {"ref": "Pill/Label"}}],
                      [timer_pill("Pill", (0, 0), (0.5, 0.5))])])


def shop_boost(name, boost, behaviour, price=10, ads=False):
    components = [rect((0, 1), (1, 1), (0, 0), (0, 196), (0.5, 1)),
                  {"type": "Engine.UI.LayoutElement", "preferredHeight": 196},
                  {"type": "Engine.UI.Button", "targetGraphic": {"ref": "Action"}},
                  {"type": "UI.Boosts.ShopBoostButton", "boost": {"asset": boost},
                   "behaviour": behaviour, "preactivateHardPrice": price,
                   "icon": {"ref": "IconBack/Icon"}, "title": {"ref": "Title"},
                   "hint": {"ref": "Hint"}}]
    if ads:
        components.append({"type": "UI.Boosts.BoostUsageTimer", "timerPledge": 2,
                           "dependentButton": {"ref": "."}, "timerUI": {"ref": "Action/Cooldown"},
                           "timerLabel": {"ref": "Action/Cooldown/Label"}})
        components.append({"type": "UI.Buttons.AdsButton"})
        action = node("Action", [rect((1, 0.5), (1, 0.5), (-160, -6), (270, 112)),
                                 rounded(BLUE, 40, raycast=True), shadow(0.3, -7)],
                      [node("Video", [rect((0, 0.5), (0, 0.5), (54, 0), (64, 64)),
                                      image("Sprites/UI/Icons/Clapper")]),
                       label("Label", rect((0, 0.5), (1, 0.5), (34, 0), (-96, 60)), 42, WHITE,
                             key="Shop_Free", bold=True, align=4),
                       node("Cooldown", [fill(), rounded(MUTED, 40)],
                            [label("Label", fill(), 40, WHITE, "00:00", bold=True, align=4)],
                            active=False)])
    else:
        components[3]["price"] = {"ref": "Action/Price"}
        action = node("Action", [rect((1, 0.5), (1, 0.5), (-160, -6), (270, 112)),
                                 rounded(PURPLE, 40, raycast=True), shadow(0.3, -7)],
                      [node("Gem", [rect((0, 0.5), (0, 0.5), (54, 0), (64, 64)),
                                    image("Sprites/UI/Icons/Gem")]),
                       label("Price", rect((0, 0), (1, 1), (34, 0), (-96, 0)), 46, WHITE,
                             str(price), bold=True, align=4)])
    return node(name, components,
                # The whole card takes the touch, not only its price button.
                [node("Back", [rect((0, 0), (1, 1), (0, 0), (0, -18)),
                               rounded(CARD, 30, raycast=True), shadow(0.18, -5)]),
                 icon_back(),
                 label("Title", rect((0, 1), (1, 1), (-115, -60), (-590, 56)), 44, INK, bold=True),
                 label("Hint", rect((0, 1), (1, 1), (-115, -116), (-590, 80)), 32, MUTED),
                 action])


def challenge():
    return node("AdsChallenge", [rect((0, 1), (1, 1), (0, 0), (0, 214), (0.5, 1)),
                                 {"type": "Engine.UI.LayoutElement", "preferredHeight": 214},
                                 {"type": "UI.AdsChallengePanel", "adsForClaimCount": 5,
                                  "rewardAmount": 10, "claim": {"ref": "Claim"},
                                  "progressBar": {"ref": "Progress"},
                                  "rewardLabel": {"ref": "Claim/Amount"},
                                  "adsSourceButton": {"ref": "../IncomeRateForAds"}}],
                [node("Back", [rect((0, 0), (1, 1), (0, 0), (0, -18)), rounded(CARD, 30),
                               shadow(0.18, -5)]),
                 node("IconBack", [rect((0, 0.5), (0, 0.5), (100, 0), (150, 150)),
                                   rounded(ICON_BACK, 30)],
                      [node("Icon", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (118, 118)),
                                     image("Sprites/UI/Icons/Television")])]),
                 label("Title", rect((0, 1), (1, 1), (-115, -56), (-590, 56)), 42, INK,
                       key="Shop_AdsChallenge", bold=True),
                 node("Progress", [rect((0, 0), (1, 0), (-115, 62), (-590, 30)),
                                   rounded(TRACK, 15),
                                   {"type": "Engine.UI.Slider", "fillRect": {"ref": "Fill"},
                                    "minValue": 0, "maxValue": 5, "value": 0, "wholeNumbers": True,
                                    "interactable": False}],
                      [node("Fill", [fill(), rounded(BLUE, 15)])]),
                 node("Claim", [rect((1, 0.5), (1, 0.5), (-160, -6), (270, 112)),
                                rounded(ORANGE, 40, raycast=True), shadow(0.3, -7),
                                {"type": "Engine.UI.Button", "targetGraphic": {"ref": "."}}],
                      [node("Gem", [rect((0, 0.5), (0, 0.5), (54, 0), (64, 64)),
                                    image("Sprites/UI/Icons/Gem")]),
                       label("Amount", rect((0, 0), (1, 1), (34, 0), (-96, 0)), 46, WHITE, "10",
                             bold=True, align=4)])])


def shop_body():
    content = node("Content", [rect((0, 1), (1, 1), (0, 0), (0, 100), (0.5, 1)),
                               {"type": "Engine.UI.VerticalLayoutGroup", "spacing": 4,
                                "childForceExpandWidth": True, "childForceExpandHeight": False,
                                "childControlWidth": True, "childControlHeight": True,
                                "padding": {"left": 24, "right": 24, "top": 8, "bottom": 40}},
                               {"type": "Engine.UI.ContentSizeFitter", "verticalFit": 2}],
                   [section_title("ProductsTitle", "Shop_Products"),
                    node("ShopSection (ZeltaManager)",
                         [rect((0, 1), (1, 1), (0, 0), (0, 100), (0.5, 1)),
                          {"type": "Engine.UI.VerticalLayoutGroup", "spacing": 4,
                           "childForceExpandWidth": True, "childForceExpandHeight": False,
                           "childControlWidth": True, "childControlHeight": True},
                          {"type": "Engine.UI.ContentSizeFitter", "verticalFit": 2}],
                         [product(i, p) for i, (p, _) in enumerate(PRODUCTS)]),
                    section_title("BoostsTitle", "Shop_Boosts"),
                    shop_boost("IncomeRateForAds", "Data/Boosts/IncomeRate", 1, ads=True),
                    challenge(),
                    shop_boost("MoneySoftForHard", "Data/Boosts/MoneySoft", 2, 10),
                    shop_boost("OfflineIncomeForHard", "Data/Boosts/OfflineIncome", 3, 25),
                    shop_boost("RouletteForHard", "Data/Boosts/Roulette", 2, 15)])
    return node("Shop", [fill(),
                         {"type": "Engine.UI.RectMask2D"},
                         {"type": "Engine.UI.Image", "color": CLEAR, "raycastTarget": True},
                         {"type": "UI.Menu.MenuBodyShop", "allowedResizerPresets": [1, 0, 2]},
                         {"type": "Engine.UI.ScrollRect", "content": {"ref": "Content"},
                          "viewport": {"ref": "."}, "horizontal": False, "vertical": True,
                          "movementType": 2}],
                [content])


# --- animator controllers ---

def key(time, value):
    return {"time": time, "value": value, "inTangent": 0.0, "outTangent": 0.0}


def curve(path, type_, prop, keys):
    return {"path": path, "type": type_, "property": prop, "curve": {"keys": keys}}


def constant(path, type_, prop, value):
    return curve(path, type_, prop, [key(0.0, value)])


def button_clip(visible, badge, pulse):
    curves = [constant("Content", "Engine.GameObject", "active", 1.0 if visible else 0.0),
              constant("Content/Badge", "Engine.GameObject", "active", 1.0 if badge else 0.0)]
    for axis in "xy":
        if pulse:
            curves.append(curve("Content", "Engine.Transform", "localScale." + axis,
                                [key(0.0, 1.0), key(0.45, 1.09), key(0.9, 1.0), key(1.6, 1.0)]))
        else:
            curves.append(constant("Content", "Engine.Transform", "localScale." + axis, 1.0))
    return {"type": "Engine.AnimationClip", "frameRate": 30, "wrapMode": 2 if pulse else 1,
            "curves": curves}


def bool_param(name, default=False):
    return {"name": name, "type": 4, "defaultBool": default}


def cond(parameter, on):
    return {"mode": 1 if on else 2, "parameter": parameter}


def button_controller():
    states = {"Idle": (True, False, False), "Pulse": (True, False, True),
              "PulseNotify": (True, True, True), "Notify": (True, True, False),
              "Hidden": (False, False, False)}
    for name, look in states.items():
        write(RES / "Animations/UI/GameplayBoostButton" / (name + ".json"), button_clip(*look))
    transitions = [{"to": "Hidden", "conditions": [cond("IconVisible", False)]}]
    for name, (_, badge, pulse) in states.items():
        if name != "Hidden":
            transitions.append({"to": name, "conditions": [
                cond("IconVisible", True), cond("Activatable", pulse),
                cond("NotificatorEnabled", badge)]})
    return {"type": "Engine.AnimatorController",
            "parameters": [bool_param("Activatable"), bool_param("NotificatorEnabled"),
                           {"name": "ActivatableSpeedRatio", "type": 1, "defaultFloat": 1},
                           bool_param("HideOnCooldown"), bool_param("IconVisible", True),
                           {"name": "UpdateIconVisible", "type": 9}],
            "states": [{"name": name,
                        "motion": {"asset": "Animations/UI/GameplayBoostButton/" + name}}
                       for name in states],
            "transitions": transitions, "defaultState": "Idle"}


def indicator_controller():
    pop = {"type": "Engine.AnimationClip", "frameRate": 30, "wrapMode": 1, "curves": [
        curve("", "Engine.Transform", "localScale." + axis,
              [key(0.0, 0.6), key(0.18, 1.15), key(0.35, 1.0)]) for axis in "xy"]}
    rest = {"type": "Engine.AnimationClip", "frameRate": 30, "wrapMode": 1, "curves": [
        constant("", "Engine.Transform", "localScale." + axis, 1.0) for axis in "xy"]}
    write(RES / "Animations/UI/TemporalBoostIndicator/Pop.json", pop)
    write(RES / "Animations/UI/TemporalBoostIndicator/Rest.json", rest)
    return {"type": "Engine.AnimatorController",
            "parameters": [{"name": "TimerStarted", "type": 9}],
            "states": [{"name": "Rest", "motion": {"asset": "Animations/UI/TemporalBoostIndicator/Rest"}},
                       {"name": "Pop", "motion": {"asset": "Animations/UI/TemporalBoostIndicator/Pop"}}],
            "transitions": [{"to": "Pop", "conditions": [cond("TimerStarted", True)]},
                            {"from": "Pop", "to": "Rest", "hasExitTime": True, "exitTime": 1}],
            "defaultState": "Rest"}


# --- the game scene's boosts panel ---

def indicator(name, boost_type, pos, sprite):
    """Hidden until a timed boost of its type runs; then its icon and countdown."""
    return node(name, [rect((0.5, 0), (0.5, 0), pos, (0, 0)),
                       {"type": "Engine.Animator",
                        "runtimeAnimatorController": {"asset": "Animations/UI/TemporalBoostIndicator"}},
                       {"type": "UI.Boosts.TemporalBoostIndicator", "boostType": boost_type,
                        "timerUI": {"ref": "Pill"}, "timer": {"ref": "Pill/Time"},
                        "icons": [{"ref": "Pill/Icon"}]}],
                [node("Pill", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (190, 64)),
                               {"type": "Engine.UI.Image", "color": {"r": 0.16, "g": 0.12,
                                                                     "b": 0.25, "a": 0.78},
                                "raycastTarget": False, "sprite": {"asset": "Sprites/UI/Pill"},
                                "imageType": 1, "pixelsPerUnitMultiplier": 1}],
                      [node("Icon", [rect((0, 0.5), (0, 0.5), (30, 0), (56, 56)), image(sprite)]),
                       label("Time", rect((0, 0), (1, 1), (28, 0), (-64, 0)), 32, WHITE, "",
                             bold=True, align=4, outline=True)], active=False)])


def gameplay_button(name, boost, y, sprite, cooldown=False, indicator_type=None):
    components = [rect((1, 1), (1, 1), (-100, y), (156, 156)),
                  {"type": "Engine.UI.Button", "targetGraphic": {"ref": "Content/Back"}},
                  {"type": "Engine.Animator",
                   "runtimeAnimatorController": {"asset": "Animations/UI/GameplayBoostButton"}},
                  {"type": "UI.Boosts.GameplayBoostButton", "boost": {"asset": boost},
                   "notificationEnabled": True, "icon": {"ref": "Content/Icon"}}]
    if cooldown:
        components.append({"type": "UI.Boosts.TemporalBoostCooldown"})
    children = [node("Content", [fill()],
                     [node("Back", [fill(), rounded({"r": 1, "g": 0.98, "b": 0.93, "a": 1}, 78,
                                                    raycast=True), shadow(0.3, -7)]),
                      node("Ring", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (140, 140)),
                                    rounded({"r": 0.99, "g": 0.86, "b": 0.45, "a": 1}, 70)]),
                      node("Icon", [rect((0.5, 0.5), (0.5, 0.5), (0, 4), (112, 112)),
                                    image(sprite)]),
                      node("Badge", [rect((1, 1), (1, 1), (-22, -22), (46, 46)), rounded(RED, 23),
                                     shadow(0.25, -3)],
                           [label("Mark", fill(), 32, WHITE, "!", bold=True, align=4)],
                           active=False)])]
    if indicator_type is not None:
        children.append(indicator("Indicator", indicator_type, (0, -4), sprite))
    return node(name, components, children)


def gameplay_boosts():
    # The running timed boosts' pills side by side in the header's free band, right of the
    # income label: the screen's left edge holds the offers and the game view's buttons.
    timed = node("Timed", [rect((0, 1), (0, 1), (500, -124), (396, 64), (0, 1))],
                 [indicator("OfflineIncome", 5, (-103, 32), "Sprites/Boosts/OfflineIncome"),
                  indicator("RemoveAds", 4, (103, 32), "Sprites/Boosts/RemoveAds")])
    return node("GameplayBoosts", [fill(), {"type": "Common.UI.RectTransformSafeAreaAdaptater"}],
                [gameplay_button("IncomeRate", "Data/Boosts/IncomeRate", -400,
                                 "Sprites/Boosts/IncomeRate", cooldown=True, indicator_type=0),
                 gameplay_button("TimeMachine", "Data/Boosts/TimeMachine", -590,
                                 "Sprites/Boosts/TimeMachine"),
                 gameplay_button("Roulette", "Data/Boosts/Roulette", -780,
                                 "Sprites/Boosts/Roulette"),
                 timed])


def write(path, document):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(document, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")


def main():
    write(RES / "UI/Menu/ShopBody.json", shop_body())
    write(RES / "Animations/UI/GameplayBoostButton.json", button_controller())
    write(RES / "Animations/UI/TemporalBoostIndicator.json", indicator_controller())
    scene = json.loads(SCENE.read_text(encoding="utf-8"))
    ui = next(o for o in scene["objects"] if o["name"] == "UI")
    panel = gameplay_boosts()
    # Above the game view and the header (the timed boosts' pills sit on it), under the offers,
    # the menu and the swarm.
    ui["children"] = [c for c in ui["children"] if c["name"] != "GameplayBoosts"]
    names = [c["name"] for c in ui["children"]]
    ui["children"].insert(names.index("Header") + 1, panel)
    menu = next(c for c in ui["children"] if c["name"] == "Menu")
    sections = next(c for c in menu["components"] if c["type"] == "UI.Menu.Menu")["releaseBodies"]
    if not any(s["type"] == 2 for s in sections):
        at = next((i for i, s in enumerate(sections) if s["type"] > 2), len(sections))
        sections.insert(at, {"type": 2, "Template": {"asset": "UI/Menu/ShopBody"},
                             "Icon": {"asset": "Sprites/UI/Icons/Gem"},
                             "ObscureVisability": False, "BuildingUpgradesVisability": False,
                             "AllowedResizerPresets": [1, 0, 2]})
    SCENE.write_text(json.dumps(scene, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
