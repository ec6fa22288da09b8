#!/usr/bin/env python3
"""Writes the shipped game's level content under assets/.

  scenes/Level1.json .. Level10.json   the ten level scenes (build indexes 1 to 10)
  glyphsets/Level1.json .. Level10.json one glyph set per level
  prefabs/*.json                        templates instantiated at run time (ball, projectile,
                                        effects, tutorial arrow, wizard ragdoll)
  animations/Wizard.json                the wizard's animation controller and clips
  materials/Skin.json, Beard.json, Goal.json
  scenes/Bootstrap.json                 only GameManager.glyphColors and the loading screen's texts
                                        (read, patched, written)

Every scene is put together from the same element builders below (camera, ground, track,
ball chain, wizard on its stand, screens, drawing panel, effects), so the ten scenes share one
definition of each element and differ only in the level table at the end. Tracks are cubic
Bezier nodes through key points (Catmull-Rom tangents), in the JSON shape of the Bendara
component. Run it again after changing anything here; the JSON files are what the game loads.

  scripts/make_levels.py            everything
  scripts/make_levels.py --check    print the level table (track lengths, balls, timings), write nothing
"""
import argparse
import json
import math
import os
import random

# GLYPHROLL_CONTENT_DIR: another assets folder to write into (the content drift test uses one).
ROOT = os.path.normpath(os.environ.get("GLYPHROLL_CONTENT_DIR") or
                        os.path.join(os.path.dirname(__file__), "..", "assets"))

# Camera framing: where the 3D play area sits on a portrait screen (fractions from the bottom).
# The drawing panel takes the bottom third, the level bar the top tenth. The game frames the
# island at run time (FramingCamera) in these parts of the screen: in portrait between the bar
# and the panel, in landscape left of the panel; the scene's camera position is the portrait one.
FRAME_BOTTOM, FRAME_TOP, FRAME_SIDE = 0.345, 0.895, 0.93
PORTRAIT_AREA = [(1 - FRAME_SIDE) / 2, FRAME_BOTTOM, FRAME_SIDE, FRAME_TOP - FRAME_BOTTOM]
LANDSCAPE_AREA = [0.02, 0.04, 0.51, 0.8]
PORTRAIT_ASPECT = 9 / 16
FOV = 40.0
PITCH = 64.0          # every level's camera; the balls' faces lean toward it

TRACK_Y = 0.03        # the ribbon floats just above the ground
TRACK_HALF_WIDTH = 0.96
RIM_HALF_WIDTH = 1.22
BALL_DIAMETER = 1.7
SPACING = BALL_DIAMETER + 0.04  # MoveBalls.ballRadius: neighbours just apart
STAND_TOP = 0.6
WIZARD_SCALE = 1.5

# ---------------------------------------------------------------------------------------------
# JSON output: compact where it fits, one object per line in the object list.


def compact(o, ind=0, width=100):
    pad = "  " * ind
    flat = json.dumps(o)
    if len(flat) + len(pad) <= width:
        return flat
    if isinstance(o, dict):
        return "{\n" + ",\n".join(pad + "  " + json.dumps(k) + ": " + compact(v, ind + 1, width)
                                  for k, v in o.items()) + "\n" + pad + "}"
    if isinstance(o, list):
        return "[\n" + ",\n".join(pad + "  " + compact(v, ind + 1, width) for v in o) + "\n" + pad + "]"
    return flat


def write(path, obj, width=100):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8", newline="\n") as f:
        f.write(compact(obj, 0, width) + "\n")


def r4(v):
    if isinstance(v, (list, tuple)):
        return [r4(x) for x in v]
    v = round(float(v), 4)
    return 0.0 if v == 0 else v


def rgba(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [a]


# ---------------------------------------------------------------------------------------------
# Scene building blocks.


class Scene:
    def __init__(self, name):
        self.name = name
        self.objects = []
        self.next_id = 1
        self.render = None

    def add(self, name, parent=None, position=None, rotation=None, scale=None, components=None,
            active=True, tag=None):
        oid = self.next_id
        self.next_id += 1
        o = {"id": oid, "name": name}
        if not active:
            o["active"] = False
        if parent is not None:
            o["parent"] = parent
        if tag:
            o["tag"] = tag
        t = {}
        if position is not None and any(abs(x) > 1e-9 for x in position):
            t["position"] = r4(position)
        if rotation is not None and any(abs(x) > 1e-9 for x in rotation):
            t["rotation"] = r4(rotation)
        if scale is not None and any(abs(x - 1) > 1e-9 for x in scale):
            t["scale"] = r4(scale)
        if t:
            o["transform"] = t
        if components:
            o["components"] = components
        self.objects.append(o)
        return oid

    def json(self):
        out = {"name": self.name}
        if self.render:
            out["render"] = self.render
        out["objects"] = self.objects
        return out


def ref(oid, component=None):
    return {"ref": oid, "component": component} if component else {"ref": oid}


def asset(path):
    return {"asset": path}


def mesh(scene, name, parent, shape, material, position=None, rotation=None, scale=None):
    """A primitive drawn with a material: MeshFilter + MeshRenderer."""
    return scene.add(name, parent, position, rotation, scale, [
        {"type": "MeshFilter", "mesh": asset("builtin/" + shape)},
        {"type": "MeshRenderer", "materials": [asset(material)]}])


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(100, 100), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min),
            "anchorMax": list(anchor_max if anchor_max is not None else anchor_min), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch():
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))


def oriented(portrait, landscape, landscape_scale=1.0):
    """A RectTransform laid out as `portrait` and an OrientationLayout that switches it between
    the two rect() layouts as the screen turns."""
    def fields(r, scale):
        f = {k: v for k, v in r.items() if k != "type"}
        if scale != 1.0:
            f["scale"] = scale
        return f
    return [portrait, {"type": "OrientationLayout", "portrait": fields(portrait, 1.0),
                       "landscape": fields(landscape, landscape_scale)}]


def image(color, shape="None", raycast=False, corner=1.0):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if shape != "None":
        c["shape"] = shape
    if shape == "RoundedRect":  # nine-sliced, so the corners keep their radius at any size
        c["imageType"] = "Sliced"
        if corner != 1.0:
            c["pixelsPerUnitMultiplier"] = round(1 / corner, 4)
    return c


def text(s, size, color=(1, 1, 1, 1), bold=False, align="MiddleCenter"):
    c = {"type": "Text", "color": list(color), "raycastTarget": False, "text": s, "fontSize": size,
         "alignment": align}
    if bold:
        c["fontStyle"] = "Bold"
    return c


# ---------------------------------------------------------------------------------------------
# Curves: tracks through key points.


def catmull_rom_nodes(points):
    """Bezier nodes (position, outgoing handle offset) through the key points."""
    nodes = []
    n = len(points)
    for i, p in enumerate(points):
        a = points[max(i - 1, 0)]
        b = points[min(i + 1, n - 1)]
        scale = 0.5 if 0 < i < n - 1 else 1.0
        m = [(b[k] - a[k]) * scale / 3 for k in range(3)]
        nodes.append((p, m))
    return nodes


def bezier_samples(nodes, per_segment=24):
    out = []
    for i in range(len(nodes) - 1):
        p0, m0 = nodes[i]
        p3, m3 = nodes[i + 1]
        p1 = [p0[k] + m0[k] for k in range(3)]
        p2 = [p3[k] - m3[k] for k in range(3)]
        for s in range(0 if i == 0 else 1, per_segment + 1):
            t = s / per_segment
            u = 1 - t
            out.append([u ** 3 * p0[k] + 3 * u * u * t * p1[k] + 3 * u * t * t * p2[k] + t ** 3 * p3[k]
                        for k in range(3)])
    return out


def polyline_length(pts):
    return sum(math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))


def xz(points):
    return [[x, TRACK_Y, z] for x, z in points]


def spiral(cx, cz, r0, r1, start_deg, turns, step=2.2, clockwise=True, wobble=0.0, lobes=0):
    """Key points of a spiral from radius r0 to r1, about one every `step` units of arc."""
    pts = []
    total = 360.0 * turns
    a = 0.0
    while True:
        t = min(a / total, 1.0)
        r = r0 + (r1 - r0) * t
        if lobes:
            r *= 1 + wobble * math.sin(math.radians(lobes * a))
        ang = math.radians(start_deg + (-a if clockwise else a))
        pts.append((cx + r * math.cos(ang), cz + r * math.sin(ang)))
        if t >= 1.0:
            break
        a += math.degrees(step / max(r, 0.5))
        a = min(a, total)
    return pts


