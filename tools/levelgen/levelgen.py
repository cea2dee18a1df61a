#!/usr/bin/env python3
"""Compiles level and track recipes into the documents of docs/level-format.md.

A recipe is a short text: the number and theme, then terrain pieces laid end to end from
the start, each followed by the objects that sit on it (indented, placed relative to the
piece). docs/recipes.md describes the format. The output is deterministic: the same recipe
always gives the same bytes, so a change shows as a plain diff.

Usage:
  levelgen.py RECIPE...              write each recipe's documents under resources/
  levelgen.py --check RECIPE...      also build each level in the headless game
  levelgen.py --out DIR RECIPE...    write under DIR instead (DIR/Prefabs/...)
"""

import argparse
import json
import math
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "trackgen"))
import trackgen  # noqa: E402  (the finish, checkpoint and camera objects are the tracks' own)

SPAWN_Y = trackgen.SPAWN_Y
START_X = -40.0  # the ground starts here, behind the start wall's face

# The background the catalogue builds with solo level n (docs/level-format.md), by name.
BACKGROUNDS = ["snow", "sand", "grass", "volcanic", "beach", "race"]


def background_of_level(n, per_map=10, maps=5):
    if n <= 10:
        return 2
    if 20 <= n <= 29:
        return 0
    if n == 30:
        return 1
    return ((n - 1) % (per_map * maps)) // per_map


class RecipeError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}")


def number(text):
    try:
        v = float(text)
    except ValueError:
        return None
    if not math.isfinite(v):
        return None
    return v


class Settings:
    """The key=value words of one recipe line; every key must be read, so a typo is an error."""

    def __init__(self, words, where):
        self.where = where
        self.values = {}
        self.flags = set()
        self.raw = None
        for w in words:
            if "=" in w:
                k, v = w.split("=", 1)
                if not k or k in self.values:
                    raise where(f"setting {k!r} is empty or given twice")
                self.values[k] = v
            elif w.startswith("{"):
                self.raw = w
            else:
                self.flags.add(w)
        self.read = set()

    def num(self, key, default=None, low=None, high=None):
        self.read.add(key)
        if key not in self.values:
            if default is None:
                raise self.where(f"needs {key}=")
            return float(default)
        v = number(self.values[key])
        if v is None:
            raise self.where(f"{key}={self.values[key]!r} is not a number")
        if (low is not None and v < low) or (high is not None and v > high):
            raise self.where(f"{key}={self.values[key]} is outside {low}..{high}")
        return v

    def text(self, key, default=None):
        self.read.add(key)
        if key not in self.values:
            if default is None:
                raise self.where(f"needs {key}=")
            return default
        return self.values[key]

    def flag(self, name):
        self.read.add(name)
        return name in self.flags

    def done(self):
        extra = (set(self.values) | self.flags) - self.read
        if extra:
            raise self.where("unknown setting " + ", ".join(sorted(extra)))


class Level:
    def __init__(self):
        self.kind = None  # "level" or "track"
        self.number = None
        self.theme = None
        self.background = None  # tracks 7 and up bring their own
        self.idea = ""
        self.bottom = -30.0
        self.points = [(START_X, 0.0), (0.0, 0.0)]
        self.shapes = []  # extra ground: roofs, walls (closed outlines)
        self.objects = []
        self.reset = []
        self.names = set()
        self.counters = {}
        self.checkpoints = 0
        self.finish = None
        self.pieces = []  # (kind, x0, y0, x1, y1, extra)

    @property
    def x(self):
        return self.points[-1][0]

    @property
    def y(self):
        return self.points[-1][1]

    def add(self, x, y):
        p = (round(x, 2), round(y, 2))
        if p[0] < self.points[-1][0] or p == self.points[-1]:
            return
        self.points.append(p)

    def height_at(self, x):
        for (x0, y0), (x1, y1) in zip(self.points, self.points[1:]):
            if x0 <= x <= x1:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0) if x1 > x0 else max(y0, y1)
        return self.points[-1][1]

    def slope_at(self, x):
        """Degrees of the ground's rise at x, read over a metre."""
        return math.degrees(math.atan2(self.height_at(x + 0.5) - self.height_at(x - 0.5), 1.0))

    def name(self, base, given):
        if given:
            if given in self.names or "/" in given:
                raise ValueError(f"object name {given!r} is used twice or holds '/'")
            self.names.add(given)
            return given
        while True:
            self.counters[base] = self.counters.get(base, 0) + 1
            n = f"{base}{self.counters[base]}"
            if n not in self.names:
                self.names.add(n)
                return n


