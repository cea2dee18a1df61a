#!/usr/bin/env python3
"""Writes the race tracks resources/Prefabs/PVE/Level/PVE_Level_001..010.json.

Each track is a list of terrain sections laid end to end from a flat start, with the five
riders' places on the start straight, checkpoints, camera triggers, the few level objects
a section asks for, the finish line and a wall behind it. Everything is deterministic:
run it again and the documents come out the same. Usage: tools/trackgen/trackgen.py [out_dir]
"""

import json
import math
import os
import re
import sys

SPAWN_Y = 1.5  # riders start this far above the ground (the assembly's own height)
START_X = 30.0  # the start straight runs from -40 to here
RUN_OUT = 40.0  # flat ground past the finish before the end wall


class Track:
    def __init__(self, number, idea):
        self.number = number
        self.idea = idea
        self.points = [(-40.0, 0.0), (START_X, 0.0)]
        self.objects = []
        self.checkpoints = []
        self.cameras = []

    @property
    def x(self):
        return self.points[-1][0]

    @property
    def y(self):
        return self.points[-1][1]

    def add(self, x, y):
        self.points.append((round(x, 2), round(y, 2)))

    # --- sections -------------------------------------------------------------------
    def flat(self, length):
        self.add(self.x + length, self.y)

    def hills(self, length, amplitude, wavelength, step=3.0):
        """Rolling ground: whole waves of cosine bumps, starting and ending at the base."""
        x0, y0 = self.x, self.y
        waves = max(1, round(length / wavelength))
        length = waves * wavelength
        n = max(2, int(length / step))
        for i in range(1, n + 1):
            t = i / n
            self.add(x0 + t * length, y0 + amplitude * 0.5 * (1 - math.cos(2 * math.pi * waves * t)))

    def slope(self, length, rise, step=3.0):
        """Eased climb (or drop, with a negative rise) to a new base height."""
        x0, y0 = self.x, self.y
        n = max(2, int(length / step))
        for i in range(1, n + 1):
            t = i / n
            self.add(x0 + t * length, y0 + rise * (0.5 - 0.5 * math.cos(math.pi * t)))

    def table(self, up, height, top, down, step=2.0):
        """A tabletop jump: a ramp of `up` metres to `height`, a flat top, and a gentle
        landing slope of `down` metres back to the base, all eased at the corners."""
        self.slope(up, height, step)
        self.flat(top)
        self.slope(down, -height, step)

    def kicker(self, up, height, drop, landing, step=2.0):
        """A jump: a ramp of `up` metres to `height` ending in a lip, a short drop of `drop`
        metres, then a long landing slope of `landing` metres back down to the base."""
        x0, y0 = self.x, self.y
        n = max(2, int(up / step))
        for i in range(1, n + 1):
            t = i / n
            self.add(x0 + t * up, y0 + height * t * t)  # steepening, so the lip throws
        self.add(self.x + 1.5, y0 + height - drop)
        self.slope(landing, -(height - drop), step)

    def saw_over(self, x, height=6.5, radius=1.6):
        """A saw on a pole beside the track, its blade `height` above the ground at `x`:
        clear of a rider on the ground or on an ordinary jump, not of a boosted flight."""
        y = self.height_at(x)
        self.objects.append({
            "name": f"SawBlade{len(self.objects) + 1}",
            "position": [round(x, 2), round(y + height, 2)],
            "layer": "metal",
            "components": [
                {"type": "CircleCollider2D", "radius": radius},
                {"type": "SawBlade"},
                {"type": "SawBladeArt", "radius": radius, "postLength": round(height, 2), "postAngle": 270},
            ],
        })

    def dip(self, length, depth, step=3.0):
        """A valley: down and up again on one smooth curve."""
        x0, y0 = self.x, self.y
        n = max(2, int(length / step))
        for i in range(1, n + 1):
            t = i / n
            self.add(x0 + t * length, y0 - depth * 0.5 * (1 - math.cos(2 * math.pi * t)))

    # --- objects --------------------------------------------------------------------
    def checkpoint(self):
        self.checkpoints.append((self.x, self.y))

    def camera(self, zoom, seconds=1.5):
        self.cameras.append((self.x, self.y, zoom, seconds))

    def boost(self, length=4.0, force=900):
        """A boost pad on the flat ground here (and the ground it needs)."""
        x = self.x + 6.0
        self.flat(length + 12.0)
        self.objects.append({
            "name": f"SpeedUp{len(self.objects) + 1}",
            "position": [round(x + length / 2, 2), round(self.y, 2)],
            "layer": "Ignore Raycast",
            "components": [
                {"type": "BoxCollider2D", "size": [length, 2.5], "offset": [0, 1.25]},
                {"type": "SpeedUp", "forceMagnitude": force, "x": 1, "y": 0, "clipName": "SFX_SpeedUp",
                 "lineLength": length + 1},
                {"type": "BoostPadArt", "length": length},
            ],
        })

    def spring(self):
        """A spring on the flat, with room to land after it."""
        x = self.x + 8.0
        self.flat(16.0)
        self.objects.append({
            "name": f"SpringCar{len(self.objects) + 1}",
            "position": [round(x, 2), round(self.y, 2)],
            "layer": "metal",
            "components": [
                {"type": "BoxCollider2D", "isTrigger": True, "size": [2.6, 1.6], "offset": [0, 0.8]},
                {"type": "SpringCar"},
                {"type": "SpringArt", "width": 2.6, "height": 1.0},
            ],
        })
        self.flat(40.0)

    # --- the document ---------------------------------------------------------------
    def document(self, background=None):
        finish_x = self.x + 10.0
        self.flat(10.0 + RUN_OUT)
        end_x, end_y = self.x, self.y
        children = [
            {"name": "Ground", "layer": "Ground",
             "components": [{"type": "TerrainShape", "points": [list(p) for p in self.points], "bottom": -30}]},
            {"name": "StartWall", "layer": "Ground",
             "components": [{"type": "TerrainShape", "closed": True,
                             "points": [[-44, -2], [-40, -2], [-40, 12], [-44, 12]]}]},
        ]
        # Side by side would hide four riders behind one: a short grid, the player mid-pack.
        grid = [("EnemyBlue", 4.0), ("EnemyPurple", 2.0), (None, 0.0), ("EnemyYellow", -2.0), ("EnemyWhite", -4.0)]
        for colour, x in grid:
            if colour is None:
                children.append({"name": "BikeSpawnPosition", "position": [x, SPAWN_Y],
                                 "components": [{"type": "BikeSpawnPosition", "bikeAndCharacterType": 0}]})
            else:
                children.append({"name": colour + "Spawn", "position": [x, SPAWN_Y],
                                 "components": [{"type": "EnemySpawnPosition", "selfColorType": colour}]})
        children.append(camera_trigger("ZoomOutStart", 6.0, 0.0, 3.0, 1.5))
        for i, (x, y, zoom, seconds) in enumerate(self.cameras):
            children.append(camera_trigger(f"Camera{i + 1}", x, y, zoom, seconds))
        for i, (x, y) in enumerate(self.checkpoints):
            children.append(checkpoint(f"RevivePoint{i + 1}", x, y))
        children.extend(self.objects)
        children.append(finish(finish_x, self.height_at(finish_x)))
        children.append({"name": "EndWall", "layer": "Ground",
                         "components": [{"type": "TerrainShape", "closed": True,
                                         "points": [[end_x, end_y - 2], [end_x + 4, end_y - 2],
                                                    [end_x + 4, end_y + 14], [end_x, end_y + 14]]}]})
        doc = {"children": children}
        if background:
            doc = {"components": [{"type": "TrackBackground", "background": background}], "children": children}
        return doc

    def height_at(self, x):
        for (x0, y0), (x1, y1) in zip(self.points, self.points[1:]):
            if x0 <= x <= x1:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0) if x1 > x0 else y0
        return self.points[-1][1]