def track_points(kind):
    """Key points (x, z) of each level's track. x runs right, z away from the wizard."""
    if kind == "meadow":  # one gentle S, the tutorial's easy first track
        return [(-6.5, 16), (-1.5, 16.5), (4.5, 15), (5.5, 11.5), (2.5, 9), (-3.5, 8.2), (-5.5, 5),
                (-3, 2.2), (1.5, 1.6)]
    if kind == "hairpin":  # down one side, round the bottom, up the other, hooking inward
        return [(-6, 17), (-6.2, 12), (-5.5, 6), (-3.5, 2.2), (0, 1), (3.5, 2.2), (5.6, 6), (6, 11),
                (5, 14.5), (2, 15), (0.5, 12), (1.5, 9)]
    if kind == "serpent":  # three S-bends down the field
        pts = []
        rows = [16.5, 12.5, 8.5, 4.5]
        for i, z in enumerate(rows):
            xs = (-6, 6) if i % 2 == 0 else (6, -6)
            pts += [(xs[0] * 0.9, z), (0, z + (0.4 if i % 2 else -0.4)), (xs[1] * 0.9, z)]
            if i + 1 < len(rows):
                side = xs[1]
                pts.append((side * 1.12, z - 2))
        pts.append((-1, 3.0))
        return pts
    if kind == "spiral":  # two turns into the centre
        return spiral(0, 9.5, 7.2, 1.6, 90, 2.05, clockwise=True)
    if kind == "zigzag":  # switchbacks across the field, sharp turns
        return [(-6.5, 17), (6, 15.2), (-6, 12.6), (6, 10), (-6, 7.4), (6, 4.8), (-3, 2.4), (0.5, 2.2)]
    if kind == "twincoil":  # out of one coil and into the other, the rings meeting midway
        ca, cb = (-3.3, 11.8), (3.3, 5.2)
        r = math.dist(ca, cb) / 2
        toward = math.degrees(math.atan2(cb[1] - ca[1], cb[0] - ca[0]))
        a = spiral(ca[0], ca[1], 2.5, r, toward - 324, 0.9, clockwise=False, step=1.8)  # room for the balls
        b = spiral(cb[0], cb[1], r, 1.4, toward + 180, 1.4, clockwise=True, step=1.8)
        return a + b[1:]
    if kind == "squarecoil":  # a rounded square spiral, corner by corner inward
        pts = []
        half = 7.0
        cx, cz = 0, 9.6
        corners = 0
        while half > 1.6:
            for (sx, sz) in ((-1, 1), (1, 1), (1, -1), (-1, -1)):
                if half <= 1.6:
                    break
                pts.append((cx + sx * half, cz + sz * half))
                corners += 1
                if corners % 4 == 0 or corners > 1:
                    half -= 0.62
        pts.append((cx - 0.5, cz + 0.3))
        return pts
    if kind == "wavecoil":  # a wave down the field that winds up into a tight coil
        wave = [(-6.5, 16), (-3.5, 13.8), (0, 15.3), (3.5, 13.4), (6.2, 14.6), (6, 11.2), (3, 9.4),
                (0, 10.8), (-3.5, 9.1), (-6, 8)]
        coil = spiral(-0.5, 4.3, 4.6, 0.9, 180, 1.5, clockwise=False, step=1.9)
        return wave + coil[1:]
    if kind == "flower":  # a wavy spiral with five petals
        return spiral(0, 9.6, 7.4, 1.8, 90, 1.9, clockwise=True, step=1.6, wobble=0.14, lobes=5)
    if kind == "grand":  # the long one: nearly three turns into the centre
        return spiral(0, 9.6, 7.6, 1.4, 270, 2.7, clockwise=False, step=2.0)
    raise ValueError(kind)


# ---------------------------------------------------------------------------------------------
# Camera framing.


def camera_basis(pitch):
    p = math.radians(pitch)
    fwd = (0, -math.sin(p), math.cos(p))
    up = (0, math.cos(p), math.sin(p))
    return fwd, up


def project(point, cam, pitch, aspect):
    fwd, up = camera_basis(pitch)
    v = [point[k] - cam[k] for k in range(3)]
    z = sum(v[k] * fwd[k] for k in range(3))
    y = sum(v[k] * up[k] for k in range(3))
    x = v[0]
    t = math.tan(math.radians(FOV / 2))
    return x / (z * t * aspect), y / (z * t)  # ndc


def frame_camera(points, pitch, cx):
    """Camera position for `pitch` that fits the points into the portrait play area."""
    fwd, _ = camera_basis(pitch)
    lo, hi = FRAME_BOTTOM * 2 - 1, FRAME_TOP * 2 - 1
    centre = (lo + hi) / 2

    def place(dist, tz):
        return [cx - fwd[0] * dist, -fwd[1] * dist, tz - fwd[2] * dist]

    def fitted(dist):
        # Slide the aim along z until the points sit in the middle of the band.
        a, b = -40.0, 60.0
        for _ in range(50):
            tz = (a + b) / 2
            cam = place(dist, tz)
            ys = [project(p, cam, pitch, PORTRAIT_ASPECT)[1] for p in points]
            if (min(ys) + max(ys)) / 2 > centre:
                a = tz
            else:
                b = tz
        cam = place(dist, (a + b) / 2)
        proj = [project(p, cam, pitch, PORTRAIT_ASPECT) for p in points]
        fits = min(y for _, y in proj) >= lo and max(y for _, y in proj) <= hi and \
            max(abs(x) for x, _ in proj) <= FRAME_SIDE
        return fits, cam

    near, far = 5.0, 120.0
    if not fitted(far)[0]:
        raise RuntimeError("the track does not fit the camera")
    for _ in range(40):  # the nearest camera that still shows everything
        mid = (near + far) / 2
        if fitted(mid)[0]:
            far = mid
        else:
            near = mid
    return fitted(far)[1]


# ---------------------------------------------------------------------------------------------
# Elements.

GROUND_MAT = "materials/Ground.json"
TRACK_MAT = "materials/Track.json"
STAND_MAT = "materials/Stand.json"
PLAYER_MAT = "materials/Player.json"
BALL_MAT = "materials/Ball.json"
PROJECTILE_MAT = "materials/Projectile.json"
SKIN_MAT = "materials/Skin.json"
BEARD_MAT = "materials/Beard.json"
GOAL_MAT = "materials/Goal.json"
INK_MAT = "materials/GlyphStroke.json"


def spline_nodes(scene, spline, nodes, keys=(0,)):
    """Node objects under `spline` for (position, outgoing handle) pairs, as Bendara entries."""
    entries = []
    for p, m in nodes:
        pid = scene.add("p", spline, p)
        p1 = scene.add("p1", pid, [-m[0], -m[1], -m[2]])
        p2 = scene.add("p2", pid, m)
        entries.append({"Point": ref(pid), "Point1": ref(p1), "Point2": ref(p2),
                        "SharedNodeData": {"_Type": "Smooth", "ConnectedBranches": list(keys), "Speed": 100,
                                           "Scale": 1}})
    return entries


def add_track(scene, samples_nodes, level_index):
    """The Bendara track (branch 0) with its ribbon (PlaneMesh) and rim, start and goal."""
    track = scene.add("Track")
    node_entries = spline_nodes(scene, track, samples_nodes)
    rim = scene.add("TrackRim", track, [0, -0.012, 0], components=[
        {"type": "MeshFilter"}, {"type": "MeshRenderer", "materials": [asset(STAND_MAT)]}])
    surface = scene.add("TrackSurface", track, components=[
        {"type": "MeshFilter"}, {"type": "MeshRenderer", "materials": [asset(TRACK_MAT)]}])
    bendara = {"type": "Bendara", "BendaraData": {
        "Bendara": ref(track, "Bendara"),
        "SplineSettings": {"Smoothness": 24, "NodeMarkers": "Off"},
        "Keys": [0],
        "Values": [{"Nodes": node_entries}]}}

    def plane(holder, material, width):
        return {"type": "PlaneMesh", "MeshHolder": ref(holder), "Mesh": ref(holder, "MeshFilter"),
                "MeshRenderer": ref(holder, "MeshRenderer"), "Material": asset(material), "Width": width,
                "AssetName": "Level%dTrack" % level_index}

    scene.objects[track - 1]["components"] = [bendara, plane(rim, STAND_MAT, RIM_HALF_WIDTH),
                                               plane(surface, TRACK_MAT, TRACK_HALF_WIDTH)]
    return track


def add_start_and_goal(scene, samples):
    start, end = samples[0], samples[-1]
    before = samples[-4]
    # The chain comes out of the entry pipe (add_entry_pipe) over a ring at the start.
    after = samples[3]
    yaw0 = math.degrees(math.atan2(after[0] - start[0], after[2] - start[2]))
    s = scene.add("TrackStart", None, [start[0], 0, start[2]], [0, yaw0, 0])
    mesh(scene, "Ring", s, "Cylinder", TRACK_MAT, [0, 0.02, -0.9], None, [1.8, 0.02, 1.8])
    # The end: a dark pit with a slow glow the balls must never reach.
    yaw = math.degrees(math.atan2(end[0] - before[0], end[2] - before[2]))
    g = scene.add("TrackGoal", None, [end[0], 0, end[2]], [0, yaw, 0])
    mesh(scene, "Rim", g, "Cylinder", STAND_MAT, [0, 0.05, 0], None, [2.1, 0.05, 2.1])
    mesh(scene, "Pit", g, "Cylinder", GOAL_MAT, [0, 0.08, 0], None, [1.6, 0.03, 1.6])
    scene.add("Glow", g, [0, 0.1, 0], [-90, 0, 0], components=[{
        "type": "ParticleSystem", "duration": 2, "looping": True, "playOnAwake": True, "startLifetime": 1.6,
        "startSpeed": 0.9, "startSize": 0.5, "startColor": [0.75, 0.55, 1.0, 0.55], "rateOverTime": 14,
        "shape": "Cone", "shapeRadius": 0.6, "shapeAngle": 12,
        "sizeOverLifetime": [{"time": 0, "value": 0.6}, {"time": 1, "value": 0.1}],
        "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 0]}, {"time": 0.2, "color": [1, 1, 1, 1]},
                              {"time": 1, "color": [1, 1, 1, 0]}],
        "randomSeed": 11}])