# --- terrain pieces --------------------------------------------------------------------
# Each takes the level, its length and settings, and lays ground from the current end.

def eased(lv, length, rise, step=2.0):
    x0, y0 = lv.x, lv.y
    n = max(2, int(length / step))
    for i in range(1, n + 1):
        t = i / n
        lv.add(x0 + t * length, y0 + rise * (0.5 - 0.5 * math.cos(math.pi * t)))


def piece_flat(lv, length, s):
    lv.add(lv.x + length, lv.y)


def piece_rise(lv, length, s):
    eased(lv, length, s.num("height", low=-60, high=60))


def piece_bumps(lv, length, s):
    height = s.num("height", 0.6, 0, 10)
    count = int(s.num("count", 1, 1, 50))
    x0, y0 = lv.x, lv.y
    n = max(4, int(length / 1.5))
    for i in range(1, n + 1):
        t = i / n
        lv.add(x0 + t * length, y0 + height * 0.5 * (1 - math.cos(2 * math.pi * count * t)))


def piece_kicker(lv, length, s):
    """A ramp that steepens towards its lip (so the lip throws), flat at the foot."""
    height = s.num("height", low=0.2, high=20)
    x0, y0 = lv.x, lv.y
    n = max(4, int(length / 0.75))
    for i in range(1, n + 1):
        t = i / n
        lv.add(x0 + t * length, y0 + height * t * t)


def piece_pit(lv, length, s):
    """A gap with steep walls: the floor `depth` below the near lip, the far side `far`
    above or below it (0: as high as the lip)."""
    depth = s.num("depth", 6, 0.5, 60)
    far = s.num("far", 0, -40, 40)
    x0, y0 = lv.x, lv.y
    lv.add(x0 + 0.3, y0 - depth)
    lv.add(x0 + length - 0.3, y0 - depth)
    lv.add(x0 + length, y0 + far)
    return {"floor": y0 - depth, "lip": y0}


def piece_landing(lv, length, s):
    """A landing ramp: steepest at the top, meeting the flat at its foot."""
    drop = s.num("drop", low=0, high=60)
    x0, y0 = lv.x, lv.y
    n = max(4, int(length / 2.0))
    for i in range(1, n + 1):
        t = i / n
        lv.add(x0 + t * length, y0 - drop * (2 * t - t * t))


def piece_tunnel(lv, length, s):
    """Flat road under a rock roof `clearance` above it."""
    clearance = s.num("clearance", 5.2, 2.5, 30)
    thickness = s.num("roof", 3, 0.5, 40)
    x0, y0 = lv.x, lv.y
    lv.add(x0 + length, y0)
    lo, hi = round(y0 + clearance, 2), round(y0 + clearance + thickness, 2)
    lv.shapes.append(("Roof", [[round(x0, 2), lo], [round(x0 + length, 2), lo],
                               [round(x0 + length, 2), hi], [round(x0, 2), hi]]))


def piece_stairs(lv, length, s):
    """`steps` steps up (a negative `step` goes down), each a short steep riser and a tread;
    `length` is the whole flight."""
    steps = int(s.num("steps", 3, 1, 40))
    step = s.num("step", 0.5, -5, 5)
    riser = s.num("riser", 0.4, 0.05, 5)
    tread = length / steps
    if tread <= riser:
        raise ValueError("the flight is too short for its steps")
    for _ in range(steps):
        x0, y0 = lv.x, lv.y
        lv.add(x0 + riser, y0 + step)
        lv.add(x0 + tread, y0 + step)


def piece_loop(lv, length, s):
    # Tried with a one-sided track: where the way down crosses the way in, the rider's head
    # comes through the way down from behind and touches it, which is a head hit. A loop
    # needs its two crossing parts switched on and off by triggers as the bike goes round.
    raise ValueError("loops need the ground to cross itself, which a level's ground cannot yet "
                     "(the way in and the way out would have to be switched by triggers)")


PIECES = {
    "flat": piece_flat, "rise": piece_rise, "bumps": piece_bumps, "kicker": piece_kicker,
    "pit": piece_pit, "landing": piece_landing, "tunnel": piece_tunnel, "stairs": piece_stairs,
    "loop": piece_loop,
}


