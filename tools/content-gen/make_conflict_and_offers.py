#!/usr/bin/env python3
"""Writes the progress-conflict, gem shop and special-offer windows (content/resources/UI/Modals,
UI/Offers), the shared clips that open and close a window (Animations/UI/ModalShow and
WindowHide), and the game scene's offer buttons with their reminders ("/UI/Offers" in
content/scenes/Game.json). Texts are translation keys; run from the repository root."""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import make_shop_and_boosts as shop  # noqa: E402  the shop tab's rows, shared with the window

from window_parts import (  # noqa: E402  the windows' shared parts
    MIDDLE, LEFT, RIGHT, TOP, PANEL, PILL, RING, CREAM, PAPER, INK, MINOR, WHITE, GREEN, BLUE,
    PURPLE, GREY, GOLD, INCOME, DIM, CLEAR, rect, fill, at, node, image, label, localized, text,
    icon, shadow, button, close_button, window)


def title(key, top=-56, height=100, size=64):
    return text("Title", rect((0, 1), (1, 1), (0, top), (-260, height), (0.5, 1)), size, INK, key,
                bold=True, fit=True)


def hidden(tree):
    tree["active"] = False
    return tree


# --- Progress-conflict window ------------------------------------------------------------

def progress_variant():
    """One copy of the saved game: source title, last building, buildings, gems, date and the
    button that keeps it. The window holds two; more are made from this template."""
    top = (0.5, 1)
    return {
        "name": "ProgressVariant",
        "components": [
            rect((0, 0), (1, 1)),
            image(PAPER, PANEL, sliced=True),
            shadow(-6, 0.18),
            {"type": "Engine.UI.LayoutElement", "flexibleWidth": 1, "flexibleHeight": 1},
            {"type": "UI.Modals.ProgressVariant",
             "titleBackground": {"ref": "TitleBack"},
             "title": {"ref": "TitleBack/Title"},
             "lastBuildingIcon": {"ref": "IconBack/Icon"},
             "buildingsAmount": {"ref": "Buildings"},
             "hardAmount": {"ref": "Hard/Amount"},
             "date": {"ref": "Date"},
             "chooseButton": {"ref": "Choose"},
             "chooseButtonLabel": {"ref": "Choose/Label"},
             "colorTitleLocal": BLUE,
             "colorTitleRemote": PURPLE},
        ],
        "children": [
            node("TitleBack", rect((0, 1), (1, 1), (0, -16), (-32, 104), (0.5, 1)),
                 image(BLUE, PANEL, sliced=True),
                 children=[text("Title", fill(10), 46, WHITE, "ProgressConflict_Local", bold=True,
                                fit=True)]),
            node("IconBack", at(top, (0, -150), (250, 250)),
                 image({"r": 0.93, "g": 0.89, "b": 0.8, "a": 1}, RING),
                 children=[icon("Icon", fill(36), "Sprites/Buildings/Cottage")]),
            text("Buildings", rect((0, 1), (1, 1), (0, -430), (-40, 70), (0.5, 1)), 42, INK,
                 "ProgressConflict_Buildings", fit=True),
            node("Hard", at(top, (0, -510), (300, 70)),
                 children=[icon("Icon", at((0, 0.5), (0, 0), (64, 64)), "Sprites/UI/Icons/Gem"),
                           text("Amount", rect((0, 0), (1, 1), (40, 0), (-80, 0)), 46, PURPLE,
                                content="0", bold=True)]),
            text("Date", rect((0, 1), (1, 1), (0, -590), (-40, 130), (0.5, 1)), 34, MINOR,
                 "ProgressConflict_Date"),
            button("Choose", rect((0, 0), (1, 0), (0, 28), (-56, 124), (0.5, 0)), GREEN,
                   children=[text("Label", fill(12), 44, WHITE, "ProgressConflict_Button_Local",
                                  bold=True, fit=True)]),
        ],
    }