def camera_trigger(name, x, y, zoom, seconds):
    return {"name": name, "position": [round(x, 2), round(y, 2)], "layer": "Ignore Raycast",
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1, 30], "offset": [0, 10.0]},
                           {"type": "ChangeCameraTrigger", "endValue": zoom, "durationTime": seconds,
                            "offsetX": 0.5}]}


def checkpoint(name, x, y):
    return {"name": name, "position": [round(x, 2), round(y + SPAWN_Y, 2)], "layer": "Ignore Raycast",
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [2, 20], "offset": [0, 8.5]},
                           {"type": "RevivePoint", "GreenLight": "GreenLight", "YellowLight": "YellowLight"},
                           {"type": "CheckpointPost"}],
            "children": [
                {"name": "GreenLight", "position": [0, 4.5, 0.8], "active": False,
                 "components": [{"type": "LampGlow", "color": "#3CE06A"}]},
                {"name": "YellowLight", "position": [0, 4.5, 0.8],
                 "components": [{"type": "LampGlow", "color": "#FFC83C"}]}]}


def finish(x, y):
    return {"name": "Finish", "position": [round(x, 2), round(y, 2)], "layer": "Ignore Raycast",
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [2, 20], "offset": [0, 9]},
                           {"type": "Finish", "delayTime": 1.5, "fires": ["Fireworks/Left", "Fireworks/Right"]},
                           {"type": "FinishGate"}],
            "children": [{"name": "Fireworks", "children": [
                {"name": "Left", "position": [8, 7, 4], "active": False,
                 "components": [{"type": "Fireworks", "color": "#FF5A3C", "seed": 1}]},
                {"name": "Right", "position": [18, 9, 4], "active": False,
                 "components": [{"type": "Fireworks", "color": "#3CC8FF", "seed": 2, "delay": 0.2}]}]}]}