# ---------------------------------------------------------------------------------------------
# Meshes along splines of their own: the island's rim (an extruded Shell on a closed circle) and
# the pipe the chain comes out of (a tube). Added after the track, which stays the first spline.

RIM_HEIGHT, RIM_THICKNESS = 0.5, 0.3  # the wall stands outward from its circle
PIPE_RADIUS = BALL_DIAMETER / 2 + 0.2  # wide enough for a ball
PIPE_DEPTH = -1.4          # where the pipe's far end lies, below the island's top


def spline_component(spline, entries, closed=False, smoothness=16):
    value = {"Nodes": entries}
    if closed:
        value["Close"] = True
    return {"type": "Bendara", "BendaraData": {
        "Bendara": ref(spline, "Bendara"), "SplineSettings": {"Smoothness": smoothness, "NodeMarkers": "Off"},
        "Keys": [0], "Values": [value]}}


def spline_mesh_holder(scene, spline, material):
    h = scene.add("MeshHolder", spline, components=[
        {"type": "MeshFilter"}, {"type": "MeshRenderer", "materials": [asset(material)]}])
    return {"MeshHolder": ref(h), "Mesh": ref(h, "MeshFilter"), "MeshRenderer": ref(h, "MeshRenderer"),
            "Material": asset(material)}


def add_rim(scene, ground):
    """A low hollow wall whose outer face is the island's edge: eight nodes on a circle, clockwise
    from above, raised by an Extrude Shell (rebuilt whenever its spline is sampled)."""
    cx, cz, r = ground
    rr = r - RIM_THICKNESS
    k = 4 / 3 * math.tan(math.pi / 16)  # handle length of an eighth of a circle, per radius
    nodes = []
    for i in range(8):
        t = -2 * math.pi * i / 8
        nodes.append(([rr * math.cos(t), 0, rr * math.sin(t)], [k * rr * math.sin(t), 0, -k * rr * math.cos(t)]))
    rim = scene.add("IslandRim", None, [cx, 0, cz])
    shell = dict({"type": "Extrude", "ExtrudeParts": "Shell", "Height": RIM_HEIGHT, "Radius": RIM_THICKNESS,
                  "AssetName": "IslandRim"}, **spline_mesh_holder(scene, rim, TRACK_MAT))
    scene.objects[rim - 1]["components"] = [spline_component(rim, spline_nodes(scene, rim, r4(nodes)), True), shell,
                                            {"type": "RebuildOnResample"}]


def pipe_direction(samples):
    """Where the entry pipe comes from: behind the start, or turned aside where the track runs
    close behind it. A horizontal unit (x, z)."""
    start = samples[0]
    ahead = [samples[3][0] - start[0], samples[3][2] - start[2]]
    m = math.hypot(*ahead)
    back = [-ahead[0] / m, -ahead[1] / m]
    later, run = [], 0.0
    for a, b in zip(samples, samples[1:]):
        run += math.dist(a, b)
        if run > 3:
            later.append((b[0], b[2]))

    def clearance(d):
        return min(math.dist(p, (start[0] + d[0] * u, start[2] + d[1] * u)) for p in later
                   for u in (0.6 * j for j in range(5)))

    best, best_clear = back, -1
    for deg in (0, 40, -40, 80, -80):
        t = math.radians(deg)
        d = [back[0] * math.cos(t) - back[1] * math.sin(t), back[0] * math.sin(t) + back[1] * math.cos(t)]
        c = clearance(d)
        if c >= 2.6:
            return d
        if c > best_clear:
            best, best_clear = d, c
    return best


CURB_OFFSET = RIM_HALF_WIDTH + 0.14  # each curb's centre, from the track's centre line
LAMP_OFFSET = RIM_HALF_WIDTH + 0.75
LAMP_STEP = 7.0                      # candidate lamp spots along the track
LAMP_CLEARANCE = RIM_HALF_WIDTH + 0.5  # a lamp keeps this far from every part of the track
LAMP_MAT = "materials/Lamp.json"


def lamp_spots(samples, length):
    """(distance, side) of lamps beside the track, alternating sides, where the spot is clear of
    every other part of the track (spirals and zigzags run close to themselves)."""
    dists = [0.0]
    for a, b in zip(samples, samples[1:]):
        dists.append(dists[-1] + math.dist(a, b))
    spots, side, d = [], 1, LAMP_STEP * 0.6
    while d < length - 2.0:
        i = min(range(len(dists)), key=lambda k: abs(dists[k] - d))
        a, b = samples[max(i - 1, 0)], samples[min(i + 1, len(samples) - 1)]
        fx, fz = b[0] - a[0], b[2] - a[2]
        n = math.hypot(fx, fz) or 1.0
        right = (fz / n, -fx / n)  # the branch frame's +x with the track's up along +y
        for s in (side, -side):
            p = (samples[i][0] + s * LAMP_OFFSET * right[0], samples[i][2] + s * LAMP_OFFSET * right[1])
            if min(math.hypot(p[0] - q[0], p[1] - q[2]) for q in samples) >= LAMP_CLEARANCE:
                spots.append((round(d, 3), s))
                side = -s
                break
        d += LAMP_STEP
    return spots


def add_dressing(scene, track, samples, length):
    """Curbs bent along both sides of the track and lamp posts beside it, laid by TrackDressing
    (through SMDAPI) when the level starts; the templates are inactive objects of the scene."""
    curb = scene.add("CurbTemplate", None, active=False, components=[
        {"type": "MeshFilter", "mesh": asset("meshes/Curb.obj")},
        {"type": "MeshRenderer", "materials": [asset(STAND_MAT)]}])
    lamp = scene.add("LampTemplate", None, active=False, components=[
        {"type": "MeshFilter", "mesh": asset("meshes/Post.obj")},
        {"type": "MeshRenderer", "materials": [asset(LAMP_MAT)]}])
    # Curb.obj runs along -x with its height along +z: this turn lays it along the track, upright.
    setups = [{"name": "Curb", "Template": ref(curb), "_DeformationType": "Deformation", "Spacing": 11.2,
               "Tiling": -1, "Rotation": [-90, -90, 180], "Offset": [CURB_OFFSET, 0, 0],
               "Scale": [1, 0.3, 0.45], "_MirrorAxis": "X", "_MeshTrim": "Both"}]
    # One rigid setup per lamp, each at its own clear spot; they share one material group.
    for k, (d, side) in enumerate(lamp_spots(samples, length)):
        setups.append({"name": "Lamp", "Template": ref(lamp), "_DeformationType": "Alignement", "Tiling": 1,
                       "Placement": d, "Offset": [side * LAMP_OFFSET, 0, 0], "Uniform": "On",
                       "UniformScale": 0.75, "LockRot": "On", "UniqueMat": k == 0, "_mat": 1})
    scene.objects[track - 1]["components"].append(
        {"type": "TrackDressing", "branchKey": 0, "setups": setups})


def add_entry_pipe(scene, samples):
    """A pipe rising out of the island behind the start and bending into the track: the chain
    comes out of its mouth. Two-sided, so its inside shows through the open end."""
    start = samples[0]
    d = pipe_direction(samples)
    ahead = [samples[3][0] - start[0], samples[3][2] - start[2]]
    m = math.hypot(*ahead)
    mouth_y = BALL_DIAMETER / 2
    far = [start[0] + d[0] * 1.7, PIPE_DEPTH, start[2] + d[1] * 1.7]
    nodes = [(far, [0, 1.3, 0]), ([start[0], mouth_y, start[2]], [ahead[0] / m * 1.1, 0, ahead[1] / m * 1.1])]
    pipe = scene.add("EntryPipe")
    tube = dict({"type": "TubeMesh", "Radius": PIPE_RADIUS, "Segments": 16, "TwoSided": "On",
                 "AssetName": "EntryPipe"}, **spline_mesh_holder(scene, pipe, TRACK_MAT))
    scene.objects[pipe - 1]["components"] = [spline_component(pipe, spline_nodes(scene, pipe, r4(nodes)), False, 20),
                                             tube]


def island(samples, wizard):
    """Centre and radius of the ground: a round island holding the track and the wizard, with
    the palette's background all round it."""
    pts = [(p[0], p[2]) for p in samples] + [(wizard[0], wizard[2] - 1.5)]
    cx = (min(x for x, _ in pts) + max(x for x, _ in pts)) / 2
    cz = (min(z for _, z in pts) + max(z for _, z in pts)) / 2
    r = max(math.dist((cx, cz), p) for p in pts) + 2.6
    return cx, cz, r