def progress_conflict_modal():
    variants = node("Variants", rect((0, 0), (1, 1), (0, -110), (-60, -300)),
                    {"type": "Engine.UI.HorizontalLayoutGroup", "spacing": 28,
                     "childForceExpandWidth": True, "childForceExpandHeight": True,
                     "childControlWidth": True, "childControlHeight": True},
                    children=[progress_variant(), progress_variant()])
    panel = [title("ProgressConflict_Title"),
             text("Hint", rect((0, 1), (1, 1), (0, -160), (-120, 90), (0.5, 1)), 38, MINOR,
                  "ProgressConflict_Hint", fit=True),
             variants]
    return window("ProgressConflictModal",
                  {"type": "UI.Modals.ProgressConflictModal",
                   "variantsPlace": {"ref": "Panel/Variants"},
                   "variantTemplate": {"asset": "UI/Modals/ProgressVariant"}},
                  (1000, 1300), panel)


# --- Offer windows -----------------------------------------------------------------------

def offer_line():
    """One boost of an offer: its icon, its title and, for offline income, the bank time."""
    return {
        "name": "OfferLine",
        "components": [
            rect((0, 1), (1, 1), (0, 0), (0, 120)),
            image(PAPER, PANEL, sliced=True),
            {"type": "Engine.UI.LayoutElement", "preferredHeight": 120, "minHeight": 120},
            {"type": "UI.SpecialOffers.OfferContent",
             "icon": {"ref": "Icon"},
             "currentState": {"ref": "State"},
             "bonusHint": {"ref": "Title"}},
        ],
        "children": [
            icon("Icon", at((0, 0.5), (24, 0), (96, 96), (0, 0.5)), "Sprites/Boosts/HardPack"),
            text("Title", rect((0, 0), (1, 1), (40, 0), (-200, -16)), 42, INK, bold=True,
                 align=LEFT, fit=True),
            text("State", rect((1, 0), (1, 1), (-24, 0), (220, -16), (1, 0.5)), 36, INCOME,
                 "Offer_State", align=RIGHT, fit=True),
        ],
    }


def buy_button(product):
    """The product's price on a button that buys it through the store."""
    tree = button("Buy", rect((0.5, 0), (0.5, 0), (0, 48), (520, 140), (0.5, 0)), GREEN,
                  children=[text("Price", fill(14), 56, WHITE, bold=True, fit=True)])
    tree["components"].append({"type": "UI.ShopButton", "productId": product,
                               "price": {"ref": "Price"}})
    return tree


def offer_window(name, product, art, title_key, hint_key, extra=(), visibility=None):
    """A special offer: icon, boost lines, price button; a thank-you once it was bought."""
    offer = {"type": "UI.SpecialOffers.SpecialOffer",
             "productId": product,
             "lineTemplate": {"asset": "UI/Offers/OfferLine"},
             "icon": {"ref": "Art/Icon"},
             "container": {"ref": "Lines"},
             "shopButton": {"ref": "Buy"},
             "onAvaliableObjects": [{"ref": "Buy"}, {"ref": "Hint"}],
             "onNotAvaliableObject": [{"ref": "Bought"}]}
    panel = [
        title(title_key),
        node("Art", at((0.5, 1), (0, -170), (300, 300), (0.5, 1)),
             image({"r": 1, "g": 0.9, "b": 0.62, "a": 1}, RING),
             children=[icon("Icon", fill(44), art)]),
        text("Hint", rect((0, 1), (1, 1), (0, -490), (-120, 80), (0.5, 1)), 38, MINOR, hint_key,
             fit=True),
        # Below the art and the hint, above the benefits and the price.
        node("Lines", rect((0, 0), (1, 1), (0, -130), (-100, -980), (0.5, 0.5)),
             {"type": "Engine.UI.VerticalLayoutGroup", "spacing": 18,
              "childForceExpandWidth": True, "childForceExpandHeight": False,
              "childControlWidth": True, "childControlHeight": True}),
        *extra,
        buy_button(product),
        text("Bought", rect((0, 0), (1, 0), (0, 60), (-100, 120), (0.5, 0)), 48, GREEN,
             "Offer_Bought", bold=True, fit=True),
        close_button("/" + name),
    ]
    components = {"type": "UI.Modals.SpecialOfferModal", "buyButton": {"ref": "Panel/Buy"}}
    tree = window(name, components, (960, 1500), panel, tint=CREAM)
    # The offer's view lives on the panel, beside the window.
    panel_node = tree["children"][1]
    panel_node["components"].append(offer)
    if visibility:
        panel_node["components"].append(visibility)
    return tree