# --- objects ---------------------------------------------------------------------------
# Each returns the object (position filled in by the caller from at= and dy=).

def trigger_box(size, offset):
    return {"type": "BoxCollider2D", "isTrigger": True, "size": size, "offset": offset}


def obj_pad(lv, s):
    length = s.num("length", 4, 1, 20)
    return "Pad", "Ignore Raycast", [
        trigger_box([length, 2.5], [0, 1.25]),
        {"type": "SpeedUp", "forceMagnitude": s.num("force", 2000, 0, 20000), "x": 1, "y": 0,
         "clipName": "SFX_SpeedUp"},
        {"type": "BoostPadArt", "length": length}], {}


def obj_spring(lv, s):
    return "Spring", "metal", [
        {"type": "BoxCollider2D", "size": [2.6, 0.3], "offset": [0, -0.15]},
        {"type": "SpringCar", "impulse": s.num("impulse", 1400, 0, 20000)},
        {"type": "SpringArt", "width": 2.6, "height": 0.6}], {"follow_slope": True}


def obj_blast(lv, s):
    return "Blast", "Ignore Raycast", [
        trigger_box([1.5, 3], [0, 1.5]),
        {"type": "ForwardBomb", "xForwardforceMagnitude": s.num("force", 2000, 0, 20000),
         "xForwardforceDirection": 1},
        {"type": "BlastArt", "size": 1.6, "clip": "SFX_Explosion", "volume": 0.5}], {}


def obj_firering(lv, s):
    return "FireRing", "Ignore Raycast", [
        trigger_box([0.8, 4.4], [0, 2.6]),
        {"type": "FireRing", "volume": 1},
        {"type": "FireRingArt", "radius": 2.3, "centreHeight": 2.7}], {}


def obj_saw(lv, s):
    radius = s.num("radius", 1.6, 0.3, 6)
    post = s.num("post", 0, 0, 40)
    comps = [{"type": "CircleCollider2D", "radius": radius}, {"type": "SawBlade"},
             {"type": "SawBladeArt", "radius": radius}]
    if post:
        comps[2].update({"postLength": post, "postAngle": 270})
    return "Saw", "metal", comps, {}


def obj_gear(lv, s):
    radius = s.num("radius", 2.2, 0.5, 8)
    post = s.num("post", 0, 0, 40)
    art = {"type": "GearArt", "radius": radius, "teeth": 14, "spin": 120, "depth": 0.05}
    if post:
        art.update({"postLength": post, "postAngle": 90})
    return "Gear", "metal", [{"type": "CircleCollider2D", "radius": round(radius * 0.97, 2)},
                             {"type": "Gear"}, art], {}


def obj_ball(lv, s):
    radius = s.num("radius", 1.1, 0.3, 5)
    return "Ball", "metal", [
        {"type": "CircleCollider2D", "radius": round(radius * 1.3, 2)}, {"type": "Acanthosphere"},
        {"type": "SpikedBallArt", "radius": radius, "chainLength": s.num("chain", 10, 0, 60)}], {}


def obj_leanzone(lv, s):
    forward = s.text("lean", "forward")
    if forward not in ("forward", "back"):
        raise ValueError("lean= is forward or back")
    return "LeanZone", "Ignore Raycast", [
        trigger_box([2, 1], [0, 0.5]),
        {"type": "ChangeBikeRotation", "CW": forward == "forward"},
        {"type": "LeanZoneArt", "size": [2, 1]}], {}


def obj_crowd(lv, s):
    return "Crowd", "Default", [{"type": "CrowdArt", "width": s.num("width", 6, 1, 40)}], {"depth": 3}


OBJECTS = {
    "pad": obj_pad, "spring": obj_spring, "blast": obj_blast, "firering": obj_firering,
    "saw": obj_saw, "gear": obj_gear, "ball": obj_ball, "leanzone": obj_leanzone, "crowd": obj_crowd,
}


