#!/usr/bin/env python3
"""The reference rider: finds an input line that finishes a level or race track without a
death, on the headless game (the simulation a player gets, frame-exact), and stores it as
the content's proof.

A line is timed presses and releases of the five controls (D throttle, A brake, boost, W
lean forward, S lean back), written in the game's input-script form. The search starts
from seed lines (the stored proof's line, a --seed file, the throttle held from GO), rides
each, and where a ride ends in a death or stalls it tries fixes a little before that
moment: a tap of either lean, a tap of boost, letting go of the throttle for a moment, or a
dab of the brake. The best rides of each round go on to the next.

Usage:
  prove.py --level N [--write]        search level N; --write stores the proof
  prove.py --track T [--write]        the same for race track T (all four AI must finish too)
  prove.py RECIPE [--write]           compile the recipe, check it, search and store
  prove.py --all-levels / --all-tracks [--write]
Proofs: resources/Proofs/Level_NNN.run (the ghosts' run record, what --replay rides) with
Level_NNN.line (the line in words); race tracks resources/Proofs/PVE_Level_NNN.line (an
input script with the track's content hash and the race seed in its header), because the
run record keeps solo runs only.
"""

import argparse
import concurrent.futures
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import levelgen  # noqa: E402

ROOT = levelgen.ROOT
RESOURCES = os.path.join(ROOT, "resources")
PROOFS = os.path.join(RESOURCES, "Proofs")
PASS_TIMES = os.path.join(RESOURCES, "Configs", "LevelPassTime.txt")
RACE_SEED = 11
JOBS = int(os.environ.get("PROVE_JOBS", "4"))

PLAY_LEVEL = "LevelRoot(Clone)/Canvas/StartPanelPerson/BattlePage/Card/PlayBtn"
BOOST = {"level": "LevelRoot(Clone)/Canvas/InputPanel/Gas", "track": "PVERoot(Clone)/Canvas/InputPanel/Gas"}


def pass_time_rule(proof_seconds):
    """Three stars for the proof's time with a second to spare, in whole seconds."""
    return math.ceil(proof_seconds + 1.0 - 1e-6)


class Target:
    def __init__(self, kind, number):
        self.kind, self.number = kind, number

    @property
    def invited(self):
        # Every third solo level first offers a race; "play level" starts the countdown.
        return self.kind == "level" and self.number % 3 == 0

    @property
    def go(self):
        return 4.1 if self.invited else (3.7 if self.kind == "level" else 0.0)

    @property
    def stem(self):
        return f"Level_{self.number:03d}" if self.kind == "level" else f"PVE_Level_{self.number:03d}"

    def __str__(self):
        return f"{'level' if self.kind == 'level' else 'track'} {self.number}"


# A line: a sorted tuple of (seconds, verb, key) with verb "down", "up" or "tap".
def script_of(target, line):
    out = []
    if target.invited:
        out.append(f"at 0.5 tap {PLAY_LEVEL}")
    for t, verb, key in sorted(line):
        if key == "boost":
            out.append(f"at {t:.2f} tap {BOOST[target.kind]}")
        else:
            out.append(f"at {t:.2f} {verb} {key}")
    return "\n".join(out) + "\n"


def line_of(text):
    """The line of an input script (the invitation tap left out; the rider adds it)."""
    line = []
    for raw in text.splitlines():
        raw = raw.split("#", 1)[0].strip()
        if not raw:
            continue
        m = re.fullmatch(r"at\s+([\d.]+)\s+(down|up|tap)\s+(\S+)", raw)
        if not m:
            raise ValueError(f"not a line of the rider: {raw!r}")
        t, verb, key = float(m.group(1)), m.group(2), m.group(3)
        if key == PLAY_LEVEL:
            continue
        if key.endswith("/Gas"):
            key = "boost"
        line.append((round(t, 2), verb, key))
    return tuple(sorted(line))


