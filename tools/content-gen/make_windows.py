#!/usr/bin/env python3
"""Writes the decoration, settings, feedback, rating and channel windows (content/resources/
UI/Modals), opened and closed by the windows' shared clips (Animations/UI/ModalShow and
ModalHide). Texts are translation keys; run from the repository root."""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))

from window_parts import (  # noqa: E402  the windows' shared parts
    MIDDLE, LEFT, RIGHT, TOP, PANEL, PILL, RING, CREAM, PAPER, INK, MINOR, WHITE, GREEN, BLUE,
    PURPLE, GREY, GOLD, INCOME, DIM, CLEAR, rect, fill, at, node, image, label, localized, text,
    icon, shadow, button, close_button, window)


def title(key, top=-56, height=100, size=60):
    # Clear of the close button in the corner.
    return text("Title", rect((0, 1), (1, 1), (0, top), (-300, height), (0.5, 1)), size, INK, key,
                bold=True, fit=True)


def curve(keys):
    return {"keys": [{"time": t, "value": v, "inTangent": 0, "outTangent": 0} for t, v in keys]}


def clip(alpha, scale):
    curves = [{"path": "", "type": "Engine.UI.CanvasGroup", "property": "alpha",
               "curve": curve(alpha)}]
    for axis in ("x", "y"):
        curves.append({"path": "Panel", "type": "Engine.UI.RectTransform",
                       "property": "localScale." + axis, "curve": curve(scale)})
    return {"type": "Engine.AnimationClip", "frameRate": 60, "curves": curves}


# --- Decoration window -------------------------------------------------------------------

def decor_item():
    right = (1, 0.5)
    return {
        "name": "DecorItem",
        "components": [rect((0, 1), (1, 1), (0, 0), (0, 170), (0.5, 1)),
                       {"type": "Engine.UI.LayoutElement", "preferredHeight": 170},
                       image(PAPER, PANEL, sliced=True),
                       {"type": "UI.Modals.DecorItem",
                        "title": {"ref": "Title"}, "icon": {"ref": "IconBack/Icon"},
                        "bonus": {"ref": "OwnBonus/Bonus"}, "ownBonus": {"ref": "OwnBonus"},
                        "ownedUI": {"ref": "Owned"}, "lockedUI": {"ref": "Locked"},
                        "lockThreshold": {"ref": "Locked/Threshold"},
                        "ownForFree": {"ref": "OwnForFree"}, "ownForAds": {"ref": "OwnForAds"},
                        "ownForHard": {"ref": "OwnForHard"},
                        "buyHardPriceText": {"ref": "OwnForHard/Price"},
                        "swarmSource": {"ref": "IconBack"}, "highlight": {"ref": "Highlight"}}],
        "children": [
            node("Highlight", fill(), image(WHITE, PANEL, sliced=True)),
            node("IconBack", at((0, 0.5), (24, 0), (130, 130), (0, 0.5)),
                 image(WHITE, RING),
                 children=[icon("Icon", fill(14), "Sprites/Decorations/Tree")]),
            text("Title", rect((0, 0.5), (1, 0.5), (175, 28), (-470, 60), (0, 0.5)), 44, INK,
                 "Decor_Tree", LEFT, True, True),
            node("OwnBonus", rect((0, 0.5), (1, 0.5), (175, -32), (-470, 52), (0, 0.5)),
                 children=[icon("Icon", at((0, 0.5), (0, 0), (46, 46), (0, 0.5)),
                                "Sprites/UI/Icons/ChartUp"),
                           text("Bonus", rect((0, 0), (1, 1), (58, 0), (-58, 0), (0, 0.5)), 38,
                                INCOME, None, LEFT, True, content="+25%")]),
            node("Locked", at(right, (-30, 0), (250, 110), (1, 0.5)),
                 image({"r": 0.9, "g": 0.88, "b": 0.84, "a": 1}, PILL, sliced=True),
                 children=[icon("Icon", at((0, 0.5), (26, 0), (56, 56), (0, 0.5)),
                                "Sprites/UI/Chrome/Lock", MINOR),
                           text("Threshold", rect((0, 0), (1, 1), (40, 0), (-90, 0)), 40, MINOR,
                                None, MIDDLE, True, content="40%")]),
            node("Owned", at(right, (-30, 0), (250, 110), (1, 0.5)), active=False,
                 children=[icon("Icon", at((0, 0.5), (0, 0), (64, 64), (0, 0.5)),
                                "Sprites/UI/Chrome/Check", GREEN),
                           text("Label", rect((0, 0), (1, 1), (36, 0), (-72, 0)), 40, GREEN,
                                "Decor_Owned", MIDDLE, True, True)]),
            button("OwnForFree", at(right, (-30, 0), (250, 110), (1, 0.5)), GREEN, active=False,
                   children=[text("Label", fill(10), 44, WHITE, "Free", bold=True, fit=True,
                                  letters=1)]),
            button("OwnForAds", at(right, (-30, 0), (250, 110), (1, 0.5)), BLUE, active=False,
                   children=[icon("Icon", at((0, 0.5), (22, 0), (62, 62), (0, 0.5)),
                                  "Sprites/UI/Chrome/Video"),
                             text("Label", rect((0, 0), (1, 1), (36, 0), (-92, -16)), 40, WHITE,
                                  "Decor_Watch", bold=True, fit=True, letters=1)]),
            button("OwnForHard", at(right, (-30, 0), (250, 110), (1, 0.5)), PURPLE, active=False,
                   children=[icon("Icon", at((0, 0.5), (22, 0), (62, 62), (0, 0.5)),
                                  "Sprites/UI/Icons/Gem"),
                             text("Price", rect((0, 0), (1, 1), (36, 0), (-92, -16)), 46, WHITE,
                                  None, bold=True, content="0")]),
        ]}