def add_ground(scene, ground, rocks):
    cx, cz, r = ground
    g = scene.add("Ground", None, [cx, 0, cz])
    mesh(scene, "Island", g, "Cylinder", GROUND_MAT, [0, -0.25, 0], None, [2 * r, 0.25, 2 * r])
    mesh(scene, "Cliff", g, "Cylinder", STAND_MAT, [0, -1.6, 0], None, [2 * r - 0.8, 1.1, 2 * r - 0.8])
    mesh(scene, "Shore", g, "Cylinder", TRACK_MAT, [0, -0.26, 0], None, [2 * r + 0.5, 0.22, 2 * r + 0.5])
    deco = scene.add("Scenery")
    for i, (x, z, kind, size) in enumerate(rocks):
        if kind == "rock":
            mesh(scene, "Rock", deco, "Sphere", STAND_MAT, [x, 0, z], [0, 37 * i, 0], [size * 1.4, size * 0.7, size])
        else:
            p = scene.add("Pillar", deco, [x, 0, z])
            mesh(scene, "Column", p, "Cylinder", STAND_MAT, [0, size, 0], None, [0.7, size, 0.7])
            mesh(scene, "Cap", p, "Cube", TRACK_MAT, [0, 2 * size + 0.1, 0], [0, 45, 0], [0.95, 0.2, 0.95])


def place_scenery(samples, wizard, ground, seed):
    """Rocks and pillars near the island's edge, clear of the track and the wizard."""
    rng = random.Random(seed)
    cx, cz, r = ground
    out = []
    tries = 0
    while len(out) < 10 and tries < 4000:
        tries += 1
        a = rng.uniform(0, 2 * math.pi)
        d = r - rng.uniform(0.9, 2.6)
        x, z = cx + d * math.cos(a), cz + d * math.sin(a)
        near_track = min(math.dist((x, z), (p[0], p[2])) for p in samples[::3])
        if near_track < 1.9 or math.dist((x, z), (wizard[0], wizard[2])) < 3.2:
            continue
        if any(math.dist((x, z), (o[0], o[1])) < 2.4 for o in out):
            continue
        if z < wizard[2] + 1.5:  # nothing between the camera and the wizard or the drawing panel
            continue
        kind = "pillar" if rng.random() < 0.35 else "rock"
        out.append((round(x, 2), round(z, 2), kind, round(rng.uniform(0.6, 1.1), 2)))
    return out


def model(scene, name, parent, obj, material, position=None, rotation=None, scale=None):
    """A mesh of scripts/make_wizard.py drawn with a material."""
    return scene.add(name, parent, position, rotation, scale, [
        {"type": "MeshFilter", "mesh": asset("meshes/%s.obj" % obj)},
        {"type": "MeshRenderer", "materials": [asset(material)]}])


def wizard_figure(scene, parent):
    """The wizard's bones and body parts under `parent`; returns the ids the scene wires up.
    The ragdoll template is built by the same function, so both skeletons pair bone by bone.
    A robe with a wavy hem and a belt, bell sleeves, a face with a nose, eyes, brows, moustache
    and a pointed beard, a wide-brimmed hat whose tip bends back, and a knobbed staff with a
    glowing tip held upright in the right hand (scripts/make_wizard.py makes the meshes)."""
    root = scene.add("Root", parent)
    model(scene, "Robe", root, "WizardRobe", PLAYER_MAT)
    mesh(scene, "Belt", root, "Cylinder", STAND_MAT, [0, 0.72, 0], None, [0.76, 0.035, 0.76])
    mesh(scene, "Buckle", root, "Cube", PROJECTILE_MAT, [0, 0.72, 0.37], None, [0.1, 0.08, 0.03])
    head = scene.add("Head", root, [0, 1.5, 0])
    mesh(scene, "Face", head, "Sphere", SKIN_MAT, [0, 0, 0], None, [0.46, 0.46, 0.46])
    mesh(scene, "Nose", head, "Sphere", SKIN_MAT, [0, -0.02, 0.23], None, [0.09, 0.1, 0.1])
    for side, x in (("L", -0.085), ("R", 0.085)):
        mesh(scene, "Eye" + side, head, "Sphere", STAND_MAT, [x, 0.05, 0.2], None, [0.06, 0.075, 0.04])
        mesh(scene, "Brow" + side, head, "Cube", BEARD_MAT, [x * 1.1, 0.12, 0.2], [0, 0, -x * 120],
             [0.11, 0.028, 0.03])
    mesh(scene, "Moustache", head, "Sphere", BEARD_MAT, [0, -0.075, 0.21], None, [0.22, 0.06, 0.07])
    model(scene, "Beard", head, "WizardBeard", BEARD_MAT, [0, -0.09, 0.12])
    hat = scene.add("Hat", head, [0, 0.17, 0], [-6, 0, 0])
    model(scene, "Brim", hat, "WizardHatBrim", PLAYER_MAT)
    model(scene, "Crown", hat, "WizardHatCrown", PLAYER_MAT, [0, 0.02, 0])
    mesh(scene, "Band", hat, "Cylinder", STAND_MAT, [0, 0.08, 0], None, [0.61, 0.045, 0.61])
    mesh(scene, "Star", hat, "Sphere", PROJECTILE_MAT, [0, 0.13, 0.29], None, [0.09, 0.09, 0.04])
    arm_l = scene.add("ArmL", root, [-0.27, 1.2, 0], [0, 0, -12])
    model(scene, "Sleeve", arm_l, "WizardSleeve", PLAYER_MAT)
    mesh(scene, "Hand", arm_l, "Sphere", SKIN_MAT, [0, -0.62, 0], None, [0.13, 0.13, 0.13])
    arm_r = scene.add("ArmR", root, [0.27, 1.2, 0], [0, 0, 12])
    model(scene, "Sleeve", arm_r, "WizardSleeve", PLAYER_MAT)
    mesh(scene, "Hand", arm_r, "Sphere", SKIN_MAT, [0, -0.62, 0], None, [0.13, 0.13, 0.13])
    # Held upright below the hand; raised with the arm when casting.
    staff = scene.add("Staff", arm_r, [0, -1.2, 0.08], [0, 0, -12], [1.3, 1.3, 1.3])
    model(scene, "Rod", staff, "WizardStaff", STAND_MAT)
    orb = scene.add("Orb", staff, [0, 1.33, 0])
    mesh(scene, "Gem", orb, "Sphere", PROJECTILE_MAT, [0, 0, 0], None, [0.17, 0.17, 0.17])
    scene.add("Glow", orb, components=[{
        "type": "ParticleSystem", "duration": 1, "looping": True, "playOnAwake": True, "startLifetime": 0.6,
        "startSpeed": 0.15, "startSize": 0.22, "startColor": [1, 0.92, 0.6, 0.7], "rateOverTime": 14,
        "shape": "Sphere", "shapeRadius": 0.05,
        "sizeOverLifetime": [{"time": 0, "value": 1}, {"time": 1, "value": 0.2}],
        "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 0.8, 0.4, 0]}],
        "randomSeed": 21}])
    cast = scene.add("CastPoint", orb, [0, 0.05, 0])
    return root, cast


def add_wizard(scene, position, facing):
    stand = scene.add("WizardStand", None, [position[0], 0, position[2]])
    mesh(scene, "Plinth", stand, "Cylinder", STAND_MAT, [0, STAND_TOP / 2, 0], None, [2.5, STAND_TOP / 2, 2.5])
    mesh(scene, "Top", stand, "Cylinder", TRACK_MAT, [0, STAND_TOP + 0.01, 0], None, [2.1, 0.02, 2.1])
    mesh(scene, "Step", stand, "Cylinder", STAND_MAT, [0, 0.1, -1.15], None, [1.3, 0.1, 1.1])
    wizard = scene.add("Wizard", None, [position[0], STAND_TOP, position[2]], [0, facing, 0],
                       [WIZARD_SCALE] * 3)
    root, cast = wizard_figure(scene, wizard)
    scene.objects[wizard - 1]["components"] = [
        {"type": "Animator", "controller": "animations/Wizard.json"},
        {"type": "WizardController", "blastTemplate": {"prefab": "prefabs/Blast.json"},
         "ragdollTemplate": {"prefab": "prefabs/WizardRagdoll.json"}, "castParent": ref(cast),
         "root": ref(root), "ballSpeed": 16}]
    return wizard


def add_fireworks(scene, around):
    fw = scene.add("Fireworks")
    colors = [[1.0, 0.45, 0.55, 1], [0.45, 0.85, 1.0, 1], [1.0, 0.85, 0.35, 1], [0.6, 1.0, 0.55, 1]]
    systems = []
    for i, (dx, dz, h) in enumerate(((-5.5, 2, 6), (5.5, 3, 7), (-2.5, 9, 8), (3, 11, 6.5))):
        sid = scene.add("Firework%d" % (i + 1), fw, [around[0] + dx, h, around[2] + dz], components=[{
            "type": "ParticleSystem", "duration": 2.4, "looping": False, "playOnAwake": False,
            "startLifetime": 1.5, "startSpeed": 5.5 + i * 0.4, "startSize": 0.45, "startColor": colors[i],
            "gravityModifier": 0.35, "rateOverTime": 0,
            "bursts": [{"time": 0.25 * i, "count": 70}, {"time": 0.25 * i + 1.1, "count": 50}],
            "shape": "Sphere", "shapeRadius": 0.3,
            "sizeOverLifetime": [{"time": 0, "value": 1}, {"time": 1, "value": 0.2}],
            "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.7, "color": [1, 1, 1, 0.8]},
                                  {"time": 1, "color": [1, 1, 1, 0]}],
            "randomSeed": 101 + i}])
        systems.append(sid)
    scene.objects[fw - 1]["components"] = [
        {"type": "FireworksController", "winParticles": [ref(s, "ParticleSystem") for s in systems]}]