def ride(target, line, seconds):
    """Rides `line` headless; what happened, from the trace."""
    with tempfile.TemporaryDirectory(prefix="prove_") as tmp:
        inp = os.path.join(tmp, "input.txt")
        with open(inp, "w") as f:
            f.write(script_of(target, line))
        trace = os.path.join(tmp, "trace.jsonl")
        flag = ["--level", str(target.number)] if target.kind == "level" else \
            ["--race", str(target.number), "--seed", str(RACE_SEED)]
        cmd = [levelgen.binary(), "--headless", *flag, "--seconds", f"{seconds:.1f}", "--input", inp,
               "--trace", trace, "--log", os.path.join(tmp, "run.log"), "--prefs", os.path.join(tmp, "prefs")]
        run = subprocess.run(cmd, capture_output=True, text=True, env=levelgen.game_env())
        events = []
        if os.path.exists(trace):
            with open(trace, encoding="utf-8") as f:
                events = [json.loads(l) for l in f if l.strip()]
        r = {"ok": run.returncode == 0, "line": line, "finished": False, "time": None, "death": None,
             "x": [], "crossed": set(), "go": None, "output": run.stdout + run.stderr}
        for e in events:
            ev = e.get("event")
            if ev == "player_die" and r["death"] is None:
                r["death"] = e["t"]
            elif ev == "ride" and target.kind == "level":
                r["x"].append((e["t"], e["x"]))
                upright = (e.get("angle", 0.0) + 180.0) % 360.0 - 180.0
                if e.get("touchingGround") and abs(upright) > 100.0 and r["death"] is None and not r["finished"]:
                    r.setdefault("on_its_back", e["t"])
            elif ev == "race_rider" and e.get("rider") == "Player":
                r["x"].append((e["t"], e["x"]))
            elif ev == "race_go":
                r["go"] = e["t"]
            elif ev == "race_crossed":
                r["crossed"].add(e["rider"])
                r["last_cross"] = e["t"]
                if e["rider"] == "Player" and r["death"] is None:
                    r["finished"], r["time"], r["finish_t"] = True, e["t"] - (r["go"] or 0.0), e["t"]
            elif ev == "level_finished" and target.kind == "level" and r["death"] is None:
                r["finished"], r["time"], r["finish_t"] = True, e["time"], e["t"]
            elif ev == "run_finished":
                r["file"] = e.get("file")
        if r["finished"] and target.kind == "level":
            # The ghost store keeps the run beside the preference store: that file is the proof.
            src = os.path.join(tmp, r.get("file") or f"ghosts/level_{target.number:03d}.run")
            if os.path.exists(src):
                with open(src, "rb") as f:
                    r["run"] = f.read()
        return r


def fault_time(r):
    """When a failed ride went wrong: its death, or the moment it stopped getting anywhere."""
    if r["death"] is not None:
        return r["death"]
    if "on_its_back" in r:
        return r["on_its_back"]
    xs = r["x"]
    if not xs:
        return None
    best_x, best_t = xs[0][1], xs[0][0]
    for t, x in xs:
        if x > best_x + 1.0:
            best_x, best_t = x, t
    return best_t


def score(r):
    """Higher is better: any finish beats any failure, a faster finish a slower one; among
    failures, the one that got further and lasted longer."""
    if r["finished"] and "on_its_back" not in r:
        return (1, -r["time"])
    if "on_its_back" in r:
        return (0, 0.1 * r["on_its_back"])
    far = max((x for _, x in r["x"]), default=0.0)
    return (0, far + 0.1 * (fault_time(r) or 0.0))


# Seconds before the fault a correction starts (negative: after it, for a ride that stalls
# waiting for an input, such as a guide's time stop).
FIX_OFFSETS = (-0.4, -0.1, 0.3, 0.6, 1.0, 1.5, 2.0, 2.6, 3.3)