def decor_modal():
    header = [
        node("IconBack", at((0, 1), (40, -40), (190, 190), (0, 1)),
             image({"r": 0.93, "g": 0.89, "b": 0.8, "a": 1}, RING),
             children=[icon("Icon", fill(22), "Sprites/Buildings/Cottage")]),
        text("Title", rect((0, 1), (1, 1), (250, -52), (-400, 90), (0, 1)), 64, INK, "Cottage",
             LEFT, True, True),
        node("Income", rect((0, 1), (1, 1), (250, -150), (-300, 64), (0, 1)),
             children=[icon("Icon", at((0, 0.5), (0, 0), (58, 58), (0, 0.5)),
                            "Sprites/Style/Soft"),
                       text("Value", rect((0, 0), (1, 1), (70, 0), (-70, 0), (0, 0.5)), 46,
                            INCOME, None, LEFT, True, content="0/s")]),
        node("Stars", at((1, 1), (-40, -150), (230, 76), (1, 1)),
             image({"r": 0.16, "g": 0.12, "b": 0.25, "a": 0.85}, PILL, sliced=True),
             children=[icon("Icon", at((0, 0.5), (14, 0), (60, 60), (0, 0.5)),
                            "Sprites/UI/Icons/GlowingStar"),
                       text("Count", rect((0, 0), (1, 1), (34, 0), (-90, 0)), 48, WHITE, None,
                            bold=True, content="0/6")]),
        text("Hint", rect((0, 1), (1, 1), (0, -250), (-80, 60), (0.5, 1)), 36, MINOR,
             "DecorModal_Hint", fit=True),
        node("Decorations", rect((0, 0), (1, 1), (0, -110), (-60, -440)),
             {"type": "Engine.UI.VerticalLayoutGroup", "spacing": 16,
              "childForceExpandWidth": True, "childForceExpandHeight": False,
              "childControlWidth": True, "childControlHeight": True,
              "padding": {"left": 0, "right": 0, "top": 0, "bottom": 0}},
             children=[decor_item()]),
        close_button("/DecorModal"),
    ]
    behaviour = {"type": "UI.Modals.DecorModal", "icon": {"ref": "Panel/IconBack/Icon"},
                 "title": {"ref": "Panel/Title"}, "decorPlace": {"ref": "Panel/Decorations"},
                 "decorCount": {"ref": "Panel/Stars/Count"},
                 "income": {"ref": "Panel/Income/Value"},
                 "itemTemplate": {"asset": "UI/Modals/DecorItem"}}
    return window("DecorModal", behaviour, (980, 1560), header)


