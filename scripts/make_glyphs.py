#!/usr/bin/env python3
"""Writes the game's glyph assets (assets/glyphs/*.json).

Each glyph is drawn here the way a player draws it with a finger: control points of each stroke,
in drawing order, smoothed with a Catmull-Rom spline where the shape is round. Coordinates are in
a unit box, y up. Run it again after changing a shape; the JSON files are what the game loads.
"""
import json
import math
import os

# GLYPHROLL_CONTENT_DIR: another assets folder to write into (the content drift test uses one).
ASSETS = os.environ.get("GLYPHROLL_CONTENT_DIR") or os.path.join(os.path.dirname(__file__), "..", "assets")
OUT = os.path.join(ASSETS, "glyphs")


def smooth(points, per_segment=6):
    """Catmull-Rom through the points (end points repeated)."""
    if len(points) < 3:
        return points
    pts = [points[0]] + points + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for k in range(per_segment):
            t = k / per_segment
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * p1[d] + (-p0[d] + p2[d]) * t + (2 * p0[d] - 5 * p1[d] + 4 * p2[d] - p3[d]) * t2
                       + (-p0[d] + 3 * p1[d] - 3 * p2[d] + p3[d]) * t3) for d in range(2)))
    out.append(points[-1])
    return out


def arc(cx, cy, rx, ry, start_deg, end_deg, n=16):
    return [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
            for a in (start_deg + (end_deg - start_deg) * i / n for i in range(n + 1))]


def face(mouth):
    """A face in one line, as the game casts every lifted stroke: the mouth from its right corner
    to its left, then out to the outline and once round the head."""
    outline = arc(0.5, 0.5, 0.5, 0.5, 200, 560, 24)
    return [mouth + outline]


GLYPHS = {
    # Greek letters, one stroke each, as they are handwritten.
    "Alpha": [smooth([(1.0, 0.95), (0.75, 0.45), (0.45, 0.1), (0.12, 0.2), (0.1, 0.65), (0.4, 0.8),
                      (0.7, 0.45), (1.0, 0.05)])],
    "Beta": [smooth([(0.15, -0.6), (0.15, 0.75), (0.35, 1.0), (0.62, 0.9), (0.6, 0.62), (0.3, 0.5),
                     (0.75, 0.35), (0.7, 0.05), (0.4, -0.05), (0.15, 0.1)])],
    "GammaAlt": [smooth([(0.0, 0.95), (0.3, 0.5), (0.5, 0.15), (0.55, -0.25), (0.45, -0.4),
                         (0.38, -0.2), (0.55, 0.2), (1.0, 0.95)])],
    "Delta": [smooth([(0.8, 1.0), (0.45, 1.05), (0.35, 0.85), (0.6, 0.62), (0.85, 0.35), (0.7, 0.05),
                      (0.35, 0.0), (0.15, 0.25), (0.3, 0.55), (0.6, 0.62)])],
    "Epsilon": [smooth([(0.85, 0.9), (0.45, 1.0), (0.2, 0.8), (0.45, 0.55), (0.6, 0.52), (0.4, 0.5),
                        (0.12, 0.3), (0.3, 0.02), (0.85, 0.08)])],
    "Sigma": [[(1.0, 1.0), (0.0, 1.0), (0.55, 0.5), (0.0, 0.0), (1.0, 0.0)]],
    "Glyph_Sgm": [[(1.0, 0.8), (0.5, 0.8)] + arc(0.45, 0.42, 0.38, 0.38, 80, 440, 20)[1:]],
    # Lines and signs.
    "Glyph_Horizontal": [[(0.0, 0.5), (1.0, 0.5)]],
    "Glyph_Vertical": [[(0.5, 1.0), (0.5, 0.0)]],
    "Glyph_More": [[(0.0, 1.0), (1.0, 0.5), (0.0, 0.0)]],
    "Glyph_Less": [[(1.0, 1.0), (0.0, 0.5), (1.0, 0.0)]],
    "Glyph_Omega": [[(0.0, 0.0), (0.32, 0.0)] + arc(0.5, 0.55, 0.42, 0.45, 235, -55, 20) + [(0.68, 0.0), (1.0, 0.0)]],
    # Letters of zigzags.
    "WGlyph": [[(0.0, 1.0), (0.25, 0.0), (0.5, 0.75), (0.75, 0.0), (1.0, 1.0)]],
    "MGlyph": [[(0.0, 0.0), (0.25, 1.0), (0.5, 0.25), (0.75, 1.0), (1.0, 0.0)]],
    # The written lower-case m: a stem and two round arches.
    "MGlyph2": [[(0.0, 0.0), (0.0, 0.6)] + arc(0.25, 0.45, 0.25, 0.35, 180, 0, 10)[1:] + [(0.5, 0.0)]
                + arc(0.75, 0.45, 0.25, 0.35, 180, 0, 10)[1:] + [(1.0, 0.0)]],
    # Faces: the mouth, then the head round it.
    "Glyph_Smiley": face(arc(0.5, 0.5, 0.26, 0.24, 340, 200, 10)),
    "Glyph_SadSm": face(arc(0.5, 0.2, 0.26, 0.22, 20, 160, 10)),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, strokes in GLYPHS.items():
        data = {"name": name,
                "strokes": [[[round(x, 4), round(y, 4)] for x, y in stroke] for stroke in strokes]}
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            json.dump(data, f, separators=(",", ":"))
            f.write("\n")
    print(f"wrote {len(GLYPHS)} glyphs to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