# Screen layout: the canvas is scaled by the screen's short side (1080 units), so a portrait
# screen is 1080 units wide and a landscape one 1080 high. Portrait: the bar at the top, the
# drawing panel at the bottom centre, the island between. Landscape: the bar at the top, the
# panel at the right, the island filling the height at the left.
PANEL = 600            # the drawing panel, square
PANEL_BOTTOM = 40
PANEL_WIDE = 800       # the panel in landscape, at the right edge
PANEL_WIDE_MARGIN = (60, 50)
BAR_WIDE_SCALE = 0.78


def panel_layout(extra=0):
    """The drawing panel's place (grown by `extra` on every side) in both orientations."""
    return oriented(
        rect((0.5, 0), None, (0.5, 0), (PANEL + 2 * extra, PANEL + 2 * extra), (0, PANEL_BOTTOM - extra)),
        rect((1, 0), None, (1, 0), (PANEL_WIDE + 2 * extra, PANEL_WIDE + 2 * extra),
             (-PANEL_WIDE_MARGIN[0] + extra, PANEL_WIDE_MARGIN[1] - extra)))
GLYPH_SIZE = 0.8       # GlyphDrawInput.normalizedGlyphSize
WHITE = [1, 1, 1, 1]
DARK = [0.07, 0.08, 0.12, 1]


def add_ui(scene, level, balls_container):
    canvas = scene.add("Canvas", components=[
        {"type": "RectTransform"},
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 0},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1080],
         "screenMatchMode": "Expand"}])

    # Level bar: current level, progress, next level.
    bar_rect = rect((0, 1), (1, 1), (0.5, 1), (0, 210), (0, 0))
    bar = scene.add("GameplayPanel", canvas, components=oriented(bar_rect, bar_rect, BAR_WIDE_SCALE))
    scene.add("BarBack", bar, components=[rect((0.5, 0.5), None, (0.5, 0.5), (900, 150), (0, -10)),
                                         image([0, 0, 0, 0.28], "RoundedRect")])
    cur = scene.add("CurrentLevelBadge", bar, components=[rect((0.5, 0.5), None, (0.5, 0.5), (124, 124), (-360, -10)),
                                                         image([1, 1, 1, 0.95], "Circle")])
    cur_t = scene.add("CurrentLevel", cur, components=[stretch(), text(str(level + 1), 58, DARK, True)])
    nxt = scene.add("NextLevelBadge", bar, components=[rect((0.5, 0.5), None, (0.5, 0.5), (124, 124), (360, -10)),
                                                      image([1, 1, 1, 0.35], "Circle")])
    nxt_t = scene.add("NextLevel", nxt, components=[stretch(), text(str(level + 2), 58, WHITE, True)])
    prog = scene.add("ProgressBar", bar, components=[
        rect((0.5, 0.5), None, (0.5, 0.5), (520, 40), (0, -10)), image([1, 1, 1, 0.22], "RoundedRect"),
        {"type": "Slider", "interactable": False, "value": 0}])
    area = scene.add("FillArea", prog, components=[rect((0, 0), (1, 1), (0.5, 0.5), (-12, -12), (0, 0))])
    fill = scene.add("Fill", area, components=[stretch(), image([1.0, 0.84, 0.3, 1], "RoundedRect")])
    scene.objects[prog - 1]["components"][2]["fillRect"] = ref(fill, "RectTransform")

    # Tutorial, drawn under the panel: a glowing frame and what to do, in the panel's top.
    tut = scene.add("TutorialPanel", canvas, active=False, components=panel_layout(30))
    glow = scene.add("Highlight", tut, components=[stretch(), image([1, 0.92, 0.5, 0.4], "RoundedRect")])
    scene.add("TutorialText", tut, components=[
        rect((0.5, 1), None, (0.5, 1), (PANEL - 40, 130), (0, -52)),
        text("Draw the glyph you see\non the leading ball", 44, WHITE, True)])

    # The drawing panel and what it shows.
    panel = scene.add("DrawingPanel", canvas, components=panel_layout() + [
        image([1, 1, 1, 0.13], "RoundedRect", raycast=True),
        None])  # the draw input, filled in below once the indicator exists
    scene.add("PanelHint", panel, components=[rect((0, 0), (1, 0), (0.5, 0), (0, 50), (0, 18)),
                                              text("draw here", 30, [1, 1, 1, 0.35])])

    def stroke_layer(name, color, width):
        # The strokes' square grows with the panel: GLYPH_SIZE of it on each side.
        inset = (1 - GLYPH_SIZE) / 2
        return scene.add(name, panel, components=[
            rect((inset, inset), (1 - inset, 1 - inset), (0.5, 0.5), (0, 0), (0, 0)),
            {"type": "CapStretchStrokeGraphic", "color": color, "raycastTarget": False,
             "material": asset("builtin/StrokeBrush"), "relativeWidth": width}])

    casted = stroke_layer("CastedGlyph", [1, 1, 1, 0.35], 0.03)
    current = stroke_layer("CurrentGlyph", [1, 1, 1, 0.95], 0.03)
    stroke = stroke_layer("CurrentStroke", [1, 1, 1, 0.95], 0.03)
    morph = stroke_layer("MorphGlyph", [1.0, 0.86, 0.35, 1], 0.045)

    # Cast indicator: the panel flashes red with a word of advice.
    ind = scene.add("CastIndicator", canvas, components=panel_layout() + [image([1, 0.3, 0.3, 0], "RoundedRect")])
    ind_t = scene.add("CastIndicatorText", ind, components=[
        rect((0, 1), (1, 1), (0.5, 1), (0, 70), (0, -24)),
        text("Try again!", 46, [1, 1, 1, 0], True)])

    # Win and loss screens.
    def end_screen(name, title, sub, button_label, button_color):
        p = scene.add(name, canvas, active=False, components=[stretch(), image([0.02, 0.02, 0.06, 0.62], raycast=True)])
        card = scene.add(name + "Card", p, components=[rect((0.5, 0.5), None, (0.5, 0.5), (820, 640), (0, 80)),
                                                        image([1, 1, 1, 0.96], "RoundedRect")])
        t = scene.add(name + "Title", card, components=[rect((0.5, 1), None, (0.5, 1), (760, 110), (0, -70)),
                                                        text(title, 72, DARK, True)])
        s = None
        if sub is not None:
            s = scene.add(name + "Score", card, components=[rect((0.5, 1), None, (0.5, 1), (760, 70), (0, -190)),
                                                            text(sub, 44, [0.3, 0.32, 0.4, 1])])
        b = scene.add(name + "Button", card, components=[
            rect((0.5, 0), None, (0.5, 0), (520, 150), (0, 70)), image(button_color, "RoundedRect", raycast=True),
            None])
        scene.objects[b - 1]["components"][2] = {"type": "Button", "targetGraphic": ref(b, "Image")}
        scene.add(name + "ButtonText", b, components=[stretch(), text(button_label, 58, WHITE, True)])
        return p, card, t, s, b

    # The game keeps no score, so the win screen's score label is left out (WinUI skips it).
    win, _, win_t, win_s, win_b = end_screen("WinPanel", "Level Passed!", "Every ball is gone.", "Next level",
                                          [0.2, 0.72, 0.42, 1])
    loss, loss_card, loss_t, _, loss_b = end_screen("LossPanel", "Level Failed!", None, "Try again",
                                                    [0.93, 0.38, 0.3, 1])
    scene.add("LossHint", loss_card, components=[rect((0.5, 1), None, (0.5, 1), (760, 120), (0, -200)),
                                                    text("The balls reached the pit.", 40, [0.3, 0.32, 0.4, 1])])

    pause = add_pause(scene, canvas)
    logic = scene.add("CastIndicatorLogic", components=[
        {"type": "GlyphCastIndicator", "indicatorImage": ref(ind, "Image"), "indicatorTxt": ref(ind_t, "Text"),
         "failColor": [1, 0.32, 0.3, 0.5]}])
    return {"canvas": canvas, "bar": bar, "cur": cur_t, "next": nxt_t, "progress": prog, "panel": panel,
            "casted": casted, "current": current, "stroke": stroke, "morph": morph, "tutorial": tut,
            "glow": glow, "win": win, "win_title": win_t, "win_score": win_s, "win_button": win_b, "loss": loss,
            "loss_title": loss_t, "loss_button": loss_b, "logic": logic, "pause": pause}