# --- Settings, feedback, rating and channel windows ------------------------------------------

LIGHT = {"r": 0.93, "g": 0.9, "b": 0.84, "a": 1}


def switch(name, transform):
    """A toggle drawn as a sliding switch: grey with the knob left, green with it right."""
    knob = lambda x: node("Knob", at((0.5, 0.5), (x, 0), (72, 72)), image(WHITE, RING))
    return node(name, transform,
                image({"r": 0.78, "g": 0.76, "b": 0.72, "a": 1}, PILL, sliced=True,
                      raycast=True),
                {"type": "Engine.UI.Toggle", "targetGraphic": {"ref": "."},
                 "graphic": {"ref": "On"}, "isOn": False},
                children=[knob(-34), node("On", fill(), image(GREEN, PILL, sliced=True),
                                          children=[knob(34)], active=False)])


def setting_row(name, y, sprite, key):
    return node(name, rect((0, 1), (1, 1), (0, y), (-100, 120), (0.5, 1)),
                image(PAPER, PANEL, sliced=True),
                children=[icon("Icon", at((0, 0.5), (28, 0), (70, 70), (0, 0.5)), sprite, INK),
                          text("Label", rect((0, 0), (1, 1), (124, 0), (-380, 0), (0, 0.5)), 44,
                               INK, key, LEFT, True, True),
                          switch("Toggle", at((1, 0.5), (-28, 0), (150, 84), (1, 0.5)))])


def language_button():
    return {"name": "Language",
            "components": [rect((0, 1), (0, 1), (0, 0), (250, 96), (0, 1)),
                           {"type": "Engine.UI.LayoutElement", "preferredWidth": 250,
                            "preferredHeight": 96},
                           image(WHITE, PILL, sliced=True, raycast=True),
                           {"type": "Engine.UI.Button", "targetGraphic": {"ref": "."},
                            "colors": {"normalColor": {"r": 0.86, "g": 0.88, "b": 0.94, "a": 1},
                                       "highlightedColor": {"r": 0.8, "g": 0.84, "b": 0.94,
                                                            "a": 1},
                                       "pressedColor": {"r": 0.7, "g": 0.75, "b": 0.9, "a": 1},
                                       "selectedColor": {"r": 0.86, "g": 0.88, "b": 0.94,
                                                         "a": 1},
                                       # The current language is the one that cannot be pressed.
                                       "disabledColor": {"r": 0.3, "g": 0.69, "b": 0.31, "a": 1},
                                       "colorMultiplier": 1, "fadeDuration": 0.1}},
                           shadow(-4)],
            "children": [text("Label", fill(8), 40, INK, None, bold=True, fit=True,
                              content="English")]}


