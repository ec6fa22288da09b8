#!/usr/bin/env python3
"""Writes the spline meshes demo scene, assets/scenes/SplineMeshes.json, and its materials.

  a tube along a forked network of three branches meeting at one node,
  a hollow wall (Shell) raised from a closed oval,
  a walled cap (CapAndBody) on a closed star outline, its wall bent by a profile curve,
  sliders for the tube's radius and segments and the extrusions' height, rings and curve power.

Every node can be dragged with the mouse or a finger (F1 shows the handles); the meshes along it
rebuild as it moves. Built from the element helpers of make_levels.py. Run it again after
changing anything here; the JSON file is what the game loads (--scene scenes/SplineMeshes.json).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_levels import Scene, asset, catmull_rom_nodes, image, mesh, rect, ref, rgba, stretch, text, write  # noqa: E402

PIPE_MAT = "materials/DemoPipe.json"
SHELL_MAT = "materials/DemoShell.json"
STAR_MAT = "materials/DemoStar.json"
FLOOR_MAT = "materials/DemoFloor.json"

PIPE_Y = 0.45      # the tube's centre line above the floor
KAPPA = 0.5523     # handle length of a quarter ellipse, as a fraction of its radius


def node_objects(scene, spline, position, handle):
    """A node "p" under the spline object with handles "p1", "p2" (offsets -handle, +handle)."""
    pid = scene.add("p", spline, position)
    p1 = scene.add("p1", pid, [-h for h in handle])
    p2 = scene.add("p2", pid, handle)
    return pid, p1, p2


def node_entry(objs, keys, kind="Smooth"):
    pid, p1, p2 = objs
    return {"Point": ref(pid), "Point1": ref(p1), "Point2": ref(p2),
            "SharedNodeData": {"_Type": kind, "ConnectedBranches": keys, "Speed": 100, "Scale": 1}}


def bendara(spline, branches, smoothness=20):
    """The Bendara component: branches as (key, node entries, closed)."""
    values = []
    for _, entries, closed in branches:
        v = {"Nodes": entries}
        if closed:
            v["Close"] = True
        values.append(v)
    return {"type": "Bendara", "BendaraData": {
        "Bendara": ref(spline, "Bendara"),
        "SplineSettings": {"Smoothness": smoothness, "NodeMarkers": "On", "NodeMarkersSize": 0.18},
        "Keys": [k for k, _, _ in branches], "Values": values}}


def holder(scene, spline, material):
    return scene.add("MeshHolder", spline, components=[
        {"type": "MeshFilter"}, {"type": "MeshRenderer", "materials": [asset(material)]}])


def mesh_refs(h, material):
    return {"MeshHolder": ref(h), "Mesh": ref(h, "MeshFilter"), "MeshRenderer": ref(h, "MeshRenderer"),
            "Material": asset(material)}


def add_pipes(scene):
    """Three branches from one junction: a Y of pipes on the left. Handles as in make_levels.py
    (Catmull-Rom through the points); the junction's handle points up the stem of the Y."""
    spline = scene.add("Pipes", None, [-2.6, 0, 0.4])
    stem = [[-0.4, PIPE_Y, -4.4], [0.3, PIPE_Y, -2.1], [0, PIPE_Y, 0]]
    left = [[0, PIPE_Y, 0], [-1.3, PIPE_Y, 2.0], [-3.0, PIPE_Y, 3.2]]
    right = [[0, PIPE_Y, 0], [1.4, PIPE_Y, 2.1], [3.1, PIPE_Y, 3.4]]
    junction_handle = [0, 0, 0.9]
    j = node_objects(scene, spline, stem[-1], junction_handle)
    keys = [0, 1, 2]
    branches = []
    for key, points in enumerate((stem, left, right)):
        entries = []
        for i, (p, m) in enumerate(catmull_rom_nodes(points)):
            at_junction = (key == 0 and i == len(points) - 1) or (key > 0 and i == 0)
            entries.append(node_entry(j, keys) if at_junction else node_entry(node_objects(scene, spline, p, m), [key]))
        branches.append((key, entries, False))
    h = holder(scene, spline, PIPE_MAT)
    tube = dict({"type": "TubeMesh", "Radius": 0.3, "Segments": 10, "AssetName": "Pipes"}, **mesh_refs(h, PIPE_MAT))
    scene.objects[spline - 1]["components"] = [bendara(spline, branches), tube]
    return spline