def place(lv, kind, piece, s, where):
    """An object line under `piece`: at= metres from the piece's start (negative: back from
    its end), dy= above the ground there."""
    x0, x1 = piece[1], piece[3]
    at = s.num("at", 0, -1000, 1000)
    x = x0 + at if at >= 0 else x1 + at
    if not (x0 - 1e-6 <= x <= x1 + 1e-6):
        raise where(f"at={at:g} falls outside its piece ({x1 - x0:g} long)")
    dy = s.num("dy", 0, -60, 60)
    in_reset = s.flag("reset")
    given = s.text("name", "")
    if kind == "checkpoint":
        lv.checkpoints += 1
        obj = trackgen.checkpoint(lv.name("RevivePoint", given), x, lv.height_at(x))
        s.done()
        lv.objects.append(obj)
        return
    if kind == "camera":
        obj = trackgen.camera_trigger(lv.name("Camera", given), x, lv.height_at(x),
                                      s.num("zoom", 2, -5, 10), s.num("seconds", 1.5, 0, 10))
        obj["components"][1]["offsetX"] = s.num("offsetX", 0.5, -200, 200)
        s.done()
        lv.objects.append(obj)
        return
    if kind == "pitsaws":
        extra = piece[5] or {}
        if "floor" not in extra:
            raise where("pitsaws belongs under a pit")
        radius = s.num("radius", 1.6, 0.3, 6)
        s.done()
        left, right = x0 + 0.3 + radius * 0.6, x1 - 0.3 - radius * 0.6
        count = max(1, int((right - left) / (radius * 1.7)) + 1)
        gap = (right - left) / (count - 1) if count > 1 else 0
        for i in range(count):
            sx = left + i * gap if count > 1 else (x0 + x1) / 2
            o = {"name": lv.name("PitSaw", ""), "position": [round(sx, 2), round(extra["floor"] + radius * 0.5, 2)],
                 "layer": "stone", "components": [{"type": "CircleCollider2D", "radius": radius}, {"type": "SawBlade"},
                                                  {"type": "SawBladeArt", "radius": radius}]}
            (lv.reset if in_reset else lv.objects).append(o)
        return
    if kind == "raw":
        if not s.raw:
            raise where("raw needs an object written as JSON on the same line")
        try:
            obj = json.loads(s.raw)
        except json.JSONDecodeError as e:
            raise where(f"raw object: {e}")
        if not isinstance(obj, dict) or "name" not in obj:
            raise where("raw object needs a name")
        lv.name("", obj["name"])
        obj["position"] = [round(x, 2), round(lv.height_at(x) + dy, 2)] + list(obj.get("position", [])[2:3])
        s.done()
        (lv.reset if in_reset else lv.objects).append(obj)
        return
    make = OBJECTS.get(kind)
    if not make:
        raise where(f"unknown object {kind!r} (objects: {', '.join(sorted(list(OBJECTS) + ['checkpoint', 'camera', 'pitsaws', 'raw']))})")
    base, layer, comps, extra = make(lv, s)
    s.done()
    obj = {"name": lv.name(base, given), "position": [round(x, 2), round(lv.height_at(x) + dy, 2)]}
    if extra.get("depth"):
        obj["position"].append(extra["depth"])
    if extra.get("follow_slope"):
        angle = round(lv.slope_at(x), 1)
        if angle:
            obj["rotation"] = angle
    obj["layer"] = layer
    obj["components"] = comps
    (lv.reset if in_reset else lv.objects).append(obj)


# --- reading a recipe ------------------------------------------------------------------