def time_machine_offer():
    # While the offline bank is full, the window says what the offer would earn at once.
    extra = [
        node("Benefits", rect((0, 0), (1, 0), (0, 210), (-100, 110), (0.5, 0)),
             image({"r": 1, "g": 0.95, "b": 0.8, "a": 1}, PANEL, sliced=True),
             children=[
                 icon("Coin", at((0, 0.5), (24, 0), (72, 72), (0, 0.5)), "Sprites/UI/Icons/Coin"),
                 hidden(text("Full", rect((0, 0), (1, 1), (10, 0), (-240, 0)), 36, INK,
                             "Offer_TimeMachine_BankFull", align=LEFT, fit=True)),
                 text("Soon", rect((0, 0), (1, 1), (10, 0), (-240, 0)), 36, INK,
                      "Offer_TimeMachine_Earn", align=LEFT, fit=True),
                 text("Amount", rect((1, 0), (1, 1), (-24, 0), (260, 0), (1, 0.5)), 46,
                      INCOME, bold=True, content="0", align=RIGHT, fit=True),
             ]),
    ]
    visibility = {"type": "UI.SpecialOffers.SpecialOfferElementsVisability",
                  "productId": "idletower.timemachine",
                  "defaultPreset": [{"object": {"ref": "Benefits/Full"}, "IsActive": False},
                                    {"object": {"ref": "Benefits/Soon"}, "IsActive": True},
                                    {"object": {"ref": "Benefits"}, "IsActive": True}],
                  "activeOfferPreset": [{"object": {"ref": "Benefits/Full"}, "IsActive": True},
                                        {"object": {"ref": "Benefits/Soon"}, "IsActive": False},
                                        {"object": {"ref": "Benefits"}, "IsActive": True}],
                  "purchasedOfferPreset": [{"object": {"ref": "Benefits"}, "IsActive": False}],
                  "offerBenefits": {"ref": "Benefits/Amount"}}
    return offer_window("TimeMachineOffer", "idletower.timemachine", "Sprites/Boosts/TimeMachine",
                        "Offer_TimeMachine_Title", "Offer_TimeMachine_Hint", extra, visibility)


def starter_offer():
    return offer_window("SpecialOfferModal", "idletower.starter", "Sprites/Boosts/IncomeRate",
                        "Offer_Starter_Title", "Offer_Starter_Hint")


# --- Gem shop window ---------------------------------------------------------------------

def shop_modal():
    """The gem packs of the catalogue, and the gems an advert and the advert challenge give,
    laid out as in the shop tab."""
    content = node("Content", rect((0, 0), (1, 1), (0, -70), (-60, -260)),
                   {"type": "Engine.UI.VerticalLayoutGroup", "spacing": 4,
                    "childForceExpandWidth": True, "childForceExpandHeight": False,
                    "childControlWidth": True, "childControlHeight": True},
                   children=[shop.section_title("ProductsTitle", "Shop_Products"),
                             shop.product(0, "idletower.hard.small"),
                             shop.product(1, "idletower.starter"),
                             shop.section_title("BoostsTitle", "Shop_Boosts"),
                             shop.shop_boost("IncomeRateForAds", "Data/Boosts/IncomeRate", 1,
                                             ads=True),
                             shop.challenge()])
    panel = [
        title("Shop_Title"),
        icon("Gem", at((0, 1), (50, -50), (110, 110), (0, 1)), "Sprites/UI/Icons/Gem"),
        content,
        close_button("/ShopModal"),
    ]
    return window("ShopModal", {"type": "UI.Modals.ShopModal"}, (960, 1400), panel)