def add_pause(scene, canvas):
    """The pause button (bottom right beside the panel in portrait, top right in landscape) and
    the pause screen over the dimmed level: Resume, Restart level and the two settings."""
    btn = scene.add("PauseButton", canvas, components=oriented(
        rect((1, 0), None, (1, 0), (130, 130), (-40, PANEL_BOTTOM)),
        rect((1, 1), None, (1, 1), (120, 120), (-40, -30))) + [
        image([0, 0, 0, 0.35], "Circle", raycast=True), None])
    scene.objects[btn - 1]["components"][3] = {"type": "Button", "targetGraphic": ref(btn, "Image")}
    for dx in (-17, 17):
        scene.add("PauseBar", btn, components=[rect((0.5, 0.5), None, (0.5, 0.5), (18, 56), (dx, 0)),
                                               image(WHITE, "RoundedRect")])

    screen = scene.add("PausePanel", canvas, active=False, components=[
        stretch(), image([0.02, 0.02, 0.06, 0.62], raycast=True)])
    card = scene.add("PauseCard", screen, components=[rect((0.5, 0.5), None, (0.5, 0.5), (760, 860), (0, 0)),
                                                       image([1, 1, 1, 0.96], "RoundedRect")])
    scene.add("PauseTitle", card, components=[rect((0.5, 1), None, (0.5, 1), (700, 110), (0, -50)),
                                              text("Paused", 72, DARK, True)])
    out = {"panel": screen, "button": btn}

    def button(key, label, y, color, label_color=WHITE):
        b = scene.add(key.capitalize() + "Button", card, components=[
            rect((0.5, 1), None, (0.5, 1), (560, 118), (0, y)), image(color, "RoundedRect", raycast=True),
            None])
        scene.objects[b - 1]["components"][2] = {"type": "Button", "targetGraphic": ref(b, "Image")}
        t = scene.add(key.capitalize() + "Text", b, components=[stretch(), text(label, 48, label_color, True)])
        out[key] = b
        out[key + "_text"] = t

    button("resume", "Resume", -190, [0.2, 0.72, 0.42, 1])
    button("restart", "Restart level", -330, [0.93, 0.55, 0.25, 1])
    button("sfx", "Sound: On", -510, [0.88, 0.9, 0.95, 1], DARK)
    button("vibration", "Vibration: On", -650, [0.88, 0.9, 0.95, 1], DARK)
    return out


def build_level(index, row, glyph_set_path):
    number = index - 1  # the level number counted from 0
    scene = Scene("Level %d" % index)
    points = xz(track_points(row["track"]))
    nodes = catmull_rom_nodes(points)
    samples = bezier_samples(nodes)
    length = polyline_length(samples)

    xs = [p[0] for p in samples]
    zs = [p[2] for p in samples]
    wizard_pos = [row.get("wizard_x", 0.0), 0, min(zs) - row.get("wizard_gap", 2.8)]
    # The wizard's stand keeps clear of the ribbon and the balls on it, and of the dome the
    # balls come out of.
    clearance = min(math.dist((wizard_pos[0], wizard_pos[2]), (p[0], p[2])) for p in samples)
    if clearance < 2.6 or math.dist((wizard_pos[0], wizard_pos[2]), (samples[0][0], samples[0][2])) < 4:
        raise RuntimeError("scene %d: the wizard stands on the track" % index)
    wizard_box = [[wizard_pos[0] + dx, h, wizard_pos[2] + dz] for dx in (-1.5, 1.5)
                  for h in (0, STAND_TOP + 2.7 * WIZARD_SCALE) for dz in (-1.5, 0)]
    framing = samples[::2] + wizard_box + [[x, BALL_DIAMETER, z] for x, _, z in samples[::4]]  # the balls' tops
    cam = frame_camera(framing, PITCH, (min(xs) + max(xs)) / 2)

    scene.add("Main Camera", None, cam, [PITCH, 0, 0], tag="MainCamera", components=[
        {"type": "Camera", "fieldOfView": FOV, "nearClipPlane": 0.5, "farClipPlane": 300},
        {"type": "FramingCamera", "points": [r4(p) for p in samples[::8] + [[x, BALL_DIAMETER, z] for x, _, z in samples[::8]] + wizard_box], "portraitArea": r4(PORTRAIT_AREA),
         "landscapeArea": LANDSCAPE_AREA}])
    scene.add("Directional Light", None, None, [52, -34, 0], components=[{"type": "Light", "intensity": 1.05}])
    # Soft ambient light, and fog (painted in the palette's colour) on the far side of the island.
    dist = math.dist(cam, [cam[0], 0, (min(zs) + max(zs)) / 2])
    scene.render = {"ambientLight": [0.4, 0.42, 0.48, 1], "fog": True, "fogMode": "Linear",
                    "fogStartDistance": round(dist + 6, 1), "fogEndDistance": round(dist + 45, 1)}

    ground = island(samples, wizard_pos)
    add_ground(scene, ground, place_scenery(samples, wizard_pos, ground, 1000 + index))
    track = add_track(scene, nodes, index)
    add_start_and_goal(scene, samples)
    add_rim(scene, ground)
    add_entry_pipe(scene, samples)
    add_dressing(scene, track, samples, length)

    chain = scene.add("BallChain")
    balls = scene.add("Balls", chain)
    targeted = scene.add("TargetedBalls", chain)
    first = samples[0]
    facing = math.degrees(math.atan2(first[0] - wizard_pos[0], first[2] - wizard_pos[2]))
    wizard = add_wizard(scene, wizard_pos, facing)
    scene.objects[chain - 1]["components"] = [{
        "type": "MoveBalls", "spline": ref(track, "Bendara"),
        "glyphBall": {"prefab": "prefabs/GlyphBall.json"}, "pathSpeed": row["speed"],
        "ballRadius": row.get("spacing", SPACING), "ballCount": row["balls"], "ballsContainer": ref(balls),
        "removedBallsContainer": ref(targeted), "wizard": ref(wizard, "WizardController"),
        "glyphSet": asset(glyph_set_path)}]

    scene.add("GlyphDestroyer", components=[{"type": "GlyphDestroyer"}])
    ui = add_ui(scene, number, balls)

    draw = {"type": "GlyphDrawInput", "targetGlyphSet": asset(glyph_set_path), "normalizedGlyphSize": GLYPH_SIZE,
            "sampleDistance": 0.05, "overrideThreshold": "threshold" in row,
            "threshold": row.get("threshold", 0.09), "matchingMethod": row["method"],
            "generator": row.get("generator", "None"), "alpha": row.get("alpha", 0.5), "sf": row.get("sf", 1),
            "OnGlyphCast": [{"target": ref(ui["logic"], "GlyphCastIndicator"), "method": "GlyphCastResult"}]}
    scene.objects[ui["panel"] - 1]["components"][3] = draw
    # The level's sounds (scripts/make_sounds.py writes them) and vibration.
    scene.add("Sounds", components=[dict(
        {"type": "GameSounds", "glyphInput": ref(ui["panel"], "GlyphDrawInput")},
        **{key + "Sound": asset("sounds/%s.wav" % name) for key, name in (
            ("draw", "Draw"), ("cast", "Cast"), ("reject", "Reject"), ("hit", "Hit"), ("win", "Win"),
            ("loss", "Loss"))})])
    # The drawer shows the stroke under the finger and the morph; it subscribes itself.
    scene.add("GlyphDrawer", components=[{
        "type": "GlyphDrawer", "glyphInput": ref(ui["panel"], "GlyphDrawInput"),
        "targetGlyphGraphic": ref(ui["morph"], "CapStretchStrokeGraphic"),
        "castedGlyphGraphic": ref(ui["casted"], "CapStretchStrokeGraphic"),
        "currentGlyphGraphic": ref(ui["current"], "CapStretchStrokeGraphic"),
        "currentStrokeGraphic": ref(ui["stroke"], "CapStretchStrokeGraphic")}])

    scene.add("Screens", components=[
        {"type": "GameplayUI", "panel": ref(ui["bar"]), "drawingPanel": ref(ui["panel"]),
         "currentLvlTxt": ref(ui["cur"], "Text"), "nextLvlTxt": ref(ui["next"], "Text"),
         "progressBar": ref(ui["progress"], "Slider")},
        {"type": "WinUI", "panel": ref(ui["win"]), "levelTxt": ref(ui["win_title"], "Text"),
         "nextBtn": ref(ui["win_button"], "Button")},
        {"type": "LossUI", "panel": ref(ui["loss"]), "levelTxt": ref(ui["loss_title"], "Text"),
         "restartBtn": ref(ui["loss_button"], "Button")},
        {"type": "Tutorial", "panel": ref(ui["tutorial"]), "highlight": ref(ui["glow"], "Image"),
         "ballContainer": ref(balls), "arrowTemplate": {"prefab": "prefabs/TutorialArrow.json"}},
        {"type": "PauseUI", "panel": ref(ui["pause"]["panel"]), "pauseBtn": ref(ui["pause"]["button"], "Button"),
         "resumeBtn": ref(ui["pause"]["resume"], "Button"), "restartBtn": ref(ui["pause"]["restart"], "Button"),
         "sfxBtn": ref(ui["pause"]["sfx"], "Button"), "sfxTxt": ref(ui["pause"]["sfx_text"], "Text"),
         "vibrationBtn": ref(ui["pause"]["vibration"], "Button"),
         "vibrationTxt": ref(ui["pause"]["vibration_text"], "Text")}])
    add_fireworks(scene, wizard_pos)
    return scene, length, cam