# --- the ten tracks -------------------------------------------------------------------

def track1():
    t = Track(1, "Snowfield Mile: long rolling ground to spread the field out, one boost pad.")
    t.flat(40); t.hills(200, 1.2, 50); t.checkpoint(); t.camera(2.0)
    t.flat(40); t.boost(); t.hills(240, 1.6, 60); t.checkpoint()
    t.flat(60); t.hills(180, 1.0, 45)
    return t


def track2():
    t = Track(2, "Sand Rollers: bigger waves that lift the front; two gentle tables.")
    t.flat(30); t.hills(180, 2.0, 60); t.checkpoint()
    t.table(18, 2.0, 14, 30); t.flat(40); t.camera(3.0)
    t.hills(240, 2.4, 80); t.checkpoint(); t.flat(30)
    t.table(20, 2.4, 16, 34); t.flat(40); t.boost(); t.hills(160, 1.5, 40)
    return t


def track3():
    t = Track(3, "Grass Terraces: climbs and drops between three levels, a boost into the last climb.")
    t.flat(40); t.slope(60, 6); t.flat(60); t.hills(120, 1.2, 40); t.checkpoint(); t.camera(3.5)
    t.slope(70, -4); t.flat(50); t.boost(); t.slope(60, 8); t.flat(40); t.checkpoint()
    t.hills(160, 1.6, 53); t.slope(80, -10); t.flat(80)
    return t


def track4():
    t = Track(4, "Volcano Tables: a run of tabletops; lean back a little over each lip.")
    t.flat(40)
    for i in range(3):
        t.table(16, 1.8 + 0.3 * i, 18, 30); t.flat(36)
    t.checkpoint(); t.camera(3.0); t.hills(160, 1.5, 40); t.checkpoint()
    t.kicker(14, 2.0, 0.8, 30); t.flat(40)
    t.table(18, 2.4, 20, 34); t.flat(40)
    t.boost(); t.flat(60)
    return t


def track5():
    t = Track(5, "Beach Dips: deep valleys that swallow speed; a boost to climb out of the last.")
    t.flat(40); t.dip(70, 4); t.flat(30); t.dip(80, 5); t.checkpoint(); t.camera(3.5)
    t.flat(20); t.hills(150, 1.2, 50); t.checkpoint()
    t.dip(90, 6); t.flat(40); t.boost(); t.dip(70, 3.5); t.flat(40); t.hills(120, 1.4, 40); t.flat(30)
    return t