def fixes(target, line, at):
    """Lines that differ from `line` by one correction a little before `at`."""
    out = []
    for o in FIX_OFFSETS:
        t = round(at - o, 2)
        if t <= target.go:
            continue
        for key in ("W", "S"):
            for hold in (0.15, 0.3, 0.5):
                out.append(line + ((t, "down", key), (round(t + hold, 2), "up", key)))
        out.append(line + ((t, "tap", "boost"),))
        for hold in (0.4, 0.9):
            out.append(line + ((t, "up", "D"), (round(t + hold, 2), "down", "D")))
        out.append(line + ((t, "down", "A"), (round(t + 0.3, 2), "up", "A")))
    return [tuple(sorted(l)) for l in out]


def throttle_line(target):
    return ((round(target.go, 2), "down", "D"),)


def search(target, seeds, seconds, rounds=6, beam=3, log=print):
    """The best finished ride found, or None; every ride is frame-exact, so what is found
    here rides again the same."""
    tried = {}

    def ride_all(lines):
        lines = [l for l in dict.fromkeys(lines) if l not in tried]
        with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
            for r in pool.map(lambda l: ride(target, l, seconds), lines):
                tried[r["line"]] = r
        return [tried[l] for l in lines]

    def good(r):
        # A bike that slides on along the ground on its back, head clear, is not riding: a
        # proof made of that would set the pass time by a fault, not by the level.
        return r["finished"] and "on_its_back" not in r and (target.kind == "level" or len(r["crossed"]) == 5)

    frontier = sorted(ride_all(seeds), key=score, reverse=True)
    for rnd in range(rounds + 1):
        done = [r for r in tried.values() if good(r)]
        if done:
            return min(done, key=lambda r: r["time"])
        if rnd == rounds or not frontier:
            break
        head = frontier[0]
        log(f"{target}: round {rnd + 1}: best so far reached x={max((x for _, x in head['x']), default=0):.0f}, "
            f"{'died' if head['death'] is not None else 'stalled'} at {fault_time(head) or 0:.1f} s")
        children = []
        for r in frontier[:beam]:
            at = fault_time(r)
            if at is not None:
                children += fixes(target, r["line"], at)
        frontier = sorted(ride_all(children) + frontier[:beam], key=score, reverse=True)
    return None


def seed_lines(target, seed_file=None):
    seeds = []
    for path in filter(None, [seed_file, os.path.join(PROOFS, target.stem + ".line")]):
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                seeds.append(line_of(f.read()))
    seeds.append(throttle_line(target))
    return seeds


def pass_times():
    table = {}
    with open(PASS_TIMES, encoding="utf-8") as f:
        for raw in f:
            parts = raw.rstrip("\r\n").split("\t")
            if len(parts) == 2:
                table[int(parts[0])] = int(parts[1])
    return table


