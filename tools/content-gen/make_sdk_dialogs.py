#!/usr/bin/env python3
"""Writes the SDK's dialog templates: content/resources/GDPR/ConsentDialog.json (the privacy
page and two personalisation variants, the second holding its deny button back for 3 seconds)
and GDPR/TolvenexDialog.json (a message window). English texts; the consent texts' other
languages come from the localizer on each text. Run from the repository root."""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))

from window_parts import (  # noqa: E402  the windows' shared parts
    PANEL, CREAM, WHITE, GREEN, GREY, rect, fill)

INK = {"r": 0.27, "g": 0.22, "b": 0.18, "a": 1}
BLUE = {"r": 0.196, "g": 0.518, "b": 1, "a": 1}


def text(name, content, size, color, transform, code=None, upper=False, bold=False, align=4,
         rich=False):
    components = [transform,
                  {"type": "Engine.UI.Text", "text": content, "fontSize": size, "color": color,
                   "alignment": align, "raycastTarget": False, "fontStyle": 1 if bold else 0,
                   "richText": rich, "lineSpacing": 1.1}]
    if code is not None:
        components.append({"type": "Tolvenex.TolvenexConsentSimpleLocalizer", "id": code,
                           "Uppercase": upper})
    return {"name": name, "components": components}


def button(name, path, label, code, color, pos, size, upper=True, font=48):
    return {"name": name,
            "components": [rect((0.5, 0), (0.5, 0), pos, size),
                           {"type": "Engine.UI.Image", "imageType": 1, "color": color,
                            "sprite": PANEL, "pixelsPerUnitMultiplier": 0.5},
                           {"type": "Engine.UI.Button", "targetGraphic": {"ref": "."}},
                           {"type": "Engine.UI.Shadow",
                            "effectColor": {"r": 0, "g": 0, "b": 0, "a": 0.25},
                            "effectDistance": {"x": 0, "y": -6}}],
            "children": [text("Label", label, font, WHITE, fill(), code, upper, True)]}


def link(name, label, code, pos, size):
    """A text button in the policy's blue."""
    return {"name": name,
            "components": [rect((0.5, 0), (0.5, 0), pos, size),
                           {"type": "Engine.UI.Image", "color": {"r": 1, "g": 1, "b": 1, "a": 0}},
                           {"type": "Engine.UI.Button", "targetGraphic": {"ref": "."}}],
            "children": [text("Label", label, 36, BLUE, fill(), code, False, True)]}


def panel(name, children, height, extra=()):
    return {"name": name, "active": False,
            "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (940, height)),
                           {"type": "Engine.UI.Image", "imageType": 1, "color": CREAM,
                            "sprite": PANEL, "pixelsPerUnitMultiplier": 0.5},
                           {"type": "Engine.UI.Shadow",
                            "effectColor": {"r": 0, "g": 0, "b": 0, "a": 0.3},
                            "effectDistance": {"x": 0, "y": -10}}] + list(extra),
            "children": children}


def title(content, code):
    # Longer translations shrink to one line instead of losing their second one.
    node = text("Title", content, 64, INK, rect((0, 1), (1, 1), (0, -60), (-80, 110), (0.5, 1)),
                code, False, True)
    node["components"][1].update({"resizeTextForBestFit": True, "resizeTextMinSize": 30,
                                  "resizeTextMaxSize": 64})
    return node


def body(name, content, code, top, height, size=40):
    return text(name, content, size, INK, rect((0, 1), (1, 1), (0, -top), (-110, height), (0.5, 1)),
                code, False, False, 1, True)


def canvas(name, behaviour, children, order):
    return {"name": name,
            "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (100, 100)),
                           {"type": "Engine.UI.Canvas", "sortingOrder": order},
                           {"type": "Engine.UI.CanvasScaler", "uiScaleMode": 1,
                            "referenceResolution": {"x": 1080, "y": 1920},
                            "matchWidthOrHeight": 0.5},
                           {"type": "Engine.UI.GraphicRaycaster"}, behaviour],
            "children": [{"name": "Dim",
                          "components": [fill(), {"type": "Engine.UI.Image",
                                                  "color": {"r": 0.08, "g": 0.1, "b": 0.16,
                                                            "a": 0.72}}]}] + children}


PLEASE_READ = "Please read and accept our <color=#3284FF>privacy policy</color>."
IF_YOU_WANT = ("If you want to see personalised ads in this game, please allow our partners to "
               "collect data on your device.")
CHECK_OUT = ("Check out our <color=#3284FF>Privacy policy</color> to find out who our "
             "advertising partners are and which data they collect.")


