#!/usr/bin/env python3
"""Writes the tutorial's content: the pointer and progress-bubble hints (content/resources/UI/
Tutorial), the tutorial windows GameGoal and HowToDecorate (UI/Modals/Tutorial) and their clips
(Animations/UI/Tutorial). Texts are translation keys; run from the repository root."""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))

from window_parts import (  # noqa: E402  the windows' shared parts
    MIDDLE, PANEL, PILL, RING, CREAM, PAPER, INK, WHITE, GREEN, DIM, rect, fill, node)

HAND = {"asset": "Sprites/UI/Icons/PointingUp"}
TRACK = {"r": 0.87, "g": 0.83, "b": 0.76, "a": 1}
SHADOW = {"r": 0, "g": 0, "b": 0, "a": 0.3}
CLIPS = "Animations/UI/Tutorial/"


def image(color, sprite=None, sliced=False, raycast=False, maskable=True):
    component = {"type": "Engine.UI.Image", "color": color, "raycastTarget": raycast}
    if not maskable:
        component["maskable"] = False
    if sprite:
        component["sprite"] = sprite
    if sliced:
        component.update({"imageType": 1, "pixelsPerUnitMultiplier": 0.5})
    else:
        component["preserveAspect"] = True
    return component


def shadow(distance=-8):
    return {"type": "Engine.UI.Shadow", "effectColor": SHADOW,
            "effectDistance": {"x": 0, "y": distance}}


def label(name, key, size, color, transform, bold=False):
    return node(name, transform,
                {"type": "Engine.UI.Text", "text": "", "fontSize": size, "color": color,
                 "alignment": MIDDLE, "raycastTarget": False, "fontStyle": 1 if bold else 0,
                 "lineSpacing": 1.1, "resizeTextForBestFit": True, "resizeTextMinSize": 24,
                 "resizeTextMaxSize": size},
                {"type": "Tolvenex.LocalizeText", "text": {"ref": "."}, "Id": key})


def key(time, value, slope=0):
    return {"time": time, "value": value, "inTangent": slope, "outTangent": slope}


def curve(path, kind, prop, keys):
    return {"path": path, "type": kind, "property": prop, "curve": {"keys": keys}}


def clip(curves, wrap=0):
    return {"type": "Engine.AnimationClip", "frameRate": 60, "wrapMode": wrap, "curves": curves}


def scale(path, keys):
    return [curve(path, "Engine.Transform", "localScale." + axis, keys) for axis in "xy"]


# The hand taps twice a second; pressing, it goes down and stays down while the ring swells.
POINTER_TAP = clip([curve("Hand", "Engine.UI.RectTransform", "anchoredPosition.y",
                          [key(0, -40), key(0.25, 0), key(0.5, -40), key(1, -40)])] +
                   scale("Hand", [key(0, 1), key(0.25, 0.88), key(0.5, 1), key(1, 1)]) +
                   scale("Ring", [key(0, 0.2), key(0.25, 0.2), key(0.6, 1.3), key(1, 1.3)]) +
                   [curve("Ring", "Engine.UI.Image", "color.a",
                          [key(0, 0), key(0.25, 0.9), key(0.6, 0), key(1, 0)])], wrap=2)
POINTER_PRESS = clip([curve("Hand", "Engine.UI.RectTransform", "anchoredPosition.y",
                            [key(0, -40), key(0.3, 0), key(1.6, 0), key(1.9, -40), key(2, -40)])] +
                     scale("Ring", [key(0, 0.2), key(0.3, 0.2), key(1.6, 1.4), key(2, 1.4)]) +
                     [curve("Ring", "Engine.UI.Image", "color.a",
                            [key(0, 0), key(0.3, 0.9), key(1.6, 0.4), key(1.9, 0), key(2, 0)])],
                     wrap=2)
WINDOW_SHOW = clip(scale("Panel", [key(0, 0.7), key(0.22, 1.05), key(0.34, 1)]) +
                   [curve("", "Engine.UI.CanvasGroup", "alpha", [key(0, 0), key(0.18, 1)])])
WINDOW_HIDE = clip(scale("Panel", [key(0, 1), key(0.2, 0.8)]) +
                   [curve("", "Engine.UI.CanvasGroup", "alpha", [key(0, 1), key(0.2, 0)])])

# The fingertip sits at the hint's origin, so the pointer touches the middle of its parent; it
# reaches out of a parent that clips its own content (a menu tab).
POINTER = node(
    "PointerHint", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (0, 0)),
    {"type": "Engine.UI.Canvas"},
    {"type": "Engine.Animation", "animations": [{"asset": CLIPS + "PointerTap"},
                                                {"asset": CLIPS + "PointerPress"}],
     "playAutomatically": False},
    {"type": "UI.Tutorials.PointerHint"},
    children=[
        node("Ring", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 150)),
             image({"r": 1, "g": 1, "b": 1, "a": 0}, RING, maskable=False)),
        node("Hand", rect((0.5, 0.5), (0.5, 0.5), (0, -40), (190, 190), (0.42, 0.96)),
             image(WHITE, HAND, maskable=False), shadow(-6)),
    ])