def settings_modal():
    rows = [setting_row("Music", -420, "Sprites/UI/Chrome/MusicNote", "SettingsModal_Music"),
            setting_row("Sound", -560, "Sprites/UI/Chrome/VolumeUp", "SettingsModal_Sound"),
            setting_row("Vibration", -700, "Sprites/UI/Chrome/Vibration",
                        "SettingsModal_Vibration"),
            setting_row("Notifications", -840, "Sprites/UI/Chrome/Notifications",
                        "SettingsModal_Notifications")]
    children = [
        title("SettingsModal_Title"),
        icon("LanguageIcon", at((0, 1), (56, -196), (56, 56), (0, 1)), "Sprites/UI/Chrome/Language",
             MINOR),
        text("LanguageLabel", rect((0, 1), (1, 1), (124, -190), (-180, 70), (0, 1)), 38, MINOR,
             "SettingsModal_Language", LEFT, True, True),
        node("Languages", rect((0, 1), (1, 1), (0, -270), (-100, 100), (0.5, 1)),
             {"type": "Engine.UI.HorizontalLayoutGroup", "spacing": 24,
              "childForceExpandWidth": False, "childForceExpandHeight": False,
              "childControlWidth": True, "childControlHeight": True, "childAlignment": 4,
              "padding": {"left": 0, "right": 0, "top": 0, "bottom": 0}},
             children=[language_button()]),
    ] + rows + [
        button("Support", at((0.5, 0), (0, 150), (620, 130), (0.5, 0)), BLUE,
               children=[icon("Icon", at((0, 0.5), (40, 0), (72, 72), (0, 0.5)),
                              "Sprites/UI/Chrome/Mail"),
                         text("Label", rect((0, 0), (1, 1), (50, 0), (-150, -20)), 46, WHITE,
                              "SettingsModal_Support", bold=True, fit=True)]),
        text("Version", rect((0, 0), (1, 0), (0, 56), (-100, 60), (0.5, 0)), 34, MINOR, None,
             content="v 0"),
        close_button("/SettingsModal"),
    ]
    behaviour = {"type": "UI.Modals.SettingsModal",
                 "languageContainer": {"ref": "Panel/Languages"},
                 "versionText": {"ref": "Panel/Version"},
                 "musicToggle": {"ref": "Panel/Music/Toggle"},
                 "soundsToggle": {"ref": "Panel/Sound/Toggle"},
                 "vibrationToggle": {"ref": "Panel/Vibration/Toggle"},
                 "notificationsToggle": {"ref": "Panel/Notifications/Toggle"},
                 "supportButton": {"ref": "Panel/Support"},
                 "vibrationSwitch": {"ref": "Panel/Vibration"},
                 # The desktop build stands in for the phone, with its vibrator's stand-in.
                 "vibrationSupportedPlatforms": ["Android", "IPhonePlayer", "Linux"],
                 "languageTemplate": {"asset": "UI/Modals/LanguageButton"}}
    return window("SettingsModal", behaviour, (940, 1300), children)


def feedback_modal():
    field = node("Field", rect((0, 1), (1, 1), (0, -190), (-100, 520), (0.5, 1)),
                 image(WHITE, PANEL, sliced=True, raycast=True),
                 {"type": "Engine.UI.InputField", "targetGraphic": {"ref": "."},
                  "textComponent": {"ref": "Text"}, "placeholder": {"ref": "Placeholder"},
                  "characterLimit": 1000},
                 children=[text("Placeholder", fill(30), 40, MINOR, "FeedbackModal_InputField",
                                TOP),
                           node("Text", fill(30), label(40, INK, TOP))])
    children = [
        text("Title", rect((0, 1), (1, 1), (0, -56), (-300, 100), (0.5, 1)), 56, INK,
             "FeedbackModal_Title_Feedback", bold=True, fit=True),
        field,
        button("Send", at((0.5, 0), (0, 70), (560, 130), (0.5, 0)), GREEN,
               on_click=("/FeedbackModal", "SendReport"),
               children=[icon("Icon", at((0, 0.5), (40, 0), (72, 72), (0, 0.5)),
                              "Sprites/UI/Chrome/Mail"),
                         text("Label", rect((0, 0), (1, 1), (50, 0), (-150, -20)), 48, WHITE,
                              "FeedbackModal_Send", bold=True, fit=True, letters=1)]),
        close_button("/FeedbackModal"),
    ]
    behaviour = {"type": "UI.Modals.FeedbackModal", "title": {"ref": "Panel/Title"},
                 "inputField": {"ref": "Panel/Field/Placeholder"},
                 "reportText": {"ref": "Panel/Field"}, "animator": {"ref": "."}}
    tree = window("FeedbackModal", behaviour, (940, 960), children)
    # Shown by the clip player; hidden by the state machine, whose clip ends in DestroySelf.
    tree["components"][5]["animations"] = [{"asset": "Animations/UI/ModalShow"}]
    tree["components"].insert(6, {"type": "Engine.Animator", "runtimeAnimatorController":
                                  {"asset": "Animations/UI/FeedbackModal"}})
    return tree