def set_pass_time(level, seconds):
    lines = open(PASS_TIMES, encoding="utf-8").read().splitlines()
    key = str(level)
    out, found = [], False
    for l in lines:
        if l.split("\t")[0].strip() == key:
            out.append(f"{level}\t{seconds}")
            found = True
        else:
            out.append(l)
    if not found:
        out.append(f"{level}\t{seconds}")
        out.sort(key=lambda l: int(l.split("\t")[0]) if l.split("\t")[0].strip().isdigit() else 10**9)
    with open(PASS_TIMES, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def track_hash(number):
    path = os.path.join(RESOURCES, "Prefabs", "PVE", "Level", f"PVE_Level_{number:03d}.json")
    h = 14695981039346656037
    with open(path, "rb") as f:
        for b in f.read():
            h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def write_proof(target, r, set_pass):
    os.makedirs(PROOFS, exist_ok=True)
    words = script_of(target, r["line"])
    if target.kind == "level":
        if "run" not in r:
            raise RuntimeError(f"{target}: the finished ride left no run record")
        with open(os.path.join(PROOFS, target.stem + ".run"), "wb") as f:
            f.write(r["run"])
        head = (f"# The proof of level {target.number}, found by tools/levelgen/prove.py: it finishes in "
                f"{r['time']:.3f} s on the level timer.\n# {target.stem}.run is this line as ridden, "
                f"frame by frame; rampline --replay rides it.\n")
        if set_pass and 1 <= target.number <= 120:
            set_pass_time(target.number, pass_time_rule(r["time"]))
    else:
        head = (f"# The proof of race track {target.number}, found by tools/levelgen/prove.py: ridden with "
                f"--race {target.number} --seed {RACE_SEED}, the player crosses {r['time']:.3f} s after GO and "
                f"all four AI riders finish.\n"
                f"# content {track_hash(target.number):016x}\n# seed {RACE_SEED}\n# time {r['time']:.3f}\n"
                f"# seconds {math.ceil(r['last_cross']) + 2}\n")
    with open(os.path.join(PROOFS, target.stem + ".line"), "w", encoding="utf-8", newline="\n") as f:
        f.write(head + words)


def prove(target, args, log=print):
    if args.seconds:
        seconds = args.seconds
    elif target.kind == "track":
        seconds = 160.0
    else:
        # Time to finish a little outside the pass time (so a slow line is still found and
        # reported), and no more: a stalled ride would otherwise run the whole limit.
        seconds = target.go + pass_times().get(target.number, 60) + 20.0
    r = search(target, seed_lines(target, args.seed), seconds, rounds=args.rounds, log=log)
    if r is None:
        log(f"{target}: no line found that finishes without a death")
        return False
    log(f"{target}: finished in {r['time']:.3f} s with the line:")
    log(script_of(target, r["line"]).rstrip())
    if target.kind == "level":
        log(f"{target}: pass time by the rule: {pass_time_rule(r['time'])} s "
            f"(the table has {pass_times().get(target.number, 'none')})")
    if args.write:
        write_proof(target, r, args.pass_time)
        log(f"{target}: proof written to resources/Proofs/{target.stem}.*")
    return True


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("recipe", nargs="?")
    ap.add_argument("--level", type=int)
    ap.add_argument("--track", type=int)
    ap.add_argument("--all-levels", action="store_true", help="every ladder level with content")
    ap.add_argument("--all-tracks", action="store_true", help="every race track with content")
    ap.add_argument("--seed", help="an input script to start the search from")
    ap.add_argument("--seconds", type=float, help="how long each ride may run")
    ap.add_argument("--rounds", type=int, default=6)
    ap.add_argument("--write", action="store_true", help="store the proof under resources/Proofs")
    ap.add_argument("--pass-time", action="store_true",
                    help="with --write, set the level's pass time in Configs/LevelPassTime by the rule")
    args = ap.parse_args(argv)
    targets = []
    if args.recipe:
        try:
            lv, out = levelgen.compile_recipe(args.recipe, RESOURCES)
        except (levelgen.RecipeError, OSError) as e:
            print(f"prove: {e}", file=sys.stderr)
            return 1
        levelgen.sync_to_build(out)
        ok, why = levelgen.check_built(lv)
        if not ok:
            print(f"prove: {lv.kind} {lv.number} is refused by the game:\n{why}", file=sys.stderr)
            return 1
        targets.append(Target(lv.kind, lv.number))
    if args.level:
        targets.append(Target("level", args.level))
    if args.track:
        targets.append(Target("track", args.track))
    if args.all_levels:
        folder = os.path.join(RESOURCES, "Prefabs", "Level", "LevelObj")
        targets += [Target("level", int(m.group(1))) for m in
                    sorted(filter(None, (re.fullmatch(r"Level_(\d{3})\.json", n) for n in os.listdir(folder))),
                           key=lambda m: m.group(1)) if int(m.group(1)) <= 120]
    if args.all_tracks:
        folder = os.path.join(RESOURCES, "Prefabs", "PVE", "Level")
        targets += [Target("track", int(m.group(1))) for m in
                    sorted(filter(None, (re.fullmatch(r"PVE_Level_(\d{3})\.json", n) for n in os.listdir(folder))),
                           key=lambda m: m.group(1))]
    if not targets:
        ap.error("give a recipe, --level, --track, --all-levels or --all-tracks")
    failed = [str(t) for t in targets if not prove(t, args)]
    if failed:
        print("prove: not proven: " + ", ".join(failed), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
