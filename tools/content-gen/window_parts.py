"""The parts the window generators build their templates from: colours, rectangles, texts,
buttons and the window canvas with its dim and its shared show and hide clips."""

PANEL = {"asset": "Sprites/UI/RoundedPanel"}
PILL = {"asset": "Sprites/UI/Pill"}
RING = {"asset": "Sprites/UI/Ring"}
CREAM = {"r": 0.98, "g": 0.95, "b": 0.88, "a": 1}
PAPER = {"r": 1, "g": 0.99, "b": 0.96, "a": 1}
INK = {"r": 0.22, "g": 0.2, "b": 0.26, "a": 1}
MINOR = {"r": 0.5, "g": 0.47, "b": 0.45, "a": 1}
WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
GREEN = {"r": 0.3, "g": 0.69, "b": 0.31, "a": 1}
BLUE = {"r": 0.2, "g": 0.52, "b": 0.95, "a": 1}
PURPLE = {"r": 0.56, "g": 0.33, "b": 0.86, "a": 1}
GREY = {"r": 0.62, "g": 0.6, "b": 0.57, "a": 1}
GOLD = {"r": 1, "g": 0.76, "b": 0.1, "a": 1}
INCOME = {"r": 0.3, "g": 0.55, "b": 0.25, "a": 1}
DIM = {"r": 0.08, "g": 0.1, "b": 0.16, "a": 0.72}
CLEAR = {"r": 1, "g": 1, "b": 1, "a": 0}

MIDDLE, LEFT, RIGHT, TOP = 4, 3, 5, 1


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "Engine.UI.RectTransform",
            "anchorMin": {"x": anchor_min[0], "y": anchor_min[1]},
            "anchorMax": {"x": anchor_max[0], "y": anchor_max[1]},
            "anchoredPosition": {"x": pos[0], "y": pos[1]},
            "sizeDelta": {"x": size[0], "y": size[1]},
            "pivot": {"x": pivot[0], "y": pivot[1]}}


def fill(inset=0):
    return rect((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def at(anchor, pos, size, pivot=None):
    return rect(anchor, anchor, pos, size, pivot or anchor)


def node(name, transform, *components, children=(), active=True):
    tree = {"name": name, "components": [transform] + list(components),
            "children": list(children)}
    if not active:
        tree["active"] = False
    return tree


def image(color, sprite=None, sliced=False, raycast=False, preserve=False):
    component = {"type": "Engine.UI.Image", "color": color, "raycastTarget": raycast}
    if sprite:
        component["sprite"] = sprite
    if sliced:
        component.update({"imageType": 1, "pixelsPerUnitMultiplier": 0.5})
    if preserve:
        component["preserveAspect"] = True
    return component


def label(size, color, align=MIDDLE, bold=False, content="", fit=False):
    component = {"type": "Engine.UI.Text", "text": content, "fontSize": size, "color": color,
                 "alignment": align, "raycastTarget": False, "fontStyle": 1 if bold else 0}
    if fit:
        component.update({"resizeTextForBestFit": True, "resizeTextMinSize": size // 2,
                          "resizeTextMaxSize": size})
    return component


def localized(key, letters=0):
    return {"type": "Tolvenex.LocalizeText", "Id": key, "letters": letters}


def text(name, transform, size, color, key=None, align=MIDDLE, bold=False, fit=False,
         letters=0, content=""):
    components = [label(size, color, align, bold, content, fit)]
    if key is not None:
        components.append(localized(key, letters))
    return node(name, transform, *components)


def icon(name, transform, sprite, color=WHITE):
    return node(name, transform, image(color, {"asset": sprite}, preserve=True))


def shadow(distance=-6, alpha=0.25):
    return {"type": "Engine.UI.Shadow", "effectColor": {"r": 0, "g": 0, "b": 0, "a": alpha},
            "effectDistance": {"x": 0, "y": distance}}


def button(name, transform, color, children=(), on_click=None, active=True):
    click = {"type": "Engine.UI.Button", "targetGraphic": {"ref": "."}}
    if on_click:
        click["onClick"] = [{"target": {"ref": on_click[0]}, "method": on_click[1]}]
    return node(name, transform, image(color, PANEL, sliced=True, raycast=True), click, shadow(),
                children=children, active=active)


def close_button(target):
    return node("Close", at((1, 1), (-26, -26), (104, 104), (1, 1)),
                image({"r": 0.86, "g": 0.4, "b": 0.36, "a": 1}, RING, raycast=True),
                {"type": "Engine.UI.Button", "targetGraphic": {"ref": "."},
                 "onClick": [{"target": {"ref": target}, "method": "Hide"}]},
                shadow(-4),
                children=[icon("Icon", fill(22), "Sprites/UI/Chrome/Close")])


def window(name, behaviour, panel_size, panel_children, tint=CREAM):
    """A window canvas: a dim backdrop that takes the touches beside the panel, and the panel,
    which the clips scale in and out."""
    panel = node("Panel", at((0.5, 0.5), (0, 0), panel_size),
                 image(tint, PANEL, sliced=True, raycast=True), shadow(-12, 0.3),
                 children=panel_children)
    return window_canvas(name, behaviour, [node("Dim", fill(), image(DIM, raycast=True)), panel])


def window_canvas(name, behaviour, children):
    """The canvas of a window above everything, with its group for fading and its show and hide
    clips, holding `children`."""
    return {"name": name,
            "components": [fill(),
                           {"type": "Engine.UI.Canvas", "sortingOrder": 1000},
                           {"type": "Engine.UI.CanvasScaler", "uiScaleMode": 1,
                            "referenceResolution": {"x": 1080, "y": 1920},
                            "matchWidthOrHeight": 0.5},
                           {"type": "Engine.UI.GraphicRaycaster"},
                           {"type": "Engine.UI.CanvasGroup"},
                           {"type": "Engine.Animation", "playAutomatically": False,
                            "animations": [{"asset": "Animations/UI/ModalShow"},
                                           {"asset": "Animations/UI/ModalHide"}]},
                           behaviour],
            "children": children}