def track6():
    t = Track(6, "Stadium Sprint: a flat-out drag with boost pads and two tables, a saw hung over the first, under the floodlights.")
    t.flat(60); t.boost(); t.flat(80); top = t.x + 22; t.table(16, 1.6, 12, 28); t.saw_over(top)
    t.flat(60); t.checkpoint(); t.camera(2.5)
    t.boost(); t.flat(120); t.hills(120, 0.8, 40); t.checkpoint()
    t.table(18, 2.0, 14, 30); t.flat(60); t.boost(); t.flat(120)
    return t


def track7():
    t = Track(7, "Dusk Meadow: a long climb and descent in the evening light.")
    t.flat(40); t.hills(120, 1.0, 40); t.slope(140, 12); t.checkpoint(); t.camera(4.0)
    t.flat(50); t.hills(150, 1.6, 50); t.boost(); t.checkpoint()
    t.slope(160, -12); t.flat(60); t.hills(150, 1.2, 50)
    return t


def track8():
    t = Track(8, "Moon Dunes: steep-faced dunes by moonlight; keep the front down on the crests.")
    t.flat(40)
    for i in range(4):
        t.slope(30, 3 + i * 0.5); t.slope(45, -(3 + i * 0.5))
    t.checkpoint(); t.camera(3.0); t.flat(40); t.boost(); t.hills(200, 2.0, 66); t.checkpoint()
    for i in range(3):
        t.slope(34, 3.5); t.slope(50, -3.5)
    t.flat(60)
    return t


def track9():
    t = Track(9, "Frost Dawn: a table, a kicker and a long rolling finish on the snow.")
    t.flat(40); t.hills(140, 1.4, 46); t.table(18, 2.2, 16, 32); t.flat(40); t.checkpoint(); t.camera(3.5)
    t.kicker(14, 2.0, 0.8, 30); t.flat(40); t.hills(180, 1.8, 60); t.checkpoint(); t.flat(30)
    t.table(20, 2.6, 18, 36); t.flat(40); t.boost(); t.hills(200, 1.2, 50)
    return t


def track10():
    t = Track(10, "Ember Coast: everything so far in one lap by the burning sea.")
    t.flat(40); t.hills(150, 1.8, 50); t.dip(80, 4); t.checkpoint(); t.camera(3.5)
    top = t.x + 26; t.table(18, 2.2, 16, 32); t.saw_over(top); t.flat(30); t.slope(80, 8); t.flat(40); t.boost(); t.checkpoint()
    t.hills(160, 1.6, 53); t.slope(90, -8); t.flat(30); t.table(20, 2.4, 18, 34); t.flat(40)
    t.checkpoint(); t.hills(140, 1.2, 46); t.flat(40)
    return t


TRACKS = [
    (track1, None), (track2, None), (track3, None), (track4, None), (track5, None), (track6, None),
    (track7, "Prefabs/PVE/Background/Bg_DuskMeadow"), (track8, "Prefabs/PVE/Background/Bg_MoonDunes"),
    (track9, "Prefabs/PVE/Background/Bg_FrostDawn"), (track10, "Prefabs/PVE/Background/Bg_EmberCoast"),
]


def compact(text):
    """Numbers lists on one line each, and a list of such lists (an outline) on one line too."""
    text = re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text)
    return re.sub(r"\[\s*(\[[-\d., ]+\](?:,\s*\[[-\d., ]+\])*)\s*\]",
                  lambda m: "[" + re.sub(r"\],\s*\[", "], [", m.group(1)) + "]", text)


def write(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for make, background in TRACKS:
        t = make()
        doc = t.document(background)
        path = os.path.join(out_dir, f"PVE_Level_{t.number:03d}.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write("{\n  // Race track %d, written by tools/trackgen/trackgen.py: %s\n" % (t.number, t.idea))
            body = compact(json.dumps(doc, indent=2, ensure_ascii=False))[1:].lstrip("\n")
            f.write(body + "\n")
        print(f"{path}: {round(t.x)} m")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "Prefabs", "PVE", "Level"))