# ---------------------------------------------------------------------------------------------
# Templates.


BALL_OUTLINE = [0.05, 0.04, 0.09, 1]  # dark against every light track
BALL_FACE = 0.52      # the glyph's square, a share of the ball's diameter: corners stay inside
BALL_INK_WIDTH = 0.12  # stroke width, a share of the square's diagonal


def prefab_glyph_ball():
    s = Scene("GlyphBall")
    root = s.add("GlyphBall")
    centre = [0, BALL_DIAMETER / 2, 0]
    sphere = mesh(s, "Sphere", root, "Sphere", BALL_MAT, centre, None, [BALL_DIAMETER] * 3)
    # The outline: a dark disc through the ball's centre, turned to the camera. The sphere hides
    # its middle (world canvases are depth-tested), so only a ring shows round the ball's edge.
    outline = s.add("OutlineAnchor", root, centre)
    s.add("Outline", outline, components=[
        {"type": "RectTransform", "sizeDelta": [BALL_DIAMETER * 1.16] * 2},
        {"type": "Canvas", "renderMode": "WorldSpace", "faceCamera": True},
        image(BALL_OUTLINE, "Circle")])
    # The glyph face turns to the camera and sits on the sphere's surface where it faces the
    # camera, wherever the ball is on screen, so the sphere never hides it and it stays inside the
    # ball's disc. (A root canvas's anchored position drives its local x and y, so a plain anchor
    # places it.)
    middle = s.add("Centre", root, centre)
    anchor = s.add("FaceAnchor", middle, components=[{"type": "Billboard", "distance": r4(BALL_DIAMETER / 2 * 1.02)}])
    face = s.add("Face", anchor, components=[
        {"type": "RectTransform", "sizeDelta": [BALL_FACE * BALL_DIAMETER] * 2},
        {"type": "Canvas", "renderMode": "WorldSpace", "faceCamera": True},
        {"type": "CapStretchStrokeGraphic", "color": [1, 1, 1, 1], "raycastTarget": False,
         "relativeWidth": BALL_INK_WIDTH}])
    s.objects[0]["components"] = [{
        "type": "GlyphBall", "targetGlyphGraphic": ref(face, "CapStretchStrokeGraphic"),
        "drawMaterial": asset(INK_MAT), "highlightColor": [1, 0.95, 0.7, 1],
        "highlightEmissionColor": [1, 0.82, 0.25, 1], "ballRenderer": ref(sphere, "MeshRenderer"),
        "ballDestructionParticle": {"prefab": "prefabs/BallDestruction.json"}}]
    return s


def prefab_projectile():
    # A glowing orb with a trail: the trail's particles stay where they were emitted.
    s = Scene("Blast")
    root = s.add("Blast", None, None, None, [0.42, 0.42, 0.42], components=[
        {"type": "MeshFilter", "mesh": asset("builtin/Sphere")},
        {"type": "MeshRenderer", "materials": [asset(PROJECTILE_MAT)]},
        {"type": "ParticleSystem", "duration": 1, "looping": True, "playOnAwake": True, "startLifetime": 0.45,
         "startSpeed": 0.4, "startSize": 0.55, "startColor": [1.0, 0.85, 0.45, 0.9], "rateOverTime": 90,
         "shape": "Sphere", "shapeRadius": 0.08,
         "sizeOverLifetime": [{"time": 0, "value": 1}, {"time": 1, "value": 0.1}],
         "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 0.5, 0.2, 0]}],
         "randomSeed": 7}])
    s.add("Sparkle", root, components=[{
        "type": "ParticleSystem", "duration": 1, "looping": True, "playOnAwake": True, "startLifetime": 0.12,
        "startSpeed": 0, "startSize": 1.1, "startColor": [1, 0.95, 0.7, 0.5], "rateOverTime": 40, "shape": "Sphere",
        "shapeRadius": 0.01, "randomSeed": 8}])
    return s


def prefab_ball_burst():
    s = Scene("BallDestruction")
    root = s.add("BallDestruction", components=[{
        "type": "ParticleSystem", "duration": 0.6, "looping": False, "playOnAwake": True, "startLifetime": 0.7,
        "startSpeed": 4.2, "startSize": 0.42, "startColor": [1, 0.92, 0.6, 1], "gravityModifier": 0.6,
        "rateOverTime": 0, "bursts": [{"time": 0, "count": 36}], "shape": "Sphere", "shapeRadius": 0.35,
        "sizeOverLifetime": [{"time": 0, "value": 1}, {"time": 1, "value": 0}],
        "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 0.6, 0.3, 0]}],
        "randomSeed": 5}])
    s.add("Flash", root, components=[{
        "type": "ParticleSystem", "duration": 0.3, "looping": False, "playOnAwake": True, "startLifetime": 0.25,
        "startSpeed": 0, "startSize": 2.6, "startColor": [1, 1, 0.9, 0.8], "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 2}], "shape": "Sphere", "shapeRadius": 0.01,
        "sizeOverLifetime": [{"time": 0, "value": 0.5}, {"time": 1, "value": 1}],
        "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}],
        "randomSeed": 6}])
    return s


def prefab_tutorial_arrow():
    # Rides on the leading ball; the tutorial pulses its scale between 0.5 and 0.6.
    s = Scene("TutorialArrow")
    root = s.add("TutorialArrow", None, [0, 2.0, 0], None, [0.5, 0.5, 0.5])
    mesh(s, "Head", root, "Cone", PROJECTILE_MAT, [0, 0, 0], [180, 0, 0], [1.3, 1.3, 1.3])
    mesh(s, "Shaft", root, "Cylinder", PROJECTILE_MAT, [0, 1.25, 0], None, [0.5, 0.7, 0.5])
    return s


def prefab_ragdoll():
    s = Scene("WizardRagdoll")
    root = s.add("WizardRagdoll", None, None, None, [WIZARD_SCALE] * 3)  # as big as the wizard it replaces
    bones, _ = wizard_figure(s, root)
    s.objects[0]["components"] = [{"type": "RagdollController", "root": ref(bones)}]
    return s


def wizard_animations():
    def key(t, **channels):
        k = {"t": t}
        k.update({c: r4(v) for c, v in channels.items()})
        return k

    idle = {"name": "Idle", "length": 2.4, "curves": [
        {"path": "Root", "keys": [key(0, position=[0, 0, 0]), key(1.2, position=[0, 0.05, 0]),
                                  key(2.4, position=[0, 0, 0])]},
        {"path": "Root/Head", "keys": [key(0, rotation=[0, 0, 3]), key(1.2, rotation=[4, 0, -3]),
                                       key(2.4, rotation=[0, 0, 3])]},
        {"path": "Root/ArmL", "keys": [key(0, rotation=[0, 0, -12]), key(1.2, rotation=[-8, 0, -16]),
                                       key(2.4, rotation=[0, 0, -12])]},
        {"path": "Root/ArmR", "keys": [key(0, rotation=[0, 0, 12]), key(1.2, rotation=[-6, 0, 15]),
                                       key(2.4, rotation=[0, 0, 12])]}]}
    cast = {"name": "Cast", "length": 0.6, "curves": [
        {"path": "Root/ArmR", "keys": [key(0, rotation=[0, 0, 12]), key(0.18, rotation=[-115, 0, 8]),
                                       key(0.38, rotation=[-100, 0, 8]), key(0.6, rotation=[0, 0, 12])]},
        {"path": "Root", "keys": [key(0, rotation=[0, 0, 0]), key(0.18, rotation=[8, 0, 0]),
                                  key(0.6, rotation=[0, 0, 0])]}]}
    dance = {"name": "Dance", "length": 1.0, "curves": [
        {"path": "Root", "keys": [key(0, position=[0, 0, 0], rotation=[0, -25, 0]),
                                  key(0.25, position=[0, 0.18, 0], rotation=[0, 0, 0]),
                                  key(0.5, position=[0, 0, 0], rotation=[0, 25, 0]),
                                  key(0.75, position=[0, 0.18, 0], rotation=[0, 0, 0]),
                                  key(1.0, position=[0, 0, 0], rotation=[0, -25, 0])]},
        {"path": "Root/ArmL", "keys": [key(0, rotation=[0, 0, -150]), key(0.5, rotation=[0, 0, -120]),
                                       key(1.0, rotation=[0, 0, -150])]},
        {"path": "Root/ArmR", "keys": [key(0, rotation=[0, 0, 120]), key(0.5, rotation=[0, 0, 150]),
                                       key(1.0, rotation=[0, 0, 120])]}]}
    death = {"name": "Death", "length": 1.1, "curves": [
        {"path": "Root", "keys": [key(0, position=[0, 0, 0], rotation=[0, 0, 0]),
                                  key(0.3, position=[0, 0.15, 0], rotation=[-12, 0, 0]),
                                  key(1.1, position=[0, 0.25, -0.2], rotation=[-84, 0, 0])]},
        {"path": "Root/ArmL", "keys": [key(0, rotation=[0, 0, -12]), key(1.1, rotation=[0, 0, -95])]},
        {"path": "Root/ArmR", "keys": [key(0, rotation=[0, 0, 12]), key(1.1, rotation=[0, 0, 95])]},
        {"path": "Root/Head", "keys": [key(0, rotation=[0, 0, 0]), key(1.1, rotation=[-20, 0, 10])]}]}
    return {"defaultState": "Idle",
            "triggers": {"Cast": "Cast", "Dance": "Dance", "Death": "Death"},
            "states": [{"name": "Idle", "clip": "Idle", "loop": True},
                       {"name": "Cast", "clip": "Cast", "next": "Idle", "blend": 0.06},
                       {"name": "Dance", "clip": "Dance", "loop": True, "blend": 0.15},
                       {"name": "Death", "clip": "Death", "blend": 0.1}],
            "clips": [idle, cast, dance, death]}


