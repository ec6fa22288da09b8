#!/usr/bin/env python3
"""Writes assets/scenes/GlyphSandbox.json: draw any of the game's glyphs, switch the matching
method, see what is recognised, record new glyphs (Ctrl+S with --record-to).

Laid out for both orientations (OrientationLayout), on a canvas scaled by the screen's short
side: in portrait the controls at the top, the drawing panel in the middle and the game's glyphs
below it; in landscape the panel at the left and the controls over the glyphs at the right.
Light text on a dark background, dark ink on the light drawing panel.

Run it again after changing anything here; the JSON file is what the game loads.
"""
import json
import os

# GLYPHROLL_CONTENT_DIR: another assets folder to write into (the content drift test uses one).
ROOT = os.path.normpath(os.environ.get("GLYPHROLL_CONTENT_DIR") or
                        os.path.join(os.path.dirname(__file__), "..", "assets"))

BACKGROUND = [0.08, 0.1, 0.16, 1]
PANEL = [0.95, 0.96, 0.99, 1]
INK = [0.13, 0.17, 0.3, 1]
MORPH = [0.1, 0.55, 0.3, 1]
TEXT = [0.93, 0.95, 1, 1]
DIM = [0.62, 0.66, 0.78, 1]
RESULT = [0.55, 0.95, 0.65, 1]
BUTTON = [0.24, 0.3, 0.48, 1]
GLYPHS = ["Alpha", "Beta", "Delta", "Epsilon", "GammaAlt", "Glyph_Horizontal", "Glyph_Less", "Glyph_More",
          "Glyph_Omega", "Glyph_SadSm", "Glyph_Sgm", "Glyph_Smiley", "Glyph_Vertical", "MGlyph", "MGlyph2",
          "Sigma", "WGlyph"]
METHODS = ["DTW squared distance", "DTW with memory cost", "Squared distance", "Squared memory", "Legendre",
           "Legendre-Sobolev"]


def rect(anchor=(0.5, 0.5), pivot=None, size=(100, 100), pos=(0, 0), anchor_max=None):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": list(pivot or anchor),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def transform(r):
    return dict({"type": "RectTransform"}, **r)


def oriented(portrait, landscape):
    return [transform(portrait), {"type": "OrientationLayout", "portrait": portrait, "landscape": landscape}]


def text(s, size, color, raycast=False, bold=False):
    c = {"type": "Text", "color": color, "raycastTarget": raycast, "text": s, "fontSize": size,
         "alignment": "MiddleCenter"}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def rounded(color):
    return {"type": "Image", "color": color, "raycastTarget": False, "shape": "RoundedRect", "imageType": "Sliced"}


def stroke(color, width, raycast=False):
    return {"type": "CapStretchStrokeGraphic", "color": color, "raycastTarget": raycast,
            "material": {"asset": "builtin/StrokeBrush"}, "relativeWidth": width}


def obj(oid, name, parent, components):
    o = {"id": oid, "name": name}
    if parent is not None:
        o["parent"] = parent
    o["components"] = components
    return o