def rate_us_modal():
    stars = []
    for i in range(5):
        x = (i - 2) * 150
        stars.append(node("Star%d" % (i + 1), at((0.5, 1), (x, -420), (130, 130)),
                          image(WHITE, {"asset": "Sprites/UI/Chrome/Star"}, raycast=True,
                                preserve=True),
                          {"type": "Engine.UI.Button", "targetGraphic": {"ref": "."},
                           "transition": 0,
                           "onClick": [{"target": {"ref": "/RateUsModal"}, "method": "SetRate",
                                        "arg": i + 1}]}))
    children = [
        title("RateUsModal_Title"),
        text("Body", rect((0, 1), (1, 1), (0, -180), (-120, 150), (0.5, 1)), 42, INK,
             "RateUsModal_Body", fit=True),
        node("Stars", fill(), children=stars),
        button("Rate", at((0.5, 0), (0, 70), (560, 130), (0.5, 0)), GREEN,
               children=[text("Label", fill(16), 50, WHITE, "RateUsModal_Rate", bold=True,
                              fit=True, letters=1)]),
        close_button("/RateUsModal"),
    ]
    behaviour = {"type": "UI.Modals.RateUsModal", "rateUsButton": {"ref": "Panel/Rate"},
                 "stars": [{"ref": "Panel/Stars/Star%d" % (i + 1)} for i in range(5)]}
    return window("RateUsModal", behaviour, (940, 780), children)


def discord_promotion_modal():
    children = [
        title("DiscordPromotionModal_Title"),
        node("Art", at((0.5, 1), (0, -190), (260, 260), (0.5, 1)),
             image({"r": 0.35, "g": 0.4, "b": 0.9, "a": 1}, RING),
             children=[icon("Icon", fill(46), "Sprites/UI/Icons/PartyPopper")]),
        text("Body", rect((0, 1), (1, 1), (0, -480), (-120, 200), (0.5, 1)), 42, INK,
             "DiscordPromotionModal_Body", fit=True),
        node("Join", at((0.5, 0), (0, 70), (620, 130), (0.5, 0)),
             image({"r": 0.35, "g": 0.4, "b": 0.9, "a": 1}, PANEL, sliced=True, raycast=True),
             {"type": "Engine.UI.Button", "targetGraphic": {"ref": "."}},
             # Opens the links table's channel on a click by itself.
             {"type": "UI.OpenUrl", "nameOfRemoteUrl": "Discord"},
             shadow(),
             children=[text("Label", fill(16), 50, WHITE, "DiscordPromotionModal_Join",
                            bold=True, fit=True, letters=1)]),
        close_button("/DiscordPromotionModal"),
    ]
    behaviour = {"type": "UI.Modals.DiscordPromotionModal",
                 "discordButton": {"ref": "Panel/Join"}}
    return window("DiscordPromotionModal", behaviour, (940, 960), children)


def feedback_states():
    # ModalHide's curves, ending in the window's destruction.
    hide = clip([(0, 1), (0.22, 0)], [(0, 1), (0.22, 0.86)])
    hide["events"] = [{"time": 0.22, "functionName": "DestroySelf"}]
    controller = {"type": "Engine.AnimatorController",
                  "parameters": [{"name": "Hide", "type": 4, "defaultBool": False}],
                  "states": [{"name": "Shown"},
                             {"name": "Hidden", "motion": {"asset": "Animations/UI/FeedbackHide"}}],
                  "transitions": [{"from": "Shown", "to": "Hidden",
                                   "conditions": [{"mode": 1, "parameter": "Hide"}]}],
                  "defaultState": "Shown"}
    return hide, controller


def write(path, tree):
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(tree, indent=1, ensure_ascii=False) + "\n")


def main():
    modals = pathlib.Path("content/resources/UI/Modals")
    write(modals / "DecorItem.json", decor_item())
    write(modals / "DecorModal.json", decor_modal())
    write(modals / "LanguageButton.json", language_button())
    write(modals / "SettingsModal.json", settings_modal())
    write(modals / "FeedbackModal.json", feedback_modal())
    write(modals / "RateUsModal.json", rate_us_modal())
    write(modals / "DiscordPromotionModal.json", discord_promotion_modal())
    hide, controller = feedback_states()
    write("content/resources/Animations/UI/FeedbackHide.json", hide)
    write("content/resources/Animations/UI/FeedbackModal.json", controller)


if __name__ == "__main__":
    main()