# --- The game screen's offer buttons -----------------------------------------------------

def offer_button(name, product, art, caption):
    return node(name, rect((0, 1), (0, 1), (0, 0), (156, 172), (0, 1)),
                {"type": "Engine.UI.LayoutElement", "preferredWidth": 156,
                 "preferredHeight": 172},
                image({"r": 1, "g": 0.84, "b": 0.36, "a": 1}, RING, raycast=True),
                {"type": "Engine.UI.Button", "targetGraphic": {"ref": "."}},
                shadow(-6, 0.3),
                {"type": "UI.SpecialOffers.GameplayOfferButton", "productId": product,
                 "button": {"ref": "."}},
                children=[
                    icon("Icon", rect((0, 0), (1, 1), (0, 12), (-44, -68)), art),
                    node("Badge", rect((0, 0), (1, 0), (0, 0), (-8, 58), (0.5, 0)),
                         image({"r": 0.9, "g": 0.26, "b": 0.3, "a": 1}, PILL, sliced=True),
                         children=[text("Label", fill(4), 32, WHITE, caption, bold=True,
                                        fit=True, letters=1)]),
                ])


def reminder(name, kind, interval, target):
    return node(name, rect((0, 0), (0, 0)),
                {"type": "UI.SpecialOffers.OfferReminder", "interval": interval,
                 "reminderType": kind,
                 "onRemind": [{"target": {"ref": target}, "method": "OpenModal"}]})


def offers():
    """The offer buttons down the screen's left edge under the header, above the game view's
    own buttons; each shows only while its product is promoted. The reminders bring an offer
    back: the time machine after the offline bonus window closes, the starter pack every hour
    of play."""
    return node("Offers", rect((0, 1), (0, 1), (24, -284), (160, 360), (0, 1)),
                {"type": "Engine.UI.VerticalLayoutGroup", "spacing": 16,
                 "childForceExpandWidth": False, "childForceExpandHeight": False,
                 "childControlWidth": False, "childControlHeight": False},
                children=[
                    offer_button("Starter", "idletower.starter", "Sprites/Boosts/IncomeRate",
                                 "Offer_Button"),
                    offer_button("TimeMachine", "idletower.timemachine",
                                 "Sprites/Boosts/TimeMachine", "Offer_Button"),
                    reminder("OfferReminder", 2, 3600, "../TimeMachine"),
                    reminder("StarterReminder", 1, 3600, "../Starter"),
                ])


def place_in_game_scene(tree):
    path = pathlib.Path("content/scenes/Game.json")
    scene = json.loads(path.read_text())
    ui = next(o for o in scene["objects"] if o["name"] == "UI")
    children = ui["children"]
    names = [c["name"] for c in children]
    if "Offers" in names:
        children[names.index("Offers")] = tree
    else:
        # Above the game view and the header, below the menu and the overlays.
        children.insert(names.index("Menu"), tree)
    path.write_text(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")


def write(path, tree):
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(tree, indent=1, ensure_ascii=False) + "\n")


def main():
    modals = pathlib.Path("content/resources/UI/Modals")
    write(modals / "ProgressVariant.json", progress_variant())
    write(modals / "ProgressConflictModal.json", progress_conflict_modal())
    write(modals / "ShopModal.json", shop_modal())
    write(modals / "SpecialOfferModal.json", starter_offer())
    write("content/resources/UI/Offers/OfferLine.json", offer_line())
    write("content/resources/UI/Offers/TimeMachineOffer.json", time_machine_offer())
    place_in_game_scene(offers())


if __name__ == "__main__":
    main()