def main():
    objects = [obj(1, "Canvas", None, [
        {"type": "RectTransform"}, {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1080],
         "screenMatchMode": "Expand"}])]
    objects.append(obj(2, "Background", 1, [transform(rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), (1, 1))),
                                             {"type": "Image", "color": BACKGROUND, "raycastTarget": False}]))

    # The drawing panel: a light card the ink shows on.
    objects.append(obj(8, "DrawPanelCard", 1, oriented(rect((0.5, 0.5), None, (820, 820), (0, 60)),
                                                        rect((0, 0.5), None, (940, 940), (70, 0)))
                       + [rounded(PANEL)]))
    objects.append(obj(3, "DrawPanel", 8, [
        transform(rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), (1, 1))), stroke([1, 1, 1, 0], 0.02, raycast=True),
        {"type": "GlyphDrawInput", "targetGlyphSet": {"asset": "glyphsets/All.json"}, "normalizedGlyphSize": 0.8,
         "sampleDistance": 0.05, "overrideThreshold": False, "threshold": 0.09,
         "matchingMethod": "SqrDistanceDTWMatchingMethod", "generator": "LegendreSeries", "alpha": 0.5, "sf": 1,
         "OnGlyphCast": [{"target": {"ref": 20, "component": "SampleListener"}, "method": "GlyphCastResult"}]}]))
    objects[-1]["components"][1]["type"] = "RepeatStrokeGraphic"
    inner = rect((0.1, 0.1), (0.5, 0.5), (0, 0), (0, 0), (0.9, 0.9))
    objects.append(obj(4, "DrawnGlyph", 3, [transform(inner), stroke(INK, 0.02)]))
    objects.append(obj(5, "DrawnStroke", 3, [transform(inner), stroke(INK, 0.02)]))
    objects.append(obj(6, "Morph", 3, [transform(inner), stroke(MORPH, 0.025)]))
    objects.append(obj(7, "PanelHint", 3, [transform(rect((0.5, 0), None, (800, 44), (0, 24))),
                                           text("Draw here with the mouse or a finger", 30, [0.42, 0.45, 0.55, 1])]))

    # The controls: what was recognised, the method, judge again, the recorder's word.
    objects.append(obj(9, "Controls", 1, oriented(rect((0.5, 1), None, (1000, 440), (0, -30)),
                                                   rect((1, 1), None, (800, 440), (-60, -40)))))
    objects.append(obj(11, "Title", 9, [transform(rect((0.5, 1), None, (900, 70), (0, 0))),
                                        text("Glyph sandbox", 52, TEXT, bold=True)]))
    objects.append(obj(12, "Result", 9, [transform(rect((0.5, 1), None, (900, 80), (0, -80))),
                                         text("Draw a glyph", 56, RESULT, bold=True)]))
    objects.append(obj(14, "MethodBack", 9, [transform(rect((0.5, 1), None, (620, 84), (0, -185))), rounded(BUTTON)]))
    objects.append(obj(13, "MethodDropdown", 9, [
        transform(rect((0.5, 1), None, (620, 84), (0, -185))), text(METHODS[0], 36, TEXT, raycast=True),
        {"type": "Dropdown", "targetGraphic": {"ref": 13, "component": "Text"}, "options": [{"text": m} for m in METHODS],
         "value": 0, "captionText": {"ref": 13, "component": "Text"}, "itemHeight": 64,
         "onValueChanged": [{"target": {"ref": 21, "component": "GlyphSandbox"}, "method": "SelectMethod"}]}]))
    objects.append(obj(16, "RecastBack", 9, [transform(rect((0.5, 1), None, (620, 84), (0, -290))), rounded(BUTTON)]))
    objects.append(obj(15, "RecastButton", 9, [
        transform(rect((0.5, 1), None, (620, 84), (0, -290))), text("Judge the last drawing again", 36, TEXT, raycast=True),
        {"type": "Button", "targetGraphic": {"ref": 15, "component": "Text"},
         "onClick": [{"target": {"ref": 21, "component": "GlyphSandbox"}, "method": "Recast"}]}]))
    objects.append(obj(17, "RecorderStatus", 9, [transform(rect((0.5, 1), None, (900, 44), (0, -395))),
                                                 text("", 28, DIM)]))
    objects.append(obj(10, "Drawer", None, [{
        "type": "SampleGlyphDrawer", "glyphInput": {"ref": 3, "component": "GlyphDrawInput"},
        "targetGlyphGraphic": {"ref": 6, "component": "CapStretchStrokeGraphic"},
        "currentGlyphGraphic": {"ref": 4, "component": "CapStretchStrokeGraphic"},
        "currentStrokeGraphic": {"ref": 5, "component": "CapStretchStrokeGraphic"},
        "drawMaterial": {"asset": "builtin/StrokeBrush"}, "morphMaterial": {"asset": "builtin/StrokeBrush"},
        "morph": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}], "tangents": "Smooth"},
        "morphDuration": 1, "fadeOutDuration": 0.5}]))
    objects.append(obj(20, "ResultListener", None, [{"type": "SampleListener", "result": {"ref": 12, "component": "Text"}}]))
    objects.append(obj(21, "Sandbox", None, [
        {"type": "GlyphSandbox", "glyphInput": {"ref": 3, "component": "GlyphDrawInput"}},
        {"type": "GlyphRecorder", "glyphInput": {"ref": 3, "component": "GlyphDrawInput"},
         "status": {"ref": 17, "component": "Text"}, "glyphName": "NewGlyph"}]))

    # The game's glyphs, six to a row.
    objects.append(obj(30, "GlyphSet", 1, oriented(rect((0.5, 0), None, (1000, 480), (0, 20)),
                                                   rect((1, 0), None, (800, 440), (-60, 40)))))
    objects.append(obj(29, "GlyphSetLabel", 30, [transform(rect((0.5, 1), None, (800, 44), (0, 0))),
                                                 text("The glyphs to draw", 30, DIM)]))
    cols, cell = 6, 124
    for i, name in enumerate(GLYPHS):
        row, col = divmod(i, cols)
        x = (col - (cols - 1) / 2) * (cell + 8)
        y = -70 - row * (cell + 8) - cell / 2 + 12
        objects.append(obj(31 + i, name, 30, [transform(rect((0.5, 1), None, (cell - 28, cell - 28), (x, y))),
                                              stroke([0.8, 0.84, 0.95, 1], 0.05),
                                              {"type": "GlyphDisplay", "_glyph": {"asset": "glyphs/%s.json" % name}}]))

    with open(os.path.join(ROOT, "scenes", "GlyphSandbox.json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump({"name": "GlyphSandbox", "objects": objects}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