# ---------------------------------------------------------------------------------------------
# Glyph colours: one per glyph name, in the ball's colour-table order, plus the colour for any
# other name. Bright enough for the dark ink, and spread so no two glyphs of a level look alike.

COLOR_ORDER = ["Alpha", "Beta", "GammaAlt", "Delta", "Epsilon", "Sigma", "Glyph_Horizontal", "Glyph_Vertical",
               "Glyph_Omega", "Glyph_More", "Glyph_Less", "Glyph_Smiley", "Glyph_SadSm", "WGlyph", "MGlyph",
               "MGlyph2", "Glyph_Sgm"]
GLYPH_COLORS = {  # assigned so that the glyphs of each level differ most in colour
    "Glyph_Horizontal": "#9B8CFF",
    "Glyph_Vertical": "#A6E34A",
    "Glyph_More": "#8EF0FF",
    "Glyph_Less": "#FFB86B",
    "WGlyph": "#F7A6FF",
    "MGlyph": "#2EDBB0",
    "Sigma": "#4FD1C5",
    "Glyph_Smiley": "#FF8A65",
    "Glyph_SadSm": "#FFD84A",
    "Alpha": "#C6F36B",
    "Delta": "#FF5A5A",
    "Glyph_Omega": "#C792EA",
    "Beta": "#52C8FF",
    "Epsilon": "#7FB2FF",
    "GammaAlt": "#FF6FB5",
    "Glyph_Sgm": "#FFE680",
    "MGlyph2": "#FF9A3C",
}
OTHER_COLOR = "#D7DCE6"


def patch_bootstrap_colors():
    path = os.path.join(ROOT, "scenes", "Bootstrap.json")
    with open(path, encoding="utf-8") as f:
        boot = json.load(f)
    colors = [rgba(GLYPH_COLORS[n]) for n in COLOR_ORDER] + [rgba(OTHER_COLOR)]
    for o in boot["objects"]:
        for c in o.get("components", []):
            if c.get("type") == "GameManager":
                c["glyphColors"] = colors
    # The loading screen: the game's name on the loading colour.
    panel = next(o for o in boot["objects"] if o["name"] == "LoadingPanel")
    boot["objects"] = [o for o in boot["objects"] if o.get("parent") != panel["id"]]
    boot["objects"].append({"id": 12, "name": "LoadingTitle", "parent": panel["id"], "components": [
        rect((0.5, 0.5), None, (0.5, 0.5), (900, 200), (0, 60)), text("Glyphroll", 120, WHITE, True)]})
    boot["objects"].append({"id": 13, "name": "LoadingHint", "parent": panel["id"], "components": [
        rect((0.5, 0.5), None, (0.5, 0.5), (900, 80), (0, -70)), text("draw the glyphs, stop the balls", 44,
                                                                          [1, 1, 1, 0.7])]})
    write("scenes/Bootstrap.json", boot, width=72)


# ---------------------------------------------------------------------------------------------
# The levels. Difficulty rises through the first three scenes; scenes 4 to 10 are the cycle that
# levels 3 and up repeat for ever, so even the last of them must stay playable.

H, V, MORE, LESS = "Glyph_Horizontal", "Glyph_Vertical", "Glyph_More", "Glyph_Less"
DTW_THRESHOLD = 0.12  # the time-warped method's default 0.09 turns away a few fair drawings
LEVELS = [
    # 1: the tutorial. Two lines, drawn in any direction, a short chain rolling slowly.
    dict(track="meadow", glyphs=[H, V], balls=10, speed=0.75,
         method="LegendreMatchingMethod", generator="LegendreSeries"),
    dict(track="hairpin", glyphs=[H, V, MORE, LESS], balls=18, speed=0.9,
         method="LegendreMatchingMethod", generator="LegendreSeries"),
    dict(track="serpent", glyphs=[MORE, LESS, "WGlyph", "MGlyph"], balls=30, speed=1.3,
         method="SqrDTWMatchingMemoryCostMethod", alpha=0.5),
    # The cycle, played again and again from level 3 on. Tuned with glyphroll-difficulty: a
    # human-like player wins the first of them nearly always and the last about half the time.
    # One cast takes every ball of its glyph, so only a fast chain of many balls presses a player.
    dict(track="spiral", glyphs=[H, V, "Sigma", "Glyph_Smiley"], balls=57, speed=2.2,
         method="SqrDistanceDTWMatchingMethod", threshold=DTW_THRESHOLD),
    dict(track="zigzag", glyphs=[MORE, LESS, "Alpha", "Delta", "Glyph_Omega"], balls=69, speed=2.5,
         method="SqrDTWMatchingMemoryCostMethod", alpha=0.5),
    dict(track="twincoil", glyphs=["WGlyph", "MGlyph", "Glyph_Smiley", "Beta", "Glyph_Sgm"], balls=82,
         speed=2.8, method="SqrDistanceDTWMatchingMethod", threshold=DTW_THRESHOLD),
    dict(track="squarecoil", glyphs=[H, V, "Epsilon", "GammaAlt", "Glyph_Sgm", "MGlyph2"], balls=93, speed=3.0,
         method="SqrDTWMatchingMemoryCostMethod", alpha=0.5),
    dict(track="wavecoil", glyphs=["Alpha", "Beta", "Delta", "Sigma", "WGlyph", LESS], balls=106, speed=3.25,
         method="SqrDistanceDTWMatchingMethod", threshold=DTW_THRESHOLD),
    dict(track="flower", glyphs=["Glyph_Omega", "Glyph_Sgm", "GammaAlt", "Epsilon", "MGlyph", "Glyph_Smiley"],
         balls=108, speed=3.3, method="SqrDTWMatchingMemoryCostMethod", alpha=0.5),
    dict(track="grand", glyphs=["Alpha", "Beta", "GammaAlt", "Delta", "Sigma", "Glyph_Omega", "MGlyph2",
                                "Glyph_SadSm"], balls=134, speed=3.72, wizard_x=-4.5,
         method="SqrDistanceDTWMatchingMethod", threshold=DTW_THRESHOLD),
]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="print the level table, write nothing")
    args = ap.parse_args()

    print("%-6s %-10s %6s %5s %5s %6s %8s  %s" % ("scene", "track", "length", "balls", "speed", "chain",
                                                   "lead s", "glyphs"))
    for i, level in enumerate(LEVELS, start=1):
        set_path = "glyphsets/Level%d.json" % i
        scene, length, cam = build_level(i, level, set_path)
        chain = level["balls"] * level.get("spacing", SPACING)
        print("%-6d %-10s %6.1f %5d %5.2f %6.1f %8.1f  %s" % (
            i, level["track"], length, level["balls"], level["speed"], chain, (length - 1) / level["speed"],
            ", ".join(level["glyphs"])))
        if args.check:
            continue
        write("scenes/Level%d.json" % i, scene.json())
        write(set_path, {"name": "Level%d" % i, "glyphs": ["glyphs/%s.json" % g for g in level["glyphs"]]})
    if args.check:
        return

    write("prefabs/GlyphBall.json", prefab_glyph_ball().json())
    write("prefabs/Blast.json", prefab_projectile().json())
    write("prefabs/BallDestruction.json", prefab_ball_burst().json())
    write("prefabs/TutorialArrow.json", prefab_tutorial_arrow().json())
    write("prefabs/WizardRagdoll.json", prefab_ragdoll().json())
    write("animations/Wizard.json", wizard_animations())
    write("materials/Skin.json", {"name": "Skin", "shader": "Lit",
                                  "colors": {"_Color": rgba("#F2C9A0"), "_EmissionColor": rgba("#2A1A10")}})
    write("materials/Beard.json", {"name": "Beard", "shader": "Lit",
                                   "colors": {"_Color": rgba("#F4F4F8"), "_EmissionColor": rgba("#202028")}})
    write("materials/Goal.json", {"name": "Goal", "shader": "Unlit", "colors": {"_Color": rgba("#0B0714")}})
    patch_bootstrap_colors()


if __name__ == "__main__":
    main()