def consent_dialog():
    privacy = panel("PrivacyPage", [
        title("Privacy policy", 6),
        body("Text", PLEASE_READ, 7, 230, 220, 44),
        link("PolicyButton", "Privacy policy", 6, (0, 330), (600, 90)),
        button("AcceptButton", "", "I accept", 8, GREEN, (0, 160), (620, 150)),
    ], 880)
    variant_a = panel("PersonalizationA", [
        title("Consent notice", 0),
        body("Text", IF_YOU_WANT, 1, 220, 260),
        body("CheckOut", CHECK_OUT, 2, 500, 220, 36),
        link("PolicyButton", "Privacy policy", 6, (0, 440), (600, 80)),
        button("AllowButton", "", "Allow", 3, GREEN, (-215, 170), (400, 150)),
        button("DenyButton", "", "Deny", 4, GREY, (215, 170), (400, 150)),
    ], 1200)
    variant_b = panel("PersonalizationB", [
        title("Consent notice", 0),
        body("Text", IF_YOU_WANT, 1, 220, 260),
        body("CheckOut", CHECK_OUT, 2, 500, 220, 36),
        link("PolicyButton", "Privacy policy", 6, (0, 470), (600, 80)),
        button("AllowButton", "", "Allow", 3, GREEN, (0, 250), (700, 160)),
        link("DenyButton", "Tap to deny", 5, (0, 100), (500, 90)),
    ], 1240, [{"type": "Tolvenex.DelayShow", "delayShown": [{"ref": "DenyButton"}], "Delay": 3}])
    return canvas("ConsentDialog",
                  {"type": "Tolvenex.TolvenexConsentDialog",
                   "privacyDialog": {"ref": "PrivacyPage"},
                   "personalizationDialogs": [{"ref": "PersonalizationA"},
                                              {"ref": "PersonalizationB"}]},
                  [privacy, variant_a, variant_b], 30000)


def message_dialog():
    window = panel("Panel", [
        text("Header", "", 60, INK, rect((0, 1), (1, 1), (0, -60), (-80, 110), (0.5, 1)), bold=True),
        text("Text", "", 42, INK, rect((0, 1), (1, 1), (0, -200), (-110, 260), (0.5, 1)), align=1),
        button("Button", "", "OK", None, GREEN, (0, 150), (520, 150)),
    ], 720)
    window["active"] = True
    return canvas("TolvenexDialog",
                  {"type": "Tolvenex.TolvenexDialog", "header": {"ref": "Panel/Header"},
                   "text": {"ref": "Panel/Text"}, "button": {"ref": "Panel/Button/Label"}},
                  [window], 30100)


def advert_window():
    """The desktop advert stand-in's full-screen window: title, countdown, close."""
    dark = {"r": 0.11, "g": 0.13, "b": 0.2, "a": 1}
    gold = {"r": 1, "g": 0.8, "b": 0.3, "a": 1}
    window = {"name": "Panel",
              "components": [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                             {"type": "Engine.UI.Image", "color": dark}],
              "children": [
                  {"name": "Art",
                   "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 120), (820, 820)),
                                  {"type": "Engine.UI.Image", "imageType": 1, "sprite": PANEL,
                                   "pixelsPerUnitMultiplier": 0.5,
                                   "color": {"r": 0.26, "g": 0.55, "b": 0.85, "a": 1}}],
                   "children": [text("Title", "", 64, WHITE,
                                     rect((0, 0), (1, 1), (0, 0), (-80, -80)), bold=True)]},
                  text("Badge", "", 38, gold, rect((0, 1), (1, 1), (0, -140), (-100, 80), (0.5, 1))),
                  text("Countdown", "", 72, WHITE, rect((0.5, 0), (0.5, 0), (0, 330), (700, 120)),
                       bold=True),
                  button("CloseButton", "", "Close", None, GREY, (0, 150), (520, 140)),
              ]}
    # The title sits on the art; the client finds it at Panel/Title.
    title = window["children"][0]["children"].pop()
    window["children"].insert(1, dict(title, components=[
        rect((0.5, 0.5), (0.5, 0.5), (0, 120), (740, 740))] + title["components"][1:]))
    return canvas("AdvertWindow", {"type": "Engine.UI.CanvasGroup"}, [window], 31000)


def main():
    out = pathlib.Path("content/resources/GDPR")
    out.mkdir(parents=True, exist_ok=True)
    for name, tree in (("ConsentDialog", consent_dialog()), ("TolvenexDialog", message_dialog())):
        (out / (name + ".json")).write_text(json.dumps(tree, indent=1, ensure_ascii=False) + "\n")
    platform = pathlib.Path("content/resources/Platform")
    (platform / "AdvertWindow.json").write_text(
        json.dumps(advert_window(), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