def ellipse_nodes(scene, spline, rx, rz, y=0.0):
    """Four nodes round an ellipse, clockwise seen from above (the winding caps are cut for)."""
    entries = []
    for deg in (90, 0, -90, 180):
        t = math.radians(deg)
        p = [rx * math.cos(t), y, rz * math.sin(t)]
        m = [KAPPA * rx * math.sin(t), 0, -KAPPA * rz * math.cos(t)]
        entries.append(node_entry(node_objects(scene, spline, p, m), [0]))
    return entries


def add_oval(scene):
    """A hollow wall round a closed oval."""
    spline = scene.add("Oval", None, [3.4, 0, -1.6])
    entries = ellipse_nodes(scene, spline, 2.3, 1.5)
    h = holder(scene, spline, SHELL_MAT)
    shell = dict({"type": "Extrude", "ExtrudeParts": "Shell", "Height": 0.9, "Rings": 2, "Radius": 0.22,
                  "AssetName": "OvalWall"}, **mesh_refs(h, SHELL_MAT))
    scene.objects[spline - 1]["components"] = [bendara(spline, [(0, entries, True)]), shell,
                                               {"type": "RebuildOnResample"}]
    return spline, scene.objects[spline - 1]["components"]


def add_star(scene):
    """A five-pointed star: straight edges (Free nodes), a cap on a wall that bulges halfway up."""
    spline = scene.add("Star", None, [3.4, 0, 3.4])
    entries = []
    for i in range(10):
        t = math.radians(90 - 36 * i)  # clockwise from above
        r = 1.9 if i % 2 == 0 else 0.85
        entries.append(node_entry(node_objects(scene, spline, [r * math.cos(t), 0, r * math.sin(t)], [0, 0, 0]),
                                  [0], "Free"))
    h = holder(scene, spline, STAR_MAT)
    profile = {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.35}, {"time": 1, "value": -0.15}],
               "tangents": 1}
    star = dict({"type": "Extrude", "ExtrudeParts": "CapAndBody", "Height": 0.9, "Rings": 2,
                 "AnimationCurve": profile, "CurvePower": 1, "AssetName": "Star"}, **mesh_refs(h, STAR_MAT))
    scene.objects[spline - 1]["components"] = [bendara(spline, [(0, entries, True)]), star,
                                               {"type": "RebuildOnResample"}]
    return spline


def slider(scene, parent, y, label, lo, hi, value, method, controller, whole=False):
    """A caption above a slider; returns the caption's object id."""
    cap = scene.add(label, parent, components=[
        rect((0, 1), (1, 1), (0.5, 1), (-48, 36), (0, y)), text(label, 28, rgba("#C9D1F0"), align="MiddleLeft")])
    s = scene.add(label + " Slider", parent)
    track = scene.add("Track", s, components=[rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 14), (0, 0)),
                                              image(rgba("#3A4160"), "RoundedRect", True, 0.25)])
    t = (value - lo) / (hi - lo)
    fill = scene.add("Fill", track, components=[rect((0, 0), (t, 1), (0.5, 0.5), (0, 0), (0, 0)),
                                               image(rgba("#FF8C42"), "RoundedRect", corner=0.25)])
    handle = scene.add("Handle", s, components=[rect((t, 0.5), (t, 0.5), (0.5, 0.5), (48, 48), (0, 0)),
                                                dict(image(rgba("#FFFFFF"), "Circle"), raycastTarget=True)])
    scene.objects[s - 1]["components"] = [
        rect((0, 1), (1, 1), (0.5, 1), (-80, 52), (0, y - 38)),
        {"type": "Slider", "minValue": lo, "maxValue": hi, "wholeNumbers": whole, "value": value,
         "fillRect": ref(fill, "RectTransform"), "handleRect": ref(handle, "RectTransform"),
         "targetGraphic": ref(handle, "Image"),
         "onValueChanged": [{"target": ref(controller, "SplineMeshesController"), "method": method}]}]
    return cap


