#!/usr/bin/env python3
"""Writes shapes/UnitNormalTable.cpp: the 256 unit vectors that every packed
normal byte indexes.

Run once; the table it writes is checked in, because shape and terrain data
store indices into it and must never change under them. Seven rows are fixed
(0-5 and 255); the other 249 are spread evenly over the sphere by repulsion
from a Fibonacci start, then shuffled with a fixed seed so that neighbouring
indices are not neighbouring directions. The script refuses to write a table
with a duplicate, an opposite pair or a direction farther than 16 degrees from
every row.

usage: make_unit_normal_table.py OUTPUT.cpp
"""
import math
import random
import shutil
import subprocess
import sys

FIXED = {
    0: (0.565061, -0.270644, -0.779396),
    1: (-0.309804, -0.731114, 0.607860),
    2: (-0.867412, 0.472957, 0.154619),
    3: (-0.757488, 0.498188, -0.421925),
    4: (0.306834, -0.915340, 0.260778),
    5: (0.098754, 0.639153, -0.762713),
    255: (0.194979, -0.059120, 0.979024),
}
COUNT = 256
MAX_GAP_DEGREES = 16.0
MIN_OPPOSITE_DISTANCE = 0.02  # |a + b| of any two rows; about one degree


def normalised(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


def fibonacci(n):
    golden = math.pi * (3.0 - math.sqrt(5.0))
    out = []
    for i in range(n):
        z = 1.0 - (2.0 * i + 1.0) / n
        r = math.sqrt(1.0 - z * z)
        out.append((r * math.cos(golden * i), r * math.sin(golden * i), z))
    return out


def dist2(a, b):
    return (a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2 + (a[2] - b[2]) ** 2


def relax(fixed, free, steps):
    """Moves the free points apart (energy 1/r), the fixed ones stay."""
    for step in range(steps):
        rate = 0.02 * (1.0 - step / steps) + 0.002
        points = fixed + free
        moved = []
        for p in free:
            fx = fy = fz = 0.0
            for q in points:
                d2 = dist2(p, q)
                if d2 < 1e-12:
                    continue
                inv = 1.0 / (d2 * math.sqrt(d2))
                fx += (p[0] - q[0]) * inv
                fy += (p[1] - q[1]) * inv
                fz += (p[2] - q[2]) * inv
            scale = rate / len(points)
            moved.append(normalised((p[0] + fx * scale, p[1] + fy * scale, p[2] + fz * scale)))
        free = moved
    return free


def opposite_pairs(fixed, free):
    """The free points that sit nearly opposite another row."""
    points = fixed + free
    found = []
    for i, a in enumerate(free):
        for b in points:
            if dist2(a, (-b[0], -b[1], -b[2])) < (2 * MIN_OPPOSITE_DISTANCE) ** 2:
                found.append(i)
                break
    return found


def separate_opposites(fixed, free, rng):
    """Nudges a point of every nearly opposite pair aside and relaxes again."""
    for _ in range(50):
        found = opposite_pairs(fixed, free)
        if not found:
            return free
        for i in found:
            p = free[i]
            free[i] = normalised((p[0] + rng.uniform(-0.1, 0.1), p[1] + rng.uniform(-0.1, 0.1),
                                  p[2] + rng.uniform(-0.1, 0.1)))
        free = relax(fixed, free, 5)
    sys.exit("could not separate the opposite rows")


def check(rows):
    for i in range(COUNT):
        for j in range(i + 1, COUNT):
            a, b = rows[i], rows[j]
            if dist2(a, b) < 1e-4:
                sys.exit(f"rows {i} and {j} are duplicates")
            if dist2(a, (-b[0], -b[1], -b[2])) < MIN_OPPOSITE_DISTANCE ** 2:
                sys.exit(f"rows {i} and {j} are opposite")
    worst = 0.0
    for d in fibonacci(40000):
        best = max(a[0] * d[0] + a[1] * d[1] + a[2] * d[2] for a in rows)
        worst = max(worst, math.degrees(math.acos(min(1.0, best))))
    if worst > MAX_GAP_DEGREES:
        sys.exit(f"a direction is {worst:.2f} degrees from every row")
    return worst


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) == 2 else 2
    fixed = [normalised(v) for v in FIXED.values()]
    start = fibonacci(COUNT)
    # Drop the start points that sit nearest the fixed rows.
    for f in fixed:
        start.remove(min(start, key=lambda p: dist2(p, f)))
    rng = random.Random(1940)
    free = separate_opposites(fixed, relax(fixed, start, 150), rng)
    rng.shuffle(free)
    rows = [None] * COUNT
    for index, v in FIXED.items():
        rows[index] = v  # the fixed rows as given, to six decimals
    it = iter(free)
    for i in range(COUNT):
        if rows[i] is None:
            rows[i] = next(it)
    worst = check(rows)
    with open(sys.argv[1], "w") as out:
        out.write("// The unit-normal table. Written by tools/unitnormals/make_unit_normal_table.py;\n")
        out.write("// do not edit: shape and terrain data store indices into it.\n")
        out.write(f"// Every direction lies within {worst:.1f} degrees of a row.\n\n")
        out.write('#include "shapes/UnitNormalTable.h"\n\n')
        out.write("const Point3F kUnitNormalTable[256] = {\n")
        for i, v in enumerate(rows):
            out.write(f"    {{{v[0]:.9f}f, {v[1]:.9f}f, {v[2]:.9f}f}},  // {i}\n")
        out.write("};\n")
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", sys.argv[1]], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