# A speech bubble above the spot it talks about, its tail at the bottom edge.
BUBBLE = node(
    "ProgressBubble", rect((1, 1), (1, 1), (-175, -100), (620, 210), (0.5, 0)),
    {"type": "Engine.UI.Canvas"},
    {"type": "UI.Tutorials.ProgressBubble", "localizeText": {"ref": "Body/Message"},
     "progressBar": {"ref": "Body/Progress"}, "tail": {"ref": "Tail"}},
    children=[
        node("Tail", rect((0.5, 0), (0.5, 0), (0, 8), (56, 56)),
             {"type": "Common.UI.RoundedRect", "color": PAPER, "radius": [8],
              "raycastTarget": False}),
        node("Body", fill(),
             {"type": "Common.UI.RoundedRect", "color": PAPER, "radius": [40],
              "raycastTarget": False}, shadow(),
             children=[
                 label("Message", "", 44, INK, rect((0, 1), (1, 1), (0, -22), (-60, 110),
                                                    (0.5, 1)), bold=True),
                 node("Progress", rect((0, 0), (1, 0), (0, 34), (-80, 34), (0.5, 0)),
                      {"type": "Common.UI.RoundedRect", "color": TRACK, "radius": [17],
                       "raycastTarget": False},
                      {"type": "Engine.UI.Slider", "fillRect": {"ref": "Fill"}, "minValue": 0,
                       "maxValue": 1, "value": 0, "interactable": False},
                      children=[node("Fill", fill(),
                                     {"type": "Common.UI.RoundedRect", "color": GREEN,
                                      "radius": [17], "raycastTarget": False})]),
             ]),
    ])


def window(name, icon, keys):
    """A tutorial window: a title, a picture, a body text and one button that closes it."""
    title, body, action = keys
    return node(
        name, fill(),
        {"type": "Engine.UI.Canvas", "sortingOrder": 1000},
        {"type": "Engine.UI.CanvasScaler", "uiScaleMode": 1,
         "referenceResolution": {"x": 1080, "y": 1920}, "matchWidthOrHeight": 0.5},
        {"type": "Engine.UI.GraphicRaycaster"},
        {"type": "Engine.UI.CanvasGroup"},
        {"type": "Engine.Animation", "animations": [{"asset": CLIPS + "TutorialWindowShow"},
                                                    {"asset": CLIPS + "TutorialWindowHide"}],
         "playAutomatically": False},
        {"type": "UI.Modals.TutorialModal", "modalGroup": {"ref": "."},
         "texts": [{"ref": "Panel/Title"}, {"ref": "Panel/Body"}],
         "selectables": [{"ref": "Panel/Button"}]},
        children=[
            node("Dim", fill(), image(DIM, raycast=True)),
            node("Panel", rect((0.5, 0.5), (0.5, 0.5), (0, 40), (900, 1040)),
                 image(CREAM, PANEL, sliced=True), shadow(-10),
                 children=[
                     label("Title", title, 64, INK,
                           rect((0, 1), (1, 1), (0, -60), (-90, 120), (0.5, 1)), bold=True),
                     node("Icon", rect((0.5, 1), (0.5, 1), (0, -200), (300, 300), (0.5, 1)),
                          image(WHITE, {"asset": "Sprites/UI/Icons/" + icon}), shadow(-6)),
                     label("Body", body, 44, INK,
                           rect((0, 0), (1, 0), (0, 230), (-110, 280), (0.5, 0))),
                     node("Button", rect((0.5, 0), (0.5, 0), (0, 70), (520, 140), (0.5, 0)),
                          image(GREEN, PILL, sliced=True, raycast=True),
                          {"type": "Engine.UI.Button", "targetGraphic": {"ref": "."},
                           "onClick": [{"target": {"ref": "../.."}, "method": "Hide"}]},
                          shadow(-7),
                          children=[label("Label", action, 54, WHITE, fill(), bold=True)]),
                 ]),
        ])


FILES = {
    CLIPS + "PointerTap.json": POINTER_TAP,
    CLIPS + "PointerPress.json": POINTER_PRESS,
    CLIPS + "TutorialWindowShow.json": WINDOW_SHOW,
    CLIPS + "TutorialWindowHide.json": WINDOW_HIDE,
    "UI/Tutorial/PointerHint.json": POINTER,
    "UI/Tutorial/ProgressBubble.json": BUBBLE,
    "UI/Modals/Tutorial/GameGoal.json":
        window("GameGoal", "Tower", ("Tutorial_GameGoal_Title", "Tutorial_GameGoal_Body",
                                     "Tutorial_GameGoal_Button")),
    "UI/Modals/Tutorial/HowToDecorate.json":
        window("HowToDecorate", "Fountain",
               ("Tutorial_HowToDecorate_Title", "Tutorial_HowToDecorate_Body",
                "Tutorial_HowToDecorate_Button")),
}

if __name__ == "__main__":
    root = pathlib.Path("content/resources")
    for path, tree in FILES.items():
        target = root / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(json.dumps(tree, indent=1) + "\n")