def build():
    scene = Scene("SplineMeshes")
    scene.render = {"ambientLight": [0.38, 0.4, 0.48, 1], "fog": True, "fogColor": rgba("#1B2236"),
                    "fogMode": "Linear", "fogStartDistance": 22, "fogEndDistance": 60}
    controller = scene.add("Demo")
    scene.add("Main Camera", None, [-0.9, 11.8, -9.8], [52, 0, 0], tag="MainCamera", components=[
        {"type": "Camera", "fieldOfView": 46, "nearClipPlane": 0.3, "farClipPlane": 200,
         "backgroundColor": "#1B2236", "clearFlags": 0},
        # The three shapes kept in view: above the controls in portrait, beside them in landscape.
        {"type": "FramingCamera", "points": [[x, y, z] for x in (-6.4, 6.2) for y in (0, 1.2) for z in (-4.8, 5.6)],
         "portraitArea": [0.03, 0.36, 0.94, 0.56], "landscapeArea": [0.29, 0.04, 0.69, 0.82]}])
    scene.add("Sun", None, None, [55, -30, 0], components=[{"type": "Light", "color": "#FFF4E0", "intensity": 1.1}])
    mesh(scene, "Floor", None, "Quad", FLOOR_MAT, [0, 0, 8], [90, 0, 0], [80, 80, 1])

    pipes = add_pipes(scene)
    oval, _ = add_oval(scene)
    star = add_star(scene)

    canvas = scene.add("Canvas", components=[
        {"type": "RectTransform"}, {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0.5}])
    bar = scene.add("Title Bar", canvas, components=[rect((0, 1), (1, 1), (0.5, 1), (-40, 90), (0, -20)),
                                                     image("#0C1020D0", "RoundedRect", corner=0.8)])
    scene.add("Title", bar, components=[stretch(), text("Spline meshes", 44, rgba("#F2F4FF"), bold=True)])
    panel = scene.add("Controls", canvas, components=[rect((0, 0), (0, 0), (0, 0), (500, 620), (20, 20)),
                                                      image("#141A2ED9", "RoundedRect", True)])  # takes presses
    labels = {}
    rows = [("Radius", 0.05, 0.8, 0.3, "SetRadius", False), ("Segments", 3, 24, 10, "SetSegments", True),
            ("Height", 0.2, 3, 0.9, "SetHeight", False), ("Rings", 0, 12, 2, "SetRings", True),
            ("Curve power", -2, 3, 1, "SetCurvePower", False)]
    for i, (label, lo, hi, value, method, whole) in enumerate(rows):
        labels[label] = slider(scene, panel, -24 - 104 * i, label, lo, hi, value, method, controller, whole)
    scene.add("Hint", panel, components=[rect((0, 0), (1, 0), (0.5, 0), (-48, 60), (0, 12)),
                                         text("Drag a node to bend the meshes. F1 shows the handles.", 22,
                                              rgba("#8E98BF"), align="MiddleLeft")])

    scene.objects[controller - 1]["components"] = [
        {"type": "SplineMeshesController", "tube": ref(pipes, "TubeMesh"),
         "extrusions": [ref(oval, "Extrude"), ref(star, "Extrude")],
         "radiusLabel": ref(labels["Radius"], "Text"), "segmentsLabel": ref(labels["Segments"], "Text"),
         "heightLabel": ref(labels["Height"], "Text"), "ringsLabel": ref(labels["Rings"], "Text"),
         "curvePowerLabel": ref(labels["Curve power"], "Text")},
        {"type": "SplineNodeDragger"}]
    return scene


def main():
    write("scenes/SplineMeshes.json", build().json())
    for name, color, emission in (("DemoPipe", "#2A9D8F", "#041412"), ("DemoShell", "#F2B36B", "#2A1604"),
                                  ("DemoStar", "#E8505B", "#2A0608"), ("DemoFloor", "#2E3A59", "#000000")):
        write("materials/%s.json" % name, {"name": name, "shader": "Lit",
                                           "colors": {"_Color": rgba(color), "_EmissionColor": rgba(emission)}})


if __name__ == "__main__":
    main()