def parse(path, text):
    lv = Level()
    last_piece = None
    for lineno, raw in enumerate(text.splitlines(), 1):
        def where(message, _n=lineno):
            return RecipeError(path, _n, message)
        # A raw object's JSON may hold '#' (colours), so its line keeps everything.
        line = raw.rstrip() if raw.lstrip().startswith("raw ") else raw.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        indented = line[0] in " \t"
        body = line.strip()
        if body.split()[0] == "idea":
            lv.idea = (lv.idea + " " + body[4:].strip()).strip()
            continue
        if body.split()[0] == "raw":
            head, _, js = body.partition("{")
            words = shlex.split(head)[1:] + ["{" + js]
            word = "raw"
        else:
            try:
                words = shlex.split(body)
            except ValueError as e:
                raise where(str(e))
            word, words = words[0], words[1:]
        if indented:
            if last_piece is None:
                raise where("an object line needs a piece above it")
            try:
                place(lv, word, last_piece, Settings(words, where), where)
            except ValueError as e:
                raise where(str(e))
            continue
        if word in ("level", "track"):
            if lv.kind or len(words) != 1 or number(words[0]) is None:
                raise where(f"{word} N, once, first")
            lv.kind, lv.number = word, int(number(words[0]))
            continue
        if lv.kind is None:
            raise where("a recipe starts with 'level N' or 'track N'")
        if word == "theme":
            if len(words) != 1:
                raise where("theme NAME")
            lv.theme = words[0]
        elif word == "background":
            lv.background = words[0] if words else None
        elif word == "bottom":
            lv.bottom = number(words[0]) if words else None
            if lv.bottom is None:
                raise where("bottom Y")
        elif word == "finish":
            s = Settings(words, where)
            run = s.num("runout", 40, 15, 400)
            s.done()
            lv.finish = lv.x + 10.0
            lv.add(lv.x + run, lv.y)
        elif word in PIECES:
            if lv.finish is not None:
                raise where("nothing comes after the finish")
            if not words or number(words[0]) is None or number(words[0]) <= 0:
                raise where(f"{word} LENGTH [settings]")
            length = number(words[0])
            s = Settings(words[1:], where)
            x0, y0 = lv.x, lv.y
            try:
                extra = PIECES[word](lv, length, s)
            except ValueError as e:
                raise where(str(e))
            s.done()
            last_piece = (word, x0, y0, lv.x, lv.y, extra)
            lv.pieces.append(last_piece)
        else:
            raise where(f"unknown word {word!r} (pieces: {', '.join(PIECES)})")
    if lv.kind is None:
        raise RecipeError(path, 1, "empty recipe")
    if lv.finish is None:
        raise RecipeError(path, len(text.splitlines()), "the recipe has no finish")
    if lv.kind == "level":
        if lv.theme is None:
            raise RecipeError(path, 1, "a level needs a theme")
        want = BACKGROUNDS[background_of_level(lv.number)]
        if lv.theme != want:
            raise RecipeError(path, 1, f"level {lv.number} rides on the {want} background, not {lv.theme}")
    return lv


# --- the documents ---------------------------------------------------------------------

def ground_shape(name, points, closed=False, bottom=None):
    comp = {"type": "TerrainShape"}
    if closed:
        comp["closed"] = True
    comp["points"] = [list(p) for p in points]
    if bottom is not None:
        comp["bottom"] = bottom
    comp["useTheme"] = True
    return {"name": name, "layer": "Ground", "components": [comp]}


def documents(lv):
    end_x, end_y = lv.x, lv.y
    children = [ground_shape("Ground", lv.points, bottom=lv.bottom),
                ground_shape("StartWall", [[-44, -2], [-40, -2], [-40, 12], [-44, 12]], closed=True)]
    for i, (base, outline) in enumerate(lv.shapes):
        children.append(ground_shape(f"{base}{i + 1}", outline, closed=True))
    if lv.kind == "track":
        for colour, x in [("EnemyBlue", 4.0), ("EnemyPurple", 2.0), (None, 0.0), ("EnemyYellow", -2.0),
                          ("EnemyWhite", -4.0)]:
            if colour is None:
                children.append({"name": "BikeSpawnPosition", "position": [x, SPAWN_Y],
                                 "components": [{"type": "BikeSpawnPosition", "bikeAndCharacterType": 0}]})
            else:
                children.append({"name": colour + "Spawn", "position": [x, SPAWN_Y],
                                 "components": [{"type": "EnemySpawnPosition", "selfColorType": colour}]})
    else:
        children.append({"name": "BikeSpawnPosition", "position": [0, SPAWN_Y],
                         "components": [{"type": "BikeSpawnPosition", "bikeAndCharacterType": 0}]})
    children.extend(lv.objects)
    children.append(trackgen.finish(lv.finish, lv.height_at(lv.finish)))
    children.append(ground_shape("EndWall", [[end_x, end_y - 2], [end_x + 4, end_y - 2], [end_x + 4, end_y + 14],
                                             [end_x, end_y + 14]], closed=True))
    level_doc = {"children": children}
    if lv.kind == "track" and lv.background:
        level_doc = {"components": [{"type": "TrackBackground", "background": lv.background}], "children": children}
    reset_doc = {"children": lv.reset} if lv.kind == "level" else None
    return level_doc, reset_doc


