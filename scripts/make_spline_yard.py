#!/usr/bin/env python3
"""Writes assets/scenes/SplineYard.json, the demo of followers and trains (glyphroll --scene).

What is in the yard, as the camera sees it (it frames the whole yard in either orientation):
  - at the left, the OvalShape sample: a closed oval built at start, a follower going round it;
  - below it, the JumpToSpline character: walk it with the arrow keys (up to walk, left/right to
    turn) into the gate and it rides the gate path, getting off at its end;
  - at the right, the ground with an obstacle: a projected follower runs round a loop on the ground, stops in
    front of the obstacle and lights the lamp (its IDLEEvent); the panel on the right drives the
    ground's followers (FollowerEventMethods: select, move/stop, speed, go to branch 1);
  - across the top, the APITest sample: a network forking at n2 and joining at n4, with a random follower and a
    keyboard train (up/down drive it, left/right choose at the fork); the on-screen arrow keys
    (KeyboardUI) show the keys and work as touch keys.
Splines built by the samples at start show as sleepers (TrackSleepers); the scene's own splines
are written as Bendara data with node objects, like the level tracks.

  scripts/make_spline_yard.py     write the scene
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_levels import Scene, asset, compact, image, r4, rect, ref, stretch, text, write  # noqa: E402

GROUND_LAYER = 8
CUBE, SPHERE, CYLINDER = "builtin/Cube", "builtin/Sphere", "builtin/Cylinder"
# Where the samples build their splines: the network across the top, the oval at the left, the
# ground at the right and the gate path below the oval; the yard's box is what the camera frames.
NETWORK, OVAL = [0, 0, 22], [-6, 0, -2]
YARD_X, YARD_Z = (-21, 84), (-47, 33)


def shape(scene, name, parent, mesh, material, position=None, rotation=None, scale=None, active=True,
          extra=None):
    comps = [{"type": "MeshFilter", "mesh": asset(mesh)},
             {"type": "MeshRenderer", "materials": [asset(material)]}]
    return scene.add(name, parent, position, rotation, scale, comps + (extra or []), active=active)


def material(name, color, emission=(0, 0, 0)):
    write("materials/%s.json" % name, {"name": name, "shader": "Lit",
                                       "colors": {"_Color": list(color) + [1.0],
                                                  "_EmissionColor": list(emission) + [1.0]}})
    return "materials/%s.json" % name


def spline(scene, name, position, branches, settings=None):
    """A scene spline: `branches` is a list of (nodes, closed), nodes as (local point, handle)."""
    sid = scene.add(name, None, position)
    values = []
    for key, (nodes, closed) in enumerate(branches):
        entries = []
        for p, h, kind in nodes:
            pid = scene.add("p", sid, p)
            p1 = scene.add("p1", pid, [-h[0], -h[1], -h[2]])
            p2 = scene.add("p2", pid, h)
            entries.append({"Point": ref(pid), "Point1": ref(p1), "Point2": ref(p2),
                            "SharedNodeData": {"_Type": kind, "ConnectedBranches": [key], "Speed": 100,
                                               "Scale": 1}})
        values.append({"Nodes": entries, "Close": closed})
    data = {"Bendara": ref(sid, "Bendara"), "SplineSettings": dict({"Smoothness": 16}, **(settings or {})),
            "Keys": list(range(len(branches))), "Values": values}
    scene.objects[sid - 1]["components"] = [{"type": "Bendara", "BendaraData": data}]
    return sid


def follower(go, branch=0, speed=2.5, **fields):
    f = {"FollowerGO": ref(go), "_BranchKey": branch, "Speed": speed}
    f.update(fields)
    return f


def sleepers(sid, mat):
    return {"type": "TrackSleepers", "spline": ref(sid, "Bendara"), "mesh": asset(CUBE), "material": asset(mat)}


def character(scene, position, skin, cloth):
    """A little walker: body, head, two arms and two legs pivoting at the hips and shoulders."""
    root = scene.add("Walker", None, position, scale=[3.2, 3.2, 3.2])
    body = scene.add("Body", root)
    shape(scene, "Torso", body, CUBE, cloth, [0, 1.25, 0], scale=[0.6, 0.8, 0.35])
    shape(scene, "Head", body, SPHERE, skin, [0, 1.9, 0], scale=[0.45, 0.45, 0.45])
    limbs = {}
    for side, x in (("Left", -1), ("Right", 1)):
        leg = scene.add(side + "Leg", body, [0.17 * x, 0.85, 0])
        shape(scene, "Shin", leg, CUBE, cloth, [0, -0.42, 0], scale=[0.2, 0.85, 0.22])
        arm = scene.add(side + "Arm", body, [0.4 * x, 1.58, 0])
        shape(scene, "Sleeve", arm, CUBE, skin, [0, -0.35, 0], scale=[0.16, 0.7, 0.16])
        limbs[side] = (leg, arm)
    return root, body, limbs


def key_image(scene, parent, name, pos, arrow):
    key = scene.add(name, parent, components=[
        rect((0, 0), (0, 0), (0.5, 0.5), (120, 120), pos), image([1, 1, 1, 0.85], "RoundedRect", raycast=True)])
    scene.add("Arrow", key, components=[stretch(), text(arrow, 64, (0.1, 0.12, 0.2, 1), bold=True)])
    return key


def button(scene, parent, label, y, color, target, method, argument=None):
    wire = {"target": ref(target, "FollowerEventMethods"), "method": method}
    if argument is not None:
        wire["argument"] = argument
    b = scene.add(label + " Button", parent, components=[
        rect((0, 1), (1, 1), (0.5, 1), (-48, 72), (0, y)), image(color, "RoundedRect", raycast=True, corner=0.66),
        {"type": "Button", "onClick": [wire]}])
    scene.add("Label", b, components=[stretch(), text(label, 30, bold=True)])
    return b


def build():
    scene = Scene("Spline Yard")
    scene.render = {"ambientLight": [0.42, 0.44, 0.5, 1], "fog": True, "fogColor": [0.72, 0.8, 0.88, 1],
                    "fogMode": "Linear", "fogStartDistance": 320, "fogEndDistance": 640}
    # The yard kept in view: beside the panel and above the keys in landscape, between the panel
    # and the keys in portrait.
    scene.add("Main Camera", None, [30, 90, -80], [50, 0, 0], tag="MainCamera", components=[
        {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 1, "farClipPlane": 900, "backgroundColor": "#B8CCE0",
         "clearFlags": 0},
        {"type": "FramingCamera", "points": [[x, y, z] for x in YARD_X for y in (0, 6) for z in YARD_Z],
         "portraitArea": [0.02, 0.17, 0.96, 0.47], "landscapeArea": [0.01, 0.02, 0.76, 0.88]}])
    scene.add("Sun", None, None, [55, -30, 0], components=[{"type": "Light", "color": "#FFF6E8", "intensity": 1.05}])

    grass = material("YardGrass", (0.36, 0.55, 0.32))
    gravel = material("YardGravel", (0.62, 0.58, 0.52))
    wood = material("YardSleeper", (0.42, 0.3, 0.2))
    red = material("YardRed", (0.9, 0.25, 0.2))
    blue = material("YardBlue", (0.2, 0.42, 0.85))
    yellow = material("YardYellow", (0.95, 0.78, 0.2))
    green = material("YardGreen", (0.2, 0.75, 0.45))
    stone = material("YardStone", (0.5, 0.48, 0.46))
    skin = material("YardSkin", (0.93, 0.75, 0.6))
    lamp_on = material("YardLampOn", (1.0, 0.9, 0.4), (1.0, 0.75, 0.2))
    lamp_off = material("YardLampOff", (0.3, 0.3, 0.32))

    shape(scene, "Field", None, CUBE, grass, [30, -0.6, 60], scale=[700, 1, 500])

    # The OvalShape sample and its rider.
    oval_rider = shape(scene, "Oval Rider", None, SPHERE, yellow, OVAL, scale=[4, 4, 4])
    scene.add("Oval", components=[{"type": "OvalShape", "Origin": OVAL, "Radius": 12, "Power": 12,
                                   "Follower": ref(oval_rider), "FollowerSpeed": 10,
                                   "TrackMesh": asset(CUBE), "TrackMaterial": asset(wood)}])

    # The APITest network: a random follower and a keyboard train of three wagons.
    rider = shape(scene, "Network Rider", None, SPHERE, red, NETWORK, scale=[4.2, 4.2, 4.2])
    wagons = [shape(scene, "Wagon %d" % (i + 1), None, CUBE, blue if i < 2 else yellow, NETWORK,
                    scale=[3.2, 2.8, 5]) for i in range(3)]

    # The ground with its loop (branch 0, closed) and a straight line (branch 1), a projected
    # follower that runs on the ground and stops at the obstacle, and a second follower.
    gx, gz = 50, -6
    shape(scene, "Ground", None, CUBE, gravel, [gx, -0.5, gz], scale=[66, 1, 28],
          extra=[{"type": "BoxCollider"}])
    scene.objects[-1]["layer"] = GROUND_LAYER
    loop = [([gx - 20, 3, gz - 7], [8, 0, 0], "Smooth"), ([gx + 20, 3, gz - 7], [8, 0, 0], "Smooth"),
            ([gx + 20, 3, gz + 7], [-8, 0, 0], "Smooth"), ([gx - 20, 3, gz + 7], [-8, 0, 0], "Smooth")]
    line = [([gx - 24, 3, gz + 11], [6, 0, 0], "Smooth"), ([gx + 24, 3, gz + 11], [6, 0, 0], "Smooth")]
    scout = scene.add("Scout", None, [gx, 0, gz])
    shape(scene, "Body", scout, CUBE, green, [0, 0.9, 0], scale=[2.6, 1.8, 3.6])
    rays = scene.add("Rays", scout, [0, 1, 1.6])
    runner = shape(scene, "Runner", None, SPHERE, red, [gx, 1, gz], scale=[3, 3, 3])
    obstacle = shape(scene, "Obstacle", None, CUBE, stone, [gx + 26, 1.5, gz], scale=[3, 3, 4],
                     extra=[{"type": "BoxCollider"}])
    scene.objects[obstacle - 1]["layer"] = GROUND_LAYER
    post = shape(scene, "Lamp Post", None, CYLINDER, lamp_off, [gx + 31, 3.5, gz - 3], scale=[0.6, 3.5, 0.6])
    shape(scene, "Lamp", None, SPHERE, lamp_off, [gx + 31, 7.6, gz - 3], scale=[2.6, 2.6, 2.6])
    light = shape(scene, "Lamp Light", None, SPHERE, lamp_on, [gx + 31, 7.6, gz - 3], scale=[3.6, 3.6, 3.6],
                  active=False)
    del post
    ground_spline = spline(scene, "Ground Spline", None, [(loop, True), (line, False)])
    scene.objects[ground_spline - 1]["components"] += [
        {"type": "SimpleFollowersClass", "Followers": [
            follower(scout, 0, 9, Projection="On", LayerMask=1 << GROUND_LAYER, RaysOrigin=ref(rays),
                     GroundRayLength=8, ObstacleRayLength=2.5, TimeToReachFullSpeed=1,
                     IDLEEvent=[{"target": ref(light), "method": "SetActive", "argument": True}],
                     OnMoveEvent=[{"target": ref(light), "method": "SetActive", "argument": False}]),
            follower(runner, 1, 7)]},
        sleepers(ground_spline, wood)]

    # The gate path and the walking character.
    jx, jz = -16, -44
    gate = scene.add("Gate", None, [jx, 0, jz + 6], scale=[2, 2, 2])
    shape(scene, "Gate Left", gate, CYLINDER, stone, [-2.2, 2, 0], scale=[0.6, 2, 0.6])
    shape(scene, "Gate Right", gate, CYLINDER, stone, [2.2, 2, 0], scale=[0.6, 2, 0.6])
    shape(scene, "Gate Top", gate, CUBE, stone, [0, 4.2, 0], scale=[5.4, 0.6, 0.8])
    path = [([jx, 0, jz + 6], [0, 0, 5], "Smooth"), ([jx + 6, 0, jz + 24], [5, 0, 5], "Smooth"),
            ([jx + 22, 0, jz + 30], [6, 0, 0], "Smooth")]
    gate_spline = spline(scene, "Gate Path", None, [(path, False)])
    scene.objects[gate_spline - 1]["components"] += [
        {"type": "SimpleFollowersClass", "Followers": [{"Animation": "Off", "Speed": 6}]},
        sleepers(gate_spline, wood)]
    walker, body, limbs = character(scene, [jx, 0, jz - 2], skin, blue)
    scene.objects[walker - 1]["components"] = [
        {"type": "CharacterAnimation", "body": ref(body), "leftLeg": ref(limbs["Left"][0]),
         "rightLeg": ref(limbs["Right"][0]), "leftArm": ref(limbs["Left"][1]), "rightArm": ref(limbs["Right"][1])},
        {"type": "JumpToSpline", "speed": 4, "In": ref(gate),
         "SimpleFollowersClass": ref(gate_spline, "SimpleFollowersClass")}]

    # Screen: title, the ground's follower controls on the right, the arrow keys on the left.
    canvas = scene.add("Canvas", components=[
        {"type": "RectTransform"}, {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080],
         "matchWidthOrHeight": 0.5}])
    bar = scene.add("Title Bar", canvas, components=[
        rect((0, 1), (1, 1), (0.5, 1), (-40, 80), (0, -16)), image([0.05, 0.07, 0.14, 0.8], "RoundedRect")])
    scene.add("Title", bar, components=[stretch(), text(
        "Spline yard \u2014 arrows drive the train (\u2190 \u2192 at the fork) and walk the character to the gate",
        30, bold=True)])

    methods = scene.add("Follower Controls")
    panel = scene.add("Controls", canvas, components=[
        rect((1, 1), (1, 1), (1, 1), (400, 548), (-24, -112)), image([0.05, 0.07, 0.14, 0.85], "RoundedRect")])
    scene.add("Header", panel, components=[
        rect((0, 1), (1, 1), (0.5, 1), (-48, 50), (0, -16)), text("Ground followers", 32, bold=True, align="MiddleLeft")])
    picker = scene.add("Follower Picker", panel, components=[
        rect((0, 1), (1, 1), (0.5, 1), (-48, 72), (0, -76)), image([0.93, 0.95, 1, 1], "RoundedRect", raycast=True),
        None])
    caption = scene.add("Caption", picker, components=[
        rect((0, 0), (1, 1), (0.5, 0.5), (-40, 0), (0, 0)), text("Scout", 30, (0.1, 0.12, 0.2, 1), align="MiddleLeft")])
    scene.objects[picker - 1]["components"][2] = {
        "type": "Dropdown", "options": [{"text": "Scout"}, {"text": "Runner"}], "value": 0,
        "captionText": ref(caption, "Text"), "itemHeight": 60,
        "onValueChanged": [{"target": ref(methods, "FollowerEventMethods"), "method": "SelectFollower"}]}
    button(scene, panel, "Move", -164, [0.25, 0.7, 0.4, 1], methods, "MoveStopFollower", True)
    button(scene, panel, "Stop", -248, [0.85, 0.3, 0.25, 1], methods, "MoveStopFollower", False)
    scene.add("Speed Label", panel, components=[
        rect((0, 1), (1, 1), (0.5, 1), (-48, 40), (0, -334)), text("Speed", 26, align="MiddleLeft")])
    slider = scene.add("Speed", panel)
    track = scene.add("Track", slider, components=[
        rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 14), (0, 0)), image([0.23, 0.25, 0.38, 1], "RoundedRect", corner=0.25)])
    fill = scene.add("Fill", track, components=[
        rect((0, 0), (0.45, 1), (0.5, 0.5), (0, 0), (0, 0)), image([1, 0.55, 0.26, 1], "RoundedRect", corner=0.25)])
    handle = scene.add("Handle", slider, components=[
        rect((0.45, 0.5), (0.45, 0.5), (0.5, 0.5), (48, 48), (0, 0)), image([1, 1, 1, 1], "Circle", raycast=True)])
    scene.objects[slider - 1]["components"] = [
        rect((0, 1), (1, 1), (0.5, 1), (-80, 56), (0, -378)),
        {"type": "Slider", "minValue": 0, "maxValue": 20, "value": 9, "fillRect": ref(fill, "RectTransform"),
         "handleRect": ref(handle, "RectTransform"), "targetGraphic": ref(handle, "Image"),
         "onValueChanged": [{"target": ref(methods, "FollowerEventMethods"), "method": "SetSpeed"}]}]
    button(scene, panel, "Go to branch 1", -456, [0.3, 0.42, 0.93, 1], methods, "GoToNewBranch", 1)
    scene.objects[methods - 1]["components"] = [
        {"type": "FollowerEventMethods", "SimpleFollowersClass": ref(ground_spline, "SimpleFollowersClass")}]

    pad = scene.add("Arrow Keys", canvas, components=[rect((1, 0), (1, 0), (1, 0), (400, 280), (-24, 24)), None])
    up = key_image(scene, pad, "Up", (200, 210), "\u2191")
    down = key_image(scene, pad, "Down", (200, 70), "\u2193")
    left = key_image(scene, pad, "Left", (70, 70), "\u2190")
    right = key_image(scene, pad, "Right", (330, 70), "\u2192")
    scene.objects[pad - 1]["components"][1] = {
        "type": "KeyboardUI", "Up": ref(up, "Image"), "Down": ref(down, "Image"), "Left": ref(left, "Image"),
        "Right": ref(right, "Image")}

    scene.add("Network", components=[{
        "type": "APITest", "RandomFollower": ref(rider), "RandomFollowerSpeed": 14,
        "Origin": NETWORK, "TrainWagons": [ref(w) for w in wagons], "TrainSpeed": 16, "TrainWagonSpacing": 6.5,
        "KeyboardKeys": ref(pad, "KeyboardUI"), "TrackMesh": asset(CUBE), "TrackMaterial": asset(wood)}])
    return scene


def main():
    write("scenes/SplineYard.json", build().json())


if __name__ == "__main__":
    main()