def render(doc, comment):
    body = trackgen.compact(json.dumps(doc, indent=2, ensure_ascii=False))[1:].lstrip("\n")
    return "{\n" + "".join(f"  // {c}\n" for c in comment) + "  " + body.lstrip() + "\n"


def paths(lv, root):
    if lv.kind == "track":
        return [os.path.join(root, "Prefabs", "PVE", "Level", f"PVE_Level_{lv.number:03d}.json")]
    return [os.path.join(root, "Prefabs", "Level", "LevelObj", f"Level_{lv.number:03d}.json"),
            os.path.join(root, "Prefabs", "Level", "ResetObj", f"LevelResetObj_{lv.number:03d}.json")]


def compile_recipe(path, root):
    """Writes the recipe's documents under `root`; returns the level and the files."""
    with open(path, encoding="utf-8") as f:
        lv = parse(path, f.read())
    level_doc, reset_doc = documents(lv)
    source = os.path.relpath(path, ROOT)
    what = "Race track" if lv.kind == "track" else "Level"
    head = [f"{what} {lv.number}, compiled by tools/levelgen/levelgen.py from {source}: edit the recipe, not this file."]
    if lv.idea:
        head.append(lv.idea)
    out = paths(lv, root)
    texts = [render(level_doc, head)]
    if reset_doc is not None:
        texts.append(render(reset_doc, [f"The obstacle group of level {lv.number}, from {source}: what a revive re-arms."]))
    for p, t in zip(out, texts):
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w", encoding="utf-8", newline="\n") as f:
            f.write(t)
    return lv, out


def binary():
    env = os.environ.get("RAMPLINE_BIN")
    if env:
        return os.path.join(env, "rampline") if os.path.isdir(env) else env
    return os.path.join(ROOT, "build", "relwithdebinfo", "app", "rampline")


def game_env():
    """The game silent and off any display."""
    env = dict(os.environ, RAMPLINE_AUDIO="null")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def sync_to_build(files, root=os.path.join(ROOT, "resources")):
    """The build reads its own copy of resources/ (made at build time): freshly written
    documents go there too, so the game sees them without a rebuild."""
    built = os.path.join(os.path.dirname(os.path.dirname(binary())), "resources")
    if not os.path.isdir(built):
        return
    for f in files:
        rel = os.path.relpath(f, root)
        if rel.startswith(".."):
            continue
        dest = os.path.join(built, rel)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        shutil.copyfile(f, dest)


def check_built(lv):
    """Builds the level (or track) in the headless game: the game's own checks of every
    field and reference run, and the trace must show it built."""
    with tempfile.TemporaryDirectory(prefix="levelgen_") as tmp:
        trace = os.path.join(tmp, "trace.jsonl")
        flag = "--race" if lv.kind == "track" else "--level"
        cmd = [binary(), "--headless", flag, str(lv.number), "--frames", "30", "--trace", trace,
               "--log", os.path.join(tmp, "run.log"), "--prefs", os.path.join(tmp, "prefs")]
        env = game_env()
        run = subprocess.run(cmd, capture_output=True, text=True, env=env)
        events = []
        if os.path.exists(trace):
            with open(trace, encoding="utf-8") as f:
                events = [json.loads(l) for l in f if l.strip()]
        built = [e for e in events if e.get("event") in ("level_built", "track_built")]
        if run.returncode != 0 or not built:
            lines = (run.stdout + run.stderr).splitlines()
            return False, "\n".join(l for l in lines if l.startswith("[error]") and "AudioClip" not in l)
        return True, ""


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("recipes", nargs="+")
    ap.add_argument("--out", default=os.path.join(ROOT, "resources"))
    ap.add_argument("--check", action="store_true", help="build each level in the headless game")
    args = ap.parse_args(argv)
    failed = 0
    for r in args.recipes:
        try:
            lv, out = compile_recipe(r, args.out)
        except (RecipeError, OSError) as e:
            print(f"levelgen: {e}", file=sys.stderr)
            failed += 1
            continue
        for p in out:
            print(os.path.relpath(p, ROOT))
        if args.out == os.path.join(ROOT, "resources"):
            sync_to_build(out)
        if args.check:
            ok, why = check_built(lv)
            print(f"{lv.kind} {lv.number}: " + ("built by the game" if ok else "refused by the game:\n" + why))
            failed += 0 if ok else 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
